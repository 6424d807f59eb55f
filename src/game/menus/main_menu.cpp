#include "game/menus/main_menu.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/widgets/label.hpp"
#include "game/daily/daily.hpp"
#include "game/language/language.hpp"
#include "game/layouts/menu_parts.hpp"
#include "game/menus/mute.hpp"
#include "game/menus/tooltip.hpp"
#include "game/state/global.hpp"
#include "game/state/tally.hpp"
#include "game/state_keys.hpp"
#include "game/ui/names.hpp"
#include "game/ui/texts.hpp"

namespace game {

MainMenu::MainMenu() : engine::ColorRect("Main", engine::Color::hex("fdf6ee")) {}

void MainMenu::ready() {
  Global* g = global(*engine::app_of(*this));
  if (g && g->mute)
    if (auto* m = find_as<engine::Button>("Mute")) m->set_pressed(true);
  show_total();
}

void MainMenu::process(double) {
  if (!total_shown_) show_total();
}

// The progress file is never read before the window opens (see Global::ratings): the
// total waits for the ratings to be at hand, and is read for after a few frames at most.
void MainMenu::show_total() {
  engine::App& a = *engine::app_of(*this);
  Global* g = global(a);
  if (g && !g->ratings_at_hand() && a.frame() < kTotalPatienceFrames) {
    a.keep_awake();
    return;
  }
  total_shown_ = true;
  if (engine::Element* total = find_child(names::kStarsTotal))
    if (auto* count = total->find_as<engine::Label>(names::kText))
      count->set_text(texts::stars_of(spoken(a), g ? stars_total(g->ratings()) : 0, kMostStars));
}

void MainMenu::describe(nlohmann::json& out) const {
  nlohmann::json j;
  auto* m = find_as<engine::Button>("Mute");
  j["mute"] = m ? nlohmann::json(m->is_pressed()) : nlohmann::json(nullptr);
  auto* n = find_as<engine::Button>(names::kNumbersToggle);
  j[keys::kNumbers] = n ? nlohmann::json(n->is_pressed()) : nlohmann::json(nullptr);
  if (const Global* g = global(*engine::app_of(*this))) j["stars_total"] = {{"stars", stars_total(g->ratings())}, {"most", kMostStars}};
  describe_tooltip(*this, j);
  // The streak's line in English, whatever the player reads (`streak_shown`).
  auto* streak = find_as<engine::Label>(names::kStreak);
  engine::App* app = engine::app_of(*this);
  j["streak"] = streak && app ? nlohmann::json(layouts::streak_line(nullptr, daily(*app))) : nlohmann::json(nullptr);
  j["streak_shown"] = streak ? nlohmann::json(streak->text()) : nlohmann::json(nullptr);
  out["main"] = j;
}

}  // namespace game
