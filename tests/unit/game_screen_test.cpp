// The game screen: its set-up from the level record or the defaults, the scoreboard and
// its text fitting, completion and the switch to the results screen at the end of the
// completion sound, the power-up token, and window resizes during play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/app/autoplay.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/colors/color_difference.hpp"
#include "game/flow/power_up_token.hpp"
#include "game/flow/results_screen.hpp"
#include "game/flow/reveal.hpp"
#include "game/flow/scoreboard.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "support/drawn.hpp"
#include "support/harness.hpp"

using engine::Color;
using engine::Vec2;
using game::Ball;
using game::Cell;
using game::Square;
using testing_support::TestApp;

namespace {

constexpr const char* kResults = "scenes/ventanas/Perder";
constexpr const char* kGame = "scenes/ventanas/Game";

int squares_of(const game::LevelRecord& rec) {
  return static_cast<int>(std::count_if(rec.pattern.begin(), rec.pattern.end(), [](const game::PatternCell& h) { return h.present(); }));
}

// The picture level with the fewest squares.
std::pair<std::string, int> smallest_picture() {
  std::pair<std::string, int> best{"", 0};
  int fewest = 65;
  for (std::string_view family : game::kFamilies)
    for (int n = 1; n <= 25; ++n)
      if (const game::LevelRecord* rec = game::find_level(family, n); rec && !rec->random_colors && squares_of(*rec) < fewest) {
        fewest = squares_of(*rec);
        best = {std::string(family), n};
      }
  return best;
}

class GameScreen : public ::testing::Test {
 protected:
  GameScreen() {
    g = game::global(*t.app);
    // A stand-in results screen, so that the switch can be seen.
    t.app->register_layout(kResults, [](engine::App&) { return std::make_unique<engine::Container>("Perder"); });
  }
  game::Game* start(const std::string& family, int level) {
    g->selection = {family, game::color_family(family)->set_row, level};
    EXPECT_TRUE(t.app->change_scene(kGame));
    t.drive->frames(1);
    game = dynamic_cast<game::Game*>(t.app->current_scene());
    return game;
  }
  engine::Label* label(const char* name) const { return game->get_as<engine::Label>(std::string("CPuntuacion/Marcador/") + name); }
  engine::Label* name_label() const { return game->find_as<engine::Label>("nombre_fin"); }
  engine::SoundPlayer* sound() const { return game->find_as<engine::SoundPlayer>("Sound"); }
  engine::SoundPlayer* music() const { return game->find_as<engine::SoundPlayer>("Music"); }
  game::PowerUpSlot* slot() const { return game->find_as<game::PowerUpSlot>("SlotPoder2"); }
  game::PowerUpToken* token() const {
    game::PowerUpToken* tk = slot() ? slot()->token() : nullptr;
    return tk && !tk->queued_for_removal() ? tk : nullptr;
  }
  std::vector<Ball*> free_balls() const {
    std::vector<Ball*> out;
    for (auto& c : game->get("CPiezas")->children())
      if (auto* b = dynamic_cast<Ball*>(c.get()); b && !b->disabled() && !b->queued_for_removal()) out.push_back(b);
    return out;
  }
  // A free ball and an empty square of its colour.
  std::pair<Ball*, Square*> next_move() const {
    for (Ball* b : free_balls())
      for (Cell c : game->board.cells_in_column_order())
        if (Square* sq = game->board.at(c); !sq->ball && game->board.color_at(c) == b->color_id()) return {b, sq};
    return {nullptr, nullptr};
  }
  // Drags every ball but the last `leave` onto its square.
  void play_all_but(int leave) {
    const int n = game->board.square_count();
    for (int k = 0; k < n - leave; ++k) {
      auto [b, sq] = next_move();
      ASSERT_NE(b, nullptr);
      t.drive->drag(b->global_rect().center(), sq->global_rect().center(), 3.0 / 60.0);
    }
  }
  std::vector<Color> column_colours() const {
    std::vector<Color> out;
    for (Cell c : game->board.cells_in_column_order()) out.push_back(game->board.at(c)->self_modulate());
    return out;
  }
  bool in_hue_order() const {
    std::vector<Color> c = column_colours();
    return std::is_sorted(c.begin(), c.end(), game::hue_before);
  }
  // A reveal watched frame by frame until the screen switches: whether it was seen settled
  // and over on the board's screen, and when the switch came after `begun` (-1: never).
  struct RevealWatch {
    bool settled = false, over = false;
    double switched_at = -1;
  };
  RevealWatch watch_until_switch(const game::Reveal& r, double begun) {
    RevealWatch w;
    for (int i = 0; i < 200; ++i) {
      t.drive->frames(1);
      if (t.app->current_scene_path() != kGame) {
        w.switched_at = t.app->now() - begun;
        break;
      }
      w.settled = w.settled || r.settled();
      w.over = w.over || r.over();
    }
    return w;
  }
  // Frames until the screen switches; the time it took.
  double frames_until_switch(int limit) {
    const double t0 = t.app->now();
    for (int i = 0; i < limit && t.app->current_scene_path() == kGame; ++i) t.drive->frames(1);
    return t.app->now() - t0;
  }

