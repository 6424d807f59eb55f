#include "game/menus/main_menu.hpp"

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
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

void MainMenu::bind_parts() {
  using engine::bind_part;
  const std::string panel = std::string(names::kContent) + "/";
  parts_.mute = &bind_part<engine::Button>(*this, panel + names::kMute);
  parts_.numbers_toggle = &bind_part<engine::Button>(*this, panel + names::kNumbersToggle);
  parts_.stars_total = &bind_part<engine::Label>(*this, panel + names::kStarsTotal + "/" + names::kText);
  parts_.streak = &bind_part<engine::Label>(*this, panel + names::kStreak);
}

void MainMenu::ready() {
  bind_parts();
  Global* g = global(*engine::app_of(*this));
  if (g && g->mute) parts_.mute->set_pressed(true);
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
  parts_.stars_total->set_text(texts::stars_of(spoken(a), g ? stars_total(g->ratings()) : 0, kMostStars));
}

void MainMenu::describe(nlohmann::json& out) const {
  nlohmann::json j;
  j["mute"] = parts_.mute->is_pressed();
  j[keys::kNumbers] = parts_.numbers_toggle->is_pressed();
  if (const Global* g = global(*engine::app_of(*this))) j["stars_total"] = {{"stars", stars_total(g->ratings())}, {"most", kMostStars}};
  describe_tooltip(*this, j);
  // The streak's line in English, whatever the player reads (`streak_shown`).
  engine::App* app = engine::app_of(*this);
  j["streak"] = app ? nlohmann::json(layouts::streak_line(nullptr, daily(*app))) : nlohmann::json(nullptr);
  j["streak_shown"] = parts_.streak->text();
  out["main"] = j;
}

}  // namespace game
