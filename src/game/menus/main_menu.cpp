#include "game/menus/main_menu.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "game/daily/daily.hpp"
#include "game/layouts/menu_parts.hpp"
#include "game/menus/mute.hpp"
#include "game/state/global.hpp"
#include "game/state_keys.hpp"
#include "game/ui/names.hpp"

namespace game {

MainMenu::MainMenu() : engine::ColorRect("Main", engine::Color::hex("fdf6ee")) {}

void MainMenu::ready() {
  Global* g = global(*engine::app_of(*this));
  if (g && g->mute)
    if (auto* m = find_as<engine::Button>("Mute")) m->set_pressed(true);
}

void MainMenu::describe(nlohmann::json& out) const {
  nlohmann::json j;
  auto* m = find_as<engine::Button>("Mute");
  j["mute"] = m ? nlohmann::json(m->is_pressed()) : nlohmann::json(nullptr);
  auto* n = find_as<engine::Button>(names::kNumbersToggle);
  j[keys::kNumbers] = n ? nlohmann::json(n->is_pressed()) : nlohmann::json(nullptr);
  // The streak's line in English, whatever the player reads (`streak_shown`).
  auto* streak = find_as<engine::Label>(names::kStreak);
  engine::App* app = engine::app_of(*this);
  j["streak"] = streak && app ? nlohmann::json(layouts::streak_line(nullptr, daily(*app))) : nlohmann::json(nullptr);
  j["streak_shown"] = streak ? nlohmann::json(streak->text()) : nlohmann::json(nullptr);
  out["main"] = j;
}

}  // namespace game
