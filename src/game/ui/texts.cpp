#include "game/ui/texts.hpp"

#include "engine/app.hpp"
#include "engine/core/translation.hpp"

namespace game::texts {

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
