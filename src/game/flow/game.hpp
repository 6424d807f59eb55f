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
#include "game/flow/scoreboard.hpp"
#include "game/language/language.hpp"

namespace engine {
class Animator;
class Button;
class Label;
class SoundPlayer;
}  // namespace engine

namespace game {

class Global;
class PowerUpSlot;
class Reveal;

inline constexpr int kBoardColumns = 8;
inline constexpr int kBoardRows = 8;
inline constexpr int kTrayColumns = 8;
inline constexpr int kTrayRows = 2;

// The first hint: the ghost ball's first glide after the board appears, and the time
// from one glide to the next.
inline constexpr double kHintDelay = 3.0;
inline constexpr double kHintInterval = 4.0;
inline constexpr double kHintGlide = 1.6;
inline constexpr double kTipSeconds = 6.0;
// The tip's words: this large, smaller for a long line, never below the smallest size.
inline constexpr int kTipPx = 28;
inline constexpr int kTipSmallestPx = 24;
inline constexpr float kTipPadding = 20, kTipLine = 44;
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
// The picture's name at the end: this large; a long name shrinks to fit inside its box,
// this far from its ends, down to this size.
inline constexpr int kPictureNamePx = 84;
inline constexpr float kNameMargin = 24;
inline constexpr int kNameSmallestPx = 32;
// Two colours closer than this (CIEDE2000) cannot be told apart by eye in play, and a
// board that holds such a pair offers the numbers once. About 1 is the least difference
// seen with the two side by side; a ball is not beside its square but in the tray, shaded
// and lit, and matched to the square from across the screen, which takes two to three
// times as much. A player who tells apart 2 and more loses every board below 2 (the 25s
// are won in 160 to 180 moves by such a player, with no star); 3 leaves a margin for those
// who see less well. It takes in the seven 25s, purple 15's full board and the rainbow's
// busy boards (6 and 10 to 25 but 18 and 22), and no picture, whose closest colours lie
// 10 apart at the least.
inline constexpr double kTellApart = 3.0;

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
  // The screen's parts in its layout, bound once by their names when it is built.
  struct Parts {
    engine::Element* board_box = nullptr;
    engine::Element* tray_box = nullptr;
    engine::Sprite* target = nullptr;  // the drop target's outline
    engine::Sprite* cursor = nullptr;  // the keyboard's cell
    engine::Sprite* hint = nullptr;
    engine::Animator* hint_glide = nullptr;
    Scoreboard* scoreboard = nullptr;  // the move counter and the score
    engine::Button* numbers_toggle = nullptr;
    PowerUpSlot* slot = nullptr;
    engine::Sprite* cost = nullptr;  // what the token costs, beside it
    engine::Label* cost_label = nullptr;
    engine::Label* picture_name = nullptr;
    engine::Animator* name_bounce = nullptr;
    Reveal* reveal = nullptr;
    engine::Sprite* tip = nullptr;
    engine::Label* tip_first = nullptr;   // what the token does
    engine::Label* tip_second = nullptr;  // the end of it, where the card is narrow
    engine::Label* tip_cost = nullptr;    // what it costs
    engine::Popup* offer = nullptr;
    engine::Button* offer_take = nullptr;
    engine::Button* offer_decline = nullptr;
    engine::SoundPlayer* music = nullptr;
    engine::SoundPlayer* sound = nullptr;
  };
  void bind_parts();
  // The set-up's steps.
  void set_up_board(engine::App& a, Global* g);
  void start_hint(engine::App& a, Global* g);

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
  void quiet_points();  // the pop-ups give way to the reveal
  void offer_numbers();
  void answer_offer(bool take);
  // The power-up token's tip, the first time the token is seen (after the offer, if any);
  // it goes at the first press, or after kTipSeconds.
  void tip_power_up();
  void end_tip();
  // Its lines in its card as the design in use shapes it: each on one line where the card
  // is wide enough, what it does on two where it is not.
  void lay_out_tip();
  Parts parts_;
  double tip_until_ = -1;
  std::string tip_words_;  // what the tip says the token does, as the player reads it
  double closest_ = 0;  // how far apart the board's closest two colours lie
  bool hint_active_ = false;
  bool points_quieted_ = false;
  double next_hint_at_ = 0;  // App time of the next glide
  std::string picture_name_ = kNameWithoutLevel;  // the name at the end, in English
};

}  // namespace game
