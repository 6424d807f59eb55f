/*
 * Turns a texture description such as "tile:0.2" into straight-alpha RGBA8 pixels. paint_texture
 * splits the text at its first colon and picks a shape, a function that gives colour and coverage
 * for a position from 0 to 1 across the box. render calls that shape several times a pixel,
 * averages the samples and finally has bleed_into_transparent colour the pixels just outside the
 * edges. Nothing is kept between calls, so the same description and size give the same picture. A
 * kind or icon name that is not recognised comes out as a full white rectangle.
 */
#include "engine/platform/procedural.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

namespace engine {
namespace {

// One sample, its colour not yet multiplied by its coverage a; render does that weighting when it
// sums.
struct Px {
  float r, g, b, a;
};

using Shape = std::function<Px(float x, float y)>;  // x, y in 0..1 of the texture box

// Transparent pixels next to a shape take the shape's colour there (their neighbours',
// weighted by coverage). A texture drawn scaled is filtered, which mixes a pixel with its
// neighbours before the mix is laid over the screen: a transparent pixel left black would
// darken every soft edge into a grey ring. Filtering mixes only neighbours, so one ring
// of pixels around the shape is all that needs a colour.
void bleed_into_transparent(std::vector<std::uint8_t>& px, int w, int h) {
  auto at = [w](int x, int y) { return (static_cast<std::size_t>(y) * w + x) * 4; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::size_t i = at(x, y);
      if (px[i + 3] != 0) continue;
      // At most 8 neighbours count, each adding up to 255 × 255, so the sums stay far below the
      // limit of unsigned.
      unsigned r = 0, g = 0, b = 0, weight = 0;
      for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
          const std::size_t j = at(nx, ny);
          const unsigned a = px[j + 3];  // a pixel given a colour here keeps alpha 0, so it never counts
          r += px[j] * a;
          g += px[j + 1] * a;
          b += px[j + 2] * a;
          weight += a;
        }
      if (weight == 0) continue;
      // Adding half the weight rounds to nearest. Neighbours of red 200 at alpha 255 and red 100
      // at alpha 85 give 59500 / 340 = 175. Alpha is left at 0, so the shape does not grow.
      px[i] = static_cast<std::uint8_t>((r + weight / 2) / weight);
      px[i + 1] = static_cast<std::uint8_t>((g + weight / 2) / weight);
      px[i + 2] = static_cast<std::uint8_t>((b + weight / 2) / weight);
    }
}

// Supersampled rendering: several samples a pixel keep every edge smooth. Small
// pictures get 4 × 4, large ones (whose edges span fewer pixels per feature) 2 × 2.
template <class F>
std::vector<std::uint8_t> render(int w, int h, const F& shape) {
  // Both sides must be at least 1, since they are divided by below; paint_texture raises them
  // before it calls.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4, 0);
  const int n = std::max(w, h) > 160 ? 2 : 4;
  const float inv_n = 1.0f / static_cast<float>(n), inv_w = 1.0f / static_cast<float>(w), inv_h = 1.0f / static_cast<float>(h);
  for (int py = 0; py < h; ++py) {
    for (int px = 0; px < w; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < n; ++sy)
        for (int sx = 0; sx < n; ++sx) {
          // Samples sit at the centres of an n × n grid within the pixel: for n = 4 at 0.125,
          // 0.375, 0.625 and 0.875 of its width.
          float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) * inv_n) * inv_w;
          float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) * inv_n) * inv_h;
          Px p = shape(x, y);
          // Weighting by coverage keeps uncovered samples from darkening the colour. With 8 of 16
          // samples white, r and a are both 8: the colour comes out as 255 and only alpha drops,
          // to 128.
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
  // Has to wait until every pixel is written, because it reads the finished alpha of neighbours on
  // all sides.
  bleed_into_transparent(out, w, h);
  return out;
}

Px grey(float v, float a = 1) { return {v, v, v, a}; }
const Px kNone{0, 0, 0, 0};

// Rounded rectangle in pixel units, radius rad.
bool in_rounded(float x, float y, float w, float h, float rad) {
  // The nearest point of the rectangle shrunk by rad; the test is then a circle of radius rad
  // about it. With rad 20 in a 100 × 100 box, (5, 5) is measured from (20, 20): 225 + 225 is over
  // 400, so it is outside, while (10, 10) gives 200 and is inside. rad must not exceed half the
  // shorter side, or std::clamp gets crossed bounds.
  float cx = std::clamp(x, rad, w - rad), cy = std::clamp(y, rad, h - rad);
  float dx = x - cx, dy = y - cy;
  return x >= 0 && y >= 0 && x <= w && y <= h && dx * dx + dy * dy <= rad * rad;
}

