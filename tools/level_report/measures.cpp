#include "measures.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

namespace level_report {
namespace {

// Machado, Oliveira & Fernandes (2009), dichromacy (severity 1.0). Their model works out
// the cone responses to the light of the display's three primaries, so the matrices map
// linear RGB (proportional to light) to linear RGB: they are applied after undoing the
// sRGB gamma and the result is encoded again. Applied to gamma-encoded values they would
// weigh the channels by numbers that are not amounts of light, and shift every mixture.
constexpr double kDeuteranopia[3][3] = {{0.367322, 0.860646, -0.227968},
                                        {0.280085, 0.672501, 0.047413},
                                        {-0.011820, 0.042940, 0.968881}};
constexpr double kProtanopia[3][3] = {{0.152286, 1.052583, -0.204868},
                                      {0.114503, 0.786281, 0.099216},
                                      {-0.003882, -0.048116, 1.051998}};

std::array<double, 3> times(const double (&m)[3][3], std::array<double, 3> v) {
  std::array<double, 3> out{};
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
  return out;
}

}  // namespace

const char* vision_name(Vision v) {
  switch (v) {
    case Vision::normal: return "normal";
    case Vision::deuteranopia: return "deuteranopia";
    case Vision::protanopia: return "protanopia";
  }
  return "?";
}

Rgb simulate(Rgb c, Vision v) {
  if (v == Vision::normal) return c;
  const auto& m = v == Vision::deuteranopia ? kDeuteranopia : kProtanopia;
  std::array<double, 3> lin = times(m, {srgb_to_linear(c.r), srgb_to_linear(c.g), srgb_to_linear(c.b)});
  // A screen shows nothing outside its gamut: what falls outside is clipped to it.
  for (double& ch : lin) ch = linear_to_srgb(std::clamp(ch, 0.0, 1.0));
  return {lin[0], lin[1], lin[2]};
}

std::vector<double> average_ranks(std::span<const double> values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> ranks(values.size());
  for (std::size_t i = 0; i < order.size();) {
    std::size_t j = i;
    while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
    const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
    for (std::size_t k = i; k <= j; ++k) ranks[order[k]] = mean;
    i = j + 1;
  }
  return ranks;
}

std::optional<double> spearman(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size() || x.size() < 2) return std::nullopt;
  const std::vector<double> rx = average_ranks(x), ry = average_ranks(y);
  const double n = static_cast<double>(rx.size());
  const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n, my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < rx.size(); ++i) {
    sxy += (rx[i] - mx) * (ry[i] - my);
    sxx += (rx[i] - mx) * (rx[i] - mx);
    syy += (ry[i] - my) * (ry[i] - my);
  }
  if (sxx == 0 || syy == 0) return std::nullopt;
  return sxy / std::sqrt(sxx * syy);
}

double intersection_over_union(std::uint64_t a, std::uint64_t b) {
  const int both = std::popcount(a & b), either = std::popcount(a | b);
  return either == 0 ? 1.0 : static_cast<double>(both) / either;
}

}  // namespace level_report
