// Where the first window opens: fitted to the display's usable area at its scale, or as
// asked, never off the screen, never larger than what panels leave free; and the smallest
// size it may be dragged to.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/platform/window_fit.hpp"

using engine::fit_first_window;
using engine::WindowFit;
using engine::WindowRect;

namespace {

constexpr engine::Vec2 kPortrait{720, 1280};

struct Case {
  std::string what;
  WindowRect usable;
  float scale;
  int asked_w, asked_h;
  std::optional<WindowFit> fit;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class FirstWindow : public ::testing::TestWithParam<Case> {};

}  // namespace

TEST_P(FirstWindow, FitsTheDisplay) {
  const Case& c = GetParam();
  const std::optional<WindowFit> fit = fit_first_window(c.usable, c.scale, kPortrait, c.asked_w, c.asked_h);
  ASSERT_EQ(fit.has_value(), c.fit.has_value());
  if (!fit) return;
  EXPECT_EQ(*fit, *c.fit);
  // Whatever the case: on the screen with its top left corner, and the minimum within reach.
  const WindowRect& r = fit->rect;
  EXPECT_GE(r.x, c.usable.x);
  EXPECT_GE(r.y, c.usable.y);
  EXPECT_LE(fit->min_w, r.w);
  EXPECT_LE(fit->min_h, r.h);
  EXPECT_LE(fit->min_w, c.usable.w);
  EXPECT_LE(fit->min_h, c.usable.h);
  if (c.asked_w == 0) {
    // A fitted window lies wholly in the usable area.
    EXPECT_LE(r.x + r.w, c.usable.x + c.usable.w);
    EXPECT_LE(r.y + r.h, c.usable.y + c.usable.h);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FirstWindow,
    ::testing::Values(
        // 85 % of 768 is 653, 9 : 16 of it 367 wide; centred, wholly on the screen (the old
        // 540 x 960 window opened at y = -76 here).
        Case{"a 1366 x 768 laptop without panels", {0, 0, 1366, 768}, 1, 0, 0, WindowFit{{499, 57, 367, 653}, 360, 480}},
        // 9 : 16 of 630 is 354, below the 360 points the screens need: 360 wide.
        Case{"the laptop with a 27 px top bar", {0, 27, 1366, 741}, 1, 0, 0, WindowFit{{503, 82, 360, 630}, 360, 480}},
        Case{"full HD with a 40 px task bar", {0, 0, 1920, 1040}, 1, 0, 0, WindowFit{{711, 78, 497, 884}, 360, 480}},
        Case{"a second display to the right", {1920, 0, 2560, 1440}, 1, 0, 0, WindowFit{{2855, 108, 689, 1224}, 360, 480}},
        // At 2x the window's coordinates are pixels: the minimum doubles, the share stays.
        Case{"4K at 2x", {0, 0, 3840, 2160}, 2, 0, 0, WindowFit{{1403, 162, 1033, 1836}, 720, 960}},
        // A display turned upright is narrow: 85 % of its width, 9 : 16 of that.
        Case{"a narrow upright display", {0, 0, 500, 1900}, 1, 0, 0, WindowFit{{37, 572, 425, 756}, 360, 480}},
        // Upright and a little wider than 9 : 16 of 85 %: 1010 / 1920 lies between 0.478 and
        // 0.5625, so 85 % of the height would make a window 918 wide, which fits the 1010 free
        // but not 85 % of them: 85 % of the width, 859, and 9 : 16 of that.
        Case{"an upright full HD display with a 70 px side dock", {70, 0, 1010, 1920}, 1, 0, 0,
             WindowFit{{145, 197, 859, 1526}, 360, 480}},
        // Shorter than the minimum's 480 / 0.85: the whole usable height.
        Case{"a 800 x 480 netbook", {0, 0, 800, 480}, 1, 0, 0, WindowFit{{220, 0, 360, 480}, 360, 480}},
        // Smaller than the minimum itself: the minimum shrinks to the screen, and so does the
        // window, which then fills it.
        Case{"a display smaller than the minimum", {0, 0, 320, 400}, 1, 0, 0, WindowFit{{0, 0, 320, 400}, 320, 400}},
        // Asked sizes win: centred where they fit, at the top left where they do not, so the
        // title bar stays reachable; the minimum never above them.
        Case{"540 x 960 asked on the laptop", {0, 27, 1366, 741}, 1, 540, 960, WindowFit{{413, 27, 540, 960}, 360, 480}},
        Case{"400 x 600 asked on full HD", {0, 0, 1920, 1040}, 1, 400, 600, WindowFit{{760, 220, 400, 600}, 360, 480}},
        Case{"200 x 300 asked: below the minimum", {0, 0, 1920, 1040}, 1, 200, 300, WindowFit{{860, 370, 200, 300}, 200, 300}},
        Case{"points asked at 2x", {0, 0, 3840, 2160}, 2, 540, 960, WindowFit{{1380, 120, 1080, 1920}, 720, 960}},
        Case{"wider than the display", {100, 0, 1000, 700}, 1, 2000, 500, WindowFit{{100, 100, 2000, 500}, 360, 480}},
        // A scale below 1 or not a number is 1; no usable area, no fit (the system places it).
        Case{"a scale of 0", {0, 0, 1366, 768}, 0, 0, 0, WindowFit{{499, 57, 367, 653}, 360, 480}},
        Case{"a scale that is not a number", {0, 0, 1366, 768}, std::nanf(""), 0, 0, WindowFit{{499, 57, 367, 653}, 360, 480}},
        Case{"no usable area", {0, 0, 0, 0}, 1, 0, 0, std::nullopt},
        Case{"a usable area of negative height", {0, 0, 1366, -5}, 1, 540, 960, std::nullopt}),
    [](const ::testing::TestParamInfo<Case>& info) {
      std::string name;
      for (char ch : info.param.what)
        if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
      return name;
    });
