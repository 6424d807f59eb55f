// Pictures drawn in code at the pixel size they are shown at, so edges stay crisp on any
// screen. White or grey shapes take their colour from the element's tints; a few icons
// carry colours of their own. Descriptions: "rect", "rounded:R" (corner radius as a
// fraction of the shorter side), "ball", "disc", "ring:T", "star", "glow", "panel",
// "icon:NAME" (play, back, home, retry, sound_on, sound_off, huesort, lock).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// Straight-alpha RGBA8, row by row, width × height pixels. Transparent pixels at a shape's
// edge carry the shape's colour, so that filtering never darkens the edge.
std::vector<std::uint8_t> paint_texture(std::string_view desc, int width, int height);

}  // namespace engine
