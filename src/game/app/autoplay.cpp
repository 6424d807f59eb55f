#include "game/app/autoplay.hpp"

#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/flow/game.hpp"

namespace game {

namespace {

Game* running_game(engine::App& app) { return dynamic_cast<Game*>(app.current_scene()); }

// A ball at rest in the tray that can be taken, and an empty square of its colour.
bool next_move(Game& g, Ball*& ball, Square*& square) {
  const engine::Element* tray = g.tray.container();
  if (!tray) return false;  // a game screen not set up yet
  for (auto& c : tray->children()) {
    auto* b = dynamic_cast<Ball*>(c.get());
    if (!b || b->disabled() || b->queued_for_removal() || b->moving) continue;
    if (auto* a = b->animator(); a && a->running()) continue;
    for (Cell cell : g.board.cells_in_column_order())
      if (g.board.accepts(cell, b->color_id())) {
        ball = b;
        square = g.board.at(cell);
        return true;
      }
  }
  return false;
}

}  // namespace

AutoplayResult autoplay(engine::Driver& d, int max_drops) {
  AutoplayResult r;
  for (int guard = 0; guard < max_drops * 4 && !d.app().quitting(); ++guard) {
    Game* g = running_game(d.app());
    if (!g) {
      r.error = "no game screen is running";
      return r;
    }
    if (g->completed) {
      r.completed = true;
      return r;
    }
    if (r.drops >= max_drops) break;
    Ball* ball = nullptr;
    Square* square = nullptr;
    if (!next_move(*g, ball, square)) {
      d.frames(1);  // a ball may still be on its way back
      continue;
    }
    engine::Vec2 from = ball->global_rect().center();
    engine::Vec2 to = square->global_rect().center();
    d.drag(from, to, 8.0 / 60.0);
    ++r.drops;
    // Wait for the glide to end (the placed ball is the one that was dragged).
    for (int i = 0; i < 60; ++i) {
      Game* still = running_game(d.app());
      if (!still || still != g) break;
      auto* a = ball->animator();
      if (!a || !a->running()) break;
      d.frames(1);
    }
    d.frames(1);  // the frame that notices completion
  }
  if (r.error.empty()) r.error = "the level did not complete";
  return r;
}

}  // namespace game
