// The App: screen switches at the frame boundary, process-wide objects that outlive
// screens, the window's logical size and what a resize re-does, and the back request.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <random>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app.hpp"
#include "engine/platform/null/null_platform.hpp"
#include "engine/widgets/button.hpp"
#include "engine/widgets/sprite.hpp"
#include "support/harness.hpp"

using namespace engine;
using testing_support::TestApp;

namespace {

// A screen root that counts how often it leaves the tree.
class Screen : public Element {
 public:
  Screen(std::string name, int* gone) : Element(std::move(name)), gone_(gone) {}
  void exited() override { ++*gone_; }

 private:
  int* gone_;
};

// Screens "A" (with a button that asks for "B") and "B"; counts screens built and torn down.
struct Screens {
  int built = 0, gone = 0;
  std::string switch_to = "B";
  void install(App& app) {
    app.register_layout("A", [this](App&) {
      ++built;
      auto s = std::make_unique<Screen>("ScreenA", &gone);
      auto* b = s->add_child(std::make_unique<Button>("go", "rect"));
      b->set_position({100, 100});
      b->set_size({200, 100});
      return s;
    });
    app.register_layout("B", [this](App&) {
      ++built;
      auto s = std::make_unique<Screen>("ScreenB", &gone);
      return s;
    });
  }
};

}  // namespace

TEST(ScreenSwitch, FromAButtonHandlerTakesEffectAtTheFrameEndAndKeepsProcessWideObjects) {
  Screens screens;  // outlives the app: its screens count their exit when it closes
  TestApp t;
  screens.install(*t.app);
  auto* global = t.app->add_global(std::make_unique<Element>("global"));
  auto* timer_like = t.app->add_global(std::make_unique<Sprite>("overlay"));
  ASSERT_TRUE(t.app->change_scene("A"));
  EXPECT_EQ(t.app->current_scene(), nullptr) << "nothing until the frame ends";
  t.app->step();
  ASSERT_NE(t.app->current_scene(), nullptr);
  EXPECT_EQ(t.app->current_scene()->name(), "ScreenA");
  EXPECT_EQ(t.app->current_scene_path(), "A");
  EXPECT_EQ(t.app->current_scene()->size(), t.app->logical_size());

  Element* a = t.app->current_scene();
  auto* go = a->get_as<Button>("go");
  ASSERT_NE(go, nullptr);
  bool accepted = false;
  std::string scene_inside;
  int handler_runs = 0;
  go->activated.connect([&] {
    ++handler_runs;
    accepted = t.app->change_scene("B");
    scene_inside = t.app->current_scene()->name();  // the old screen is still there
  });
  t.drive->press({150, 150});
  t.drive->release({150, 150});
  EXPECT_EQ(handler_runs, 1);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(scene_inside, "ScreenA");
  ASSERT_NE(t.app->current_scene(), nullptr);
  EXPECT_EQ(t.app->current_scene()->name(), "ScreenB");
  EXPECT_EQ(t.app->current_scene_path(), "B");
  EXPECT_EQ(screens.built, 2);
  EXPECT_EQ(screens.gone, 1);

  // The process-wide objects are the same objects, still in the tree.
  EXPECT_EQ(t.app->global_as<Element>("global"), global);
  EXPECT_EQ(t.app->global_as<Sprite>("overlay"), timer_like);
  EXPECT_TRUE(global->in_tree());
  EXPECT_EQ(t.app->global_as<Element>("ScreenB"), nullptr) << "the screen is not a process-wide object";
  // Exactly the globals and the screen are under the root.
  EXPECT_EQ(t.app->root().children().size(), 3u);
}

TEST(ScreenSwitch, UnknownPathChangesNothing) {
  Screens screens;  // outlives the app: its screens count their exit when it closes
  TestApp t;
  screens.install(*t.app);
  t.app->change_scene("A");
  t.app->step();
  Element* a = t.app->current_scene();
  for (const char* bad : {"", "a", "scenes/Nope", "A/", " A"}) {
    EXPECT_FALSE(t.app->change_scene(bad)) << bad;
    t.app->step();
    EXPECT_EQ(t.app->current_scene(), a) << bad;
    EXPECT_EQ(t.app->current_scene_path(), "A");
  }
  EXPECT_EQ(screens.built, 1);
  EXPECT_EQ(screens.gone, 0);
  // A bad request after a good one in the same frame does not cancel the good one.
  EXPECT_TRUE(t.app->change_scene("B"));
  EXPECT_FALSE(t.app->change_scene("missing"));
  t.app->step();
  EXPECT_EQ(t.app->current_scene_path(), "B");
}

