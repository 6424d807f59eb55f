// What one frame of the engine costs at the design size with SDL's software renderer,
// and how long it takes from nothing to the first frame.
//
// The scene is a busy screen of the game's size: 100 pictures, 20 labels and 10
// animations that keep running (each starts again when it ends). The frame is measured
// three ways: step + draw list (the engine's own work, headless), a whole frame drawn
// and presented into an offscreen window (what a player waits for), and a screenshot
// (drawing, reading the pixels back and writing the PNG).
#include <benchmark/benchmark.h>

#include "support/harness.hpp"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/app.hpp"
#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/app/setup.hpp"
#include "game/assets.hpp"
#include "game/pictures/painters.hpp"
#include "game/pictures/textures.hpp"

namespace {

using namespace engine;

std::filesystem::path bench_dir() {
  auto d = std::filesystem::temp_directory_path() / "velmo-engine-bench";
  std::filesystem::create_directories(d);
  return d;
}

AppOptions options(bool headless) {
  // No display, no graphics device, no sound card: the same set-up as the tests.
  AppOptions o = testing_support::headless_options(bench_dir());
  o.headless = headless;
  return o;
}

const char* const kTextures[] = {"ball", "rounded:0.25", "star", "disc", "tile:0.3", "ring:0.2", "glow", "rect"};

using Slots = std::shared_ptr<std::map<int, int>>;  // running animation id -> which of the ten

// The busy screen, under the root of `app`.
Slots build_busy_scene(App& app) {
  game::ensure_assets();
  game::add_painters(app.painters());
  auto* screen = app.root().add_child(std::make_unique<ColorRect>("bench", Color::hex("fdf6ec")));
  screen->set_size(app.logical_size());
  for (int i = 0; i < 100; ++i) {
    auto* s = screen->add_child(std::make_unique<Sprite>("s" + std::to_string(i), kTextures[i % 8]));
    s->set_size({64, 64});
    s->set_position({24.0f + 68.0f * static_cast<float>(i % 10), 160.0f + 96.0f * static_cast<float>(i / 10)});
    s->set_self_modulate(Color::from_hsv(static_cast<float>(i) / 100.0f, 0.4f, 1.0f));
  }
  Font* big = app.make_font(*screen, 48);
  Font* small = app.make_font(*screen, 28);
  for (int i = 0; i < 20; ++i) {
    auto* l = screen->add_child(std::make_unique<Label>("l" + std::to_string(i), i < 4 ? big : small,
                                                        "Level " + std::to_string(i + 1) + " of 25"));
    l->set_size({340, 56});
    l->set_position({i % 2 == 0 ? 10.0f : 370.0f, 20.0f + 60.0f * static_cast<float>(i / 2) + (i < 4 ? 0.0f : 500.0f)});
    l->set_font_color(Color::hex("5a4f7a"));
    l->set_outline_color(colors::white);
    l->set_outline_size(i < 4 ? 4.0f : 0.0f);
  }
  auto* anim = screen->add_child(std::make_unique<Animator>("anim"));
  // Ten sprites glide, pulse and fade without end: each animation starts over when it
  // ends, so ten always run.
  auto slots = std::make_shared<std::map<int, int>>();
  auto run_one = [anim, screen, slots](int i) {
    Element* target = screen->find_child("s" + std::to_string(i * 10 + 3), false);
    int id = 0;
    switch (i % 3) {
      case 0: {
        Vec2 home{24.0f + 68.0f * 3, 160.0f + 96.0f * static_cast<float>(i)};
        id = anim->animate(target, Property::position, home, home + Vec2{300, 0}, 1.0, Curve::bounce, Ease::out);
        break;
      }
      case 1: id = anim->animate(target, Property::scale, Vec2{0.6f, 0.6f}, Vec2{1.2f, 1.2f}, 0.8, Curve::elastic, Ease::out); break;
      case 2: id = anim->animate(target, Property::modulate, colors::white, Color{1, 1, 1, 0.3f}, 1.2, Curve::quint, Ease::in_out); break;
    }
    (*slots)[id] = i;
  };
  for (int i = 0; i < 10; ++i) run_one(i);
  anim->start();
  anim->finished.connect(anim, [anim, slots, run_one](int id) {
    auto it = slots->find(id);
    if (it == slots->end()) return;
    int i = it->second;
    slots->erase(it);
    run_one(i);
    anim->start();
  });
  return slots;
}

void report_scene(benchmark::State& state, App& app, const Slots& slots) {
  state.counters["animations"] = static_cast<double>(slots->size());
  DrawList list;
  app.build_draw_list(list);
  state.counters["draw_cmds"] = static_cast<double>(list.cmds.size());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The engine's share of a frame: input, process (animations), removals, and the draw list.
void BM_FrameStepAndDrawList(benchmark::State& state) {
  App app(testing_support::make_test_platform(), options(true));
  Slots slots = build_busy_scene(app);
  app.step();
  DrawList list;
  for (auto _ : state) {
    app.step();
    app.build_draw_list(list);
    benchmark::DoNotOptimize(list.cmds.data());
  }
  report_scene(state, app, slots);
}
BENCHMARK(BM_FrameStepAndDrawList)->Unit(benchmark::kMicrosecond);

// A whole frame as the player sees it: the same, drawn by the software renderer into an
// offscreen window and presented (App::step draws when the window is not headless).
void BM_FrameRendered(benchmark::State& state) {
  App app(testing_support::make_test_platform(), options(false));
  Slots slots = build_busy_scene(app);
  for (int i = 0; i < 3; ++i) app.step();  // textures and glyphs made once, as in play
  for (auto _ : state) app.step();
  report_scene(state, app, slots);
}
BENCHMARK(BM_FrameRendered)->Unit(benchmark::kMillisecond);

// The game's first screen redrawn once its opening animation is over (kept awake, so
// every frame is drawn as while something on it moves).
void BM_FrameGameMainScreen(benchmark::State& state) {
  App app(testing_support::make_test_platform(), options(false));
  game::install(app);
  for (int i = 0; i < 180; ++i) app.step();
  if (!app.current_scene()) state.SkipWithError("no first screen");
  for (auto _ : state) {
    app.keep_awake();
    app.step();
  }
  DrawList list;
  app.build_draw_list(list);
  state.counters["draw_cmds"] = static_cast<double>(list.cmds.size());
}
BENCHMARK(BM_FrameGameMainScreen)->Unit(benchmark::kMillisecond);

// A screenshot of the scene: drawing, reading the pixels back and writing the PNG.
void BM_Screenshot(benchmark::State& state) {
  App app(testing_support::make_test_platform(), options(true));
  Slots slots = build_busy_scene(app);
  app.step();
  const auto file = bench_dir() / "shot.png";
  app.screenshot(file);
  for (auto _ : state) {
    app.step();
    if (!app.screenshot(file)) state.SkipWithError("screenshot failed");
  }
  report_scene(state, app, slots);
}
BENCHMARK(BM_Screenshot)->Unit(benchmark::kMillisecond);

// From nothing to the first frame of an empty engine: window, renderer, audio, one step.
// Wall-clock time, since SDL may wait on its devices; closing them is measured apart.
void BM_StartupBareEngine(benchmark::State& state) {
  for (auto _ : state) {
    auto app = std::make_unique<App>(testing_support::make_test_platform(), options(true));
    app->step();
    benchmark::DoNotOptimize(app->frame());
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupBareEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closing an engine again (every test pays it once).
void BM_ShutdownBareEngine(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto app = std::make_unique<App>(testing_support::make_test_platform(), options(true));
    app->step();
    state.ResumeTiming();
    app.reset();
  }
}
BENCHMARK(BM_ShutdownBareEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

// From nothing to the game's first screen drawn: the engine, the game's process-wide
// objects and layouts, the first screen built, its textures painted and one frame
// rendered and presented.
void BM_StartupGameFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto app = std::make_unique<App>(testing_support::make_test_platform(), options(false));
    game::install(*app);
    app->step();
    if (!app->current_scene()) state.SkipWithError("no first screen");
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupGameFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main menu's pictures painted at the sizes its first frame draws them in a window of
// 490 x 870: the soft blobs, the play button's tile and icon.
void BM_PaintPicture(benchmark::State& state) {
  static const struct {
    const char* desc;
    int w, h;
  } kPictures[] = {{game::textures::kBlob, 360, 360},
                    {game::textures::kPlayTile, 243, 108},
                    {game::textures::kIconPlay, 63, 63},
                    {game::textures::kIconSoundOn, 54, 54}};
  const auto& p = kPictures[state.range(0)];
  Painters painters;
  game::add_painters(painters);
  for (auto _ : state) benchmark::DoNotOptimize(painters.paint(p.desc, p.w, p.h));
  state.SetLabel(std::string(p.desc) + " " + std::to_string(p.w) + " x " + std::to_string(p.h));
}
BENCHMARK(BM_PaintPicture)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
