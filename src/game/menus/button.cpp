/*
 * Wires presses to what the player sees and hears. Button::ready attaches a PressFeedback, whose
 * handlers tint and lower the button, look up the global player that make_click added and play it;
 * another handler, on `activated`, changes the scene. Without that player a press is silent.
 */
#include "game/menus/button.hpp"

#include "engine/widgets/sound_player.hpp"
#include "game/assets.hpp"

namespace game {

namespace {
constexpr float kSink = 5;
}

void make_click(engine::App& app) {
  auto player = std::make_unique<engine::SoundPlayer>(kClickPlayer);
  player->set_stream(sounds::kClick);
  app.add_global(std::move(player));
}

void PressFeedback::attach(engine::Button& b) {
  button_ = &b;
  b.pressed.connect(&b, [this, &b] {
    b.set_modulate(engine::Color::hex("9c9c9c"));
    // A second press with no release between must not sink the edge to 10 pixels.
    if (!sunk_) b.set_top(b.top() + kSink);
    sunk_ = true;
    engine::App* a = engine::app_of(b);
    if (auto* click = a ? a->global_as<engine::SoundPlayer>(kClickPlayer) : nullptr) click->play();
  });
  b.released.connect(&b, [this, &b] {
    b.set_modulate(engine::Color::hex("ffffff"));
    if (sunk_) b.set_top(b.top() - kSink);
    sunk_ = false;
  });
}

float PressFeedback::top() const {
  if (!button_) return 0;
  return sunk_ ? button_->top() - kSink : button_->top();
}

Button::Button(std::string name, std::string scene, std::string texture)
    : engine::Button(std::move(name), std::move(texture)), load_scene(std::move(scene)) {}

void Button::ready() {
  feedback_.attach(*this);
  activated.connect(this, [this] {
    // An empty or unknown path leaves the screen as it is.
    engine::App* app = engine::app_of(*this);
    if (!load_scene.empty() && app) app->change_scene(load_scene);
  });
}

}  // namespace game
