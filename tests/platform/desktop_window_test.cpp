// The SDL window on a desktop: fitted to the display it opens on, held to a minimum,
// in and out of fullscreen; and drawn at the display's pixels where a point is two of
// them, as crisp as a window of twice the points.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "game/app/setup.hpp"
#include "game/ui/paths.hpp"
#include "support/harness.hpp"
#include "support/picture.hpp"

using namespace engine;
using testing_support::Picture;
using testing_support::TempDir;

namespace {

struct GameApp {
  explicit GameApp(AppOptions o, const game::StartOptions& start = {}) : app(testing_support::make_app(o)), drive(*app) {
    EXPECT_EQ(app->platform_error(), "");
    game::install(*app, start);
    drive.frames(1);
  }
  std::unique_ptr<App> app;
  Driver drive;
};

Picture frame_of(App& app) {
  Picture p;
  app.render_frame();
  EXPECT_TRUE(app.platform().renderer().read_pixels(p.rgba, p.w, p.h));
  return p;
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

SDL_Event key_down(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.keysym.mod = mod;
  return e;
}

}  // namespace

// At two pixels a point the renderer's output is twice the window, and every picture and
// glyph is made at those pixels: a 360 x 640 window drawn so is, pixel for pixel, what a
// 720 x 1280 window shows at one pixel a point (not the small window's picture enlarged,
// whose edges would be twice as wide). Screens with text, icons, tiles and balls.
TEST(HiDpi, TwoPixelsAPointDrawWhatAWindowOfTwiceThePointsShows) {
  struct Screen {
    const char* what;
    game::StartOptions start;
  };
  game::StartOptions board;
  board.level = {"red", 3};
  for (const Screen& screen : {Screen{"main menu", {}}, Screen{"board", board}}) {
    SCOPED_TRACE(screen.what);
    // A folder each: what one notes as said once (the power-up's tip) the other says too.
    TempDir dir, other;
    AppOptions dense = testing_support::headless_options(dir.path, 360, 640);
    dense.pixel_density = 2;
    GameApp two(dense, screen.start);
    GameApp one(testing_support::headless_options(other.path, 720, 1280), screen.start);
    two.drive.wait(1);
    one.drive.wait(1);
    ASSERT_EQ(two.app->window_size(), (Vec2{360, 640}));
    const Picture at2 = frame_of(*two.app), at1 = frame_of(*one.app);
    ASSERT_EQ(at2.w, 720);
    ASSERT_EQ(at2.h, 1280);
    const testing_support::Difference d = testing_support::compare(at2, at1, 8);
    EXPECT_TRUE(d.same_size);
    EXPECT_LT(d.pixels, at1.w * at1.h / 1000) << "first at " << d.first_x << ", " << d.first_y;
    EXPECT_LE(d.worst, 24);
  }
}

// The pointer is in window points whatever the pixels: at two pixels a point a click at
// (90, 160) of a 360 x 640 window is at a quarter of the design's width and height.
TEST(HiDpi, ThePointerIsInWindowPointsAtAnyDensity) {
  TempDir dir;
  AppOptions dense = testing_support::headless_options(dir.path, 360, 640);
  dense.pixel_density = 2;
  GameApp t(dense);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 90;
  move.motion.y = 160;
  push(move);
  t.drive.frames(1);
  EXPECT_EQ(t.app->pointer_position(), (Vec2{180, 320}));
}

// A window that opens on a display (the offscreen driver's: 1024 x 768, all of it usable)
// is fitted to it: 85 % of its height, 9 : 16, centred, and cannot be made smaller than
// 360 x 480. F11 fills the display and the layout follows; Alt+Enter brings the window
// back where and as large as it was, also where no window manager would.
TEST(DesktopWindow, FitsTheDisplayKeepsAMinimumAndGoesFullscreenAndBack) {
  TempDir dir;
  AppOptions o = testing_support::headless_options(dir.path);
  o.headless = false;  // shown on the offscreen display, as a player's window
  GameApp t(o);
  auto window = [&] { return t.app->window_info(); };
  ASSERT_EQ(t.app->current_scene_path(), game::layouts::kMain);
  EXPECT_EQ(window().title, "Velmo Pilvex");
  EXPECT_EQ((std::pair{window().w, window().h}), (std::pair{367, 653}));
  EXPECT_EQ((std::pair{window().x, window().y}), (std::pair{328, 57}));
  EXPECT_EQ((std::pair{window().min_w, window().min_h}), (std::pair{360, 480}));
  EXPECT_EQ(t.app->window_size(), (Vec2{367, 653}));

  t.drive.resize(200, 200);
  EXPECT_EQ(t.app->window_size(), (Vec2{360, 480})) << "held to the minimum, and the game knows it";
  t.drive.resize(367, 653);

  push(key_down(SDLK_F11));
  t.drive.frames(3);
  EXPECT_TRUE(window().fullscreen);
  EXPECT_EQ((std::pair{window().w, window().h}), (std::pair{1024, 768}));
  EXPECT_EQ(t.app->window_size(), (Vec2{1024, 768}));
  EXPECT_TRUE(t.app->landscape()) << "a screen lying wide takes the landscape design";
  EXPECT_EQ(t.app->logical_size(), expand_logical_size(1024, 768, o.landscape_design_size)) << "the layout follows";
  EXPECT_EQ(t.app->current_scene()->size(), t.app->logical_size());

  push(key_down(SDLK_RETURN, KMOD_LALT));
  t.drive.frames(3);
  EXPECT_FALSE(window().fullscreen);
  EXPECT_EQ((std::pair{window().w, window().h}), (std::pair{367, 653}));
  EXPECT_EQ((std::pair{window().x, window().y}), (std::pair{328, 57}));
  EXPECT_EQ(t.app->window_size(), (Vec2{367, 653}));
  EXPECT_EQ(t.app->logical_size(), (Vec2{720, 1281}));
  EXPECT_FALSE(t.app->focus().ring_shown()) << "Enter with Alt is no Enter: alone it shows the keyboard's ring";
}

// Headless runs have no display to fit to: the window is the size asked, with no minimum
// (scripts and tests take any size), and --fullscreen starts in fullscreen.
TEST(DesktopWindow, HeadlessTakesTheAskedSizeWithoutAMinimum) {
  TempDir dir;
  AppOptions o = testing_support::headless_options(dir.path, 270, 480);
  GameApp t(o);
  EXPECT_EQ((std::pair{t.app->window_info().w, t.app->window_info().h}), (std::pair{270, 480}));
  EXPECT_EQ((std::pair{t.app->window_info().min_w, t.app->window_info().min_h}), (std::pair{0, 0}));
  t.drive.resize(100, 120);
  EXPECT_EQ(t.app->window_size(), (Vec2{100, 120}));
}