// Even-odd rule: each edge crossed by a ray running from the point towards larger x flips the
// answer. The outline closes itself, as j starts at the last point.
bool in_polygon(const std::vector<std::pair<float, float>>& poly, float x, float y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    auto [xi, yi] = poly[i];
    auto [xj, yj] = poly[j];
    // An edge counts only when its ends lie on different sides of y. That skips level edges, which
    // would divide by zero, and counts a corner shared by two edges consistently.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// Ten corners, 36 degrees apart, alternating between the outer and inner radius. The first points
// straight up, since y grows downwards.
std::vector<std::pair<float, float>> star_points(float cx, float cy, float outer, float inner) {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i < 10; ++i) {
    float ang = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    float r = (i % 2 == 0) ? outer : inner;
    p.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
  }
  return p;
}

float dist_to_segment(float px, float py, float ax, float ay, float bx, float by) {
  float vx = bx - ax, vy = by - ay;
  // t is where the point projects onto the segment, held to its ends, so strokes drawn with this
  // distance get round caps. The two ends must differ, or this divides by zero.
  float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  float dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

Px hsv(float h, float s, float v) {
  // Hue wraps round: -0.25 becomes 0.75. A tiny negative hue can round to exactly 1, which gives i
  // = 6; the modulo below brings it back to the first sector.
  h = h - std::floor(h);
  int i = static_cast<int>(h * 6);
  float f = h * 6 - static_cast<float>(i);
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i % 6) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

// The returned functions outlive this call, so they capture by value.
Shape icon(const std::string& name, float w, float h) {
  float s = std::min(w, h);
  float ox = (w - s) / 2 / w, oy = (h - s) / 2 / h;
  // Maps the box onto a centred square, so icons keep their proportions. In a 200 × 100 box, x =
  // 0.25 becomes 0 and x = 0.75 becomes 1; positions beyond the square fall outside 0 to 1.
  auto norm = [=](float x, float y) { return std::pair<float, float>{(x - ox) * w / s, (y - oy) * h / s}; };
  // Compared with a distance from the line's middle, so a stroke is twice this wide.
  const float stroke = 0.09f;
  if (name == "play")
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      return in_polygon({{0.3f, 0.2f}, {0.3f, 0.8f}, {0.82f, 0.5f}}, u, v) ? grey(1) : kNone;
    };
  if (name == "back")
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      bool head = dist_to_segment(u, v, 0.25f, 0.5f, 0.5f, 0.25f) < stroke || dist_to_segment(u, v, 0.25f, 0.5f, 0.5f, 0.75f) < stroke;
      bool shaft = dist_to_segment(u, v, 0.27f, 0.5f, 0.78f, 0.5f) < stroke;
      return head || shaft ? grey(1) : kNone;
    };
  if (name == "next")
    // Onward to the next picture: a play triangle against a bar.
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      bool head = in_polygon({{0.24f, 0.22f}, {0.24f, 0.78f}, {0.64f, 0.5f}}, u, v);
      bool bar = u > 0.66f && u < 0.78f && v > 0.22f && v < 0.78f;
      return head || bar ? grey(1) : kNone;
    };
  if (name == "slash")
    // Laid over a toggle's picture while it is off.
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      return dist_to_segment(u, v, 0.2f, 0.2f, 0.8f, 0.8f) < 0.055f ? grey(1) : kNone;
    };
  if (name == "home")
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      bool roof = in_polygon({{0.5f, 0.14f}, {0.88f, 0.5f}, {0.12f, 0.5f}}, u, v);
      // Starts above the roof's base at 0.5, so the two overlap without a seam.
      bool body = u > 0.22f && u < 0.78f && v >= 0.46f && v < 0.84f;
      bool door = u > 0.43f && u < 0.57f && v > 0.6f && v < 0.84f;
      return (roof || body) && !door ? grey(1) : kNone;
    };
  if (name == "retry")
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      float dx = u - 0.5f, dy = v - 0.52f;
      float r = std::sqrt(dx * dx + dy * dy);
      float ang = std::atan2(dy, dx);
      // Angles are negative above the centre, so the gap from -1.9 to -0.6 opens the ring at the
      // top and upper right, where the arrow head goes.
      bool arc = std::abs(r - 0.28f) < stroke && !(ang < -0.6f && ang > -1.9f);
      bool head = in_polygon({{0.53f, 0.1f}, {0.72f, 0.25f}, {0.5f, 0.38f}}, u, v);
      return arc || head ? grey(1) : kNone;
    };
  if (name == "sound_on" || name == "sound_off") {
    const bool on = name == "sound_on";
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      bool body = in_polygon({{0.14f, 0.38f}, {0.3f, 0.38f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.62f}, {0.14f, 0.62f}}, u, v);
      bool extra = false;
      if (on) {
        float dx = u - 0.5f, dy = v - 0.5f;
        float r = std::sqrt(dx * dx + dy * dy);
        // Keeps the two sound waves to a wedge of about 48 degrees above and below the level line.
        bool right = dx > 0.05f && std::abs(dy) < dx * 1.1f;
        extra = right && (std::abs(r - 0.2f) < 0.045f || std::abs(r - 0.34f) < 0.045f);
      } else {
        extra = dist_to_segment(u, v, 0.62f, 0.36f, 0.88f, 0.64f) < 0.055f ||
                dist_to_segment(u, v, 0.62f, 0.64f, 0.88f, 0.36f) < 0.055f;
      }
      return body || extra ? grey(1) : kNone;
    };
  }
  if (name == "huesort")
    // Rainbow bars climbing in hue order: the board sorted by colour.
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      for (int i = 0; i < 5; ++i) {
        float x0 = 0.12f + static_cast<float>(i) * 0.155f;
        float top = 0.68f - static_cast<float>(i) * 0.11f;
        // Scaled by 100 so that widths and radii read as hundredths of the icon. Bars are 0.12
        // wide and start 0.155 apart, so they never overlap and the first hit is the only one.
        if (in_rounded((u - x0) * 100, (v - top) * 100, 12, (0.86f - top) * 100, 4)) {
          Px c = hsv(0.83f - static_cast<float>(i) * 0.19f, 0.55f, 1.0f);
          return c;
        }
      }
      return kNone;
    };
  if (name == "lock")
    return [=](float x, float y) {
      auto [u, v] = norm(x, y);
      bool body = in_rounded((u - 0.24f) * 100, (v - 0.45f) * 100, 52, 40, 8);
      float dx = u - 0.5f, dy = v - 0.45f;
      // The upper half of a ring centred on the body's top edge, so its legs run straight into the
      // body.
      bool shackle = dy < 0 && std::abs(std::sqrt(dx * dx + dy * dy) - 0.17f) < 0.05f;
      return body || shackle ? grey(1) : kNone;
    };
  return [](float, float) { return grey(1); };
}

}  // namespace

