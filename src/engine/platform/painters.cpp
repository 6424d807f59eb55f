#include "engine/platform/painters.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/faults.hpp"
#include "engine/platform/workers.hpp"

namespace engine {

// A texture drawn scaled is filtered, which mixes a pixel with its neighbours before the
// mix is laid over the screen: a transparent pixel left black would darken every soft
// edge into a grey ring. So transparent pixels next to a shape take the shape's colour
// there (their neighbours', weighted by coverage). Filtering mixes only neighbours, so
// one ring of pixels around the shape is all that needs a colour.
void bleed_into_transparent(Pixels& px, int w, int h) {
  auto at = [w](int x, int y) { return (static_cast<std::size_t>(y) * w + x) * 4; };
  // A pixel given a colour here keeps alpha 0, so it never counts for another: the rows
  // can be taken in any order.
  for_row_bands(w, h, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        const std::size_t i = at(x, y);
        if (px[i + 3] != 0) continue;
        unsigned r = 0, g = 0, b = 0, weight = 0;
        for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
          for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
            const std::size_t j = at(nx, ny);
            const unsigned a = px[j + 3];
            r += px[j] * a;
            g += px[j + 1] * a;
            b += px[j + 2] * a;
            weight += a;
          }
        if (weight == 0) continue;
        px[i] = static_cast<std::uint8_t>((r + weight / 2) / weight);
        px[i + 1] = static_cast<std::uint8_t>((g + weight / 2) / weight);
        px[i + 2] = static_cast<std::uint8_t>((b + weight / 2) / weight);
      }
  });
}

void for_row_bands(int w, int h, const std::function<void(int y0, int y1)>& rows) {
  // A band of about this many pixels is worth a job of its own.
  constexpr long long kBandPixels = 16 * 1024;
  constexpr int kMostBands = 16;
  Workers* workers = Workers::current();
  const long long pixels = static_cast<long long>(std::max(0, w)) * std::max(0, h);
  const int bands = workers ? static_cast<int>(std::clamp<long long>(pixels / kBandPixels, 1, std::min(kMostBands, h))) : 1;
  if (bands <= 1) {
    if (h > 0) rows(0, h);
    return;
  }
  std::vector<std::function<void()>> jobs;
  jobs.reserve(static_cast<std::size_t>(bands));
  for (int b = 0; b < bands; ++b) {
    const int y0 = static_cast<int>(static_cast<long long>(h) * b / bands), y1 = static_cast<int>(static_cast<long long>(h) * (b + 1) / bands);
    jobs.emplace_back([&rows, y0, y1] { rows(y0, y1); });
  }
  workers->run(std::move(jobs));
}

bool in_rounded(float x, float y, float w, float h, float rad) {
  float cx = std::clamp(x, rad, w - rad), cy = std::clamp(y, rad, h - rad);
  float dx = x - cx, dy = y - cy;
  return x >= 0 && y >= 0 && x <= w && y <= h && dx * dx + dy * dy <= rad * rad;
}

