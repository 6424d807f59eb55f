#include "game/menus/mute.hpp"

#include "engine/app.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/state/global.hpp"

namespace game {

Mute::Mute() : engine::Button("Mute", "tile:0.3") { set_toggle_mode(true); }

void Mute::ready() {
  auto show_state = [this](bool muted) {
    if (auto* icon = find_as<engine::Sprite>("icon")) icon->set_texture(muted ? "icon:sound_off" : "icon:sound_on");
  };
  show_state(is_pressed());
  toggled.connect(this, [this, show_state](bool state) {
    show_state(state);
    engine::App& a = *app();
    if (Global* g = global(a)) g->mute = state;
    a.set_master_mute(state);
  });
}

}  // namespace game
