/*
 * Measures how different two colours look. A colour goes from gamma-encoded sRGB to linear light,
 * then to XYZ and L*a*b*, and ciede2000 compares two such values. The engine colours are first
 * rounded to the screen's steps, so the result is about what is drawn. No state is kept between
 * calls.
 */
#include "game/colors/color_difference.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace game {
namespace {

constexpr double kPi = std::numbers::pi;
double radians(double deg) { return deg * kPi / 180.0; }
double degrees(double rad) { return rad * 180.0 / kPi; }

// Linear sRGB to CIE XYZ (D65), the matrix of the sRGB standard. The white point is its
// row sums, so that sRGB white comes out as a* = b* = 0 exactly.
constexpr double kToXyz[3][3] = {{0.4124564, 0.3575761, 0.1804375},
                                 {0.2126729, 0.7151522, 0.0721750},
                                 {0.0193339, 0.1191920, 0.9503041}};

// The cube root is too steep near zero, so a straight line takes over there. Both branches meet at
// t = d³ with the value 6/29.
double lab_f(double t) {
  constexpr double d = 6.0 / 29.0;
  return t > d * d * d ? std::cbrt(t) : t / (3 * d * d) + 4.0 / 29.0;
}

std::array<double, 3> times(const double (&m)[3][3], std::array<double, 3> v) {
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return out;
}

}  // namespace

// The linear part near black meets the power curve at 0.04045, which is 0.0031308 on the linear
// side, the threshold linear_to_srgb uses.
double srgb_to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double linear_to_srgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055; }

Lab lab_of(Rgb c) {
  const std::array<double, 3> lin{srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)};
  const std::array<double, 3> xyz = times(kToXyz, lin);
  const std::array<double, 3> white = times(kToXyz, {1, 1, 1});
  const double fx = lab_f(xyz[0] / white[0]), fy = lab_f(xyz[1] / white[1]), fz = lab_f(xyz[2] / white[2]);
  // White has all three at 1, giving L = 100. Black has all three at 4/29, giving L = 0.
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// Written step by step after the formula's implementation notes (Sharma, Wu & Dalal 2005).
double ciede2000(const Lab& x, const Lab& y) {
  const double c1 = std::hypot(x.a, x.b), c2 = std::hypot(y.a, y.b);
  const double c_mean7 = std::pow((c1 + c2) / 2, 7);
  // g is near 0.5 for greyish pairs and near 0 for vivid ones, so a* is stretched by up to half
  // only where chroma is low.
  const double g = 0.5 * (1 - std::sqrt(c_mean7 / (c_mean7 + std::pow(25.0, 7))));
  const double a1 = (1 + g) * x.a, a2 = (1 + g) * y.a;
  const double cp1 = std::hypot(a1, x.b), cp2 = std::hypot(a2, y.b);
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    double h = degrees(std::atan2(b, a));
    return h < 0 ? h + 360 : h;
  };
  const double h1 = hue(x.b, a1), h2 = hue(y.b, a2);

  const double dl = y.L - x.L, dc = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    // Takes the short way round the hue circle: from 350 to 10 the raw -340 becomes 20. With a
    // grey on either side the hue difference stays 0.
    dh = h2 - h1;
    if (dh > 180)
      dh -= 360;
    else if (dh < -180)
      dh += 360;
  }
  const double d_big_h = 2 * std::sqrt(cp1 * cp2) * std::sin(radians(dh / 2));

  const double l_mean = (x.L + y.L) / 2, cp_mean = (cp1 + cp2) / 2;
  // A grey has hue 0 here, so when one colour is grey the plain sum is already the other one's
  // hue.
  double h_mean = h1 + h2;
  if (cp1 * cp2 != 0) {
    // Hues more than 180 apart are averaged across 0: 340 and 10 sum to 350, which gives (350 +
    // 360) / 2 = 355 and not 175.
    if (std::abs(h1 - h2) <= 180)
      h_mean = (h1 + h2) / 2;
    else
      h_mean = h1 + h2 < 360 ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
  }
  const double t = 1 - 0.17 * std::cos(radians(h_mean - 30)) + 0.24 * std::cos(radians(2 * h_mean)) +
                   0.32 * std::cos(radians(3 * h_mean + 6)) - 0.20 * std::cos(radians(4 * h_mean - 63));
  const double d_theta = 30 * std::exp(-std::pow((h_mean - 275) / 25, 2));
  const double cp_mean7 = std::pow(cp_mean, 7);
  const double rc = 2 * std::sqrt(cp_mean7 / (cp_mean7 + std::pow(25.0, 7)));
  const double l50 = (l_mean - 50) * (l_mean - 50);
  const double sl = 1 + 0.015 * l50 / std::sqrt(20 + l50);
  const double sc = 1 + 0.045 * cp_mean;
  const double sh = 1 + 0.015 * cp_mean * t;
  // Couples the chroma and hue differences around hue 275, where d_theta peaks; far from it the
  // term fades to nothing.
  const double rt = -std::sin(radians(2 * d_theta)) * rc;
  const double tl = dl / sl, tc = dc / sc, th = d_big_h / sh;
  return std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th);
}

double color_difference(engine::Color x, engine::Color y) {
  const engine::Color a = x.quantized(), b = y.quantized();
  return ciede2000(lab_of({a.r, a.g, a.b}), lab_of({b.r, b.g, b.b}));
}

std::optional<double> closest_difference(const std::vector<engine::Color>& colors) {
  std::vector<engine::Color> distinct;
  for (const engine::Color& c : colors) {
    const engine::Color q = c.quantized();
    // Repeats are dropped after rounding, otherwise two equal squares would make the closest
    // difference 0.
    if (std::find(distinct.begin(), distinct.end(), q) == distinct.end()) distinct.push_back(q);
  }
  std::vector<Lab> labs;
  labs.reserve(distinct.size());
  for (const engine::Color& c : distinct) labs.push_back(lab_of({c.r, c.g, c.b}));
  std::optional<double> best;
  for (std::size_t i = 0; i < labs.size(); ++i)
    for (std::size_t j = i + 1; j < labs.size(); ++j) {
      const double d = ciede2000(labs[i], labs[j]);
      if (!best || d < *best) best = d;
    }
  return best;
}

}  // namespace game
