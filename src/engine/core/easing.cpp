/*
 * Maps a time fraction to an eased fraction from one ease-in formula per curve, mirrored for out
 * and halved for in-out. ease clamps t and answers both ends itself, so rounding in a formula
 * cannot move them.
 */
#include "engine/core/easing.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Each curve written as its ease-in; out and in-out derive from it.
double in_curve(Curve c, double t) {
  switch (c) {
    case Curve::linear: return t;
    case Curve::sine: return 1.0 - std::cos(t * std::numbers::pi / 2.0);
    case Curve::quad: return t * t;
    case Curve::cubic: return t * t * t;
    case Curve::quint: return t * t * t * t * t;
    case Curve::expo: return t <= 0 ? 0.0 : std::pow(2.0, 10.0 * (t - 1.0));
    case Curve::bounce: {
      // Ease-in bounce is the mirror of the classic ease-out bounce.
      double u = 1.0 - t;
      double out;
      // Each arc moves u to its own lowest point and adds the height there; neighbouring arcs meet
      // at 1, as at u = 1 / 2.75.
      if (u < 1 / 2.75) out = 7.5625 * u * u;
      else if (u < 2 / 2.75) { u -= 1.5 / 2.75; out = 7.5625 * u * u + 0.75; }
      else if (u < 2.5 / 2.75) { u -= 2.25 / 2.75; out = 7.5625 * u * u + 0.9375; }
      else { u -= 2.625 / 2.75; out = 7.5625 * u * u + 0.984375; }
      return 1.0 - out;
    }
    case Curve::elastic: {
      if (t <= 0) return 0.0;
      if (t >= 1) return 1.0;
      const double p = 0.3, s = p / 4.0;
      double u = t - 1.0;
      // Swings past the range on the way: t = 0.5 gives about -0.016.
      return -(std::pow(2.0, 10.0 * u) * std::sin((u - s) * (2.0 * std::numbers::pi) / p));
    }
  }
  return t;
}

}  // namespace

double ease(Curve curve, Ease e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  if (t == 0.0) return 0.0;
  if (t == 1.0) return 1.0;
  switch (e) {
    case Ease::in: return in_curve(curve, t);
    case Ease::out: return 1.0 - in_curve(curve, 1.0 - t);
    case Ease::in_out:
      // The halves meet at 0.5; quad at t = 0.75 gives 1 - 0.25 / 2 = 0.875.
      return t < 0.5 ? in_curve(curve, 2.0 * t) / 2.0 : 1.0 - in_curve(curve, 2.0 - 2.0 * t) / 2.0;
  }
  return t;
}

}  // namespace engine
