// Where the first window opens and how small it may be dragged: a pure function of the
// display's usable area (what panels and docks leave free) and its scale, so each case
// can be checked without a display.
#pragma once
#include <optional>
#include <ostream>

#include "engine/core/vec2.hpp"

namespace engine {

// A rectangle in whole window coordinates (the display's own units).
struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const WindowRect&) const = default;
};

struct WindowFit {
  WindowRect rect;         // where the window opens
  int min_w = 0, min_h = 0;  // below this the player cannot drag it
  constexpr bool operator==(const WindowFit&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const WindowRect& r) {
  return os << r.w << "x" << r.h << " at (" << r.x << ", " << r.y << ")";
}
inline std::ostream& operator<<(std::ostream& os, const WindowFit& f) {
  return os << f.rect << ", at least " << f.min_w << "x" << f.min_h;
}

// The smallest window the screens are laid out for, in points.
inline constexpr int kMinWindowW = 360, kMinWindowH = 480;
// The share of the usable height (or width) a fitted window takes.
inline constexpr float kFitHeightShare = 0.85f;

// `usable`: the display's usable area in window coordinates. `scale`: window coordinates
// a point (2 where they are the pixels of a 2x display; below 1 or not a number counts as
// 1). `shape`: the width and height whose proportion a fitted window takes (the design's).
// `asked_w` x `asked_h`: a size in points the player asked for, or 0 x 0.
//
// Fitted, the window is `shape`d, kFitHeightShare of the usable height (or of the usable
// width, when that is the narrower), centred, never smaller than the minimum nor larger than
// the usable area. An asked size is kept as asked, centred where it fits and held to the
// usable area's top left corner where it does not, so the title bar stays on the screen;
// the minimum then never exceeds it. The minimum never exceeds the usable area either.
// Nothing when the usable area is empty (no display to fit to).
std::optional<WindowFit> fit_first_window(WindowRect usable, float scale, Vec2 shape, int asked_w = 0, int asked_h = 0);

}  // namespace engine
