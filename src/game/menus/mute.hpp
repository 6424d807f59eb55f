// The mute toggle `Mute`: pressed means the game is silent. It writes `mute` of global
// and mutes the master bus; sound players keep running, silently. A soft tile with the
// loudspeaker `icon` on it, which shows the state.
#pragma once
#include "engine/widgets/button.hpp"

namespace engine {
class Sprite;
}

namespace game {

class Mute : public engine::Button {
 public:
  Mute();
  void ready() override;

 private:
  engine::Sprite* icon_ = nullptr;  // the loudspeaker, bound once when it is ready
};

}  // namespace game
