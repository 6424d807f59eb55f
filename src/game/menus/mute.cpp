#include "game/menus/mute.hpp"

#include <algorithm>

#include "engine/app.hpp"
#include "game/pictures/textures.hpp"
#include "game/state/global.hpp"

namespace game {

Mute::Mute() : engine::Button("Mute", textures::kIconSoundOn) {
  set_toggle_mode(true);
  set_pressed_texture(textures::kIconSoundOff);
}

void Mute::ready() {
  toggled.connect(this, [this](bool state) {
    engine::App& a = *engine::app_of(*this);
    if (Global* g = global(a)) g->mute = state;
    a.set_master_mute(state);
  });
}

void Mute::draw(engine::DrawList& out, const engine::DrawCmd& base) const {
  engine::DrawCmd tile = base;
  tile.kind = engine::DrawCmd::Kind::texture;
  tile.texture = textures::kButtonTile;
  tile.color = base.color * tile_color;
  out.cmds.push_back(std::move(tile));
  // The icon sits inside the tile with a margin, drawn over it in the same slot.
  engine::DrawCmd icon = base;
  float m = std::min(base.rect.size.x, base.rect.size.y) * 0.18f;
  icon.rect = {base.rect.pos + engine::Vec2{m, m}, base.rect.size - engine::Vec2{2 * m, 2 * m}};
  engine::Button::draw(out, icon);
}

}  // namespace game
