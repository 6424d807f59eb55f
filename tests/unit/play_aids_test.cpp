// Small helps on the game screen: the outline of the cell a dragged ball would be judged
// on, the keyboard's cursor and the focused ball let go there through the ball's own
// press and release, the first hint's ghost ball, and the power-up's cost beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/focus.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/flow/power_up_token.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using engine::InputEvent;
using engine::Key;
using engine::Vec2;
using game::Ball;
using game::Cell;
using game::ColorId;
using game::Square;
using nlohmann::json;

namespace {

InputEvent key(Key k, bool shift = false) { return InputEvent::of_key(k, shift); }

struct Play {
  // A game of `family` `level` on a fresh table (so the first hint is on), unless rated.
  explicit Play(const std::string& family = "red", int level = 7, bool rated = false) {
    game::Global* g = game::global(*t.app);
    if (rated) g->stars[5][3] = 1;
    g->selection = {family, game::color_family(family)->set_row, level};
    t.app->change_scene("scenes/ventanas/Game");
    t.drive->frames(1);
    game = dynamic_cast<game::Game*>(t.app->current_scene());
  }
  json state() const { return t.state(); }
  game::SquareBoard& board() const { return game->board; }
  Vec2 centre(Cell c) const { return board().cell_global_position(c) + Vec2{board().offset(), board().offset()} * 0.5f; }
  std::vector<Ball*> free_balls() const {
    std::vector<Ball*> out;
    for (auto& c : game->get("CPiezas")->children())
      if (auto* b = dynamic_cast<Ball*>(c.get()); b && !b->disabled() && !b->queued_for_removal()) out.push_back(b);
    return out;
  }
  // The first cell in column order that holds a square matching (or not) the colour.
  Cell square_where(bool matching, ColorId c) const {
    for (Cell cell : board().cells_in_column_order())
      if (!board().at(cell)->ball && (board().color_at(cell) == c) == matching) return cell;
    return {-1, -1};
  }
  void keys(std::initializer_list<InputEvent> ks) {
    for (const InputEvent& e : ks) t.drive->key(e);
  }
  // The arrows bring the cursor to `cell`, and Enter lets the focused ball go there.
  void put_by_keys(Cell cell) {
    const json c = state()["game"]["cursor"];
    for (int i = c[0].get<int>(); i < cell.column; ++i) keys({key(Key::right)});
    for (int i = c[0].get<int>(); i > cell.column; --i) keys({key(Key::left)});
    for (int i = c[1].get<int>(); i < cell.row; ++i) keys({key(Key::down)});
    for (int i = c[1].get<int>(); i > cell.row; --i) keys({key(Key::up)});
    keys({key(Key::enter)});
  }
  testing_support::TestApp t{true};
  game::Game* game = nullptr;
};

}  // namespace

TEST(TargetOutline, MarksTheCellUnderTheDraggedBallAndNothingOffTheBoard) {
  Play p;
  ASSERT_NE(p.game, nullptr);
  EXPECT_TRUE(p.state()["game"]["objetivo"].is_null());
  Ball* ball = p.free_balls().front();
  const engine::Element* outline = p.game->find_child("objetivo", false);
  p.t.drive->press(ball->global_rect().center());
  EXPECT_TRUE(p.state()["game"]["objetivo"].is_null()) << "the ball is still over the tray";
  // A square of its colour, one of another colour and a hole look the same: the outline
  // says where, never whether.
  const Cell right = p.square_where(true, ball->color_id()), wrong = p.square_where(false, ball->color_id()), hole{0, 0};
  ASSERT_EQ(p.board().at(hole), nullptr);
  std::vector<engine::Color> looks;
  for (Cell c : {right, wrong, hole}) {
    // Anywhere in the cell: the centre a release would be judged at.
    p.t.drive->move(p.board().cell_global_position(c) + Vec2{3, p.board().offset() - 3});
    EXPECT_EQ(p.state()["game"]["objetivo"], json({c.column, c.row}));
    EXPECT_EQ(outline->global_rect().center(), p.centre(c));
    looks.push_back(outline->global_modulate() * outline->self_modulate());
  }
  EXPECT_EQ(looks[0], looks[1]);
  EXPECT_EQ(looks[0], looks[2]);
  p.t.drive->move({p.board().x_start() - 1, p.board().y_start() + 10});  // just off the left edge
  EXPECT_TRUE(p.state()["game"]["objetivo"].is_null());
  p.t.drive->move(p.centre(right));
  p.t.drive->release(p.centre(right));
  EXPECT_TRUE(p.state()["game"]["objetivo"].is_null()) << "let go: nothing is dragged";
}

// What a drop left behind, half a second later.
struct Outcome {
  int moves, score, placed;
  std::string sound;
  Vec2 ball_at;
  bool ball_placed;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "{moves " << o.moves << ", score " << o.score << ", placed " << o.placed << ", " << o.sound << ", at (" << o.ball_at.x
      << ", " << o.ball_at.y << "), " << (o.ball_placed ? "placed" : "in tray") << "}";
}

enum class Target { matching, other_colour, hole };