bool in_polygon(const std::vector<std::pair<float, float>>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    auto [xi, yi] = poly[i];
    auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

float dist_to_segment(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay;
  float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

namespace {

Pixels white(int w, int h) {
  return paint_shape(w, h, [](float, float) { return grey(1); });
}

// A share of the shorter side from the argument, or the kind's own default.
float share(std::string_view arg, float fallback) {
  return arg.empty() ? fallback : std::strtof(std::string(arg).c_str(), nullptr);
}

Pixels rounded_kind(std::string_view kind, std::string_view arg, int w, int h) {
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  float shorter = std::min(fw, fh);
  float rad = std::clamp(share(arg, kind == "panel" ? 0.08f : 0.22f), 0.0f, 0.5f) * shorter;
  const bool flat = kind == "rounded", panel = kind == "panel";
  return paint_shape(w, h, [=](float x, float y) {
    float X = x * fw, Y = y * fh;
    if (!in_rounded(X, Y, fw, fh, rad)) return kNone;
    if (flat) return grey(1);
    if (panel) {
      bool inner = in_rounded(X - 3, Y - 3, fw - 6, fh - 6, std::max(0.0f, rad - 3));
      return inner ? grey(1) : grey(0.86f);
    }
    // A tile: a soft sheen at the top fading to a gentle shade at the bottom, and a
    // slim lighter rim at the top edge, so it reads as a soft raised tile.
    float edge_top = Y / shorter, edge_bottom = (fh - Y) / shorter;
    float shade = 1.0f - 0.08f * y;
    if (edge_bottom < 0.07f) shade -= 0.07f * (1.0f - edge_bottom / 0.07f);
    if (edge_top < 0.05f) shade = std::min(1.0f, shade + 0.04f);
    return grey(std::clamp(shade, 0.0f, 1.0f));
  });
}

Pixels frame(std::string_view arg, int w, int h) {
  // "frame:RADIUS:WIDTH", both shares of the shorter side.
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  float shorter = std::min(fw, fh);
  float rad = 0.22f, line = 0.06f;
  (void)std::sscanf(std::string(arg).c_str(), "%f:%f", &rad, &line);  // what is missing keeps its default
  rad = std::clamp(rad, 0.0f, 0.5f) * shorter;
  line = std::clamp(line, 0.005f, 0.5f) * shorter;
  return paint_shape(w, h, [=](float x, float y) {
    float X = x * fw, Y = y * fh;
    if (!in_rounded(X, Y, fw, fh, rad)) return kNone;
    bool hole = in_rounded(X - line, Y - line, fw - 2 * line, fh - 2 * line, std::max(0.0f, rad - line));
    return hole ? kNone : grey(1);
  });
}

Pixels disc(std::string_view, int w, int h) {
  return paint_shape(w, h, [](float x, float y) {
    float dx = x - 0.5f, dy = y - 0.5f;
    return dx * dx + dy * dy <= 0.25f ? grey(1) : kNone;
  });
}

Pixels ring(std::string_view arg, int w, int h) {
  float t = std::clamp(share(arg, 0.15f), 0.01f, 1.0f);
  return paint_shape(w, h, [=](float x, float y) {
    float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
    return r <= 0.5f && r >= 0.5f * (1 - t) ? grey(1) : kNone;
  });
}

Pixels glow(std::string_view, int w, int h) {
  return paint_shape(w, h, [](float x, float y) {
    float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy) / 0.5f;
    if (r >= 1) return kNone;
    return grey(1, (1 - r) * (1 - r));
  });
}

std::pair<std::string_view, std::string_view> split(std::string_view desc) {
  const auto colon = desc.find(':');
  if (colon == std::string_view::npos) return {desc, {}};
  return {desc.substr(0, colon), desc.substr(colon + 1)};
}

}  // namespace

Painters::Painters() {
  add("rect", [](std::string_view, int w, int h) { return white(w, h); });
  for (const char* kind : {"rounded", "tile", "panel"})
    add(kind, [kind](std::string_view arg, int w, int h) { return rounded_kind(kind, arg, w, h); });
  add("frame", frame);
  add("disc", disc);
  add("ring", ring);
  add("glow", glow);
}

void Painters::add(std::string kind, Painter painter) { painters_[std::move(kind)] = std::move(painter); }

bool Painters::knows(std::string_view desc) const { return painters_.find(split(desc).first) != painters_.end(); }

Pixels Painters::paint(std::string_view desc, int w, int h) const {
  w = std::max(1, w);
  h = std::max(1, h);
  auto [kind, arg] = split(desc);
  auto it = painters_.find(kind);
  if (it == painters_.end()) {
    fault("no painter for the texture '" + std::string(desc) + "'");
    return white(w, h);
  }
  return it->second(arg, w, h);
}

}  // namespace engine
