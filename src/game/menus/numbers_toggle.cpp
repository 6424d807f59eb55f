/*
 * A toggle that mirrors the stored numbers setting, and a maker that builds it with its parts.
 * `ready` needs a child named `kStrike`, which `make_numbers_toggle` adds along with the label; it
 * then takes the setting's value and from there on writes each toggle back.
 */
#include "game/menus/numbers_toggle.hpp"

#include "engine/core/parts.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/tooltip.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/settings.hpp"
#include "game/ui/names.hpp"
#include "game/ui/texts.hpp"

namespace game {

NumbersToggle::NumbersToggle() : engine::Button(names::kNumbersToggle, textures::kButtonTile) {
  set_toggle_mode(true);
  add_child(std::make_unique<Tooltip>([this] { return is_pressed() ? texts::kHideNumbers : texts::kShowNumbers; }));
}

void NumbersToggle::ready() {
  strike_ = &engine::bind_part<engine::Element>(*this, names::kStrike);
  auto show_state = [this](bool on) { strike_->set_visible(!on); };
  engine::App* app = engine::app_of(*this);
  Settings* a = app ? settings(*app) : nullptr;
  // Set before the handler is connected, so that taking over the setting does not write it back;
  // without settings the toggle keeps the state it has.
  if (a) set_pressed(a->numbers());
  show_state(is_pressed());
  toggled.connect(this, [this, show_state](bool on) {
    show_state(on);
    engine::App* app = engine::app_of(*this);
    if (Settings* s = app ? settings(*app) : nullptr) s->set_numbers(on);
  });
}

std::unique_ptr<NumbersToggle> make_numbers_toggle(engine::App& app, float side) {
  auto t = std::make_unique<NumbersToggle>();
  t->set_size({side, side});
  t->set_self_modulate(engine::Color::hex("ffffff"));
  const engine::Color ink = engine::Color::hex("5b4b9a");
  engine::Font* font = app.make_font(*t, static_cast<int>(side * 0.36f));
  auto* label = t->add_child(std::make_unique<engine::Label>(names::kText, font, "123"));
  label->set_size({side, side});
  label->set_font_color(ink);
  auto* slash = t->add_child(std::make_unique<engine::Sprite>(names::kStrike, textures::kIconSlash));
  // An inset of 0.12 on each side leaves 0.76 for the slash: on a side of 100 it covers 12 to 88.
  slash->set_position({side * 0.12f, side * 0.12f});
  slash->set_size({side * 0.76f, side * 0.76f});
  slash->set_self_modulate(ink);
  return t;
}

}  // namespace game
