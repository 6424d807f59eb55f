#include "game/pictures/painters.hpp"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

#include "engine/core/color.hpp"
#include "engine/core/faults.hpp"
#include "game/pictures/textures.hpp"

namespace game {
namespace {

using engine::dist_to_segment;
using engine::grey;
using engine::in_polygon;
using engine::in_rounded;
using engine::kNone;
using engine::Pixels;
using engine::Px;

std::vector<std::pair<float, float>> star_points(float cx, float cy, float outer, float inner) {
  std::vector<std::pair<float, float>> p;
  for (int i = 0; i < 10; ++i) {
    float ang = -std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
    float r = (i % 2 == 0) ? outer : inner;
    p.push_back({cx + r * std::cos(ang), cy + r * std::sin(ang)});
  }
  return p;
}

Pixels ball(std::string_view, int w, int h) {
  return engine::paint_shape(w, h, [](float x, float y) {
    float dx = x - 0.5f, dy = y - 0.5f, r2 = dx * dx + dy * dy;
    if (r2 > 0.25f) return kNone;
    // Lit softly from the top left; the rim darkens only a little, so the ball keeps
    // its pastel colour.
    float lx = x - 0.4f, ly = y - 0.36f;
    float shade = 1.0f - 0.32f * std::sqrt(lx * lx + ly * ly);
    float rim = std::sqrt(r2) / 0.5f;
    shade -= 0.10f * std::pow(rim, 8.0f);
    return grey(std::clamp(shade + 0.06f, 0.7f, 1.0f));
  });
}

Pixels shine(std::string_view, int w, int h) {
  return engine::paint_shape(w, h, [](float x, float y) {
    float dx = (x - 0.36f) / 0.2f, dy = (y - 0.3f) / 0.13f;
    float d = dx * dx + dy * dy;
    if (d >= 1) return kNone;
    return grey(1, 0.75f * (1 - d) * (1 - d));
  });
}

// "star", shaded from its top down; "star:WIDTH": only its outline, WIDTH a share of the
// size, flat.
Pixels star(std::string_view arg, int w, int h) {
  auto pts = star_points(0.5f, 0.53f, 0.48f, 0.21f);
  const float line = arg.empty() ? 0.0f : std::clamp(std::strtof(std::string(arg).c_str(), nullptr), 0.005f, 0.5f);
  return engine::paint_shape(w, h, [pts, line](float x, float y) {
    if (!in_polygon(pts, x, y)) return kNone;
    if (line > 0) {
      for (std::size_t i = 0; i < pts.size(); ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % pts.size()];
        if (dist_to_segment(x, y, ax, ay, bx, by) < line) return grey(1);
      }
      return kNone;
    }
    float shade = 1.0f - 0.25f * y;
    return grey(shade);
  });
}

// An icon in the square in the middle of the picture; u, v from 0 to 1 across that square.
template <class F>
Pixels icon_shape(int w, int h, const F& shape) {
  const float fw = static_cast<float>(std::max(1, w)), fh = static_cast<float>(std::max(1, h));
  const float s = std::min(fw, fh);
  const float ox = (fw - s) / 2 / fw, oy = (fh - s) / 2 / fh;
  return engine::paint_shape(w, h, [=](float x, float y) { return shape((x - ox) * fw / s, (y - oy) * fh / s); });
}

// The icons' lines are this thick, a share of the icon's square.
constexpr float kStroke = 0.09f;

Px play_icon(float u, float v) {
  return in_polygon({{0.3f, 0.2f}, {0.3f, 0.8f}, {0.82f, 0.5f}}, u, v) ? grey(1) : kNone;
}

Px back_icon(float u, float v) {
  bool head = dist_to_segment(u, v, 0.25f, 0.5f, 0.5f, 0.25f) < kStroke || dist_to_segment(u, v, 0.25f, 0.5f, 0.5f, 0.75f) < kStroke;
  bool shaft = dist_to_segment(u, v, 0.27f, 0.5f, 0.78f, 0.5f) < kStroke;
  return head || shaft ? grey(1) : kNone;
}

// The way back's arrow, the other way round.
Px forward_icon(float u, float v) {
  bool head = dist_to_segment(u, v, 0.75f, 0.5f, 0.5f, 0.25f) < kStroke || dist_to_segment(u, v, 0.75f, 0.5f, 0.5f, 0.75f) < kStroke;
  bool shaft = dist_to_segment(u, v, 0.22f, 0.5f, 0.73f, 0.5f) < kStroke;
  return head || shaft ? grey(1) : kNone;
}

// Onward to the next picture: a play triangle against a bar.
Px next_icon(float u, float v) {
  bool head = in_polygon({{0.24f, 0.22f}, {0.24f, 0.78f}, {0.64f, 0.5f}}, u, v);
  bool bar = u > 0.66f && u < 0.78f && v > 0.22f && v < 0.78f;
  return head || bar ? grey(1) : kNone;
}

Px slash_icon(float u, float v) {
  return dist_to_segment(u, v, 0.2f, 0.2f, 0.8f, 0.8f) < 0.055f ? grey(1) : kNone;
}

Px home_icon(float u, float v) {
  bool roof = in_polygon({{0.5f, 0.14f}, {0.88f, 0.5f}, {0.12f, 0.5f}}, u, v);
  bool body = u > 0.22f && u < 0.78f && v >= 0.46f && v < 0.84f;
  bool door = u > 0.43f && u < 0.57f && v > 0.6f && v < 0.84f;
  return (roof || body) && !door ? grey(1) : kNone;
}

Px retry_icon(float u, float v) {
  float dx = u - 0.5f, dy = v - 0.52f;
  float r = std::sqrt(dx * dx + dy * dy);
  float ang = std::atan2(dy, dx);
  bool arc = std::abs(r - 0.28f) < kStroke && !(ang < -0.6f && ang > -1.9f);
  bool head = in_polygon({{0.53f, 0.1f}, {0.72f, 0.25f}, {0.5f, 0.38f}}, u, v);
  return arc || head ? grey(1) : kNone;
}

// A loudspeaker, with its sound's waves, or crossed out.
Px speaker(float u, float v, bool on) {
  bool body = in_polygon({{0.14f, 0.38f}, {0.3f, 0.38f}, {0.5f, 0.2f}, {0.5f, 0.8f}, {0.3f, 0.62f}, {0.14f, 0.62f}}, u, v);
  bool extra = false;
  if (on) {
    float dx = u - 0.5f, dy = v - 0.5f;
    float r = std::sqrt(dx * dx + dy * dy);
    bool right = dx > 0.05f && std::abs(dy) < dx * 1.1f;
    extra = right && (std::abs(r - 0.2f) < 0.045f || std::abs(r - 0.34f) < 0.045f);
  } else {
    extra = dist_to_segment(u, v, 0.62f, 0.36f, 0.88f, 0.64f) < 0.055f ||
            dist_to_segment(u, v, 0.62f, 0.64f, 0.88f, 0.36f) < 0.055f;
  }
  return body || extra ? grey(1) : kNone;
}

Px sound_on_icon(float u, float v) { return speaker(u, v, true); }
Px sound_off_icon(float u, float v) { return speaker(u, v, false); }

// Rainbow bars climbing in hue order: the board sorted by colour.
Px huesort_icon(float u, float v) {
  for (int i = 0; i < 5; ++i) {
    float x0 = 0.12f + static_cast<float>(i) * 0.155f;
    float top = 0.68f - static_cast<float>(i) * 0.11f;
    if (in_rounded((u - x0) * 100, (v - top) * 100, 12, (0.86f - top) * 100, 4)) {
      engine::Color c = engine::Color::from_hsv(0.83f - static_cast<float>(i) * 0.19f, 0.55f, 1.0f);
      return Px{c.r, c.g, c.b, 1};
    }
  }
  return kNone;
}

// A globe in thin lines: its rim, a meridian's two halves and its axis, the equator
// and a parallel either side.
Px language_icon(float u, float v) {
  const float rim = 0.05f, line = 0.034f, dx = u - 0.5f, dy = v - 0.5f, r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.4f + rim) return kNone;
  if (std::abs(r - 0.4f) < rim) return grey(1);
  if (r > 0.4f) return kNone;
  const float ex = dx / 0.18f, ey = dy / 0.4f;
  const bool meridian = std::abs(std::sqrt(ex * ex + ey * ey) - 1.0f) * 0.18f < line || std::abs(dx) < line;
  const bool parallel = std::abs(dy) < line || std::abs(std::abs(dy) - 0.2f) < line;
  return meridian || parallel ? grey(1) : kNone;
}

