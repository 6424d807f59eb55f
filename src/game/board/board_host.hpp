// How a board element reaches the running game: the screen whose root is named "Game"
// implements this, and balls and tokens find it by that name.
#pragma once

namespace engine {
class App;
class Element;
}

namespace game {

class SquareBoard;
class BallTray;

class BoardHost {
 public:
  virtual ~BoardHost() = default;
  virtual SquareBoard& square_board() = 0;
  virtual BallTray& ball_tray() = 0;
  // Every square holds a ball: the level is done, whatever the screen shows yet.
  virtual bool complete() const = 0;
};

// The running game screen, or nullptr when none is up.
BoardHost* board_host(engine::App& app);
// The same for the App whose tree `e` is in; nullptr also when it is in none.
BoardHost* board_host(const engine::Element& e);

}  // namespace game
