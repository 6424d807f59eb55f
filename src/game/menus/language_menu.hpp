// The language screen `Languages`, reached from the main menu's globe: one button a
// language the game speaks, each in its own language's name for itself, the one spoken
// now ticked. A press speaks that language from then on, keeps the choice in the
// settings, and goes back to the main menu.
#pragma once
#include <vector>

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
  bool ticked() const { return tick_->visible(); }  // the language spoken now

 private:
  engine::Element* tick_ = nullptr;  // bound once when it is ready
};

// Speaks `language` from now on and keeps the choice in the settings file.
void choose_language(engine::App& app, const engine::Translation& language);

class LanguageMenu : public engine::ColorRect {
 public:
  LanguageMenu();
  void ready() override;  // its buttons, in the layout's order
  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  std::vector<const LanguageButton*> buttons_;
};

}  // namespace game