Px check_icon(float u, float v) {
  return dist_to_segment(u, v, 0.2f, 0.52f, 0.42f, 0.74f) < 0.08f || dist_to_segment(u, v, 0.42f, 0.74f, 0.82f, 0.28f) < 0.08f
             ? grey(1)
             : kNone;
}

// A speech card's point, upward.
Px tail_icon(float u, float v) {
  return in_polygon({{0.5f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}}, u, v) ? grey(1) : kNone;
}

// A framed picture: a frame round a hill under a sun.
Px gallery_icon(float u, float v) {
  const bool outer = u > 0.12f && u < 0.88f && v > 0.18f && v < 0.82f;
  const bool inner = u > 0.22f && u < 0.78f && v > 0.28f && v < 0.72f;
  const float sx = u - 0.62f, sy = v - 0.4f;
  const bool sun = sx * sx + sy * sy < 0.006f;
  const bool hill = inner && v > 0.72f - 0.28f * std::max(0.0f, 1.0f - std::abs(u - 0.4f) / 0.22f);
  return (outer && !inner) || sun || hill ? grey(1) : kNone;
}

// A calendar's page: its two rings over a band, and the days as dots below.
Px calendar_icon(float u, float v) {
  bool page = in_rounded(u - 0.14f, v - 0.22f, 0.72f, 0.64f, 0.1f) && !in_rounded(u - 0.2f, v - 0.42f, 0.6f, 0.38f, 0.05f);
  bool rings = dist_to_segment(u, v, 0.34f, 0.12f, 0.34f, 0.28f) < 0.05f || dist_to_segment(u, v, 0.66f, 0.12f, 0.66f, 0.28f) < 0.05f;
  bool day = false;
  for (int i = 0; i < 3 && !day; ++i)
    for (int j = 0; j < 2 && !day; ++j) {
      float du = u - (0.33f + 0.17f * static_cast<float>(i)), dv = v - (0.53f + 0.15f * static_cast<float>(j));
      day = du * du + dv * dv < 0.045f * 0.045f;
    }
  return page || rings || day ? grey(1) : kNone;
}

