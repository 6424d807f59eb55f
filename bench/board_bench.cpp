// The cost of board play: building a full board, judging a drop, reordering by hue (the
// catalogue's slowest picture and a full random board), and one frame of a busy game
// screen — the frame step with the draw list, and apart from it the full software draw.
#include <benchmark/benchmark.h>

#include "support/harness.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/platform/sdl/sdl_renderer.hpp"
#include "engine/core/animator.hpp"
#include "engine/widgets/sprite.hpp"
#include "engine/widgets/trail_line.hpp"
#include "game/app/setup.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/board/square_board.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/levels/catalogue.hpp"
#include "game/ui/paths.hpp"
#include "game/state/global.hpp"

namespace {

using engine::Vec2;
using game::Cell;
using game::PatternCell;
using game::Pattern;
using game::SquareBoard;

// Where an App draws: headless (nothing drawn but on request), or in a window of the
// game's first size on the X server scripts/bench.sh starts (VELMO_BENCH_DISPLAY), on SDL's
// software renderer or on its GL renderer (Mesa's llvmpipe where there is no GPU), asked
// for by name, every frame drawn and presented as in play.
enum class Drawn { headless, window_software, window_gpu };

const char* bench_display() {
  const char* d = std::getenv("VELMO_BENCH_DISPLAY");
  return d && *d ? d : nullptr;
}

// An App on the virtual clock with the game installed and no screen open.
std::unique_ptr<engine::App> make_app(Drawn drawn = Drawn::headless) {
  engine::AppOptions o = testing_support::headless_options(std::filesystem::temp_directory_path() / "velmo-bench");
  if (drawn != Drawn::headless) {
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    ::setenv("DISPLAY", bench_display(), 1);
    ::setenv("SDL_RENDER_DRIVER", drawn == Drawn::window_gpu ? "opengl" : "software", 1);
    // A present that waits for the display's refresh would measure the refresh.
    ::setenv("SDL_RENDER_VSYNC", "0", 1);
    o.headless = false;
    o.fit_window = false;
    o.window_w = 540;
    o.window_h = 960;
  }
  auto app = testing_support::make_app(o);
  game::StartOptions s;
  s.first_screen = false;
  game::install(*app, s);
  return app;
}

// The game screen of purple 15 (sixteen balls in the tray), the screen every frame
// benchmark of the board draws.
void open_purple_15(engine::App& app) {
  game::global(app)->selection = {"purple", 6, 15};
  app.change_scene(game::layouts::kGame);
}

Pattern full_random() {
  Pattern p;
  for (PatternCell& h : p) h = PatternCell{PatternCell::Kind::generated, {}};
  return p;
}

// The board container of the game screen: 640 wide at (40, 300).
engine::Element* add_board_box(engine::App& app) {
  auto* box = app.root().add_child(std::make_unique<engine::Container>("CTablero"));
  box->set_position({40, 300});
  box->set_size({640, 640});
  return box;
}

void drop_box(engine::App& app, engine::Element* box) { app.root().take_child(box); }

// ---------------------------------------------------------------- building

void BM_BoardInit(benchmark::State& state) {
  auto app = make_app();
  const bool random = state.range(0) == 1;
  game::global(*app)->selection.family = "rainbow";
  // The full picture of the catalogue: 64 squares of a level's own colours.
  const game::LevelRecord* pink1 = game::find_level("pink", 1);
  const Pattern pattern = random ? full_random() : pink1->pattern;
  engine::Element* box = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (box) drop_box(*app, box);
    box = add_board_box(*app);
    SquareBoard board;
    state.ResumeTiming();
    board.init(box, 8, 8, pattern, random);
    int squares = board.square_count();
    benchmark::DoNotOptimize(squares);
  }
  state.SetLabel(random ? "64 palette squares" : "pink 1, 64 picture squares");
}
BENCHMARK(BM_BoardInit)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- judging a drop

void BM_JudgeDrop(benchmark::State& state) {
  auto app = make_app();
  game::global(*app)->selection.family = "rainbow";
  engine::Element* box = add_board_box(*app);
  SquareBoard board;
  board.init(box, 8, 8, full_random(), true);
  game::Ball ball;
  const int kind = static_cast<int>(state.range(0));
  int i = 0;
  for (auto _ : state) {
    Cell c{i % 8, (i / 8) % 8};
    ++i;
    Vec2 p = board.cell_global_position(c) + Vec2{40, 40};
    if (kind == 0) {  // refused: another square's colour
      benchmark::DoNotOptimize(board.judge_drop(&ball, p, *board.color_at({7 - c.column, c.row})));
    } else if (kind == 1) {  // off the board
      benchmark::DoNotOptimize(board.judge_drop(&ball, {p.x, p.y - 700}, *board.color_at(c)));
    } else {  // accepted, with its score pop-up; a full board is built anew off the clock
      benchmark::DoNotOptimize(board.judge_drop(&ball, p, *board.color_at(c)));
      if (board.complete()) {
        state.PauseTiming();
        drop_box(*app, box);
        box = add_board_box(*app);
        board.init(box, 8, 8, full_random(), true);
        state.ResumeTiming();
      }
    }
  }
  static const char* labels[] = {"refused on the board", "off the board", "accepted, pop-up started"};
  state.SetLabel(labels[kind]);
}
BENCHMARK(BM_JudgeDrop)->Arg(0)->Arg(1)->Arg(2);

