/*
 * Works out a first window's size, minimum size and centred position inside the usable area, from
 * an asked size or else from a shape.
 */
#include "engine/platform/window_fit.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

std::optional<WindowFit> fit_first_window(WindowRect usable, float scale, Vec2 shape, int asked_w, int asked_h) {
  if (usable.w <= 0 || usable.h <= 0) return std::nullopt;
  // Negated so that NaN, which fails every comparison, also becomes 1.
  if (!(scale >= 1.0f) || !std::isfinite(scale)) scale = 1.0f;
  if (!(shape.x > 0 && shape.y > 0) || !std::isfinite(shape.x / shape.y)) shape = {9, 16};
  auto coords = [scale](int points) { return static_cast<int>(std::lround(static_cast<double>(points) * scale)); };

  WindowFit fit;
  // Capped by the usable area, so the clamps below never get a low bound above their high one.
  fit.min_w = std::min(coords(kMinWindowW), usable.w);
  fit.min_h = std::min(coords(kMinWindowH), usable.h);
  WindowRect& r = fit.rect;
  if (asked_w > 0 && asked_h > 0) {
    r.w = coords(asked_w);
    r.h = coords(asked_h);
    // A smaller asked size lowers the minimum with it.
    fit.min_w = std::min(fit.min_w, r.w);
    fit.min_h = std::min(fit.min_h, r.h);
  } else {
    const double aspect = static_cast<double>(shape.x) / shape.y;
    double h = kFitHeightShare * usable.h, w = h * aspect;
    if (w > kFitHeightShare * usable.w) {
      w = kFitHeightShare * usable.w;
      h = w / aspect;
    }
    r.w = std::clamp(static_cast<int>(std::lround(w)), fit.min_w, usable.w);
    r.h = std::clamp(static_cast<int>(std::lround(h)), fit.min_h, usable.h);
  }
  // An asked size may exceed the area: 1200 in 1000 gives -100, raised to 0, so only the far edge
  // overhangs.
  r.x = usable.x + std::max(0, (usable.w - r.w) / 2);
  r.y = usable.y + std::max(0, (usable.h - r.h) / 2);
  return fit;
}

}  // namespace engine
