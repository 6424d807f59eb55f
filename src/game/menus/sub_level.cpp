#include "game/menus/sub_level.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "game/colors/colormap.hpp"
#include "game/menus/star_badge.hpp"
#include "game/state/global.hpp"

namespace game {

SubLevelButton::SubLevelButton(std::string texture) : engine::Button("SubLevelButton", std::move(texture)) {}

void SubLevelButton::mostrar_estrellas(int r) { game::mostrar_estrellas(*this, r); }

void SubLevelButton::ready() {
  feedback_.attach(*this);
  activated.connect(this, [this] {
    engine::App& a = *app();
    if (Global* g = global(a)) g->nivel_select.subnivel = nivel;
    a.change_scene("scenes/ventanas/Game");
  });
}

SubLevel::SubLevel() : engine::ColorRect("SubLevel", engine::Color::hex("fbf5ff")) {}

void SubLevel::ready() {
  Global* g = global(*app());
  engine::Element* box = find_child("LevelBox");
  if (!box) return;
  const int row = g ? g->nivel_select.nivel : -1;
  const bool has_row = row >= 0 && row < 8;

  int n = 1;
  if (engine::Element* filas = box->find_child("Filas", false))
    for (auto& fila : filas->children())
      for (auto& c : fila->children()) {
        auto* b = dynamic_cast<SubLevelButton*>(c.get());
        if (!b) continue;
        b->nivel = n;
        b->set_name(std::to_string(n));
        if (auto* l = b->find_as<engine::Label>("Label")) l->set_text(std::to_string(n));
        // Only 25 level entries precede the set rating in a row.
        if (g && has_row && n <= 25) b->mostrar_estrellas(g->estrellas[static_cast<std::size_t>(row)][static_cast<std::size_t>(n - 1)]);
        ++n;
      }

  if (auto* title = dynamic_cast<engine::Label*>(box->find_child("Label", false)))
    if (const ColorFamily* fam = g ? color_family(g->nivel_select.color) : nullptr) {
      title->set_font_color(engine::Color::hex(fam->font_color));
      title->set_outline_color(engine::Color::hex(fam->font_outline_modulate));
    }
}

void SubLevel::describe(nlohmann::json& out) const {
  nlohmann::json badges = nlohmann::json::object();
  const engine::Element* box = find_child("LevelBox");
  if (const engine::Element* filas = box ? box->find_child("Filas", false) : nullptr)
    for (auto& fila : filas->children())
      for (auto& c : fila->children())
        if (auto* b = dynamic_cast<const SubLevelButton*>(c.get())) badges[std::to_string(b->nivel)] = badge_shown(*b);
  out["badges"] = badges;
}

}  // namespace game
