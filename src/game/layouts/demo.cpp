// A small screen that shows the engine at work while the real screens are being built:
// pastel balls that bounce in, a label, a button that pulses the title.
#include <memory>

#include "engine/core/animator.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/layouts/registry.hpp"

namespace game::layouts {

using namespace engine;

// Registers the screen under the name "Demo". One Animator, a child of the root, moves both the
// balls and the title.
void register_demo(App& app) {
  app.register_layout("Demo", [](App& a) {
    auto root = std::make_unique<ColorRect>("Demo", Color::hex("fdf6ec"));
    Font* title_font = a.make_font(*root, 72);
    Font* small = a.make_font(*root, 36);
    auto* anim = root->add_child(std::make_unique<Animator>("anim"));
    auto* title = root->add_child(std::make_unique<Label>("title", title_font, "Velmo Pilvex"));
    title->set_size({720, 120});
    // Scaling works from the pivot, so the title springs from its middle rather than its corner
    // when the button is used.
    title->set_pivot_center();
    title->set_anchor({0.5f, 0.0f}, {0, 120});
    title->set_font_color(Color::hex("7a6ff0"));
    title->set_outline_color(Color::hex("ffffff"));
    title->set_outline_size(6);
    for (int i = 0; i < 8; ++i) {
      auto* ball = root->add_child(std::make_unique<Sprite>("ball" + std::to_string(i), "ball"));
      ball->set_size({64, 64});
      // Eight even steps round the colour circle; the last is 7/8, so it does not come back to the
      // first ball's red.
      Color c = Color::from_hsv(static_cast<float>(i) / 8.0f, 1, 1);
      // Mixes each channel half and half with mid grey: pure red (1, 0, 0) becomes (0.75, 0.25,
      // 0.25).
      ball->set_self_modulate({(c.r + 0.5f) / 2, (c.g + 0.5f) / 2, (c.b + 0.5f) / 2, 1});
      ball->set_position({88.0f + 72.0f * static_cast<float>(i), 500});
      // Each ball drops 240 pixels to the place set above. The times run from 1.0 to 1.7 seconds,
      // so the row settles from left to right.
      anim->animate(ball, Property::position, Vec2{88.0f + 72.0f * static_cast<float>(i), 260},
                    Vec2{88.0f + 72.0f * static_cast<float>(i), 500}, 1.0 + 0.1 * i, Curve::bounce, Ease::out);
    }
    auto* button = root->add_child(std::make_unique<Button>("pulse", "tile:0.3"));
    button->set_size({360, 110});
    button->set_anchor({0.5f, 0.0f}, {0, 760});
    button->set_self_modulate(Color::hex("a8e6cf"));
    auto* blabel = button->add_child(std::make_unique<Label>("label", small, "bounce!"));
    blabel->set_size({360, 110});
    blabel->set_font_color(Color::hex("3d5a4f"));
    // The press darkens modulate and leaves the mint in self_modulate alone, so setting white on
    // release brings the tile back.
    button->pressed.connect(button, [button] { button->set_modulate(Color::hex("9c9c9c")); });
    button->released.connect(button, [button] { button->set_modulate(Color::hex("ffffff")); });
    // The title's animation is added only here, so it stands still until the first use. The
    // captured pointers belong to children of the root.
    button->activated.connect(button, [anim, title] {
      anim->animate(title, Property::scale, Vec2{0.2f, 0.2f}, Vec2{1, 1}, 1.2, Curve::elastic, Ease::out);
      anim->start();
    });
    // Started once all eight drops have been added.
    anim->start();
    return root;
  });
}

}  // namespace game::layouts
