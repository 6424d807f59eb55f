/*
 * Fills the colour-set tiles from the saved ratings and turns a press into a selection. Each
 * `SetButton` looks up its family when it is ready, shows badge and tally from the same ratings
 * table, and on activation writes family and row to global before it changes the scene.
 * `SetChoice` gathers the tiles, has them repeat their tally layout when the screen turns, and
 * reports badges and star counts for the state.
 */
#include "game/menus/set_choice.hpp"

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
#include "engine/widgets/label.hpp"
#include "game/colors/colormap.hpp"
#include "game/language/language.hpp"
#include "game/levels/catalogue.hpp"
#include "game/levels/limits.hpp"
#include "game/menus/star_badge.hpp"
#include "game/state/global.hpp"
#include "game/state/tally.hpp"
#include "game/ui/arrangement.hpp"
#include "game/ui/inks.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/texts.hpp"

namespace game {

namespace {
void paint_label(engine::Element* e, const ColorFamily& fam) {
  if (auto* l = dynamic_cast<engine::Label*>(e)) {
    l->set_font_color(engine::Color::hex(fam.font_color));
    l->set_outline_color(engine::Color::hex(fam.font_outline_modulate));
  }
}
}  // namespace

SetButton::SetButton(std::string key, std::string texture)
    : engine::Button(key, std::move(texture)), family(std::move(key)) {}

void SetButton::show_rating(int r) { parts_.badge->show_rating(r); }

void SetButton::bind_parts() {
  using engine::bind_part;
  const std::string tally = std::string(names::kSetTally) + "/";
  parts_.badge = &bind_part<StarBadge>(*this, names::kStarBadge);
  parts_.tally = &bind_part<engine::Container>(*this, names::kSetTally);
  parts_.tally_star = &bind_part<engine::Element>(*this, tally + names::kStar);
  parts_.tally_count = &bind_part<engine::Label>(*this, tally + names::kText);
  parts_.gold_frame = &bind_part<engine::Element>(*this, names::kAllGold);
  parts_.number = engine::bind_optional_part<engine::Label>(*this, names::kLabel);
  parts_.letters = engine::bind_optional_part<engine::Element>(*this, names::kLetters);
}

void SetButton::show_tally(int stars, bool gold) {
  // Kept so that `lay_out_tally` can run the same tally again without reading the ratings.
  tally_stars_ = stars;
  all_gold_ = gold;
  engine::Element* tally = parts_.tally;
  engine::Label* count = parts_.tally_count;
  engine::Element* star = parts_.tally_star;
  // Without a font there is nothing to measure, so only the gold frame is brought up to date.
  if (count->font()) {
    const engine::Translation& in = spoken(*engine::app_of(*this));
    count->set_text(gold ? texts::all_gold(in, stars, kMostStarsOfASet) : texts::stars_of(in, stars, kMostStarsOfASet));
    // The star and its count side by side, in the middle of the tile's foot (a long word
    // in a smaller size of the tile's own font).
    const float gap = 6;
    // Back to full size first: an earlier pass may have shrunk this font, and a wider tile can
    // take the larger text again.
    count->font()->set_size(kTallyPx);
    count->font()->shrink_to_fit(count->text(), tally->size().x - star->size().x - gap - kTallyMargin, kTallySmallestPx);
    const float w = star->size().x + gap + count->font()->text_width(count->text());
    // With a tally 200 wide, a star of 30 and a count of 84, `w` is 120 and `x` is 40: the star
    // starts at 40, the count at 76 with the remaining 124.
    const float x = (tally->size().x - w) / 2;
    star->set_position({x, (tally->size().y - star->size().y) / 2});
    count->set_position({x + star->size().x + gap, 0});
    count->set_size({tally->size().x - count->position().x, tally->size().y});
  }
  parts_.gold_frame->set_visible(gold);
}

void SetButton::ready() {
  bind_parts();
  const ColorFamily* fam = color_family(family);
  // Only the eight sets with levels have a stars row; "monochrome" has none.
  bool playable = fam && fam->set_row >= 0 && fam->set_row < 8;
  const int L = playable ? fam->set_row : -1;

  if (playable)
    if (Global* g = global(*engine::app_of(*this))) {
      const StarsTable& ratings = g->ratings();
      // A rating outside 1 to 3 leaves the badge hidden, as `StarBadge::show_rating` then returns
      // at once.
      show_rating(ratings[static_cast<std::size_t>(L)][kSetRatingEntry]);
      show_tally(stars_of_set(ratings, L), all_gold(ratings, L));
    }
  feedback_.attach(*this);
  if (playable && family != "rainbow") {
    if (parts_.number) {
      parts_.number->set_text(std::to_string(L));
      paint_label(parts_.number, *fam);
    }
  } else if (playable) {
    paint_letters();
  }

  activated.connect(this, [this, playable, L] {
    if (!playable) return;
    engine::App& a = *engine::app_of(*this);
    if (Global* g = global(a)) {
      g->selection.family = family;
      g->selection.set_row = L;
      // A day left over from a daily board would otherwise stay in the selection beside the new
      // set.
      g->selection.daily_day.reset();
    }
    a.change_scene(layouts::kLevelChoice);
  });
}

// Each letter of the rainbow takes the colours of the set with its number, the seven sets
// over again for a longer word.
void SetButton::paint_letters() {
  if (!parts_.letters) return;
  int n = 0;
  for (auto& letter : parts_.letters->children()) {
    // Letters 0 to 6 take rows 1 to 7 and letter 7 starts again at row 1; row 0 is not used here.
    // `n` advances even when a family is not found, so later letters keep their colours.
    const ColorFamily* f = color_family(family_of_set_row(n++ % 7 + 1));
    if (!f) continue;
    paint_label(letter.get(), *f);
    // The letters of a long word are small text: their rims in a tone deep enough for it.
    auto* l = dynamic_cast<engine::Label*>(letter.get());
    // Done after `paint_label` has set the family's rim, since the deeper tone is worked out from
    // that colour and the tile's tint.
    if (l && l->font() && l->font()->size() < layouts::kLargeTextPx)
      l->set_outline_color(layouts::ink_on(self_modulate(), l->outline_color()));
  }
}

SetChoice::SetChoice() : engine::ColorRect(names::kSetChoice, engine::Color::hex("fbf5ff")) {}

void SetChoice::ready() {
  // The children stay owned by the content; `buttons_` holds plain pointers, so the tiles must
  // live as long as the screen uses them.
  for (auto& c : engine::bind_part<engine::Container>(*this, names::kContent).children())
    if (auto* b = dynamic_cast<SetButton*>(c.get())) buttons_.push_back(b);
  if (layouts::Arrangement* arrange = layouts::arrangement_of(*this))
    arrange->turned.connect(this, [this](bool) {
      for (SetButton* b : buttons_) b->lay_out_tally();
    });
}

void SetChoice::describe(nlohmann::json& out) const {
  nlohmann::json badges = nlohmann::json::object();
  for (const SetButton* b : buttons_) badges[b->family] = b->badge().shown();
  out["badges"] = badges;
  // Each set's stars as its tile shows them.
  nlohmann::json sets = nlohmann::json::object();
  // Counted from the ratings, not read off the tiles, so a family without a tile is listed too.
  if (const Global* g = global(*engine::app_of(*this)))
    for (std::string_view key : kFamilies)
      if (const ColorFamily* fam = color_family(key))
        sets[std::string(key)] = {{"stars", stars_of_set(g->ratings(), fam->set_row)},
                                  {"most", kMostStarsOfASet},
                                  {"all_gold", all_gold(g->ratings(), fam->set_row)},
                                  {"finished", set_finished(g->ratings(), fam->set_row)}};
  out["sets"] = sets;
}

}  // namespace game
