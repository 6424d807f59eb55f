// The language screen `Languages`, reached from the main menu's globe: one button a
// language the game speaks, each in its own language's name for itself, the one spoken
// now ticked. A press speaks that language from then on, keeps the choice in the
// settings, and goes back to the main menu.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include "engine/core/translation.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/button.hpp"

namespace game {

// The button of one language, named by the language's code ("de").
class LanguageButton : public Button {
 public:
  explicit LanguageButton(const engine::Translation& language);
  const engine::Translation& language;
  void ready() override;
};

// Speaks `language` from now on and keeps the choice in the settings file.
void choose_language(engine::App& app, const engine::Translation& language);

class LanguageMenu : public engine::ColorRect {
 public:
  LanguageMenu();
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)
};

}  // namespace game
