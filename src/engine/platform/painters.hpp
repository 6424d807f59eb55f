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

// Runs rows(y0, y1) over bands of rows that together cover 0 to h, each row once: side by
// side on the painting workers where the picture is painted by one of them and is large
// enough to pay (see workers.hpp), else all at once on this thread.
void for_row_bands(int w, int h, const std::function<void(int y0, int y1)>& rows);

namespace shape_painting {

// Where the samples of a picture of w x h go: n x n a pixel where it is supersampled.
struct Grid {
  int w, h, n;
  float inv_n, inv_w, inv_h;
};
inline Grid grid_for(int w, int h) {
  const int n = std::max(w, h) > 160 ? 2 : 4;
  return {w, h, n, 1.0f / static_cast<float>(n), 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h)};
}

// A pixel from the sums of `samples` samples, each channel weighted by its coverage.
inline void put(Pixels& out, const Grid& g, int px, int py, float r, float g_, float b, float a, int samples) {
  const std::size_t i = (static_cast<std::size_t>(py) * g.w + px) * 4;
  const float inv = a > 0 ? 1.0f / a : 0.0f;
  out[i + 0] = static_cast<std::uint8_t>(std::clamp(r * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
  out[i + 1] = static_cast<std::uint8_t>(std::clamp(g_ * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
  out[i + 2] = static_cast<std::uint8_t>(std::clamp(b * inv, 0.0f, 1.0f) * 255.0f + 0.5f);
  out[i + 3] = static_cast<std::uint8_t>(std::clamp(a / static_cast<float>(samples), 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A pixel from n x n samples of the shape.
template <class F>
void supersample(Pixels& out, const Grid& g, const F& shape, int px, int py) {
  float r = 0, gr = 0, b = 0, a = 0;
  for (int sy = 0; sy < g.n; ++sy)
    for (int sx = 0; sx < g.n; ++sx) {
      const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * g.inv_n) * g.inv_w;
      const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * g.inv_n) * g.inv_h;
      const Px p = shape(x, y);
      r += p.r * p.a;
      gr += p.g * p.a;
      b += p.b * p.a;
      a += p.a;
    }
  put(out, g, px, py, r, gr, b, a, g.n * g.n);
}

// Rows y0 to y1 (not included) of a picture whose pixels are taken where their four corners
// say they need it: the shape at every pixel's corners, two rows of corners at a time (the
// pixels' top and bottom corners).
template <class F>
void paint_rows_by_corners(Pixels& out, const Grid& g, const F& shape, int y0, int y1) {
  std::vector<Px> top(static_cast<std::size_t>(g.w) + 1), bottom(top.size());
  auto corner_row = [&](std::vector<Px>& corners, int cy) {
    for (int cx = 0; cx <= g.w; ++cx)
      corners[static_cast<std::size_t>(cx)] = shape(static_cast<float>(cx) * g.inv_w, static_cast<float>(cy) * g.inv_h);
  };
  // Corners this close in every channel are one smooth stretch: far less than a step of 8
  // bits would show over one pixel.
  constexpr float kSmooth = 0.02f;
  auto same = [](const Px& p, const Px& q) { return std::memcmp(&p, &q, sizeof(Px)) == 0; };
  auto near = [](const Px& p, const Px& q) {
    return std::abs(p.a - q.a) <= kSmooth && std::abs(p.r - q.r) <= kSmooth && std::abs(p.g - q.g) <= kSmooth &&
           std::abs(p.b - q.b) <= kSmooth;
  };
  corner_row(top, y0);
  for (int py = y0; py < y1; ++py) {
    corner_row(bottom, py + 1);
    for (int px = 0; px < g.w; ++px) {
      const std::size_t x = static_cast<std::size_t>(px);
      const Px& c00 = top[x];
      const Px& c10 = top[x + 1];
      const Px& c01 = bottom[x];
      const Px& c11 = bottom[x + 1];
      if (same(c00, c10) && same(c00, c01) && same(c00, c11)) {
        // Wholly inside or outside (most of any picture): the corners' own colour.
        const std::size_t i = (static_cast<std::size_t>(py) * g.w + px) * 4;
        if (c00.a > 0 && !(x > 0 && same(top[x - 1], c00) && same(bottom[x - 1], c00)))
          put(out, g, px, py, c00.r, c00.g, c00.b, c00.a, 1);
        else if (c00.a > 0)
          std::copy_n(&out[i - 4], 4, &out[i]);  // as the pixel before, of the same corners
        continue;
      }
      if (near(c00, c10) && near(c00, c01) && near(c00, c11) && near(c10, c01) && near(c10, c11) && near(c01, c11)) {
        float r = 0, gr = 0, b = 0, a = 0;
        for (const Px* p : {&c00, &c10, &c01, &c11}) {
          r += p->r * p->a;
          gr += p->g * p->a;
          b += p->b * p->a;
          a += p->a;
        }
        put(out, g, px, py, r, gr, b, a, 4);
      } else {
        supersample(out, g, shape, px, py);
      }
    }
    std::swap(top, bottom);
  }
}

}  // namespace shape_painting

// Supersampled rendering of `shape(x, y)`, x and y from 0 to 1 across the picture:
// several samples a pixel keep every edge smooth. Small pictures get 4 × 4, large ones
// (whose edges span fewer pixels per feature) 2 × 2. Supersampling shows only where a
// pixel holds an edge or a step of colour: the shape is first taken at every pixel's
// corners, and a pixel whose four corners agree (inside, outside, or on a smooth shading)
// is their mean; only the others are sampled n × n. Pictures too small for that to pay
// are sampled n × n throughout. `shape` may be called from several threads at once.
template <class F>
Pixels paint_shape(int w, int h, const F& shape) {
  using namespace shape_painting;
  w = std::max(1, w);
  h = std::max(1, h);
  Pixels out(static_cast<std::size_t>(w) * h * 4, 0);
  const Grid g = grid_for(w, h);
  if (std::min(w, h) < 24) {
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) supersample(out, g, shape, px, py);
  } else {
    for_row_bands(w, h, [&](int y0, int y1) { paint_rows_by_corners(out, g, shape, y0, y1); });
  }
  bleed_into_transparent(out, w, h);
  return out;
}

// Inside a rounded rectangle of w × h with corner radius rad, all in the same units.
bool in_rounded(float x, float y, float w, float h, float rad);
bool in_polygon(const std::vector<std::pair<float, float>>& poly, float x, float y);
float dist_to_segment(float px, float py, float ax, float ay, float bx, float by);

}  // namespace engine
