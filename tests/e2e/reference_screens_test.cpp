// Every screen as the player sees it: drawn by the software renderer in a small window on
// the virtual clock with the fixed seed, and compared with its reference picture in
// tests/reference/. A channel may differ by a few steps and a few pixels by more (the
// rounding of another machine's scaler); a bar, a ball or a square drawn wrong differs in
// hundreds of pixels.
//
// The accelerated path (SDL's GL renderer, on Mesa under a virtual X server) is held to the
// same pictures within the same tolerance.
//
// After a change to what a screen looks like, on purpose: run these tests with
// VELMO_UPDATE_REFERENCES=1 (`VELMO_UPDATE_REFERENCES=1 build/e2e_tests
// --gtest_filter='*ReferenceScreens*'`), look at every new picture, and commit them. A
// failure leaves the picture drawn and a map of its differences (in red) in
// build/reference-screens/. The pictures are made with the Comfortaa font (fonts-comfortaa).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/app/autoplay.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "game/colors/colormap.hpp"
#include "game/daily/daily.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "support/game_run.hpp"
#include "support/harness.hpp"
#include "support/picture.hpp"
#include "support/virtual_screen.hpp"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using testing_support::GameRun;
using testing_support::Picture;

constexpr int kWindowW = 270, kWindowH = 480;  // three eighths of the design size
constexpr int kTolerance = 16;                 // steps of a colour channel
constexpr int kStrayPixels = 60;               // pixels that may differ by more

fs::path reference_dir() { return fs::path(VELMO_SOURCE_DIR) / "tests" / "reference"; }
fs::path output_dir() { return fs::path(VELMO_BINARY).parent_path() / "reference-screens"; }

int row_of(const char* family) { return game::color_family(family)->set_row; }

// Ratings to show: red 1 gold, red 2 silver, red 3 bronze; every green level gold, and so
// the green set.
void rate_some_levels(GameRun& r) {
  game::Global* g = game::global(r.app);
  g->stars[row_of("red")][0] = 3;
  g->stars[row_of("red")][1] = 2;
  g->stars[row_of("red")][2] = 1;
  for (int& e : g->stars[row_of("green")]) e = 3;
}

void open_red_seven(GameRun& r) {
  game::settings(r.app)->mark_power_up_tip_shown();  // a player who has seen the token's tip
  r.tap("jugar");
  r.tap("red");
  r.tap("7");
  ASSERT_EQ(r.screen(), "Game");
  r.d.wait(1);
}

// The centre of the tray's first ball.
Vec2 first_ball(GameRun& r) {
  const nlohmann::json ball = r.state()["tray"]["balls"][0];
  return {ball["center"][0].get<float>(), ball["center"][1].get<float>()};
}

// Red 7's 46 squares in 57 moves: 80.7 %, bronze and silver, and the next star's line.
void reach_the_results(GameRun& r) {
  game::Global* g = game::global(r.app);
  g->selection = {"red", row_of("red"), 7};
  g->total_squares = 46;
  g->moves = 57;
  ASSERT_TRUE(r.app.change_scene("scenes/ventanas/Perder"));
  r.d.wait(5);
  ASSERT_EQ(r.state()["perder"]["shown"], (nlohmann::json{"bronce", "plata"}));
  ASSERT_TRUE(r.state()["perder"]["home"].get<bool>());
}

// Red 7 played to the end: its picture settled on the board, its name over the tray.
void reach_the_reveal(GameRun& r) {
  open_red_seven(r);
  ASSERT_TRUE(game::autoplay(r.d).completed);
  for (int i = 0; i < 120 && !r.state()["game"]["reveal"]["settled"].get<bool>(); ++i) r.d.frames(1);
}

// A first game: the token's tip.
void reach_the_tip(GameRun& r) {
  r.tap("jugar");
  r.tap("red");
  r.tap("1");
  r.d.wait(1);
  ASSERT_TRUE(r.state()["game"]["power_up_tip"].get<bool>());
}

// A board of close colours: the offer of the numbers.
void reach_the_offer(GameRun& r) {
  r.tap("jugar");
  r.tap("yellow");
  r.tap("25");
  r.d.wait(1);
  ASSERT_TRUE(r.state()["game"]["numbers_offer"]["shown"].get<bool>());
}

// The gallery's page of red 1-9, three pictures found.
void reach_the_gallery(GameRun& r) {
  rate_some_levels(r);
  r.tap("gallery");
  r.tap("next_page");
  r.tap("next_page");
  r.tap("next_page");
  ASSERT_EQ(r.state()["gallery"]["set"], "red");
}

struct Screen {
  const char* name;
  std::function<void(GameRun&)> reach;
  bool lying = false;  // in a window on its side: the landscape design
};
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }

