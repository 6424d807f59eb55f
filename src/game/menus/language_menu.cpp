#include "game/menus/language_menu.hpp"

#include <functional>

#include <nlohmann/json.hpp>

#include "game/language/language.hpp"
#include "game/state/settings.hpp"
#include "game/ui/paths.hpp"

namespace game {

LanguageButton::LanguageButton(const engine::Translation& l)
    : Button(std::string(l.code), layouts::kMain, textures::kButtonTile), language(l) {}

void LanguageButton::ready() {
  Button::ready();  // the press feedback, and the way back to the main menu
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

void LanguageMenu::describe(nlohmann::json& out) const {
  nlohmann::json list = nlohmann::json::array();
  std::function<void(const engine::Element&)> walk = [&](const engine::Element& e) {
    for (auto& c : e.children()) {
      if (auto* b = dynamic_cast<const LanguageButton*>(c.get())) {
        const engine::Element* tick = b->find_child("tick", false);
        list.push_back({{"code", b->language.code}, {"name", b->language.name}, {"ticked", tick && tick->visible()}});
      } else {
        walk(*c);
      }
    }
  };
  walk(*this);
  out["languages"] = list;
}

}  // namespace game
