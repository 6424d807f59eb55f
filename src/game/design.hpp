// The portrait design every screen of the game is laid out for, in logical pixels: scaled
// to fit the window and grown along its longer side, so a wider or taller window shows
// more background, never a distorted board.
#pragma once
#include "engine/core/vec2.hpp"

namespace game {

inline constexpr engine::Vec2 kDesignSize{720, 1280};

}  // namespace game