  TestApp t{true};
  game::Global* g = nullptr;
  game::Game* game = nullptr;
};

// ---------------------------------------------------------------- set-up

TEST_F(GameScreen, PurpleFifteenHasNoRecordAndPlaysTheFullPaletteBoard) {
  ASSERT_EQ(game::find_level("purple", 15), nullptr);
  g->moves = 33;
  g->score = 900;
  ASSERT_TRUE(start("purple", 15));
  EXPECT_EQ(game->name(), "Game");
  EXPECT_EQ(g->total_squares, 64);
  EXPECT_EQ(g->moves, 0);
  EXPECT_EQ(g->score, 0);
  EXPECT_EQ(game->board.cells_in_column_order().size(), 64u);
  for (const Color& c : game->board.square_colors()) {
    double h = c.h() * 360.0;
    EXPECT_GE(h, 258 - testing_support::kStepHueDegrees);
    EXPECT_LT(h, 282);
  }
  EXPECT_EQ(name_label()->text(), "well done!");
  EXPECT_FALSE(name_label()->visible());
  EXPECT_FALSE(game->completed);
  EXPECT_EQ(free_balls().size(), 16u);
  ASSERT_NE(token(), nullptr);
  EXPECT_EQ(token()->power_up, game::PowerUp::hue_sort);
  EXPECT_EQ(token()->initial_position, slot()->global_position());
  // Both counters read 0 in the very first frame.
  EXPECT_EQ(label("movimientos")->text(), "0");
  EXPECT_EQ(label("puntuacion")->text(), "0");
}

TEST_F(GameScreen, ALevelRecordGivesThePatternTheFlagAndTheName) {
  struct Case {
    const char* family;
    int level;
  };
  for (Case c : {Case{"red", 1}, Case{"green", 11}, Case{"blue", 23}, Case{"rainbow", 18}, Case{"pink", 25}}) {
    SCOPED_TRACE(game::level_key(c.family, c.level));
    const game::LevelRecord* rec = game::find_level(c.family, c.level);
    ASSERT_NE(rec, nullptr);
    ASSERT_TRUE(start(c.family, c.level));
    EXPECT_EQ(g->total_squares, squares_of(*rec));
    EXPECT_EQ(name_label()->text(), rec->name);
    EXPECT_FALSE(name_label()->visible());
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col)
        EXPECT_EQ(game->board.at({col, r}) != nullptr, rec->pattern[static_cast<std::size_t>(r * 8 + col)].present());
    EXPECT_EQ(label("movimientos")->text(), "0");
    EXPECT_EQ(label("puntuacion")->text(), "0");
  }
}

TEST_F(GameScreen, TheLabelsFollowTheCountersEveryFrame) {
  ASSERT_TRUE(start("purple", 15));
  auto [b, sq] = next_move();
  t.drive->drag(b->global_rect().center(), sq->global_rect().center(), 3.0 / 60.0);
  EXPECT_EQ(label("movimientos")->text(), "1");
  EXPECT_EQ(label("puntuacion")->text(), "100");
  g->moves = 41;
  t.drive->frames(1);
  EXPECT_EQ(label("movimientos")->text(), "41");
}

// ---------------------------------------------------------------- completion

TEST_F(GameScreen, CompletesInTheFrameOfTheLastDropAndOnlyOnce) {
  auto [family, level] = smallest_picture();
  ASSERT_FALSE(family.empty());
  ASSERT_TRUE(start(family, level));
  const int n = g->total_squares;
  play_all_but(1);
  t.drive->frames(40);
  EXPECT_FALSE(game->completed);
  EXPECT_FALSE(name_label()->visible());
  EXPECT_FALSE(sound()->playing());
  EXPECT_TRUE(music()->playing());

  auto [b, sq] = next_move();
  ASSERT_NE(b, nullptr);
  t.drive->press(b->global_rect().center());
  for (int i = 1; i <= 6; ++i) {
    t.drive->move(b->global_rect().center() + (sq->global_rect().center() - b->global_rect().center()) * (static_cast<float>(i) / 6));
    EXPECT_FALSE(game->completed);
  }
  t.drive->release(sq->global_rect().center());
  ASSERT_EQ(game->board.filled_squares(), n);
  EXPECT_TRUE(game->completed);
  EXPECT_TRUE(name_label()->visible());
  EXPECT_NEAR(name_label()->scale().x, 0.2f, 1e-4f);
  EXPECT_FALSE(music()->playing());
  EXPECT_EQ(sound()->stream(), "resources/sounds/level_complete.wav");
  EXPECT_TRUE(sound()->playing());
  EXPECT_EQ(g->score, 100 * n);

  // Later frames let the name grow on and the sound run on.
  t.drive->frames(90);
  ASSERT_EQ(t.app->current_scene_path(), kGame);  // before the screen's elements are looked at
  EXPECT_GT(name_label()->scale().x, 0.5f);
  EXPECT_TRUE(sound()->playing());
}

TEST_F(GameScreen, ABoardWithoutSquaresIsCompleteInItsFirstFrame) {
  // No level of the catalogue is all holes: the screen's check is tried on an empty board
  // put in place of its own.
  ASSERT_TRUE(start("purple", 15));
  game::Pattern empty;
  for (auto& c : game->get("CTablero")->children()) c->queue_free();
  t.drive->frames(1);
  game->completed = false;
  game->board.init(game->get("CTablero"), 8, 8, empty, true);
  t.drive->frames(1);
  EXPECT_TRUE(game->completed);
  EXPECT_TRUE(name_label()->visible());
}

struct SwitchCase {
  const char* name;
  bool muted;
};