// Two sheets, one lying over the other: what is copied, and its copy.
Px copy_icon(float u, float v) {
  auto sheet = [&](float x, float y) {
    return in_rounded(u - x, v - y, 0.46f, 0.54f, 0.08f) && !in_rounded(u - x - kStroke, v - y - kStroke, 0.46f - 2 * kStroke, 0.54f - 2 * kStroke, 0.03f);
  };
  bool front = in_rounded(u - 0.38f, v - 0.32f, 0.46f, 0.54f, 0.08f);
  return sheet(0.38f, 0.32f) || (sheet(0.16f, 0.14f) && !front) ? grey(1) : kNone;
}

// An icon's shape painted in the square in the middle of its picture, or across the whole
// picture whatever its shape (the shape known when the game is built, so that it is
// painted inline).
template <Px (*Shape)(float u, float v)>
Pixels in_square(int w, int h) {
  return icon_shape(w, h, [](float u, float v) { return Shape(u, v); });
}
template <Px (*Shape)(float u, float v)>
Pixels across(int w, int h) {
  return engine::paint_shape(w, h, [](float u, float v) { return Shape(u, v); });
}

struct Icon {
  std::string_view name;
  Pixels (*paint)(int w, int h);
};

constexpr Icon kIcons[] = {
    {"play", in_square<play_icon>},
    {"back", in_square<back_icon>},
    {"forward", in_square<forward_icon>},
    {"next", in_square<next_icon>},
    {"slash", in_square<slash_icon>},
    {"home", in_square<home_icon>},
    {"retry", in_square<retry_icon>},
    {"sound_on", in_square<sound_on_icon>},
    {"sound_off", in_square<sound_off_icon>},
    {"huesort", in_square<huesort_icon>},
    {"language", in_square<language_icon>},
    {"check", in_square<check_icon>},
    {"tail", across<tail_icon>},
    {"gallery", in_square<gallery_icon>},
    {"calendar", in_square<calendar_icon>},
    {"copy", in_square<copy_icon>},
};

