// The autoplayer: plays the running game screen's level to the end with the pointer,
// as a player would — press a draggable ball, move in steps, release over the centre of
// an empty square of its colour, and wait for the glide to end.
#pragma once
#include <optional>
#include <string>

#include "engine/driver.hpp"

namespace game {

struct AutoplayResult {
  bool completed = false;
  int drops = 0;
  std::string error;
};

AutoplayResult autoplay(engine::Driver& d, int max_drops = 1000);

}  // namespace game