class SoundEnd : public GameScreen, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundEnd, TheResultsScreenComesWhenTheCompletionSoundEnds) {
  if (GetParam().muted) {
    g->mute = true;
    t.app->set_master_mute(true);
  }
  auto [family, level] = smallest_picture();
  ASSERT_TRUE(start(family, level));
  play_all_but(0);
  ASSERT_TRUE(game->completed);
  const double length = sound()->length();
  ASSERT_GT(length, 1.0);  // about two seconds
  const int moves = g->moves, total = g->total_squares;
  // The switch comes exactly at the end of the sound, within a frame.
  double waited = frames_until_switch(600);
  EXPECT_EQ(t.app->current_scene_path(), kResults);
  EXPECT_NEAR(waited, length, 1.0 / 60 + 1e-6);
  // The finished game's values wait for the results screen.
  EXPECT_EQ(g->moves, moves);
  EXPECT_EQ(g->total_squares, total);
  EXPECT_EQ(g->score, 100 * total);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundEnd, ::testing::Values(SwitchCase{"with_sound", false}, SwitchCase{"muted", true}),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

TEST_F(GameScreen, ASoundEndingBeforeCompletionSwitchesNothing) {
  ASSERT_TRUE(start("purple", 15));
  sound()->set_stream("resources/sounds/correct.wav");
  sound()->play();
  ASSERT_GT(sound()->length(), 0.0);
  t.drive->wait(sound()->length() + 0.5);
  ASSERT_EQ(t.app->current_scene_path(), kGame);  // before the screen's elements are looked at
  EXPECT_FALSE(sound()->playing());
  EXPECT_FALSE(game->completed);
}

TEST_F(GameScreen, APowerUpUsedAfterCompletionStillCostsItsMoves) {
  auto [family, level] = smallest_picture();
  ASSERT_TRUE(start(family, level));
  play_all_but(0);
  ASSERT_TRUE(game->completed);
  const int moves = g->moves;
  ASSERT_NE(token(), nullptr);
  ASSERT_TRUE(t.drive->tap("BotonPoder"));
  EXPECT_EQ(g->moves, moves + 5);
  t.drive->frames(1);
  EXPECT_EQ(label("movimientos")->text(), std::to_string(moves + 5));
  frames_until_switch(600);
  ASSERT_EQ(t.app->current_scene_path(), kResults);
  EXPECT_EQ(g->moves, moves + 5);
}

// A finished board's rating is the board's, not the results screen's: recorded (and
// saved) at completion as far as it is sure then, and as the results screen will show it
// when the game screen goes, whichever way it goes. The power-up token, while it is still
// in its slot, may cost 5 more moves until then, and they count.
TEST_F(GameScreen, TheBoardsRatingIsRecordedAtCompletionAndWhenTheScreenGoes) {
  struct Case {
    const char* what;
    bool token_first;  // the token is used before the last ball
    bool token_after;  // ... or after it, during the completion sound
    bool back;         // the player leaves by the back guard during the completion sound
  };
  for (const Case c : {Case{"nobody leaves", false, false, false}, Case{"the token used first", true, false, false},
                       Case{"the token used after the last ball", false, true, false},
                       Case{"two back requests during the completion sound", false, false, true}}) {
    SCOPED_TRACE(c.what);
    for (auto& row : g->stars) row.fill(0);
    auto [family, level] = smallest_picture();
    ASSERT_TRUE(start(family, level));
    const int n = static_cast<int>(game->board.square_count());
    const int row = g->selection.set_row, entry = level - 1;
    play_all_but(1);
    if (c.token_first) {
      ASSERT_TRUE(t.drive->tap("BotonPoder"));
    }
    auto [ball, square] = next_move();
    ASSERT_NE(ball, nullptr);
    t.drive->drag(ball->global_rect().center(), square->global_rect().center(), 3.0 / 60.0);
    ASSERT_TRUE(game->completed);
    const int moves = g->moves;
    // Sure at completion: with the token gone, the rating itself; else the one it leaves.
    const int sure = game::stars_earned(n, token() ? moves + 5 : moves);
    EXPECT_EQ(g->stars[row][entry], sure);
    t.drive->frames(1);  // saved on the frame after
    EXPECT_EQ(game::Global(g->save_file_path, g->save_pass).stars[row][entry], sure) << "on disk";
    if (c.token_after) {
      ASSERT_TRUE(t.drive->tap("BotonPoder"));
    }
    if (c.back) {
      t.drive->back();
      t.drive->back();
      t.drive->frames(1);
      ASSERT_EQ(t.app->current_scene_path(), "Main");
    } else {
      frames_until_switch(600);
      ASSERT_EQ(t.app->current_scene_path(), kResults);
    }
    const int earned = game::stars_earned(n, g->moves);
    EXPECT_EQ(g->stars[row][entry], earned) << "never more than the results screen shows";
    t.drive->frames(1);
    EXPECT_EQ(game::Global(g->save_file_path, g->save_pass).stars[row][entry], earned) << "on disk";
    EXPECT_FALSE(g->pending());
    std::filesystem::remove(g->save_file_path);
  }
}

// ---------------------------------------------------------------- colours as drawn

// The full yellow board spaces 64 hues over 15 degrees, closer than the screen's 8-bit
// steps: pairs of squares are drawn in one colour. A player who goes by what is drawn
// must find every such square taking the ball, and the tray must hold one group per
// drawn colour, counting all of its squares.
TEST_F(GameScreen, OnTheFullYellowBoardEveryBallFitsEverySquareDrawnInItsColour) {
  ASSERT_TRUE(start("yellow", 25));
  std::map<std::string, int> drawn, grouped;
  for (const Color& c : game->board.square_colors()) ++drawn[c.to_hex()];
  for (const game::ColorGroup* gr : game->tray.all_groups()) grouped[game->board.tint(gr->color).to_hex()] += gr->count;
  ASSERT_EQ(game->board.square_count(), 64);
  EXPECT_LT(drawn.size(), 64u) << "no two squares look alike: the board no longer shows the case";
  EXPECT_EQ(grouped, drawn);
  EXPECT_EQ(game->tray.all_groups().size(), drawn.size());
  EXPECT_EQ(g->total_squares, 64);

  // Square by square in column order, the last free ball in the tray drawn in its colour.
  int drops = 0;
  for (int round = 0; round < 64 && !game->completed; ++round) {
    for (Cell cell : game->board.cells_in_column_order()) {
      Square* sq = game->board.at(cell);
      if (sq->ball) continue;
      Ball* pick = nullptr;
      for (Ball* b : free_balls())
        if (b->color().to_hex() == sq->self_modulate().to_hex()) pick = b;
      if (!pick) continue;  // its colour waits outside the tray
      t.drive->drag(pick->global_rect().center(), sq->global_rect().center(), 3.0 / 60.0);
      ++drops;
      EXPECT_EQ(sq->ball, pick) << "a " << sq->self_modulate().to_hex() << " ball refused on a square drawn "
                                  << sq->self_modulate().to_hex();
    }
    t.drive->frames(1);
  }
  t.drive->frames(1);
  EXPECT_TRUE(game->completed);
  EXPECT_EQ(drops, 64);
  EXPECT_EQ(g->moves, 64);
  EXPECT_EQ(g->score, 6400);
}

// ---------------------------------------------------------------- the hue-sort token

TEST_F(GameScreen, ReleasingTheTokenWhereItWasPressedCostsFiveMovesAndSortsTheBoard) {
  ASSERT_TRUE(start("purple", 15));
  ASSERT_FALSE(in_hue_order());
  ASSERT_TRUE(t.drive->tap("BotonPoder"));
  EXPECT_EQ(g->moves, 5);
  EXPECT_EQ(g->score, 0);
  EXPECT_TRUE(in_hue_order());
  EXPECT_TRUE(game->board.in_order());
  t.drive->frames(1);
  EXPECT_EQ(token(), nullptr);
  EXPECT_EQ(label("movimientos")->text(), "5");
  EXPECT_FALSE(t.state()["game"]["poder"].get<bool>());
  // Used up: the slot stays empty, another tap there does nothing.
  t.drive->tap("SlotPoder2");
  EXPECT_EQ(g->moves, 5);
}

TEST_F(GameScreen, ATokenDraggedOntoTheBoardSortsItToo) {
  ASSERT_TRUE(start("green", 11));
  ASSERT_NE(token(), nullptr);
  t.drive->drag(token()->global_rect().center(), {360, 600}, 10.0 / 60);
  EXPECT_EQ(g->moves, 5);
  EXPECT_TRUE(game->board.in_order());
  EXPECT_TRUE(in_hue_order());
}

class FailingToken : public GameScreen {
 protected:
  FailingToken() {
    // The slot's start token, made of a kind whose power-up fails.
    t.app->register_layout("scenes/poder/Ordenar_por_color", [](engine::App&) {
      auto tk = std::make_unique<game::PowerUpToken>(game::PowerUp::stop_time);
      tk->set_size({150, 150});
      tk->set_texture("tile:0.3");
      tk->add_child(std::make_unique<engine::Animator>("Animator"));
      return tk;
    });
  }
};

TEST_F(FailingToken, ReturnsHomeAfterEveryReleaseAndEachReleaseCostsFive) {
  ASSERT_TRUE(start("purple", 15));
  game::PowerUpToken* tk = token();
  ASSERT_NE(tk, nullptr);
  const Vec2 home = slot()->global_position();
  const std::vector<Color> before = column_colours();
  const Vec2 drops[] = {{360, 600}, {100, 1200}, {650, 120}};
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(::testing::Message() << "release " << k);
    t.drive->drag(tk->global_rect().center(), drops[k - 1], 6.0 / 60);
    EXPECT_EQ(g->moves, 5 * k);
    EXPECT_FALSE(tk->moving);
    EXPECT_TRUE(tk->animator()->running());
    t.drive->frames(1);
    EXPECT_EQ(label("movimientos")->text(), std::to_string(5 * k));
    t.drive->frames(31);
    EXPECT_EQ(tk->global_position(), home);
    EXPECT_EQ(token(), tk);
  }
  EXPECT_EQ(g->moves, 15);
  EXPECT_EQ(column_colours(), before);
}

