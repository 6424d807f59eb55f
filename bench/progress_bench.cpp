// Saving at the end of a level: the longest frame from the last drop of red 1 through its
// completion sound and the results screen (6 s of frames, each the update and the whole
// software draw at 720 × 1280), once with the progress file's lock free and once with it
// held all along by another copy of the game (stopped in a debugger, say: a lock is held
// per open file, so a holder in this process stands for one in another). With the lock
// held every save is pending and tried again on the frames after; none may wait in one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/app.hpp"
#include "engine/driver.hpp"
#include "engine/io/file_lock.hpp"
#include "game/app/setup.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/flow/game.hpp"
#include "game/state/global.hpp"
#include "game/ui/paths.hpp"
#include "support/harness.hpp"

namespace {

using engine::InputEvent;
using engine::Vec2;

// A free ball of the tray and an empty square of its colour.
std::pair<game::Ball*, game::Square*> next_move(game::Game& g) {
  for (auto& c : g.get("CPiezas")->children()) {
    auto* b = dynamic_cast<game::Ball*>(c.get());
    if (!b || b->disabled() || b->queued_for_removal()) continue;
    for (game::Cell cell : g.board.cells_in_column_order())
      if (game::Square* sq = g.board.at(cell); !sq->ball && sq->self_modulate() == b->color()) return {b, sq};
  }
  return {nullptr, nullptr};
}

void BM_EndOfALevelLongestFrame(benchmark::State& state) {
  const bool held = state.range(0) == 1;
  int pending_at_end = 0;
  for (auto _ : state) {
    testing_support::TempDir dir;
    auto app = testing_support::make_app(testing_support::headless_options(dir.path));
    game::StartOptions s;
    s.first_screen = false;
    game::install(*app, s);
    engine::Driver d(*app);
    game::Global* g = game::global(*app);
    g->selection = {"red", 1, 1};
    app->change_scene(game::layouts::kGame);
    d.frames(1);
    auto* screen = dynamic_cast<game::Game*>(app->current_scene());
    if (!screen) {
      state.SkipWithError("no game screen");
      return;
    }
    const int squares = static_cast<int>(screen->board.square_count());
    for (int k = 0; k < squares - 1; ++k) {
      auto [b, sq] = next_move(*screen);
      if (!b) {
        state.SkipWithError("no move");
        return;
      }
      d.drag(b->global_rect().center(), sq->global_rect().center(), 3.0 / 60.0);
    }
    d.wait(1);  // the last glide over
    std::unique_ptr<engine::io::FileLock> other_copy;
    if (held) other_copy = std::make_unique<engine::io::FileLock>(game::save_file(dir.path).string() + ".lock");

    // The last drag, then the frames after it, each timed.
    auto [b, sq] = next_move(*screen);
    if (!b) {
      state.SkipWithError("no last move");
      return;
    }
    const Vec2 from = b->global_rect().center(), to = sq->global_rect().center();
    double longest = 0;
    auto frame = [&](const InputEvent* e) {
      if (e) app->push_input(*e);
      const auto t0 = std::chrono::steady_clock::now();
      app->step();
      app->render_frame();
      longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    };
    const InputEvent press{InputEvent::Type::pointer_press, from}, move{InputEvent::Type::pointer_move, to},
        release{InputEvent::Type::pointer_release, to};
    frame(&press);
    frame(&move);
    frame(&release);
    for (int i = 0; i < 6 * 60; ++i) frame(nullptr);
    if (app->current_scene_path() != game::layouts::kResultsScreen || g->stars[1][0] != 3) {
      state.SkipWithError("the level did not end on the results screen with gold");
      return;
    }
    pending_at_end += g->pending() ? 1 : 0;
    state.SetIterationTime(longest);
    other_copy.reset();  // the last try of a pending save, at exit, is no frame
  }
  state.counters["pending_at_end"] = benchmark::Counter(pending_at_end, benchmark::Counter::kAvgIterations);
  state.SetLabel(held ? "lock held by another copy" : "lock free");
}
BENCHMARK(BM_EndOfALevelLongestFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// One try of a pending save while another copy holds the lock: what each retry costs the
// frame it falls in (the lock tried once, without waiting).
void BM_ASaveTriedWhileTheLockIsHeld(benchmark::State& state) {
  testing_support::TempDir dir;
  game::Global g(game::save_file(dir.path), game::default_save_pass());
  engine::io::FileLock other_copy(game::save_file(dir.path).string() + ".lock");
  g.selection = {"red", 1, 1};
  g.stars[1][0] = 3;
  for (auto _ : state) benchmark::DoNotOptimize(g.save());
  if (!g.pending() || g.saves_written() != 0) state.SkipWithError("a save was made beside the lock");
}
BENCHMARK(BM_ASaveTriedWhileTheLockIsHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
