// The game's own pictures: the ball and its shine, the star, and the icons.
#pragma once
#include "engine/platform/painters.hpp"

namespace game {

void add_painters(engine::Painters& painters);

}  // namespace game