TEST_F(FailingToken, FindsTheSlotsNewPlaceAfterAResize) {
  ASSERT_TRUE(start("purple", 15));
  game::PowerUpToken* tk = token();
  const Vec2 old_home = slot()->global_position();
  t.drive->resize(1000, 1280);  // a wider window: everything moves right by 140
  const Vec2 new_home = slot()->global_position();
  ASSERT_EQ(new_home - old_home, (Vec2{140, 0}));
  EXPECT_EQ(tk->initial_position, new_home);
  t.drive->drag(tk->global_rect().center(), {500, 700}, 6.0 / 60);
  t.drive->frames(32);
  EXPECT_EQ(tk->global_position(), new_home);
}

// ---------------------------------------------------------------- resizing during play

TEST_F(GameScreen, DropsAreJudgedAgainstTheBoardsNewOriginAfterAResize) {
  ASSERT_TRUE(start("purple", 15));
  engine::Element* board_box = game->get("CTablero");
  const Vec2 before = board_box->global_position();
  const float offset = game->board.offset();
  t.drive->resize(720, 1400);
  const Vec2 after = board_box->global_position();
  ASSERT_EQ(after - before, (Vec2{0, 60}));
  EXPECT_FLOAT_EQ(game->board.x_start(), after.x);
  EXPECT_FLOAT_EQ(game->board.y_start(), after.y);
  EXPECT_FLOAT_EQ(game->board.offset(), offset);
  // A square's drawn place takes its ball.
  auto [b, sq] = next_move();
  ASSERT_NE(b, nullptr);
  t.drive->drag(b->global_rect().center(), sq->global_rect().center(), 6.0 / 60);
  ASSERT_EQ(sq->ball, b);
  t.drive->frames(32);
  EXPECT_EQ(b->global_position(), sq->global_position());
  // A point just above the moved board, on its old top row, counts no move.
  const int moves = g->moves;
  auto [b2, sq2] = next_move();
  t.drive->drag(b2->global_rect().center(), {after.x + 100, after.y - 20}, 6.0 / 60);
  EXPECT_EQ(g->moves, moves);
}