// The same first ball let go on the same cell by the keys, or dragged there.
Outcome drop(Target target, bool by_keys) {
  Play p;
  game::Global* g = game::global(*p.t.app);
  Ball* ball = p.free_balls().front();
  Cell cell = target == Target::hole ? Cell{0, 0} : p.square_where(target == Target::matching, ball->color_id());
  if (by_keys) {
    p.keys({key(Key::tab)});  // the ring shows on the first ball
    EXPECT_EQ(p.t.app->focus().current(), ball);
    for (int i = 0; i < cell.column; ++i) p.keys({key(Key::right)});
    for (int i = 0; i < cell.row; ++i) p.keys({key(Key::down)});
    EXPECT_EQ(p.state()["game"]["cursor"], json({cell.column, cell.row}));
    p.keys({key(Key::enter)});
  } else {
    p.t.drive->drag(ball->global_rect().center(), p.centre(cell), 0.2);
  }
  p.t.drive->wait(0.6);
  return {g->moves, g->score, p.board().filled_squares(), ball->sound()->stream(), ball->global_position(), ball->placed()};
}

TEST(GameKeys, EnterLetsTheFocusedBallGoOnTheCursorsCellExactlyAsADragDoes) {
  for (Target t : {Target::matching, Target::other_colour, Target::hole}) {
    SCOPED_TRACE(static_cast<int>(t));
    Outcome keys = drop(t, true), drag = drop(t, false);
    EXPECT_EQ(keys, drag);
    EXPECT_EQ(keys.moves, 1) << "every drop on the board is a move";
    EXPECT_EQ(keys.ball_placed, t == Target::matching);
    EXPECT_EQ(keys.sound, t == Target::matching ? "resources/sounds/correct.wav" : "resources/sounds/wrong.wav");
  }
}

TEST(GameKeys, TabVisitsTheBallsTheTokenAndTheButtonsAndTheCursorStopsAtTheEdges) {
  Play p;
  std::vector<std::string> order;
  for (engine::Element* e : engine::Focus::focusables(*p.game)) order.push_back(e->name());
  std::vector<std::string> expected(p.free_balls().size(), "PiezaBall");
  expected.insert(expected.end(), {"BotonPoder", "Mute", "numeros", "volver"});
  EXPECT_EQ(order, expected);

  // The first arrow only shows the focus and the cursor.
  p.keys({key(Key::left)});
  EXPECT_TRUE(p.t.app->focus().ring_shown());
  EXPECT_TRUE(p.game->find_child("cursor", false)->visible());
  EXPECT_EQ(p.state()["game"]["cursor"], json({0, 0}));
  p.keys({key(Key::left), key(Key::up)});
  EXPECT_EQ(p.state()["game"]["cursor"], json({0, 0}));
  for (int i = 0; i < 10; ++i) p.keys({key(Key::right), key(Key::down)});
  EXPECT_EQ(p.state()["game"]["cursor"], json({7, 7}));
  json focus = p.state()["focus"];
  EXPECT_EQ(focus["name"], "PiezaBall");
  EXPECT_EQ(focus["color"], p.free_balls().front()->color().to_hex());

  // Enter on the token fires it as a release does: five moves and the board sorted.
  for (std::size_t i = 0; i < p.free_balls().size(); ++i) p.keys({key(Key::tab)});
  ASSERT_EQ(p.state()["focus"]["name"], "BotonPoder");
  p.keys({key(Key::enter)});
  EXPECT_EQ(game::global(*p.t.app)->moves, game::kPowerUpCost);
  EXPECT_FALSE(p.state()["game"]["poder"].get<bool>());
  EXPECT_EQ(p.state()["focus"]["name"], "PiezaBall") << "the used token hands the focus on";
}

TEST(GameKeys, APlacedBallHandsTheFocusToTheNextBallNeverToTheToken) {
  Play p;
  p.keys({key(Key::tab)});
  // The tray's last ball: in the tree the token comes right after it.
  Ball* first = p.free_balls().back();
  p.t.app->focus().set(first);
  const ColorId colour = first->color_id();
  const Vec2 home = first->global_rect().center();
  // Every square of the first ball's colour, by the keys: each time the next ball of
  // the group waits in the same cell, and when the group is done the focus stays in the tray.
  for (Cell cell = p.square_where(true, colour); cell.column >= 0; cell = p.square_where(true, colour)) {
    auto* ball = dynamic_cast<Ball*>(p.t.app->focus().current());
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->color_id(), colour);
    ASSERT_EQ(ball->global_rect().center(), home);
    p.put_by_keys(cell);
    ASSERT_TRUE(ball->placed());
  }
  auto* next = dynamic_cast<Ball*>(p.t.app->focus().current());
  ASSERT_NE(next, nullptr) << p.state()["focus"].dump();
  EXPECT_NE(next->color_id(), colour);
  EXPECT_FALSE(next->disabled());
}

