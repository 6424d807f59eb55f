/*
 * Keeps a two-state button, its icon, global's `mute` and the app's master mute in step. The first
 * picture follows the pressed state found when `ready` runs; after that each toggle sets all
 * three.
 */
#include "game/menus/mute.hpp"

#include "game/ui/names.hpp"

#include "engine/app.hpp"
#include "engine/core/parts.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/menus/tooltip.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"
#include "game/ui/texts.hpp"

namespace game {

Mute::Mute() : engine::Button(names::kMute, textures::kButtonTile) {
  set_toggle_mode(true);
  // Pressed means silent, so the text names what the next press does, not the present state.
  add_child(std::make_unique<Tooltip>([this] { return is_pressed() ? texts::kSoundOn : texts::kSoundOff; }));
}

void Mute::ready() {
  icon_ = &engine::bind_part<engine::Sprite>(*this, names::kIcon);
  auto show_state = [this](bool muted) { icon_->set_texture(muted ? textures::kIconSoundOff : textures::kIconSoundOn); };
  show_state(is_pressed());
  toggled.connect(this, [this, show_state](bool state) {
    show_state(state);
    engine::App& a = *engine::app_of(*this);
    if (Global* g = global(a)) g->mute = state;
    a.set_master_mute(state);
  });
}

}  // namespace game