// Twice the pixels in the same shape: the logical size stays, every listener hears of the
// resize, and laying out again moves nothing, not even in the middle of a drag.
TEST_F(GameScreen, AResizeThatKeepsTheLogicalSizeLaysOutAgainAndMovesNothing) {
  ASSERT_TRUE(start("purple", 15));
  int heard = 0;
  t.app->window_resized.connect(game, [&](Vec2) { ++heard; });
  auto [b, sq] = next_move();
  ASSERT_NE(b, nullptr);
  const Vec2 from = b->global_rect().center(), to = sq->global_rect().center();
  t.drive->press(from);
  t.drive->move(from + (to - from) * 0.5f);
  t.drive->frames(1);
  auto placed = [&] {
    nlohmann::json j = t.state();
    // What grows every frame anyway: the clock, and the dragged ball's trail; and the
    // window itself, which has grown.
    for (const char* moving : {"frame", "time", "window"}) j.erase(moving);
    for (nlohmann::json& ball : j["tray"]["balls"]) ball.erase("trail");
    return j;
  };
  const nlohmann::json before = placed();
  t.drive->resize(1440, 2560);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(t.app->window_size(), (Vec2{1440, 2560}));
  EXPECT_EQ(placed(), before);
  t.drive->move(to);
  t.drive->release(to);
  EXPECT_EQ(sq->ball, b);
}

// The window turns between portrait and landscape in the middle of a game: the board and
// the tray take their landscape places (the tray standing beside the board), and every
// ball goes with them: a placed one on its square, one in the tray to its cell, a dragged
// one stays under the pointer and is judged where it is let go. Nothing of the game is lost.
TEST_F(GameScreen, TurningTheWindowMidGameTakesEveryBallAlongAndTheGameGoesOn) {
  ASSERT_TRUE(start("rainbow", 24));  // 56 colours: a full tray and groups waiting
  for (int k = 0; k < 5; ++k) {
    auto [b, sq] = next_move();
    ASSERT_NE(b, nullptr);
    t.drive->drag(b->global_rect().center(), sq->global_rect().center(), 3.0 / 60.0);
  }
  t.drive->frames(10);  // four have landed, the fifth is still gliding
  const nlohmann::json portrait = t.state();
  // One more in the hand, half way.
  const std::pair<Ball*, Square*> next = next_move();
  Ball* held = next.first;
  Square* target = next.second;
  ASSERT_NE(held, nullptr);
  const Vec2 from = held->global_rect().center();
  t.drive->press(from);
  t.drive->move(from + Vec2{-60, -200});
  engine::Element* tray_box = game->get("CPiezas");
  auto everything_in_place = [&](const char* when) {
    SCOPED_TRACE(when);
    for (Cell c : game->board.cells_in_column_order()) {
      if (Square* sq = game->board.at(c); sq && sq->ball) {
        EXPECT_EQ(sq->ball->global_position(), game->board.cell_global_position(c));
      }
    }
    const engine::Rect tray = tray_box->global_rect();
    for (Ball* b : free_balls()) {
      if (b == held) {
        EXPECT_EQ(b->global_rect().center(), t.app->pointer_position()) << "under the pointer";
        continue;
      }
      ASSERT_TRUE(b->initial_position);
      EXPECT_EQ(b->global_position(), tray.pos + *b->initial_position) << "at its cell";
      EXPECT_TRUE(tray.contains(b->global_rect().center()));
    }
  };
  t.drive->resize(1280, 720);
  ASSERT_TRUE(t.app->landscape());
  EXPECT_EQ(tray_box->global_rect().size, (Vec2{160, 640})) << "the tray stands";
  EXPECT_FLOAT_EQ(game->board.offset(), 80);
  EXPECT_FLOAT_EQ(game->board.x_start(), game->get("CTablero")->global_position().x);
  everything_in_place("on its side");
  const nlohmann::json landscape = t.state();
  EXPECT_EQ(landscape["global"], portrait["global"]) << "the moves and the score as they were";
  EXPECT_EQ(landscape["tray"]["waiting"], portrait["tray"]["waiting"]);
  EXPECT_EQ(landscape["board"]["piezas_colocadas"], portrait["board"]["piezas_colocadas"]);
  // Let go over its square, where the square is now.
  const int filled = game->board.filled_squares();
  t.drive->move(target->global_rect().center());
  t.drive->release(target->global_rect().center());
  EXPECT_EQ(target->ball, held);
  EXPECT_EQ(game->board.filled_squares(), filled + 1);
  held = nullptr;
  t.drive->frames(40);
  everything_in_place("landed");
  // Back upright, and on to the end.
  t.drive->resize(720, 1280);
  ASSERT_FALSE(t.app->landscape());
  EXPECT_EQ(tray_box->global_rect().size, (Vec2{640, 160}));
  everything_in_place("upright again");
  const game::AutoplayResult r = game::autoplay(*t.drive);
  EXPECT_TRUE(r.completed) << r.error;
}