std::vector<std::uint8_t> paint_texture(std::string_view desc_view, int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  std::string desc(desc_view);
  std::string kind = desc.substr(0, desc.find(':'));
  // Only the first colon splits: "frame:0.2:0.05" leaves "0.2:0.05" for the frame to read.
  std::string arg = desc.find(':') == std::string::npos ? "" : desc.substr(desc.find(':') + 1);
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  float shorter = std::min(fw, fh);
  // The fallback serves an empty argument only; text that is not a number reads as 0.
  auto num = [&](float fallback) { return arg.empty() ? fallback : std::strtof(arg.c_str(), nullptr); };

  if (kind == "rounded" || kind == "tile" || kind == "panel") {
    float rad = std::clamp(num(kind == "panel" ? 0.08f : 0.22f), 0.0f, 0.5f) * shorter;
    const bool flat = kind == "rounded", panel = kind == "panel";
    return render(w, h, [=](float x, float y) {
      float X = x * fw, Y = y * fh;
      if (!in_rounded(X, Y, fw, fh, rad)) return kNone;
      if (flat) return grey(1);
      if (panel) {
        // The border is 3 pixels at any picture size, and the inner radius shrinks by the same 3
        // to keep the curves concentric.
        bool inner = in_rounded(X - 3, Y - 3, fw - 6, fh - 6, std::max(0.0f, rad - 3));
        return inner ? grey(1) : grey(0.86f);
      }
      // A tile: a soft sheen at the top fading to a gentle shade at the bottom, and a
      // slim lighter rim at the top edge, so it reads as a soft raised tile.
      float edge_top = Y / shorter, edge_bottom = (fh - Y) / shorter;
      float shade = 1.0f - 0.08f * y;
      // The lowest 7% of the shorter side darkens further, down to 1 - 0.08 - 0.07 = 0.85 at the
      // bottom edge.
      if (edge_bottom < 0.07f) shade -= 0.07f * (1.0f - edge_bottom / 0.07f);
      if (edge_top < 0.05f) shade = std::min(1.0f, shade + 0.04f);
      return grey(std::clamp(shade, 0.0f, 1.0f));
    });
  }
  if (kind == "frame") {
    // A rounded outline: "frame:RADIUS:WIDTH", both shares of the shorter side.
    float rad = 0.22f, line = 0.06f;
    (void)std::sscanf(arg.c_str(), "%f:%f", &rad, &line);  // what is missing keeps its default
    rad = std::clamp(rad, 0.0f, 0.5f) * shorter;
    // Half the shorter side is the most a line can take, which closes the hole without giving it a
    // negative size.
    line = std::clamp(line, 0.005f, 0.5f) * shorter;
    return render(w, h, [=](float x, float y) {
      float X = x * fw, Y = y * fh;
      if (!in_rounded(X, Y, fw, fh, rad)) return kNone;
      bool hole = in_rounded(X - line, Y - line, fw - 2 * line, fh - 2 * line, std::max(0.0f, rad - line));
      return hole ? kNone : grey(1);
    });
  }
  if (kind == "disc")
    return render(w, h, [](float x, float y) {
      // Measured in shares of the box, so a box that is not square gives an ellipse.
      float dx = x - 0.5f, dy = y - 0.5f;
      return dx * dx + dy * dy <= 0.25f ? grey(1) : kNone;
    });
  if (kind == "ring") {
    // The thickness is a share of the radius: 0.15 leaves a hole out to 0.425, and 1 fills the
    // disc.
    float t = std::clamp(num(0.15f), 0.01f, 1.0f);
    return render(w, h, [=](float x, float y) {
      float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy);
      return r <= 0.5f && r >= 0.5f * (1 - t) ? grey(1) : kNone;
    });
  }
  if (kind == "ball")
    return render(w, h, [](float x, float y) {
      float dx = x - 0.5f, dy = y - 0.5f, r2 = dx * dx + dy * dy;
      if (r2 > 0.25f) return kNone;
      // Lit softly from the top left; the rim darkens only a little, so the ball keeps
      // its pastel colour.
      float lx = x - 0.4f, ly = y - 0.36f;
      float shade = 1.0f - 0.32f * std::sqrt(lx * lx + ly * ly);
      float rim = std::sqrt(r2) / 0.5f;
      // The eighth power keeps this to the rim: halfway out it takes off about 0.0004, at the edge
      // the full 0.10.
      shade -= 0.10f * std::pow(rim, 8.0f);
      return grey(std::clamp(shade + 0.06f, 0.7f, 1.0f));
    });
  if (kind == "shine")
    // The soft white highlight laid over a ball, untinted.
    return render(w, h, [](float x, float y) {
      float dx = (x - 0.36f) / 0.2f, dy = (y - 0.3f) / 0.13f;
      float d = dx * dx + dy * dy;
      if (d >= 1) return kNone;
      // Coverage falls from 0.75 at the centre to 0 at the ellipse's edge, and squaring makes it
      // fade out without a visible border.
      return grey(1, 0.75f * (1 - d) * (1 - d));
    });
  if (kind == "glow")
    return render(w, h, [](float x, float y) {
      float dx = x - 0.5f, dy = y - 0.5f, r = std::sqrt(dx * dx + dy * dy) / 0.5f;
      if (r >= 1) return kNone;
      return grey(1, (1 - r) * (1 - r));
    });
  if (kind == "star") {
    auto pts = star_points(0.5f, 0.53f, 0.48f, 0.21f);
    // "star:WIDTH": only its outline, WIDTH a share of the size, flat.
    const float line = arg.empty() ? 0.0f : std::clamp(num(0.06f), 0.005f, 0.5f);
    return render(w, h, [pts, line](float x, float y) {
      if (!in_polygon(pts, x, y)) return kNone;
      if (line > 0) {
        for (std::size_t i = 0; i < pts.size(); ++i) {
          auto [ax, ay] = pts[i];
          auto [bx, by] = pts[(i + 1) % pts.size()];
          // Points outside the star are already gone, so the line lies wholly inside the outline.
          if (dist_to_segment(x, y, ax, ay, bx, by) < line) return grey(1);
        }
        return kNone;
      }
      float shade = 1.0f - 0.25f * y;
      return grey(shade);
    });
  }
  // The icon needs the real size to work out its centred square.
  if (kind == "icon") return render(w, h, icon(arg, fw, fh));
  return render(w, h, [](float, float) { return grey(1); });
}

}  // namespace engine
