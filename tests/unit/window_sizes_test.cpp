// Every screen at the window sizes players have: a small and a large phone, a tall phone,
// and two desktop screens lying wide, with a banner at the bottom. Nothing that can be
// tapped is cut off by the window or lies on another; the back notice covers none of it;
// the headers keep to the window's top; the board keeps its square cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "game/app/autoplay.hpp"
#include "game/app/commands.hpp"
#include "game/app/setup.hpp"
#include "game/menus/exit_guard.hpp"
#include "game/state/global.hpp"
#include "game/ui/paths.hpp"
#include "support/harness.hpp"
#include "support/platform_choice.hpp"

using engine::Rect;
using engine::Vec2;

namespace {

struct Size {
  int w, h;
};
constexpr Size kSizes[] = {{360, 640}, {720, 1280}, {1080, 2400}, {1280, 720}, {1920, 1080}};

// Elements of the header and where they stand on the design: as far from the window's
// top at every size.
struct Pinned {
  const char* path;
  float top;
};

struct ScreenCase {
  const char* name;
  const char* layout;
  std::vector<Pinned> pinned;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

bool overlap(const Rect& a, const Rect& b) {
  return a.pos.x < b.pos.x + b.size.x && b.pos.x < a.pos.x + a.size.x && a.pos.y < b.pos.y + b.size.y && b.pos.y < a.pos.y + a.size.y;
}

std::string describe(const engine::Element& e) {
  const Rect r = e.global_rect();
  return e.name() + " at (" + std::to_string(r.pos.x) + ", " + std::to_string(r.pos.y) + ") size " + std::to_string(r.size.x) +
         " x " + std::to_string(r.size.y);
}

// What a player can tap: enabled buttons and the banner, shown.
void tappable(const engine::Element& e, std::vector<const engine::Element*>& out) {
  if (!e.visible()) return;
  if (e.takes_pointer() && e.global_modulate().a > 0) out.push_back(&e);
  for (auto& c : e.children()) tappable(*c, out);
}

bool inside_of(const engine::Element& e, const engine::Element& ancestor) {
  for (const engine::Element* p = e.parent(); p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

// The game with its stand-in ads (a banner at the bottom), before any screen.
struct WithAds {
  WithAds() : app(testing_support::make_test_platform(), testing_support::headless_options(dir.path)), d(app) {
    game::StartOptions s;
    s.first_screen = false;
    s.demo_ads = true;
    game::install(app, s);
    game::add_describers(d.describers());
  }
  testing_support::TempDir dir;
  engine::App app;
  engine::Driver d;
};

class WindowSizes : public ::testing::TestWithParam<ScreenCase>, protected WithAds {};

TEST_P(WindowSizes, NothingCutOffOrCoveredAndTheHeaderHugsTheTop) {
  const ScreenCase& c = GetParam();
  game::Global& g = *game::global(app);
  g.selection = {"blue", 5, 3};
  g.total_squares = 64;
  g.moves = 70;
  ASSERT_TRUE(app.change_scene(c.layout));
  d.wait(7.0);  // the results screen's buttons are shown and its interstitial is over by then
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    d.resize(size.w, size.h);
    const Vec2 window = app.logical_size();
    std::vector<const engine::Element*> taps;
    tappable(app.root(), taps);
    ASSERT_GE(taps.size(), 2u);
    for (const engine::Element* t : taps) {
      const Rect r = t->global_rect();
      EXPECT_TRUE(r.pos.x >= 0 && r.pos.y >= 0 && r.pos.x + r.size.x <= window.x && r.pos.y + r.size.y <= window.y)
          << describe(*t) << " is cut off by the window";
      for (const engine::Element* u : taps) {
        if (t < u && !inside_of(*t, *u) && !inside_of(*u, *t)) {
          EXPECT_FALSE(overlap(r, u->global_rect())) << describe(*t) << " lies on " << describe(*u);
        }
      }
    }

    for (const Pinned& p : c.pinned) {
      const engine::Element* e = app.current_scene()->get(p.path);
      ASSERT_NE(e, nullptr) << p.path;
      EXPECT_FLOAT_EQ(e->global_rect().pos.y, p.top) << p.path;
    }
    if (app.current_scene()->name() == std::string("Game")) {
      const nlohmann::json board = d.state()["board"];
      EXPECT_EQ(board["offset"].get<float>(), 80.0f) << "square cells of the design's size";
      const Rect b = app.current_scene()->get("CTablero")->global_rect();
      EXPECT_EQ(b.size, (Vec2{640, 640}));
      EXPECT_TRUE(b.pos.y >= 0 && b.pos.y + b.size.y <= window.y);
    }

    d.back();
    const engine::Element* notice = game::exit_guard(app)->find_child("Popup");
    ASSERT_TRUE(notice && notice->visible());
    const Rect n = notice->global_rect();
    EXPECT_TRUE(n.pos.x >= 0 && n.pos.y >= 0 && n.pos.x + n.size.x <= window.x && n.pos.y + n.size.y <= window.y)
        << describe(*notice) << " is cut off by the window";
    for (const engine::Element* t : taps) EXPECT_FALSE(overlap(n, t->global_rect())) << "the notice covers " << describe(*t);
    d.wait(game::kExitGuardSeconds);  // the guard is idle again
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, WindowSizes,
                         ::testing::Values(ScreenCase{"main_menu", game::layouts::kMain, {}},
                                           ScreenCase{"colour_sets", game::layouts::kSetChoice,
                                                      {{"contenido/volver", 44}, {"contenido/titulo", 44}}},
                                           ScreenCase{"level_choice", game::layouts::kLevelChoice,
                                                      {{"contenido/volver", 44}, {"contenido/LevelBox/Label", 44}}},
                                           ScreenCase{"game", game::layouts::kGame, {{"volver", 87}, {"CPuntuacion", 60}}},
                                           ScreenCase{"results", game::layouts::kResultsScreen, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The game screen once its board is complete: the picture covers the board and its name
// shows over the emptied tray, and a back request then (during the completion sound) must
// not hide it. At every size the notice and the name stand apart, both in the window, and
// the notice covers nothing that can still be tapped (the token is, until the switch).
class FinishedBoard : public ::testing::Test, protected WithAds {};

TEST_F(FinishedBoard, TheBackNoticeNeverHidesThePicturesName) {
  for (const Size& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
    d.resize(size.w, size.h);
    game::global(app)->selection = {"red", 1, 1};
    ASSERT_TRUE(app.change_scene(game::layouts::kGame));
    d.frames(1);
    ASSERT_TRUE(game::autoplay(d).completed);
    d.frames(1);
    ASSERT_EQ(d.state()["game"]["nivel_completado"], true);
    d.wait(0.2);
    const engine::Element* name = app.current_scene()->find_child("nombre_fin");
    ASSERT_TRUE(name && name->visible());
    std::vector<const engine::Element*> taps;
    tappable(app.root(), taps);
    ASSERT_FALSE(taps.empty());

    d.back();
    ASSERT_EQ(app.current_scene()->name(), std::string("Game")) << "still the finished board";
    const engine::Element* notice = game::exit_guard(app)->find_child("Popup");
    ASSERT_TRUE(notice && notice->visible());
    const Vec2 window = app.logical_size();
    const Rect n = notice->global_rect(), m = name->global_rect();
    EXPECT_FALSE(overlap(n, m)) << describe(*notice) << " hides " << describe(*name);
    for (const Rect& r : {n, m})
      EXPECT_TRUE(r.pos.x >= 0 && r.pos.y >= 0 && r.pos.x + r.size.x <= window.x && r.pos.y + r.size.y <= window.y);
    for (const engine::Element* t : taps) EXPECT_FALSE(overlap(n, t->global_rect())) << "the notice covers " << describe(*t);
    d.wait(game::kExitGuardSeconds);  // the guard is idle again
  }
}

}  // namespace
