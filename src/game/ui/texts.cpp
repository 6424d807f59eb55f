#include "game/ui/texts.hpp"

#include <array>

#include "engine/app.hpp"
#include "engine/core/translation.hpp"

namespace game::texts {

namespace {

std::string fill(const engine::Translation& in, std::string_view context, std::string_view english,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  return engine::fill(in.get(context, english), values);
}

}  // namespace

std::string say(const engine::Translation& in, std::string_view english) { return std::string(in.get({}, english)); }

std::string next_star(const engine::Translation& in, int rating, int threshold, int moves_fewer) {
  static constexpr std::array<const char*, 3> kWords{
      // TRANSLATORS: the stars of a rating as the results screen names them: "{star} from {percent}%: ...".
      tr_later("star", "bronze"),
      // TRANSLATORS: the stars of a rating as the results screen names them: "{star} from {percent}%: ...".
      tr_later("star", "silver"),
      // TRANSLATORS: the stars of a rating as the results screen names them: "{star} from {percent}%: ...".
      tr_later("star", "gold")};
  const std::string star = rating >= 1 && rating <= 3 ? std::string(in.get("star", kWords[static_cast<std::size_t>(rating - 1)])) : "";
  const std::string percent = std::to_string(threshold), moves = std::to_string(moves_fewer);
  if (moves_fewer == 1)
    // TRANSLATORS: the results screen's line under the bar: the next star ({star}: bronze, silver or gold) comes from
    // {percent} (50, 75 or 95) percent efficiency, which one move fewer would have made.
    return fill(in, {}, tr_later("{star} from {percent}%: 1 move fewer"), {{"star", star}, {"percent", percent}});
  // TRANSLATORS: as above, for {moves} moves fewer ({moves} is 2 or more).
  return fill(in, {}, tr_later("{star} from {percent}%: {moves} moves fewer"), {{"star", star}, {"percent", percent}, {"moves", moves}});
}

std::string set_finished(const engine::Translation& in, std::string_view family) {
  // TRANSLATORS: the title of the card that celebrates a colour set whose every level has a rating ({set}: its name, "red").
  return fill(in, {}, tr_later("{set} set complete!"), {{"set", in.get(kSetContext, family)}});
}

std::string stars_of(const engine::Translation& in, int stars, int most) {
  // TRANSLATORS: the stars earned of the most there are, beside a star: on each colour set's button ("41/75") and on the
  // main menu ("163/600").
  return fill(in, {}, tr_later("{stars}/{most}"), {{"stars", std::to_string(stars)}, {"most", std::to_string(most)}});
}

std::string all_gold(const engine::Translation& in, int stars, int most) {
  // TRANSLATORS: a colour set's button once every level of it is rated gold; {stars} is its count ("75/75").
  return fill(in, {}, tr_later("all gold: {stars}"), {{"stars", stars_of(in, stars, most)}});
}

std::string pictures_found(const engine::Translation& in, int found, int all) {
  // TRANSLATORS: the gallery's line under its title: the pictures found (levels rated) of all there are; {found} may
  // be any number from 0.
  return fill(in, {}, tr_later("{found} of {all} pictures found"), {{"found", std::to_string(found)}, {"all", std::to_string(all)}});
}

std::string levels_of(const engine::Translation& in, std::string_view family, int first, int last) {
  // TRANSLATORS: the heading of a gallery page: a colour set's name and the numbers of its levels on the page ("red 1-9").
  return fill(in, {}, tr_later("{set} {first}-{last}"),
              {{"set", in.get(kSetContext, family)}, {"first", std::to_string(first)}, {"last", std::to_string(last)}});
}

std::string page_of(const engine::Translation& in, int page, int pages) {
  // TRANSLATORS: the gallery's page number, between its page buttons ("4 / 24").
  return fill(in, {}, tr_later("{page} / {pages}"), {{"page", std::to_string(page)}, {"pages", std::to_string(pages)}});
}

std::string level_of(const engine::Translation& in, std::string_view family, int number) {
  // TRANSLATORS: also a gallery card of a picture not found yet.
  return fill(in, {}, tr_later("{set} {number}"), {{"set", in.get(kSetContext, family)}, {"number", std::to_string(number)}});
}

std::string power_up_cost(const engine::Translation& in, int moves) {
  // TRANSLATORS: the second line of the power-up token's tip: what using it costs ({moves} is 5).
  return fill(in, {}, tr_later("it costs {moves} moves"), {{"moves", std::to_string(moves)}});
}

std::string say(engine::App* app, const char* english) { return app ? tr(*app, english) : std::string(english); }

std::string long_date(engine::App* app, engine::Date d) {
  const char* month = kMonths[static_cast<std::size_t>(d.month - 1) % kMonths.size()];
  const std::string name = app ? tr(*app, "month", month) : std::string(month);
  return engine::fill(say(app, kDate), {{"day", std::to_string(d.day)}, {"month", name}, {"year", std::to_string(d.year)}});
}

std::string days_in_a_row(engine::App* app, int n, bool done_today) {
  return engine::fill(say(app, done_today ? kDaysInARowDone : kDaysInARow), {{"number", std::to_string(n)}});
}

std::string best_streak(engine::App* app, int n) { return engine::fill(say(app, kBestStreak), {{"number", std::to_string(n)}}); }

std::string moves_and_efficiency(engine::App* app, int moves, int percent) {
  return engine::fill(say(app, kMovesAndEfficiency), {{"moves", std::to_string(moves)}, {"percent", std::to_string(percent)}});
}

std::string result_line(engine::App* app, engine::Date day, int stars, int moves, int squares, int streak) {
  std::string marks;
  for (int i = 0; i < 3; ++i) marks += i < stars ? "\u2605" : "\u2606";
  return engine::fill(say(app, kResultLine), {{"date", engine::to_text(day)},
                                              {"stars", marks},
                                              {"moves", std::to_string(moves)},
                                              {"squares", std::to_string(squares)},
                                              {"streak", std::to_string(streak)}});
}

}  // namespace game::texts