// ---------------------------------------------------------------- reordering

// The picture of the catalogue that needs the most passes.
const game::LevelRecord* slowest_picture(engine::App& app, std::string& key_out, int& passes_out) {
  const game::LevelRecord* worst = nullptr;
  passes_out = 0;
  for (std::string_view family : game::kFamilies)
    for (const auto& [key, rec] : game::catalogue().table(family)->data) {
      if (rec.random_colors) continue;
      engine::Element* box = add_board_box(app);
      SquareBoard b;
      b.init(box, 8, 8, rec.pattern, false);
      b.hue_sort();
      if (b.passes_last() > passes_out) {
        passes_out = b.passes_last();
        worst = &rec;
        key_out = key;
      }
      drop_box(app, box);
    }
  return worst;
}

void BM_HueSort(benchmark::State& state) {
  auto app = make_app();
  game::global(*app)->selection.family = "rainbow";
  Pattern pattern = full_random();
  bool random = true;
  std::string label = "random rainbow, 64 squares";
  if (state.range(0) == 0) {
    int passes = 0;
    pattern = slowest_picture(*app, label, passes)->pattern;
    random = false;
  }
  // Every round sorts the same unsorted board: the same pattern, its colours drawn on the
  // same seed, built off the clock.
  engine::Element* box = nullptr;
  SquareBoard board;
  auto build = [&] {
    if (box) drop_box(*app, box);
    box = add_board_box(*app);
    app->random().seed(7);
    board.init(box, 8, 8, pattern, random);
  };
  build();
  for (auto _ : state) {
    board.hue_sort();
    state.PauseTiming();
    build();
    state.ResumeTiming();
  }
  board.hue_sort();
  state.counters["passes"] = board.passes_last();
  state.counters["squares"] = static_cast<double>(board.square_count());
  state.SetLabel(label);
}
BENCHMARK(BM_HueSort)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- a busy frame of the game screen

// Purple 15: 64 squares and 16 balls in the tray; one ball held and dragged in a circle
// with a full trail, and 20 score pop-ups running at any time.
struct BusyGame {
  explicit BusyGame(Drawn drawn = Drawn::headless) : app(make_app(drawn)) { start(); }
  std::unique_ptr<engine::App> app;
  game::Game* game = nullptr;
  std::vector<game::Square*> popping;
  game::Ball* held = nullptr;
  Vec2 centre{360, 640};
  int frame = 0;

  void start() {
    open_purple_15(*app);
    app->step();
    game = dynamic_cast<game::Game*>(app->current_scene());
    for (Cell c : game->board.cells_in_column_order())
      if (popping.size() < 20) popping.push_back(game->board.at(c));
    for (auto& c : game->get("CPiezas")->children())
      if ((held = dynamic_cast<game::Ball*>(c.get()))) break;
    app->push_input({engine::InputEvent::Type::pointer_press, held->global_rect().center()});
    for (int i = 0; i < 30; ++i) step();
  }
  // Keeps the pop-ups going and moves the pointer on before a frame.
  void prepare() {
    if (!popping.front()->animator()->running())
      for (game::Square* sq : popping) sq->show_points();
    ++frame;
    float a = static_cast<float>(frame) * 0.15f;
    app->push_input({engine::InputEvent::Type::pointer_move, centre + Vec2{std::cos(a) * 200, std::sin(a) * 200}});
  }
  void step() {
    prepare();
    app->step();
  }
  bool busy() const {
    return held->moving && held->trail()->point_count() == 20 && popping.front()->animator()->running() &&
           popping.back()->animator()->running();
  }
};

void BM_GameFrame(benchmark::State& state) {
  BusyGame b;
  engine::DrawList list;
  std::size_t cmds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.prepare();
    state.ResumeTiming();
    b.app->step();
    b.app->build_draw_list(list);
    cmds = list.cmds.size();
  }
  state.counters["draw_cmds"] = static_cast<double>(cmds);
  if (!b.busy()) state.SkipWithError("the screen was not as busy as meant");
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