// A board played to its end by the keys alone: the last ball hands the focus to nothing
// that acts (the ring goes), and no key on the finished board spends the token, which
// would cost the rating five moves. The pointer keeps its way (see GameScreen).
TEST(GameKeys, OnAFinishedBoardTheFocusNeverReachesTheTokenAndKeysDoNothing) {
  Play p;
  p.keys({key(Key::tab)});
  const int squares = static_cast<int>(p.board().square_count());
  for (int placed = 0; placed < squares; ++placed) {
    auto* ball = dynamic_cast<Ball*>(p.t.app->focus().current());
    ASSERT_NE(ball, nullptr) << "after " << placed << " balls: " << p.state()["focus"].dump();
    const Cell cell = p.square_where(true, ball->color_id());
    ASSERT_GE(cell.column, 0);
    p.put_by_keys(cell);
    ASSERT_TRUE(ball->placed());
  }
  p.t.drive->frames(2);
  ASSERT_TRUE(p.game->completed);
  game::Global* g = game::global(*p.t.app);
  ASSERT_EQ(g->moves, squares) << "every ball went on at the first try";

  for (const InputEvent& e : {key(Key::enter), key(Key::enter), key(Key::space), key(Key::tab), key(Key::tab, true),
                              key(Key::left), key(Key::up), key(Key::enter), key(Key::space)}) {
    p.keys({e});
    const json focus = p.state()["focus"];
    EXPECT_FALSE(focus.is_object() && focus["name"] == "BotonPoder") << focus.dump();
    EXPECT_FALSE(p.t.app->focus().ring_shown()) << "a ring on the finished board would promise a key that does nothing";
  }
  p.t.drive->wait(0.6);
  EXPECT_EQ(g->moves, squares);
  EXPECT_TRUE(p.state()["game"]["poder"].get<bool>()) << "the token is still there";
  EXPECT_FALSE(engine::Focus::can_focus(*p.game->find_as<game::PowerUpSlot>("SlotPoder2")->token()));
}

TEST(FirstHint, AGhostBallGlidesToASquareOfItsColourUntilTheFirstPress) {
  Play p;
  auto hint = [&] { return p.state()["game"]["pista"]; };
  EXPECT_TRUE(hint()["activa"].get<bool>());
  p.t.drive->wait(game::kHintDelay - 0.1);
  EXPECT_FALSE(hint()["visible"].get<bool>());
  p.t.drive->wait(0.15);
  ASSERT_TRUE(hint()["visible"].get<bool>());
  const engine::Element* ghost = p.game->find_child("pista", false);
  // Near the end of its glide it is over an empty square of its own colour.
  p.t.drive->wait(game::kHintGlide * 0.85);
  const Vec2 at = ghost->global_rect().center();
  bool on_its_square = false;
  for (Cell c : p.board().cells_in_column_order()) {
    Square* sq = p.board().at(c);
    if ((sq->global_rect().center() - at).length() < 0.5f) on_its_square = sq->self_modulate() == ghost->self_modulate() && !sq->ball;
  }
  EXPECT_TRUE(on_its_square);
  p.t.drive->wait(0.5);
  EXPECT_FALSE(hint()["visible"].get<bool>());
  // Again a few seconds later.
  p.t.drive->wait(game::kHintInterval - game::kHintGlide - 0.2);
  EXPECT_TRUE(hint()["visible"].get<bool>());
  // The first press of a ball ends it for good.
  Ball* ball = p.free_balls().front();
  p.t.drive->press(ball->global_rect().center());
  EXPECT_FALSE(hint()["activa"].get<bool>());
  EXPECT_FALSE(hint()["visible"].get<bool>());
  p.t.drive->release(ball->global_rect().center());
  for (int i = 0; i < 12 * 60; ++i) {
    p.t.drive->frames(1);
    ASSERT_FALSE(ghost->visible());
  }
}

TEST(FirstHint, NoneOnceARatingStandsAnywhereAndAKeyPressEndsItToo) {
  Play rated("red", 7, true);
  EXPECT_FALSE(rated.state()["game"]["pista"]["activa"].get<bool>());
  rated.t.drive->wait(game::kHintDelay + 0.5);
  EXPECT_FALSE(rated.state()["game"]["pista"]["visible"].get<bool>());

  Play p;
  p.keys({key(Key::tab), key(Key::enter)});  // the focused ball let go where it is: a press
  EXPECT_FALSE(p.state()["game"]["pista"]["activa"].get<bool>());
}

TEST(PowerUpCost, ThePlusFiveStandsBesideTheTokenWhileItIsThere) {
  Play p;
  EXPECT_EQ(p.state()["game"]["coste"], "+" + std::to_string(game::kPowerUpCost));
  const engine::Element* cost = p.game->get("CPuntuacion/SlotPoder2/coste");
  const engine::Element* slot = p.game->get("CPuntuacion/SlotPoder2");
  ASSERT_NE(cost, nullptr);
  // Inside the slot's corner, in the top bar above the board.
  EXPECT_TRUE(slot->global_rect().contains(cost->global_rect().pos));
  EXPECT_LT(cost->global_rect().pos.y + cost->size().y, p.board().y_start());
  ASSERT_TRUE(p.t.drive->tap("SlotPoder2"));
  EXPECT_TRUE(p.state()["game"]["coste"].is_null());
}
