// The designs every screen of the game is laid out for, in logical pixels: portrait for a
// window taller than wide (or square), landscape for one wider than tall. Each is scaled
// to fit the window and grown along its longer side, so a wider or taller window shows
// more background, never a distorted board; a board cell is 80 pixels in both.
#pragma once
#include "engine/core/vec2.hpp"

namespace game {

inline constexpr engine::Vec2 kDesignSize{720, 1280};
inline constexpr engine::Vec2 kLandscapeDesignSize{1280, 720};
// The band a banner ad takes at the bottom of the window. The portrait design keeps it
// free below its content; the landscape design, whose board takes its whole height, grows
// by it while a banner is shown.
inline constexpr float kBannerBand = 100;

}  // namespace game
