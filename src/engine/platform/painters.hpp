// Pictures drawn in code at the pixel size they are shown at, so edges stay crisp on any
// screen. A texture description is "KIND" or "KIND:ARGUMENT"; a painter registered for
// the kind makes its pixels. The engine paints the generic shapes: "rect", "rounded:R"
// (corner radius as a share of the shorter side), "tile:R" (a soft raised tile), "panel:R",
// "frame:R:W" (a rounded outline of line width W), "disc", "ring:T" and "glow". White or
// grey shapes take their colour from the element's tints. The game adds its own pictures.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
// (whose edges span fewer pixels per feature) 2 × 2. Supersampling shows only where a
// pixel holds an edge or a step of colour: the shape is first taken at every pixel's
// corners, and a pixel whose four corners agree (inside, outside, or on a smooth shading)
// is their mean; only the others are sampled n × n. Pictures too small for that to pay
// are sampled n × n throughout.
template <class F>
Pixels paint_shape(int w, int h, const F& shape) {
  w = std::max(1, w);
  h = std::max(1, h);
  Pixels out(static_cast<std::size_t>(w) * h * 4, 0);
  const int n = std::max(w, h) > 160 ? 2 : 4;
  const float inv_n = 1.0f / static_cast<float>(n), inv_w = 1.0f / static_cast<float>(w), inv_h = 1.0f / static_cast<float>(h);
  auto put = [&](int px, int py, float r, float g, float b, float a, int samples) {
    std::size_t i = (static_cast<std::size_t>(py) * w + px) * 4;
    float inv = a > 0 ? 1.0f / a : 0.0f;
    out[i + 0] = static_cast<std::uint8_t>(std::clamp(r * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
    out[i + 1] = static_cast<std::uint8_t>(std::clamp(g * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
    out[i + 2] = static_cast<std::uint8_t>(std::clamp(b * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
    out[i + 3] = static_cast<std::uint8_t>(std::clamp(a / static_cast<float>(samples), 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  auto supersample = [&](int px, int py) {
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
    put(px, py, r, g, b, a, n * n);
  };
  if (std::min(w, h) < 24) {
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) supersample(px, py);
  } else {
    // Two rows of corners at a time: the pixels' top and bottom corners.
    std::vector<Px> top(static_cast<std::size_t>(w) + 1), bottom(top.size());
    auto row = [&](std::vector<Px>& corners, int cy) {
      for (int cx = 0; cx <= w; ++cx) corners[static_cast<std::size_t>(cx)] = shape(static_cast<float>(cx) * inv_w, static_cast<float>(cy) * inv_h);
    };
    // Corners this close in every channel are one smooth stretch: far less than a step
    // of 8 bits would show over one pixel.
    constexpr float kSmooth = 0.02f;
    auto same = [](const Px& p, const Px& q) { return std::memcmp(&p, &q, sizeof(Px)) == 0; };
    auto near = [](const Px& p, const Px& q) {
      return std::abs(p.a - q.a) <= kSmooth && std::abs(p.r - q.r) <= kSmooth && std::abs(p.g - q.g) <= kSmooth &&
             std::abs(p.b - q.b) <= kSmooth;
    };
    row(top, 0);
    for (int py = 0; py < h; ++py) {
      row(bottom, py + 1);
      for (int px = 0; px < w; ++px) {
        const std::size_t x = static_cast<std::size_t>(px);
        const Px& c00 = top[x];
        const Px& c10 = top[x + 1];
        const Px& c01 = bottom[x];
        const Px& c11 = bottom[x + 1];
        if (same(c00, c10) && same(c00, c01) && same(c00, c11)) {
          // Wholly inside or outside (most of any picture): the corners' own colour.
          const std::size_t i = (static_cast<std::size_t>(py) * w + px) * 4;
          if (c00.a > 0 && !(x > 0 && same(top[x - 1], c00) && same(bottom[x - 1], c00)))
            put(px, py, c00.r, c00.g, c00.b, c00.a, 1);
          else if (c00.a > 0)
            std::copy_n(&out[i - 4], 4, &out[i]);  // as the pixel before, of the same corners
          continue;
        }
        if (near(c00, c10) && near(c00, c01) && near(c00, c11) && near(c10, c01) && near(c10, c11) && near(c01, c11)) {
          float r = 0, g = 0, b = 0, a = 0;
          for (const Px* p : {&c00, &c10, &c01, &c11}) {
            r += p->r * p->a;
            g += p->g * p->a;
            b += p->b * p->a;
            a += p->a;
          }
          put(px, py, r, g, b, a, 4);
        } else {
          supersample(px, py);
        }
      }
      std::swap(top, bottom);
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