Pixels icon(std::string_view name, int w, int h) {
  for (const Icon& i : kIcons)
    if (i.name == name) return i.paint(w, h);
  engine::fault("no icon named '" + std::string(name) + "'");
  return engine::paint_shape(w, h, [](float, float) { return grey(1); });
}

// The game's icon: a pale pink ball with its shine resting on a deep lavender board square,
// lit from the top left like the balls in play (the ball stands 3 : 1 out of its square), in
// the margin that icon themes leave around a square. "app_icon:full" fills the whole
// picture with the square, for systems that cut an icon to a shape of their own (a
// phone's home screen): the ball stays well inside the circle they all keep.
Pixels app_icon(std::string_view argument, int w, int h) {
  const bool full = argument == "full";
  const engine::Color top = engine::Color::hex("7461d4"), bottom = engine::Color::hex("5e4abf");
  const engine::Color pink = engine::Color::hex("ffc2d4");
  const engine::Color kShadow{0.55f, 0.5f, 0.65f};  // multiplied in: a violet dusk, never grey
  return engine::paint_shape(w, h, [=](float x, float y) {
    const float kMargin = full ? 0.0f : 0.06f, kSide = 1 - 2 * kMargin;
    if (!full && !in_rounded(x - kMargin, y - kMargin, kSide, kSide, 0.2f)) return kNone;
    // The square: a soft fall from light to deep lavender, and the ball's shadow on it.
    const float t = std::clamp((y - kMargin) / kSide, 0.0f, 1.0f);
    engine::Color c = top.lerp(bottom, t);
    const float sx = x - 0.53f, sy = y - 0.56f, shadow = std::sqrt(sx * sx + sy * sy);
    if (shadow < 0.34f) c = c.lerp(bottom * kShadow, 0.5f * std::clamp((0.34f - shadow) / 0.06f, 0.0f, 1.0f));
    const float bx = x - 0.5f, by = y - 0.5f, r = std::sqrt(bx * bx + by * by);
    if (r < 0.3f) {
      const float lx = x - 0.42f, ly = y - 0.4f;
      float shade = 1.06f - 0.4f * std::sqrt(lx * lx + ly * ly) - 0.12f * std::pow(r / 0.3f, 8.0f);
      c = pink * engine::Color(1, 1, 1).lerp(kShadow, 1 - std::clamp(shade, 0.6f, 1.0f));
      const float hx = (x - 0.41f) / 0.11f, hy = (y - 0.37f) / 0.07f, hd = hx * hx + hy * hy;
      if (hd < 1) c = c.lerp({1, 1, 1}, 0.8f * (1 - hd) * (1 - hd));
    }
    return Px{c.r, c.g, c.b, 1};
  });
}

}  // namespace

void add_painters(engine::Painters& painters) {
  painters.add("ball", ball);
  painters.add("shine", shine);
  painters.add("star", star);
  painters.add("icon", icon);
  painters.add(textures::kAppIcon, app_icon);
}

}  // namespace game