// ---------------------------------------------------------------- text fitting

class Fitting : public ::testing::Test {
 protected:
  Fitting() { owner = t.app->root().add_child(std::make_unique<engine::Container>("owner")); }
  engine::Label* label(engine::Font* f, std::string text, float width) {
    auto* l = owner->add_child(std::make_unique<engine::Label>("l", f, std::move(text)));
    l->set_size({width, 80});
    return l;
  }
  TestApp t{true};
  engine::Element* owner = nullptr;
};

TEST_F(Fitting, ATextThatFitsOrNoTextLeavesTheSize) {
  engine::Font* f = t.app->make_font(*owner, 64);
  ASSERT_GT(f->text_width("123"), 0);
  for (auto* l : {label(f, "123", f->text_width("123")), label(f, "7", 200), label(f, "", 0), label(f, "", 50)}) {
    game::Scoreboard::adapt_text_size(*l);
    EXPECT_EQ(f->size(), 64) << "'" << l->text() << "'";
  }
}

TEST_F(Fitting, OnePixelTooWideLowersTheSizeUntilItFits) {
  engine::Font* f = t.app->make_font(*owner, 64);
  const float w = f->text_width("12345");
  engine::Label* l = label(f, "12345", w - 1);
  game::Scoreboard::adapt_text_size(*l);
  EXPECT_LT(f->size(), 64);
  EXPECT_LE(f->text_width("12345"), w - 1);
  // And by no more than needed: one size up would not fit.
  engine::Font probe(&t.app->text(), f->size() + 1);
  EXPECT_GT(probe.text_width("12345"), w - 1);
  EXPECT_EQ(l->text(), "12345");
}

TEST_F(Fitting, LabelsSharingAFontShrinkTogetherAndNeverGrowBack) {
  engine::Font* shared = t.app->make_font(*owner, 64);
  engine::Label* moves = label(shared, "99", 205);
  engine::Label* score = label(shared, "0", 205);
  game::Scoreboard::adapt_text_size(*score);
  game::Scoreboard::adapt_text_size(*moves);
  ASSERT_EQ(shared->size(), 64);
  moves->set_text("12345678");
  game::Scoreboard::adapt_text_size(*moves);
  const int shrunk = shared->size();
  EXPECT_LT(shrunk, 64);
  EXPECT_EQ(score->font()->size(), shrunk);
  moves->set_text("5");
  game::Scoreboard::adapt_text_size(*score);
  game::Scoreboard::adapt_text_size(*moves);
  EXPECT_EQ(shared->size(), shrunk);
}

TEST_F(Fitting, TheSmallestSizeEndsTheLoop) {
  engine::Font* f = t.app->make_font(*owner, 40);
  engine::Label* l = label(f, "1234567890", 0);
  game::Scoreboard::adapt_text_size(*l);
  EXPECT_EQ(f->size(), game::kMinFontSize);
  EXPECT_GT(f->text_width(l->text()), 0);  // still too wide: the text is never cut
  EXPECT_EQ(l->text(), "1234567890");
  // A font already below the smallest size is left alone.
  engine::Font* tiny = t.app->make_font(*owner, 5);
  game::Scoreboard::adapt_text_size(*label(tiny, "123", 0));
  EXPECT_EQ(tiny->size(), 5);
}

TEST_F(GameScreen, TheScoreboardFitsANumberInTheFrameItIsWritten) {
  ASSERT_TRUE(start("purple", 15));
  engine::Label* moves = label("movimientos");
  engine::Label* score = label("puntuacion");
  ASSERT_EQ(moves->font(), score->font());  // one font object for both counters
  const int start_size = moves->font()->size();
  g->moves = 99;
  t.drive->frames(1);
  EXPECT_EQ(moves->font()->size(), start_size);
  g->moves = 1234567890;
  t.drive->frames(1);
  EXPECT_EQ(moves->text(), "1234567890");
  EXPECT_LT(moves->font()->size(), start_size);
  EXPECT_LE(moves->font()->text_width(moves->text()), moves->size().x);
  const int shrunk = moves->font()->size();
  EXPECT_EQ(score->font()->size(), shrunk);
  g->moves = 3;
  t.drive->frames(5);
  EXPECT_EQ(moves->font()->size(), shrunk);
  // The score is fitted too (the font set back by hand, so that only the score is too wide).
  g->score = 2000000000;
  moves->font()->set_size(start_size);
  t.drive->frames(1);
  EXPECT_EQ(score->text(), "2000000000");
  EXPECT_LT(score->font()->size(), start_size);
  EXPECT_LE(score->font()->text_width(score->text()), score->size().x);
  // The captions have a font of their own.
  auto* caption = game->get_as<engine::Label>("CPuntuacion/Marcador/caption_movimientos");
  ASSERT_NE(caption, nullptr);
  EXPECT_NE(caption->font(), moves->font());
}

}  // namespace