TEST(ScreenSwitch, SwitchDropsThePointerHeldOnTheOldScreen) {
  Screens screens;  // outlives the app: its screens count their exit when it closes
  TestApp t;
  screens.install(*t.app);
  t.app->change_scene("A");
  t.app->step();
  auto* go = t.app->current_scene()->get_as<Button>("go");
  go->pressed.connect([&] { t.app->change_scene("B"); });
  t.drive->press({150, 150});
  EXPECT_EQ(t.app->current_scene_path(), "B");
  t.drive->release({150, 150});  // the pressed button is gone: the release must go nowhere
  EXPECT_FALSE(t.app->pointer_down());
}

TEST(LogicalSize, DesignSizeScaledToFitAndGrownAlongTheLongerSide) {
  struct Case { int w, h; Vec2 want; };
  const Case cases[] = {
      {720, 1280, {720, 1280}},   // the design size
      {1080, 1920, {720, 1280}},  // same shape, larger
      {540, 960, {720, 1280}},    // same shape, smaller
      {1280, 1280, {1280, 1280}}, // wider: the height fits, more to the sides
      {1920, 1080, {2276, 1280}}, // landscape
      {720, 1600, {720, 1600}},   // taller phone: more above and below
      {1080, 2400, {720, 1600}},
      {1440, 1280, {1440, 1280}},
      {0, 100, {720, 1280}},      // no window yet
      {100, -1, {720, 1280}},
  };
  const Vec2 kDesignSize{720, 1280};
  for (const Case& k : cases) {
    Vec2 got = expand_logical_size(k.w, k.h, kDesignSize);
    EXPECT_EQ(got, k.want) << k.w << "x" << k.h;
    // Never smaller than the design size on either side, and the same shape as the window.
    if (k.w > 0 && k.h > 0) {
      EXPECT_GE(got.x, kDesignSize.x);
      EXPECT_GE(got.y, kDesignSize.y);
      EXPECT_NEAR(got.x / got.y, static_cast<float>(k.w) / static_cast<float>(k.h), 1e-3f) << k.w << "x" << k.h;
    }
  }
  // Without a design size logical pixels are the window's points.
  EXPECT_EQ(expand_logical_size(640, 480, {0, 0}), Vec2(640, 480));
}

TEST(Window, ResizeRaisesTheSignalAndReAnchors) {
  Screens screens;  // outlives the app: its screens count their exit when it closes
  TestApp t;
  screens.install(*t.app);
  t.app->change_scene("A");
  t.app->step();
  ASSERT_EQ(t.app->logical_size(), (Vec2{720, 1280}));
  Element* scene = t.app->current_scene();
  auto* corner = scene->add_child(std::make_unique<Sprite>("corner"));
  corner->set_size({100, 100});
  corner->set_anchor({1, 1}, {-10, -10});
  EXPECT_EQ(corner->position(), (Vec2{610, 1170}));
  std::vector<Vec2> raised;
  t.app->window_resized.connect([&](Vec2 s) { raised.push_back(s); });

  t.drive->resize(1280, 1280);
  ASSERT_EQ(raised.size(), 1u);
  EXPECT_EQ(raised[0], (Vec2{1280, 1280}));
  EXPECT_EQ(t.app->logical_size(), (Vec2{1280, 1280}));
  EXPECT_EQ(scene->size(), (Vec2{1280, 1280}));
  EXPECT_EQ(t.app->root().size(), (Vec2{1280, 1280}));
  EXPECT_EQ(corner->position(), (Vec2{1170, 1170}));
  EXPECT_EQ(t.app->window_size(), (Vec2{1280, 1280}));

  // Same shape, other size: the logical size stays, and the signal still tells of it
  // (what is placed in device pixels must follow).
  t.drive->resize(640, 640);
  ASSERT_EQ(raised.size(), 2u);
  EXPECT_EQ(raised[1], (Vec2{1280, 1280}));
  EXPECT_EQ(t.app->logical_size(), (Vec2{1280, 1280}));
  EXPECT_EQ(corner->position(), (Vec2{1170, 1170}));
  t.drive->resize(640, 640);
  EXPECT_EQ(raised.size(), 2u) << "the same size again is no change";

  // Back to portrait.
  t.drive->resize(1080, 1920);

  ASSERT_EQ(raised.size(), 3u);
  EXPECT_EQ(raised[2], (Vec2{720, 1280}));
  EXPECT_EQ(corner->position(), (Vec2{610, 1170}));
  t.drive->frames(5);
  EXPECT_EQ(raised.size(), 3u) << "one resize, one signal";
  // The window's answer to the earlier 640x640 must not undo the later size.
  EXPECT_EQ(t.app->window_size(), (Vec2{1080, 1920}));
  EXPECT_EQ(t.app->logical_size(), (Vec2{720, 1280}));


  // A new screen is built at the current size.
  t.drive->resize(1280, 1280);
  t.app->change_scene("B");
  t.app->step();
  EXPECT_EQ(t.app->current_scene()->size(), (Vec2{1280, 1280}));
}

