// How a board element reaches the running game: the screen whose root is named "Game"
// implements this, and balls and tokens find it by that name. The game screen keeps the
// counters: a ball and a token report what happened, and it counts.
#pragma once
#include <optional>

#include "engine/core/vec2.hpp"

namespace engine {
class App;
class Element;
}

namespace game {

class Ball;
class BallTray;
class SquareBoard;

class BoardHost {
 public:
  virtual ~BoardHost() = default;
  virtual SquareBoard& square_board() = 0;
  virtual BallTray& ball_tray() = 0;
  // Every square holds a ball: the level is done, whatever the screen shows yet.
  virtual bool complete() const = 0;
  // A ball let go with its centre at `centre` (screen coordinates): the board judges it,
  // and a drop over the board counts a move and an accepted one its points. Where the
  // ball's top-left corner goes when it is accepted.
  virtual std::optional<engine::Vec2> drop(Ball& ball, engine::Vec2 centre) = 0;
  // A power-up token let go: it costs these moves, whatever the power-up yields.
  virtual void spend_moves(int moves) = 0;
};

// The running game screen, or nullptr when none is up.
BoardHost* board_host(engine::App& app);
// The same for the App whose tree `e` is in; nullptr also when it is in none.
BoardHost* board_host(const engine::Element& e);

}  // namespace game