const Screen kScreens[] = {
    {"main_menu", [](GameRun& r) { r.d.wait(1); }},
    {"languages",
     [](GameRun& r) {
       r.tap("language");
       r.d.wait(1);
     }},
    {"colour_sets",
     [](GameRun& r) {
       rate_some_levels(r);
       r.tap("jugar");
       r.d.wait(1);
     }},
    {"level_choice",
     [](GameRun& r) {
       rate_some_levels(r);
       r.tap("jugar");
       r.tap("red");
       r.d.wait(1);
     }},
    {"board_at_rest", open_red_seven},
    {"board_mid_drag",
     [](GameRun& r) {
       open_red_seven(r);
       // Held over the board, a little off the square it came near, with its trail.
       const Vec2 from = first_ball(r), to = testing_support::center_of(r.state()["board"], 3, 3) + Vec2{13, 9};
       r.d.press(from);
       for (int i = 1; i <= 12; ++i) r.d.move(from + (to - from) * (static_cast<float>(i) / 12.0f));
     }},
    {"results", reach_the_results},
    {"reveal", reach_the_reveal},
    {"power_up_tip", reach_the_tip},
    {"numbers_offer", reach_the_offer},
    {"set_complete",
     [](GameRun& r) {
       game::Global* g = game::global(r.app);
       for (int& e : g->stars[row_of("blue")]) e = 1;
       g->stars[row_of("blue")][24] = 0;
       g->selection = {"blue", row_of("blue"), 25};
       g->total_squares = 64;
       g->moves = 70;
       ASSERT_TRUE(r.app.change_scene("scenes/ventanas/Perder"));
       r.d.wait(5);
       ASSERT_FALSE(r.state()["perder"]["set_complete"].is_null());
     }},
    {"gallery", reach_the_gallery},
    {"back_notice",
     [](GameRun& r) {
       open_red_seven(r);
       r.d.back();
       r.d.wait(0.3);
       ASSERT_TRUE(r.state()["guard"]["notice"].get<bool>());
     }},
    {"daily",
     [](GameRun& r) {
       // The day's board played, the day after another: its picture, stars and streak.
       game::Daily* day = game::daily(r.app);
       day->finish(day->today() - 1, 30, 24);
       r.tap("daily");
       r.tap("play");
       game::autoplay(r.d);
       r.d.back();
       r.d.back();
       r.tap("daily");
       r.d.wait(1);
       ASSERT_TRUE(r.state()["daily_screen"]["copy"].get<bool>());
     }},
    {"main_menu_on_its_side", [](GameRun& r) { r.d.wait(1); }, true},
    {"board_on_its_side", open_red_seven, true},
    {"reveal_on_its_side", reach_the_reveal, true},
    {"power_up_tip_on_its_side", reach_the_tip, true},
    {"numbers_offer_on_its_side", reach_the_offer, true},
    {"results_on_its_side", reach_the_results, true},
    {"gallery_on_its_side", reach_the_gallery, true},
};

// The window a screen is drawn in: on its side for the landscape design.
int window_w(const Screen& s) { return s.lying ? kWindowH : kWindowW; }
int window_h(const Screen& s) { return s.lying ? kWindowW : kWindowH; }

// What every reference screen starts from: the daily board of one fixed day.
game::StartOptions reference_start() {
  game::StartOptions start;
  start.date = engine::Date{2027, 1, 5};
  return start;
}

// The screen drawn in `r`'s window held to its reference picture.
void look_as_reference(GameRun& r, const Screen& screen, const fs::path& dir, bool may_update) {
  const int w = window_w(screen), h = window_h(screen);
  const fs::path shot = dir / "screen.png";
  std::string why;
  ASSERT_TRUE(r.app.screenshot(shot, &why)) << why;
  const Picture actual = testing_support::read_png(shot);
  ASSERT_EQ(actual.w, w);
  ASSERT_EQ(actual.h, h);

  const fs::path reference = reference_dir() / (std::string(screen.name) + ".png");
  if (const char* update = std::getenv("VELMO_UPDATE_REFERENCES"); may_update && update && *update && std::string(update) != "0") {
    fs::create_directories(reference.parent_path());
    ASSERT_TRUE(testing_support::write_png_rgb(reference, actual)) << reference;
    GTEST_SKIP() << "wrote " << reference << ": look at it before committing it";
  }
  const Picture expected = testing_support::read_png(reference);
  ASSERT_FALSE(expected.empty()) << "no reference picture " << reference << " (VELMO_UPDATE_REFERENCES=1 makes it)";
  const testing_support::Difference d = testing_support::compare(actual, expected, kTolerance);
  ASSERT_TRUE(d.same_size) << "the reference is " << expected.w << " x " << expected.h;
  if (d.pixels <= kStrayPixels) return;
  const std::string stem = std::string(screen.name) + (may_update ? "" : ".gpu");
  fs::create_directories(output_dir());
  const fs::path drawn = output_dir() / (stem + ".actual.png");
  const fs::path map = output_dir() / (stem + ".diff.png");
  testing_support::write_png_rgb(drawn, actual);
  testing_support::write_png_rgb(map, d.map);
  ADD_FAILURE() << d.pixels << " pixels differ from " << reference << " by more than " << kTolerance
                << " steps (at most " << kStrayPixels << " may), the first at " << d.first_x << "," << d.first_y
                << ", the most by " << d.worst << ".\nDrawn: " << drawn << "\nDifferences in red: " << map;
}