// ---------------------------------------------------------------- the reveal

namespace {

game::Reveal* reveal_of(game::Game* screen) { return screen ? screen->find_as<game::Reveal>("reveal") : nullptr; }

// The reveal's own drawing in this frame.
std::vector<engine::DrawCmd> reveal_drawn(engine::App& app, const game::Reveal& r) {
  engine::DrawList list;
  engine::DrawCmd base;
  base.rect = r.global_rect();
  base.color = r.global_modulate();
  r.draw(list, base);
  (void)app;
  return list.cmds;
}

// The mean CIEDE2000 difference between the colours of cells side by side.
double mean_neighbour_difference(const game::PictureCells& cells) {
  double sum = 0;
  int n = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      for (auto [dc, dr] : {std::pair{1, 0}, std::pair{0, 1}}) {
        const int c2 = c + dc, r2 = r + dr;
        if (c2 > 7 || r2 > 7) continue;
        const auto& a = cells[static_cast<std::size_t>(r * 8 + c)];
        const auto& b = cells[static_cast<std::size_t>(r2 * 8 + c2)];
        if (!a || !b) continue;
        sum += game::color_difference(*a, *b);
        ++n;
      }
  return n ? sum / n : 0;
}

}  // namespace

// Frame table of the reveal after the last drop: not before it; a wave of flat cells from
// the top-left corner; every cell flat and whole; the sheen; over; and only then, at the
// end of the completion sound, the results screen.
TEST_F(GameScreen, TheLastBallTurnsTheBoardIntoItsPictureWithinTheCompletionSound) {
  auto [family, level] = smallest_picture();
  ASSERT_TRUE(start(family, level));
  game::Reveal* r = reveal_of(game);
  ASSERT_NE(r, nullptr);
  play_all_but(1);
  t.drive->frames(30);
  EXPECT_FALSE(r->started());
  EXPECT_TRUE(reveal_drawn(*t.app, *r).empty());
  auto [b, sq] = next_move();
  t.drive->drag(b->global_rect().center(), sq->global_rect().center(), 3.0 / 60.0);
  ASSERT_TRUE(game->completed);
  EXPECT_TRUE(r->started());
  EXPECT_EQ(t.state()["game"]["reveal"]["started"], true);

  const double begun = t.app->now() - r->elapsed();
  const RevealWatch seen = watch_until_switch(*r, begun);
  EXPECT_TRUE(seen.settled);
  EXPECT_TRUE(seen.over) << "the reveal ends before the results screen comes";
  EXPECT_GT(seen.switched_at, game::kRevealSeconds);
  EXPECT_NEAR(seen.switched_at, 2.0, 2.0 / 60) << "the switch still comes at the end of the 2 s completion sound";
}

// The window turns while the board turns into its picture, and back: the picture moves
// with the board, the name to the emptied tray of the design in use, clear of the board
// and of the back notice's place; the reveal goes on at its own pace and the results
// screen still comes at the end of the completion sound.
TEST_F(GameScreen, TurningTheWindowDuringTheRevealTakesThePictureAndItsNameAlong) {
  auto [family, level] = smallest_picture();
  ASSERT_TRUE(start(family, level));
  game::Reveal* r = reveal_of(game);
  play_all_but(0);
  ASSERT_TRUE(game->completed);
  const double begun = t.app->now() - r->elapsed();
  auto in_place = [&](const char* when) {
    SCOPED_TRACE(when);
    const engine::Rect board = game->get("CTablero")->global_rect(), picture = r->global_rect();
    EXPECT_EQ(picture.pos, board.pos);
    EXPECT_EQ(picture.size, board.size);
    for (const engine::DrawCmd& d : reveal_drawn(*t.app, *r)) {
      EXPECT_GE(d.rect.pos.x, board.pos.x - 1);
      EXPECT_LE(d.rect.pos.x + d.rect.size.x, board.pos.x + board.size.x + 1);
    }
    engine::Label* name = name_label();
    ASSERT_TRUE(name->visible());
    EXPECT_LE(name->font()->text_width(name->text()), name->size().x - game::kNameMargin) << "the name fits its new place";
    EXPECT_GE(name->font()->size(), 60) << "and stays large";
    const engine::Rect at = name->global_rect(), notice = game->find_child("sitio_aviso")->global_rect();
    auto apart = [](const engine::Rect& a, const engine::Rect& b) {
      return a.pos.x >= b.pos.x + b.size.x || b.pos.x >= a.pos.x + a.size.x || a.pos.y >= b.pos.y + b.size.y ||
             b.pos.y >= a.pos.y + a.size.y;
    };
    EXPECT_TRUE(apart(at, board)) << "the name off the picture";
    EXPECT_TRUE(apart(at, notice)) << "the name off the notice's place";
  };
  t.drive->wait(0.4);
  ASSERT_FALSE(r->settled());
  t.drive->resize(1280, 720);
  ASSERT_TRUE(t.app->landscape());
  in_place("on its side");
  t.drive->wait(0.5);
  t.drive->resize(720, 1280);
  in_place("upright again");
  const RevealWatch seen = watch_until_switch(*r, begun);
  EXPECT_TRUE(seen.settled);
  EXPECT_TRUE(seen.over);
  EXPECT_NEAR(seen.switched_at, 2.0, 2.0 / 60) << "the switch at the end of the completion sound, turned or not";
}

