/*
 * Lets the player pick the game's language from a list of buttons. A press reaches
 * choose_language, which switches the translator first and then records the code in the settings,
 * while the base button handles the return to the main menu. The menu itself only collects its
 * buttons and reports them.
 */
#include "game/menus/language_menu.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/parts.hpp"

#include "game/language/language.hpp"
#include "game/state/settings.hpp"
#include "game/ui/names.hpp"
#include "game/ui/paths.hpp"

namespace game {

// The button keeps a reference to the translation, not a copy, so the translation must outlive it.
LanguageButton::LanguageButton(const engine::Translation& l)
    : Button(std::string(l.code), layouts::kMain, textures::kButtonTile), language(l) {}

void LanguageButton::ready() {
  Button::ready();  // the press feedback, and the way back to the main menu
  tick_ = &engine::bind_part<engine::Element>(*this, names::kTick);
  activated.connect(this, [this] {
    if (engine::App* app = engine::app_of(*this)) choose_language(*app, language);
  });
}

void choose_language(engine::App& app, const engine::Translation& language) {
  if (Translator* t = translator(app)) t->choose(language);
  // A settings file that cannot be written leaves the choice for this run.
  if (Settings* s = settings(app)) s->set_language(language.code);
}

LanguageMenu::LanguageMenu() : engine::ColorRect("Languages", engine::Color::hex("fbf5ff")) {}

void LanguageMenu::ready() {
  // Children that are not language buttons are passed over, so the layout may hold other elements
  // among them.
  for (auto& c : engine::bind_part<engine::Container>(*this, names::kContent).children())
    if (auto* b = dynamic_cast<const LanguageButton*>(c.get())) buttons_.push_back(b);
}

void LanguageMenu::describe(nlohmann::json& out) const {
  nlohmann::json list = nlohmann::json::array();
  for (const LanguageButton* b : buttons_)
    list.push_back({{"code", b->language.code}, {"name", b->language.name}, {"ticked", b->ticked()}});
  out["languages"] = list;
}

}  // namespace game