// The frame drawn whole by the software renderer, read back and written as a PNG. Arg 1:
// the busy screen above; arg 0: the same screen at rest (nothing held, no pop-ups), to
// tell the cost of what moves from the cost of the screen itself.
void BM_GameFrameSoftwareDraw(benchmark::State& state) {
  const bool busy = state.range(0) == 1;
  const auto png = std::filesystem::temp_directory_path() / "velmo-bench-frame.png";
  if (busy) {
    BusyGame b;
    for (auto _ : state) {
      b.step();
      if (!b.app->screenshot(png)) {
        state.SkipWithError("screenshot failed");
        break;
      }
    }
    if (!b.busy()) state.SkipWithError("the screen was not as busy as meant");
    state.SetLabel("16 balls, one dragged with a full trail, 20 pop-ups");
  } else {
    auto app = make_app();
    open_purple_15(*app);
    for (int i = 0; i < 10; ++i) app->step();
    for (auto _ : state) {
      app->step();
      if (!app->screenshot(png)) {
        state.SkipWithError("screenshot failed");
        break;
      }
    }
    state.SetLabel("16 balls at rest");
  }
}
BENCHMARK(BM_GameFrameSoftwareDraw)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// ---------------------------------------------------------------- a frame's update and draw

// What a frame of a screen costs the game at the design size: the update (input,
// process, removals; a headless step draws nothing) and the update with the whole
// software draw of the frame, as in play less the present. Arg 0: the main menu once its
// opening is over; 1: the game screen at rest; 2 (drawn only): the busy game frame above.
std::unique_ptr<engine::App> screen_at_rest(bool menu, Drawn drawn = Drawn::headless) {
  auto app = make_app(drawn);
  if (menu) {
    app->change_scene(game::first_screen());
  } else {
    open_purple_15(*app);
  }
  for (int i = 0; i < 180; ++i) app->step();  // past every opening animation
  return app;
}

const char* const kFrameLabels[] = {"main menu at rest", "game screen at rest", "16 balls, one dragged with a full trail, 20 pop-ups"};

void BM_FrameUpdate(benchmark::State& state) {
  auto app = screen_at_rest(state.range(0) == 0);
  if (!app->current_scene()) state.SkipWithError("no screen");
  for (auto _ : state) app->step();
  state.SetLabel(kFrameLabels[state.range(0)]);
}
BENCHMARK(BM_FrameUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The busy frame, `frame` timed. The pop-ups start over when they end, so a frame now and
// then falls between two rounds: judged over all the frames, not by the last one.
template <class Frame>
void busy_frames(benchmark::State& state, BusyGame& b, const Frame& frame) {
  int frames = 0, busy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (frames++ > 0) busy += b.busy();
    b.prepare();
    state.ResumeTiming();
    frame();
  }
  busy += b.busy();
  if (busy < frames * 9 / 10) state.SkipWithError("the screen was not as busy as meant");
}

void BM_FrameUpdateAndDraw(benchmark::State& state) {
  const int which = static_cast<int>(state.range(0));
  if (which == 2) {
    BusyGame b;
    busy_frames(state, b, [&] {
      b.app->step();
      b.app->render_frame();
    });
  } else {
    auto app = screen_at_rest(which == 0);
    if (!app->current_scene()) state.SkipWithError("no screen");
    for (auto _ : state) {
      app->step();
      app->render_frame();
    }
  }
  state.SetLabel(kFrameLabels[which]);
}
BENCHMARK(BM_FrameUpdateAndDraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same frames in a window as in play: update, draw and present (without waiting for
// the display), on SDL's software renderer (first arg 0) or its GL renderer (1); wall time
// and the CPU time of the whole process (a GL driver in software draws on threads of its
// own). Without VELMO_BENCH_DISPLAY there is no window to draw in.
void BM_FrameInWindow(benchmark::State& state) {
  if (!bench_display()) {
    state.SkipWithError("no X server (VELMO_BENCH_DISPLAY): scripts/bench.sh starts one");
    return;
  }
  const Drawn drawn = state.range(0) == 1 ? Drawn::window_gpu : Drawn::window_software;
  const int which = static_cast<int>(state.range(1));
  auto accelerated = [](engine::App& app) {
    auto* r = dynamic_cast<engine::sdl::SdlRenderer*>(&app.platform().renderer());
    return r && r->accelerated();
  };
  if (which == 2) {
    BusyGame b(drawn);
    if (accelerated(*b.app) != (drawn == Drawn::window_gpu)) state.SkipWithError("not the renderer asked for");
    busy_frames(state, b, [&] { b.app->step(); });
  } else {
    auto app = screen_at_rest(which == 0, drawn);
    if (!app->current_scene()) state.SkipWithError("no screen");
    if (accelerated(*app) != (drawn == Drawn::window_gpu)) state.SkipWithError("not the renderer asked for");
    // A frame at rest is drawn only when something asks for it: a pointer move where
    // nothing is, as a player's mouse going over the window.
    for (auto _ : state) {
      app->push_input({engine::InputEvent::Type::pointer_move, {5, 5}});
      app->step();
    }
  }
  state.SetLabel(std::string(drawn == Drawn::window_gpu ? "GL: " : "software: ") + kFrameLabels[which]);
}
BENCHMARK(BM_FrameInWindow)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
