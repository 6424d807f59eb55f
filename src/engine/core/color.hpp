// A colour of four real channels from 0 to 1, with HSV access (hue as a fraction of
// the circle). Equality is exact on all four channels: the game relies on a ball's
// colour being a bit-for-bit copy of its square's colour.
#pragma once
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // Six hex digits, with or without a leading '#'. Anything else gives no colour.
  static std::optional<Color> from_hex(std::string_view text);
  // Like from_hex, but falls back to opaque white for bad text.
  static Color hex(std::string_view text);

  // HSV reading: greys (three equal channels) read hue 0 and saturation 0.
  float h() const;
  float s() const;
  float v() const;
  // Writing one component keeps the other two as they read before.
  void set_h(float h);
  void set_s(float s);
  void set_v(float v);
  static Color from_hsv(float h, float s, float v, float a = 1.0f);

  // "#rrggbb" of the channels rounded to 8 bits.
  std::string to_hex() const;
  // The colour as the screen shows it: every channel rounded to its 8-bit step, the same
  // value from_hex gives for that step. Colours drawn alike are then equal.
  Color quantized() const;

  constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  Color lerp(const Color& to, float t) const {
    return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
  }
};

// The colour of hue h (a fraction of the circle, taken modulo 1), saturation s and value v,
// worked out in the precision of its arguments: the palette's colours are reckoned in
// double, a colour's own HSV setters in float.
template <class T>
Color hsv_to_rgb(T h, T s, T v, float a = 1.0f) {
  h = h - std::floor(h);
  const T h6 = h * T(6);
  const int i = static_cast<int>(h6);
  const T f = h6 - static_cast<T>(i);
  const T p = v * (T(1) - s), q = v * (T(1) - s * f), t = v * (T(1) - s * (T(1) - f));
  auto rgb = [a](T r, T g, T b) {
    return Color(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b), a);
  };
  switch (i % 6) {
    case 0: return rgb(v, t, p);
    case 1: return rgb(q, v, p);
    case 2: return rgb(p, v, t);
    case 3: return rgb(p, q, v);
    case 4: return rgb(t, p, v);
    default: return rgb(v, p, q);
  }
}

// Relative luminance of the colour as drawn (its channels rounded to 8 bits), and the
// contrast ratio of two colours from 1 to 21, as the accessibility guidelines define them.
double relative_luminance(const Color& c);
double contrast_ratio(const Color& a, const Color& b);

void PrintTo(const Color& c, std::ostream* os);
inline std::ostream& operator<<(std::ostream& os, const Color& c) { PrintTo(c, &os); return os; }

namespace colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color transparent{1, 1, 1, 0};
}  // namespace colors

}  // namespace engine
