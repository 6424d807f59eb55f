// Blending onto the software renderer's picture without SDL's blitters, pixel for pixel as
// SDL's software renderer blends the same copy onto a picture of 0x00RRGGBB pixels (its
// window picture). SDL blends such copies one pixel at a time through a generic path;
// these take the same arithmetic several pixels at a time, and step over what adds nothing.
#pragma once
#include <cstdint>

namespace engine::sdl {

// Where to draw: 32-bit pixels, `pitch` pixels from one row to the next.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0, w = 0, h = 0;
};

// A copy with its own alpha (0xAARRGGBB, w x h, `pitch` pixels a row) at x, y, cut at the
// target's edges, as SDL blends a texture of that format copied at its size.
void blend_copy(const PixelTarget& to, const std::uint32_t* src, int pitch, int w, int h, int x, int y);

// A painted picture (bytes R, G, B, A; sw x sh) with a tint painted in (each colour times
// the tint's, over 255) and its alpha times `alpha` / 255, scaled to w x h at x, y by the
// nearest pixel, as SDL blends a scaled copy of such a texture with that alpha. The place
// must lie wholly inside the target.
void blend_scaled(const PixelTarget& to, const std::uint8_t* rgba, int sw, int sh, std::uint8_t tint_r,
                  std::uint8_t tint_g, std::uint8_t tint_b, std::uint8_t alpha, int x, int y, int w, int h);

}  // namespace engine::sdl
