#include "game/menus/set_choice.hpp"

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "game/colors/colormap.hpp"
#include "game/ui/inks.hpp"
#include "game/ui/paths.hpp"
#include "game/levels/limits.hpp"
#include "game/menus/star_badge.hpp"
#include "game/state/global.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"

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

void SetButton::show_rating(int r) { game::show_rating(*this, r); }

void SetButton::ready() {
  const ColorFamily* fam = color_family(family);
  // Only the eight sets with levels have a stars row; "monochrome" has none.
  bool playable = fam && fam->set_row >= 0 && fam->set_row < 8;
  const int L = playable ? fam->set_row : -1;

  if (playable)
    if (Global* g = global(*engine::app_of(*this))) show_rating(g->ratings()[static_cast<std::size_t>(L)][kSetRatingEntry]);
  feedback_.attach(*this);

  if (playable && family != "rainbow") {
    if (auto* l = find_as<engine::Label>("Label")) {
      l->set_text(std::to_string(L));
      paint_label(l, *fam);
    }
  } else if (playable) {
    // Each letter of the rainbow takes the colours of the set with its number, the
    // seven sets over again for a longer word.
    if (engine::Element* labels = find_child("Labels")) {
      int n = 0;
      for (auto& letter : labels->children()) {
        const ColorFamily* f = color_family(family_of_set_row(n++ % 7 + 1));
        if (!f) continue;
        paint_label(letter.get(), *f);
        // The letters of a long word are small text: their rims in a tone deep enough for it.
        auto* l = dynamic_cast<engine::Label*>(letter.get());
        if (l && l->font() && l->font()->size() < layouts::kLargeTextPx)
          l->set_outline_color(layouts::ink_on(self_modulate(), l->outline_color()));
      }
    }
  }

  activated.connect(this, [this, playable, L] {
    if (!playable) return;
    engine::App& a = *engine::app_of(*this);
    if (Global* g = global(a)) {
      g->selection.family = family;
      g->selection.set_row = L;
      g->selection.daily_day.reset();
    }
    a.change_scene(layouts::kLevelChoice);
  });
}

SetChoice::SetChoice() : engine::ColorRect(names::kSetChoice, engine::Color::hex("fbf5ff")) {}

void SetChoice::describe(nlohmann::json& out) const {
  nlohmann::json badges = nlohmann::json::object();
  std::function<void(const engine::Element&)> walk = [&](const engine::Element& e) {
    for (auto& c : e.children()) {
      if (auto* b = dynamic_cast<const SetButton*>(c.get()))
        badges[b->family] = badge_shown(*b);
      else
        walk(*c);
    }
  };
  walk(*this);
  out["badges"] = badges;
}

}  // namespace game