// A window wider than tall is laid out on the landscape design, with the same rule: scaled
// to fit and grown along the longer side; a square one, and one taller than wide, on the
// portrait design. Each turn is a resize to whoever listens, and the state says which
// design is in use.
TEST(Window, AWideWindowTakesTheLandscapeDesign) {
  TestApp t;
  ASSERT_EQ(t.app->options().landscape_design_size, (Vec2{1280, 720}));
  std::vector<Vec2> raised;
  t.app->window_resized.connect([&](Vec2 s) { raised.push_back(s); });
  struct Case { int w, h; bool landscape; Vec2 logical; };
  const Case cases[] = {
      {1920, 1080, true, {1280, 720}},   // a desktop in fullscreen
      {844, 390, true, {1558, 720}},     // a phone on its side: more to the sides
      {1024, 768, true, {1280, 960}},    // squarer than the design: more above and below
      {1000, 1000, false, {1280, 1280}},  // square: portrait, grown to the sides
      {1001, 1000, true, {1280, 1279}},
      {390, 844, false, {720, 1558}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
    const std::size_t before = raised.size();
    t.drive->resize(k.w, k.h);
    EXPECT_EQ(t.app->landscape(), k.landscape);
    EXPECT_EQ(t.app->design_size(), k.landscape ? Vec2(1280, 720) : Vec2(720, 1280));
    EXPECT_EQ(t.app->logical_size(), k.logical);
    EXPECT_EQ(t.app->root().size(), k.logical);
    EXPECT_EQ(raised.size(), before + 1);
    const nlohmann::json design = t.state()["design"];
    EXPECT_EQ(design["orientation"], k.landscape ? "landscape" : "portrait");
    EXPECT_EQ(design["size"], (k.landscape ? nlohmann::json{1280, 720} : nlohmann::json{720, 1280}));
  }
}

// A phone's notch and home indicator: the design fits into what the safe area leaves, the
// screen's ground still fills the window, and its anchored content keeps off the edges.
TEST(SafeArea, TheDesignFitsInsideTheInsetsAndAnchoredContentKeepsOffThem) {
  struct Case {
    const char* what;
    int w, h;
    Insets points;
    Vec2 logical;
  };
  const Case cases[] = {
      {"none", 390, 844, {}, {720, 1558}},
      // Portrait with a notch: the width still fits, the height has room to spare.
      {"portrait notch", 390, 844, {0, 47, 0, 34}, {720, 1558}},
      // Landscape with the notch at a side: the height left (369) sets the scale.
      // (A window lying wide takes the landscape design.)
      {"landscape notch", 844, 390, {47, 0, 47, 21}, {1647, 761}},
      // Insets that leave nothing are no insets.
      {"all of it", 390, 844, {200, 0, 200, 0}, {720, 1558}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Screens screens;
    TestApp t(false, k.w, k.h);
    screens.install(*t.app);
    t.app->set_safe_area(k.points);
    t.app->change_scene("A");
    t.app->step();
    const Vec2 logical = t.app->logical_size();
    EXPECT_NEAR(logical.x, k.logical.x, 1);
    EXPECT_NEAR(logical.y, k.logical.y, 1);
    Element* scene = t.app->current_scene();
    EXPECT_EQ(scene->position(), (Vec2{0, 0}));
    EXPECT_EQ(scene->size(), logical) << "the screen's ground fills the window";
    const Insets in = t.app->safe_insets();
    const float scale = static_cast<float>(k.w) / logical.x;
    if (k.points.total().x < static_cast<float>(k.w)) {
      EXPECT_NEAR(in.top * scale, k.points.top, 0.5f);
      EXPECT_NEAR(in.left * scale, k.points.left, 0.5f);
    } else {
      EXPECT_EQ(in, Insets{});
    }
    // What is left holds the whole design (the landscape one in a window lying wide).
    EXPECT_GE(logical.x - in.total().x + 0.5f, t.app->design_size().x);
    EXPECT_GE(logical.y - in.total().y + 0.5f, t.app->design_size().y);
    // Content anchored to each corner and to the top's middle stays inside the safe rect.
    const Vec2 corners[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0.5f, 0}};
    for (Vec2 a : corners) {
      auto* e = scene->add_child(std::make_unique<Sprite>("corner"));
      e->set_size({100, 100});
      e->set_anchor(a);
      const Rect r = e->global_rect();
      EXPECT_GE(r.pos.x, in.left - 0.01f) << a;
      EXPECT_GE(r.pos.y, in.top - 0.01f) << a;
      EXPECT_LE(r.pos.x + r.size.x, logical.x - in.right + 0.01f) << a;
      EXPECT_LE(r.pos.y + r.size.y, logical.y - in.bottom + 0.01f) << a;
    }
  }
}

TEST(SafeArea, ANewScreenAndARotationTakeTheInsetsAsTheyAreNow) {
  Screens screens;
  TestApp t(false, 390, 844);
  screens.install(*t.app);
  t.app->change_scene("A");
  t.app->step();
  auto* top = t.app->current_scene()->add_child(std::make_unique<Sprite>("top"));
  top->set_size({100, 100});
  top->set_anchor({0.5f, 0}, {0, 10});
  EXPECT_FLOAT_EQ(top->position().y, 10);
  std::vector<Vec2> raised;
  t.app->window_resized.connect([&](Vec2 s) { raised.push_back(s); });
  // The page tells of a notch after the first frame: the screen moves its content down.
  t.app->set_safe_area({0, 47, 0, 34});
  EXPECT_EQ(raised.size(), 1u) << "layouts hear of it as of a resize";
  const float top_inset = t.app->safe_insets().top;
  EXPECT_NEAR(top_inset, 47 * 720.0f / 390, 0.5f);
  EXPECT_FLOAT_EQ(top->position().y, top_inset + 10);
  t.app->set_safe_area({0, 47, 0, 34});
  EXPECT_EQ(raised.size(), 1u) << "the same insets again are no change";
  // Bad numbers from the page count as none.
  t.app->set_safe_area({-5, std::nanf(""), 0, 0});
  EXPECT_EQ(t.app->safe_insets(), Insets{});
  t.app->set_safe_area({0, 47, 0, 34});
  // A screen built now is placed inside the same insets.
  t.app->change_scene("B");
  t.app->step();
  EXPECT_EQ(t.app->current_scene()->frame_insets(), t.app->safe_insets());
  // Turned on its side, the insets follow the window.
  t.app->set_safe_area({47, 0, 47, 21});
  t.drive->resize(844, 390);
  EXPECT_EQ(t.app->current_scene()->frame_insets(), t.app->safe_insets());
  EXPECT_NEAR(t.app->safe_insets().left * 844 / t.app->logical_size().x, 47, 0.5f);
}

// F11 and Alt+Enter, by the names scripts give them, ask the window to toggle desktop
// fullscreen; the state tells what the window is: title, place, size, minimum, fullscreen.
TEST(Window, F11AndAltEnterToggleFullscreenAndTheStateTellsTheWindow) {
  TestApp t;
  auto window = [&](const std::string& key) {
    testing_support::ScriptResult r = testing_support::run_script(t, "key " + key + "\nstate\n");
    EXPECT_EQ(r.code, 0) << r.err;
    return nlohmann::json::parse(r.out)["window"];
  };
  const nlohmann::json at_start = t.state()["window"];
  EXPECT_EQ(at_start, nlohmann::json::parse(R"({"title": "Velmo Pilvex", "position": [0, 0], "size": [720, 1280],
                                                 "minimum": [0, 0], "fullscreen": false})"));
  bool fullscreen = false;
  for (const char* key : {"F11", "Alt+Return", "alt+keypad enter", "f11"}) {
    fullscreen = !fullscreen;
    EXPECT_EQ(window(key)["fullscreen"], fullscreen) << key;
  }
  EXPECT_EQ(window("Return")["fullscreen"], false) << "Enter alone is no toggle";
}

TEST(Requests, BackGoesToTheGameWithWhatAskedAndTheEngineNeverQuitsByItself) {
  TestApp t;
  std::vector<BackFrom> backs;
  t.drive->back();
  EXPECT_FALSE(t.app->quitting()) << "no handler: a back request does nothing";
  t.app->set_back_handler([&](BackFrom from) { backs.push_back(from); });
  t.drive->back();
  t.drive->back(BackFrom::escape);
  t.drive->back(BackFrom::close_button);
  EXPECT_EQ(backs, (std::vector<BackFrom>{BackFrom::back_key, BackFrom::escape, BackFrom::close_button}));
  EXPECT_FALSE(t.app->quitting());
  t.app->quit();
  EXPECT_TRUE(t.app->quitting());
  EXPECT_EQ(t.app->run(), 0) << "run() returns once quit() was asked";
}

TEST(Clock, VirtualClockSteps60FramesASecondAndBlockMovesItWithoutFrames) {
  TestApp t;
  const double t0 = t.app->now();
  const std::uint64_t f0 = t.app->frame();
  t.drive->wait(1.0);
  EXPECT_EQ(t.app->frame(), f0 + 60);
  EXPECT_NEAR(t.app->now() - t0, 1.0, 1e-9);
  t.app->block(250);
  EXPECT_EQ(t.app->frame(), f0 + 60);
  EXPECT_NEAR(t.app->now() - t0, 1.25, 1e-9);
  t.app->block(0);
  t.app->block(-5);
  EXPECT_NEAR(t.app->now() - t0, 1.25, 1e-9);
}

// Where the window cannot block (a browser's), a block pauses the frame loop: the frame
// that asked and the frames of the next 500 ms process and draw nothing, and their input
// is held as a block holds it.
TEST(Clock, WhereTheWindowCannotBlockABlockPausesTheFrameLoop) {
  testing_support::TempDir dir;
  AppOptions o = testing_support::headless_options(dir.path);
  o.headless = false;  // drawn, on the null platform
  auto platform = std::make_unique<NullPlatform>();
  NullPlatform& null = *platform;
  null.set_can_block(false);
  App app(std::move(platform), o);
  // A screen whose frame step asks for the block when told, and counts its frames.
  struct Pauser : Element {
    Pauser() : Element("Pauser") {}
    void process(double dt) override {
      ++frames;
      last_dt = dt;
      if (ask) app_of(*this)->block(500);
      ask = false;
    }
    int frames = 0;
    double last_dt = 0;
    bool ask = false;
  };
  Pauser* pauser = nullptr;
  app.register_layout("P", [&pauser](App&) {
    auto s = std::make_unique<Pauser>();
    pauser = s.get();
    auto* b = s->add_child(std::make_unique<Button>("go", "rect"));
    b->set_position({100, 100});
    b->set_size({200, 100});
    return s;
  });
  app.change_scene("P");
  app.step();
  app.step();
  Button* go = app.current_scene()->get_as<Button>("go");
  ASSERT_NE(go, nullptr);
  int activated = 0;
  go->activated.connect([&] { ++activated; });
  const auto steps = [&app](int n) {
    for (int i = 0; i < n; ++i) app.step();
  };

  // Held before the pause and let go in it: the release counts after it. A whole tap made
  // in the pause acts on nothing.
  app.push_input({InputEvent::Type::pointer_press, {150, 150}});
  app.step();
  pauser->ask = true;
  const int frames = pauser->frames, drawn = null.frames_drawn();
  const std::uint64_t counted = app.frame();
  app.step();  // asks for the pause
  EXPECT_TRUE(app.paused());
  EXPECT_EQ(null.frames_drawn(), drawn) << "the frame that asked is not drawn";
  app.push_input({InputEvent::Type::pointer_release, {150, 150}});
  app.step();
  app.push_input({InputEvent::Type::pointer_press, {150, 150}});
  app.step();
  app.push_input({InputEvent::Type::pointer_release, {150, 150}});
  steps(25);  // 27 frames since the ask: 0.45 s
  EXPECT_TRUE(app.paused());
  EXPECT_EQ(pauser->frames, frames + 1);
  EXPECT_EQ(null.frames_drawn(), drawn);
  EXPECT_EQ(app.frame(), counted + 1) << "the pause's frames are no frames of the game";
  EXPECT_TRUE(app.pointer_down());
  EXPECT_EQ(activated, 0);
  int more = 0;  // until 0.5 s: the frame that ends the pause is a whole frame
  while (app.paused() && more < 10) {
    app.step();
    ++more;
  }
  EXPECT_GE(27 + more, 30);
  EXPECT_LE(27 + more, 31);
  EXPECT_EQ(pauser->frames, frames + 2);
  EXPECT_NEAR(pauser->last_dt, 0.5, 1.0 / 60 + 1e-9) << "its time step spans the pause";
  EXPECT_EQ(null.frames_drawn(), drawn + 1);
  EXPECT_FALSE(app.pointer_down());
  EXPECT_EQ(activated, 1) << "the release held from the pause, and nothing of the tap in it";
  steps(1);
  EXPECT_EQ(activated, 1);
  app.push_input({InputEvent::Type::pointer_press, {150, 150}});
  app.step();
  app.push_input({InputEvent::Type::pointer_release, {150, 150}});
  app.step();
  EXPECT_EQ(activated, 2) << "the next tap is a tap";
}

TEST(Random, SeededFromTheVirtualClockRepeatsAndShufflesEveryOrder) {
  // Two runs on the virtual clock draw the same numbers.
  std::vector<std::int64_t> first, second;
  for (auto* out : {&first, &second}) {
    TestApp t;
    t.drive->frames(7);
    t.app->randomize();
    for (int i = 0; i < 8; ++i) out->push_back(t.app->random().range(1, 1000));
  }
  EXPECT_EQ(first, second);

  Random r;
  r.seed(42);
  // range() includes both ends and nothing outside.
  bool lo = false, hi = false;
  for (int i = 0; i < 2000; ++i) {
    auto v = r.range(3, 6);
    ASSERT_GE(v, 3);
    ASSERT_LE(v, 6);
    lo |= v == 3;
    hi |= v == 6;
  }
  EXPECT_TRUE(lo && hi);
  // Every order of three items comes up, each about a sixth of the time.
  std::map<std::vector<int>, int> seen;
  const int n = 6000;
  for (int i = 0; i < n; ++i) {
    std::vector<int> v{1, 2, 3};
    r.shuffle(v);
    ++seen[v];
  }
  EXPECT_EQ(seen.size(), 6u);
  for (auto& [order, count] : seen) EXPECT_NEAR(count, n / 6, n / 6 * 0.15);
}

// The board of a day must be the same in every build of the game: the generator's numbers
// are our own arithmetic, the one GCC's library uses, so on the desktop they are exactly
// what the standard library's distributions draw (and in the browser's library, whose
// distributions draw otherwise, they are the same as here).
TEST(Random, DrawsTheSameNumbersAsTheDesktopsLibraryForEverySpan) {
#ifndef __GLIBCXX__
  GTEST_SKIP() << "compares with GCC's library";
#else
  const std::pair<std::int64_t, std::int64_t> spans[] = {
      {0, 0}, {0, 1}, {3, 6}, {-5, 5}, {0, 198}, {0, 63}, {1, 1000}, {0, (std::int64_t{1} << 32) - 1},
      {0, (std::int64_t{1} << 62) + 12345}, {INT64_MIN / 2, INT64_MAX / 2 + 7}, {INT64_MIN, INT64_MAX}};
  for (auto [lo, hi] : spans) {
    SCOPED_TRACE(std::to_string(lo) + " to " + std::to_string(hi));
    Random ours;
    ours.seed(20270105);
    std::mt19937_64 theirs(20270105);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(ours.range(lo, hi), std::uniform_int_distribution<std::int64_t>(lo, hi)(theirs)) << i;
  }
  Random ours;
  ours.seed(7);
  std::mt19937_64 theirs(7);
  for (int i = 0; i < 500; ++i) {
    const double r = ours.real();
    ASSERT_EQ(r, std::uniform_real_distribution<double>(0.0, 1.0)(theirs)) << i;
    ASSERT_TRUE(r >= 0.0 && r < 1.0);
  }
#endif
}

// The first numbers a launch on the real clock draws, with the clock reading `ticks`
// (nanoseconds of uptime) in process `pid`, with the seed option `option`.
std::vector<std::int64_t> launch_draws(std::uint64_t ticks, std::uint64_t pid, std::uint64_t option = 0) {
  testing_support::TempDir dir;
  AppOptions o = testing_support::headless_options(dir.path);
  o.virtual_clock = false;
  o.seed_clock = [ticks] { return ticks; };
  o.seed_process = pid;
  o.seed = option;
  auto app = testing_support::make_app(o);
  std::vector<std::int64_t> out;
  for (int i = 0; i < 6; ++i) out.push_back(app->random().range(0, 1'000'000'000));
  return out;
}

TEST(Random, LaunchesOnTheRealClockDifferAtAnyUptimeAndFromProcessToProcess) {
  constexpr std::uint64_t ms = 1'000'000, hour = 3'600'000 * ms;
  std::set<std::vector<std::int64_t>> all;
  for (std::uint64_t uptime : {std::uint64_t{0}, 6 * hour, 72 * hour}) {
    SCOPED_TRACE("uptime " + std::to_string(uptime / hour) + " h");
    const auto first = launch_draws(uptime, 4242);
    EXPECT_EQ(launch_draws(uptime, 4242), first) << "the same clock and process give the same seed";
    EXPECT_NE(launch_draws(uptime + ms, 4242), first) << "a launch a millisecond later";
    EXPECT_NE(launch_draws(uptime, 4243), first) << "another process at the same tick";
    EXPECT_NE(launch_draws(uptime, 4242, 1), first) << "the seed option";
    all.insert(first);
  }
  EXPECT_EQ(all.size(), 3u);
}

// On the real clock a frame waits its turn, one refresh of the display after the one
// before (60 a second when the display does not say), unless the present itself waits
// for the display; the first frame after a rest or a slow frame comes at once, the next
// one a refresh later.
TEST(Clock, RealClockFramesNeverComeFasterThanTheDisplayRefreshes) {
  struct Case {
    int refresh;
    bool vsync;
    double frames_a_second;  // 0: not held back by the loop
  };
  for (const Case c : {Case{0, false, 60}, Case{144, false, 144}, Case{30, false, 30}, Case{0, true, 0}}) {
    auto platform = std::make_unique<NullPlatform>();
    NullPlatform* display = platform.get();
    display->set_display(c.refresh, c.vsync);
    testing_support::TempDir dir;
    AppOptions o = testing_support::headless_options(dir.path);
    o.headless = false;
    o.virtual_clock = false;
    App app(std::move(platform), o);
    Window& clock = app.platform().window();
    app.loop_once(5);
    const double start = clock.clock_seconds();
    for (int i = 0; i < 120; ++i) {
      app.keep_awake();
      app.loop_once(5);
    }
    const double took = clock.clock_seconds() - start;
    if (c.frames_a_second == 0) {
      EXPECT_EQ(took, 0.0) << "vsync: the loop never waits";
    } else {
      EXPECT_GE(took, 120 / c.frames_a_second - 1e-9) << c.refresh << " Hz";
      EXPECT_LE(took, 120 / c.frames_a_second + 0.002) << c.refresh << " Hz: the sleeps' rounding does not add up";
      // A slow frame (a picture painted, say) is not made up by a burst after it.
      clock.delay(static_cast<int>(1500 / c.frames_a_second));
      app.keep_awake();
      app.loop_once(5);
      const double after_slow = clock.clock_seconds();
      app.keep_awake();
      app.loop_once(5);
      EXPECT_GE(clock.clock_seconds() - after_slow, 1 / c.frames_a_second - 1e-9) << c.refresh << " Hz";
    }
    // At rest the loop sleeps until an event (here: its longest wait); the frame after it
    // is not held back again.
    const double before_rest = clock.clock_seconds();
    app.loop_once(5);
    EXPECT_NEAR(clock.clock_seconds() - before_rest, 5.0, 1e-9) << c.refresh << " Hz";
  }
}
