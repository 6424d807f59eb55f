#include "game/menus/button.hpp"

#include "engine/app.hpp"

namespace game {

void PressFeedback::attach(engine::Button& b) {
  top = b.top();
  b.pressed.connect(&b, [this, &b] {
    b.set_modulate(engine::Color::hex("9c9c9c"));
    b.set_top(top + 5);
  });
  b.released.connect(&b, [this, &b] {
    b.set_modulate(engine::Color::hex("ffffff"));
    b.set_top(top);
  });
}

Button::Button(std::string name, std::string scene, std::string texture)
    : engine::Button(std::move(name), std::move(texture)), load_scene(std::move(scene)) {}

void Button::ready() {
  feedback_.attach(*this);
  activated.connect(this, [this] {
    // An empty or unknown path leaves the screen as it is.
    if (!load_scene.empty() && app()) app()->change_scene(load_scene);
  });
}

}  // namespace game
