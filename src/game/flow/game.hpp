// The game screen `Game` (layout `scenes/ventanas/Game`): runs one level from its set-up to its completion — builds the
// board and the tray from the level record, keeps the scoreboard up to date, notices
// when every square holds a ball, shows the picture's name with the completion sound,
// and when that sound has ended switches to the results screen.
#pragma once
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/widgets/sprite.hpp"
#include "game/board/ball_tray.hpp"
#include "game/board/board_host.hpp"
#include "game/board/square_board.hpp"
#include "game/language/language.hpp"

namespace game {

class Global;

inline constexpr int kBoardColumns = 8;
inline constexpr int kBoardRows = 8;
inline constexpr int kTrayColumns = 8;
inline constexpr int kTrayRows = 2;

// The first hint: the ghost ball's first glide after the board appears, and the time
// from one glide to the next.
inline constexpr double kHintDelay = 3.0;
inline constexpr double kHintInterval = 4.0;
inline constexpr double kHintGlide = 1.6;
// Contrast of the numbers assist's numbers against their colour: a square's number is
// quiet (the nearest tone that reads, with a little room over 4.5 : 1), a ball's clear.
inline constexpr double kSquareNumberContrast = 4.6;
inline constexpr double kBallNumberContrast = 7.0;
// A square's tile is shaded from its top down; under its number it shows down to this
// share of its colour's brightness, and the number reads there too.
inline constexpr float kSquareShade = 0.94f;
// The drag target's outline reaches this share of a cell beyond the cell on every side.
inline constexpr float kTargetMargin = 0.07f;
// What the end of a level without a record says in place of a picture's name.
// TRANSLATORS: shown when a board without a picture is full, where a picture's name would be.
inline constexpr const char* kNameWithoutLevel = tr_later("well done!");
// A long name shrinks to fit inside its box, this far from its ends, down to this size.
inline constexpr int kNamePx = 56;
inline constexpr float kNameMargin = 24;
inline constexpr int kNameSmallestPx = 32;

class Game : public engine::ColorRect, public BoardHost {
 public:
  Game();

  SquareBoard board;
  BallTray tray;
  bool completed = false;
  // The keyboard's cell on the board: the arrow keys move it, Enter or Space lets the
  // focused ball go there.
  Cell cursor{0, 0};

  SquareBoard& square_board() override { return board; }
  BallTray& ball_tray() override { return tray; }
  bool complete() const override;
  // The one place where the counters change: a ball's drop and a token's cost.
  std::optional<engine::Vec2> drop(Ball& ball, engine::Vec2 centre) override;
  void spend_moves(int moves) override;

  void ready() override;    // the set-up
  void process(double dt) override;  // the frame step
  void completion();
  void on_sound_finished();
  void exited() override;  // a finished board's rating is handed over, whatever the way out
  void resize();
  // The window turned between portrait and landscape: the board and the tray have new
  // places, and every ball goes to its own.
  void turn(bool landscape);
  void init_power_ups();

  // Keys on the game screen (frame table):
  //   board complete -> nothing: no key spends the token by surprise (the pointer still can)
  //   arrow key      -> the cursor moves a cell (it stops at the board's edge)
  //   Enter / Space  -> the focused ball is pressed and let go on the cursor's cell,
  //                     through its own press and release, as a drag would do it
  //   anything else  -> the focus moves as on every screen (Tab: balls, token, buttons)
  bool key_pressed(const engine::InputEvent& key) override;

  void describe(nlohmann::json& out) const;  // for the state (see game::add_describers)

 private:
  // The shared state that holds the moves and the score.
  Global* counters() const;
  // The ball that the pointer or a key holds, if any.
  Ball* dragged_ball() const;
  void show_numbers();
  void show_guides();
  void follow_focus();
  void move_hint();
  void end_hint();
  void hand_over_rating(bool moves_final);
  bool hint_active_ = false;
  double next_hint_at_ = 0;  // App time of the next glide
  std::string picture_name_ = kNameWithoutLevel;  // the name at the end, in English
};

}  // namespace game