TEST_F(GameScreen, TheSettledPictureIsFlatCellsThatMeetTheirNeighboursAndTheNameStandsClear) {
  ASSERT_TRUE(start("red", 1));
  game::Reveal* r = reveal_of(game);
  const game::PictureCells picture = game::picture_of(game->board);
  EXPECT_EQ(r->cells, picture);
  EXPECT_FALSE(r->gradient);
  play_all_but(0);
  ASSERT_TRUE(game->completed);
  t.drive->wait(game::kRevealDelay + 14 * game::kWaveStep + game::kCellSeconds);
  ASSERT_TRUE(r->settled());
  ASSERT_FALSE(r->elapsed() >= game::kSheenAt) << "measured before the sheen";

  const float cell = r->size().x / 8;
  const Vec2 origin = r->global_rect().pos;
  std::vector<engine::DrawCmd> drawn = reveal_drawn(*t.app, *r);
  int cells = 0;
  for (const auto& c : picture) cells += c.has_value();
  ASSERT_EQ(static_cast<int>(drawn.size()), cells) << "one flat cell a square, nothing else";
  std::size_t k = 0;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      const auto& colour = picture[static_cast<std::size_t>(row * 8 + col)];
      if (!colour) continue;
      SCOPED_TRACE(testing::Message() << "cell " << col << "," << row);
      const engine::DrawCmd& d = drawn[k++];
      EXPECT_EQ(d.kind, engine::DrawCmd::Kind::rect) << "flat: no gloss";
      EXPECT_EQ(d.color, *colour);
      EXPECT_FLOAT_EQ(d.rect.pos.x, origin.x + cell * static_cast<float>(col));
      EXPECT_FLOAT_EQ(d.rect.pos.y, origin.y + cell * static_cast<float>(row));
      // Whole, and into a neighbour's cell where it has one: no gap between two squares.
      const bool right = col < 7 && picture[static_cast<std::size_t>(row * 8 + col + 1)];
      const bool below = row < 7 && picture[static_cast<std::size_t>((row + 1) * 8 + col)];
      EXPECT_GT(d.rect.size.x, right ? cell : cell - 1e-3f);
      EXPECT_GT(d.rect.size.y, below ? cell : cell - 1e-3f);
      EXPECT_LE(d.rect.size.x, right ? cell * (1 + game::kCellReach) : cell);
      EXPECT_LE(d.rect.size.y, below ? cell * (1 + game::kCellReach) : cell);
    }

  // Large, whole, over the empty tray: clear of the back notice's place and of the board,
  // and no score pop-up shows any more.
  engine::Label* name = name_label();
  EXPECT_GE(name->font()->size(), 60);
  EXPECT_LE(name->font()->text_width(name->text()), name->size().x);
  const engine::Rect at = name->global_rect();
  const engine::Rect notice = game->find_child("sitio_aviso")->global_rect();
  const engine::Rect board = game->get("CTablero")->global_rect();
  EXPECT_GE(at.pos.y, notice.pos.y + notice.size.y);
  EXPECT_GE(at.pos.y, board.pos.y + board.size.y);
  for (game::Cell c : game->board.cells_in_column_order()) EXPECT_EQ(game->board.at(c)->points_popup()->global_modulate().a, 0.0f);
}

TEST_F(GameScreen, ThePictureIsTheOneDrawnAlsoWhenThePowerUpMovedItsSquares) {
  ASSERT_TRUE(start("orange", 9));
  const game::PictureCells picture = game::picture_of(game->board);
  game::PowerUpToken* tk = token();
  ASSERT_NE(tk, nullptr);
  t.drive->press(tk->global_rect().center());
  t.drive->release(tk->global_rect().center());
  ASSERT_NE(game::picture_of(game->board), picture) << "the squares were sorted by hue";
  play_all_but(0);
  ASSERT_TRUE(game->completed);
  EXPECT_EQ(reveal_of(game)->cells, picture);
}

// Frame by frame, a random board's colours settle into a gradient: smooth where the played
// board was a shuffle, every colour of the board once, in hue order along the diagonals.
TEST_F(GameScreen, ARandomBoardRevealsItsColoursAsASmoothGradient) {
  for (auto [family, level] : {std::pair<std::string, int>{"red", 25}, {"rainbow", 14}, {"purple", 15}}) {
    SCOPED_TRACE(family + " " + std::to_string(level));
    ASSERT_TRUE(start(family, level));
    game::Reveal* r = reveal_of(game);
    EXPECT_TRUE(r->gradient);
    const game::PictureCells played = game::picture_of(game->board);
    std::vector<Color> shown, board = game->board.square_colors();
    std::vector<std::pair<int, int>> at;
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(r->cells[static_cast<std::size_t>(i)].has_value(), played[static_cast<std::size_t>(i)].has_value()) << "holes stay";
      if (r->cells[static_cast<std::size_t>(i)]) shown.push_back(*r->cells[static_cast<std::size_t>(i)]);
    }
    auto by_hex = [](const Color& a, const Color& b) { return a.to_hex() < b.to_hex(); };
    std::sort(shown.begin(), shown.end(), by_hex);
    std::sort(board.begin(), board.end(), by_hex);
    EXPECT_EQ(shown, board) << "the board's own colours";
    EXPECT_LT(mean_neighbour_difference(r->cells), mean_neighbour_difference(played) / 3);
  }
}