class ReferenceScreens : public testing::TestWithParam<Screen> {};

TEST_P(ReferenceScreens, LookAsTheirReferencePicture) {
  const Screen& screen = GetParam();
  testing_support::TempDir dir;
  GameRun r(dir.path, window_w(screen), window_h(screen), reference_start());
  screen.reach(r);
  if (HasFatalFailure()) return;
  look_as_reference(r, screen, dir.path, true);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ReferenceScreens, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The accelerated renderer (SDL's OpenGL one) in a window on a virtual X server, where
// Mesa's GL rasterizes in software (llvmpipe). The game would rightly take SDL's software
// renderer there: it is asked for the GL one by name, which it then keeps. Where Xvfb is
// missing the test is skipped, but not by the test command, whose set-up installs it with Mesa.
class AcceleratedReferenceScreens : public testing::TestWithParam<Screen> {
 protected:
  static void SetUpTestSuite() { screen_ = new testing_support::VirtualScreen("1280x1024"); }
  static void TearDownTestSuite() {
    delete screen_;
    screen_ = nullptr;
  }
  static testing_support::VirtualScreen* screen_;
};
testing_support::VirtualScreen* AcceleratedReferenceScreens::screen_ = nullptr;

// Environment variables set for as long as it lives, as they were afterwards (what runs in
// this process after it, another test or a program it starts, sees no X server).
class ScopedEnv {
 public:
  ScopedEnv(std::initializer_list<std::pair<const char*, std::string>> vars) {
    for (const auto& [name, value] : vars) {
      const char* before = std::getenv(name);
      before_.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
      ::setenv(name, value.c_str(), 1);
    }
  }
  ~ScopedEnv() {
    for (const auto& [name, value] : before_)
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> before_;
};

// Every shared library the process has loaded now stays loaded until it ends: a GL driver
// unloaded when its window goes would leave what it never freed (its caches, kept for the
// process's life) in code LeakSanitizer can no longer name, and so not tell from ours.
void keep_libraries_loaded() {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  std::set<std::string> seen;
  while (std::getline(maps, line)) {
    const auto slash = line.find('/');
    if (slash == std::string::npos || line.find(".so", slash) == std::string::npos) continue;
    const std::string path = line.substr(slash);
    if (seen.insert(path).second) ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  }
}

engine::AppOptions gpu_window_options(const fs::path& dir, const Screen& screen) {
  engine::AppOptions o = testing_support::headless_options(dir, window_w(screen), window_h(screen));
  o.headless = false;  // a window on the screen, drawn and presented every frame
  o.fit_window = false;
  return o;
}

}  // namespace

TEST_P(AcceleratedReferenceScreens, LookAsTheSoftwarePathsReferencePicture) {
  if (screen_->display().empty()) {
    // The test command installs Xvfb and Mesa: there, a missing one is a fault of the set-up.
    if (std::getenv("VELMO_EVERY_TEST")) FAIL() << "no virtual X server (Xvfb) started, and every test must run";
    GTEST_SKIP() << "no virtual X server (Xvfb) on this machine";
  }
  const Screen& screen = GetParam();
  testing_support::TempDir dir;
  const engine::AppOptions options = gpu_window_options(dir.path, screen);
  const ScopedEnv x11({{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", screen_->display()}, {"SDL_RENDER_DRIVER", "opengl"}});
  GameRun r(options, reference_start());
  ASSERT_EQ(r.app.platform_error(), "");
  auto& renderer = dynamic_cast<engine::sdl::SdlRenderer&>(r.app.platform().renderer());
  ASSERT_TRUE(renderer.accelerated()) << "SDL's GL renderer did not open (Mesa's libgl1-mesa-dri missing?)";
  keep_libraries_loaded();
  // The virtual screen's pointer rests at its middle, which may lie over a button of the
  // window: its hover would be drawn. Sent to the far corner, it is over nothing of ours.
  SDL_WarpMouseGlobal(1279, 1023);
  screen.reach(r);
  if (HasFatalFailure()) return;
  look_as_reference(r, screen, dir.path, false);
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, AcceleratedReferenceScreens, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& i) { return std::string(i.param.name); });
