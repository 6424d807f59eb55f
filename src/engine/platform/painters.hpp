// Pictures drawn in code at the pixel size they are shown at, so edges stay crisp on any
// screen. A texture description is "KIND" or "KIND:ARGUMENT"; a painter registered for
// the kind makes its pixels. The engine paints the generic shapes: "rect", "rounded:R"
// (corner radius as a share of the shorter side), "tile:R" (a soft raised tile), "panel:R",
// "frame:R:W" (a rounded outline of line width W), "disc", "ring:T" and "glow". White or
// grey shapes take their colour from the element's tints. The game adds its own pictures.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Straight-alpha RGBA8, row by row, width × height pixels.
using Pixels = std::vector<std::uint8_t>;
// Paints a picture of `width` × `height` pixels for the argument after the kind's colon.
using Painter = std::function<Pixels(std::string_view argument, int width, int height)>;

class Painters {
 public:
  Painters();  // with the engine's generic shapes
  // Registers (or replaces) the painter of a texture kind.
  void add(std::string kind, Painter painter);
  bool knows(std::string_view description) const;
  // The picture of a description. One whose kind nothing paints is a fault (see
  // core/faults.hpp) and comes out as a white rectangle.
  Pixels paint(std::string_view description, int width, int height) const;

 private:
  std::map<std::string, Painter, std::less<>> painters_;
};

// ----- for painters

// One sample of a shape: colour and coverage, each from 0 to 1.
struct Px {
  float r, g, b, a;
};
inline Px grey(float v, float a = 1) { return {v, v, v, a}; }
inline constexpr Px kNone{0, 0, 0, 0};

// Transparent pixels next to a shape take the shape's colour there, so that filtering
// never darkens its edge (see painters.cpp).
void bleed_into_transparent(Pixels& px, int w, int h);

// Supersampled rendering of `shape(x, y)`, x and y from 0 to 1 across the picture:
// several samples a pixel keep every edge smooth. Small pictures get 4 × 4, large ones
// (whose edges span fewer pixels per feature) 2 × 2.
template <class F>
Pixels paint_shape(int w, int h, const F& shape) {
  w = std::max(1, w);
  h = std::max(1, h);
  Pixels out(static_cast<std::size_t>(w) * h * 4, 0);
  const int n = std::max(w, h) > 160 ? 2 : 4;
  const float inv_n = 1.0f / static_cast<float>(n), inv_w = 1.0f / static_cast<float>(w), inv_h = 1.0f / static_cast<float>(h);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * inv_n) * inv_w;
          float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * inv_n) * inv_h;
          Px p = shape(x, y);
          r += p.r * p.a;
          g += p.g * p.a;
          b += p.b * p.a;
          a += p.a;
        }
      std::size_t i = (static_cast<std::size_t>(py) * w + px) * 4;
      float inv = a > 0 ? 1.0f / a : 0.0f;
      out[i + 0] = static_cast<std::uint8_t>(std::clamp(r * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
      out[i + 1] = static_cast<std::uint8_t>(std::clamp(g * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
      out[i + 2] = static_cast<std::uint8_t>(std::clamp(b * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
      out[i + 3] = static_cast<std::uint8_t>(std::clamp(a * inv_n * inv_n, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  bleed_into_transparent(out, w, h);
  return out;
}

// Inside a rounded rectangle of w × h with corner radius rad, all in the same units.
bool in_rounded(float x, float y, float w, float h, float rad);
bool in_polygon(const std::vector<std::pair<float, float>>& poly, float x, float y);
float dist_to_segment(float px, float py, float ax, float ay, float bx, float by);

}  // namespace engine
