// The mute toggle `Mute`: pressed means the game is silent. It writes `mute` of global
// and mutes the master bus; sound players keep running, silently.
#pragma once
#include "engine/widgets/button.hpp"

namespace game {

class Mute : public engine::Button {
 public:
  Mute();
  // The soft tile the icon sits on.
  engine::Color tile_color = engine::Color::hex("ffffff");
  void ready() override;
  void draw(engine::DrawList& out, const engine::DrawCmd& base) const override;
};

}  // namespace game
