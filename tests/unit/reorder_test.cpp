// Reordering the board by hue: which squares trade cells in a pass, how many passes a
// board needs, where placed balls go, and what the reordering leaves alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/animator.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/board/square_board.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/flow/power_up_token.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "support/drawn.hpp"
#include "support/harness.hpp"

using engine::Color;
using engine::Vec2;
using game::Ball;
using game::Cell;
using game::ColorId;
using game::Square;
using game::PatternCell;
using game::Pattern;
using game::SquareBoard;
using testing_support::TestApp;

namespace {

PatternCell colour(const char* hex) { return PatternCell{PatternCell::Kind::color, hex}; }
PatternCell generated() { return PatternCell{PatternCell::Kind::generated, {}}; }
// Cells are written {column, row}, while a Pattern is stored row by row, eight to a row: Cell{2,
// 3} is entry 3 * 8 + 2 = 26.
std::size_t idx(Cell c) { return static_cast<std::size_t>(c.row * 8 + c.column); }

// Three hues, A highest: blue 240, green 120, red 0.
constexpr const char* A = "#0000ff";
constexpr const char* B = "#00ff00";
constexpr const char* C = "#ff0000";

// Holds one 8 by 8 board on a running app but without the game scene, so a test can lay out exact
// colours and call the sorting directly. The tests compare both colours and Square pointers: equal
// colours alone would not show which square went where.
class Reorder : public ::testing::Test {
 protected:
  Reorder() {
    g = game::global(*t.app);
    box = t.app->root().add_child(std::make_unique<engine::Container>("CTablero"));
    box->set_position({20, 300});
    // 480 over 8 columns gives cells of 60, counted from the box's corner at {20, 300}. Cell{2, 3}
    // therefore has its corner at {20 + 120, 300 + 180} = {140, 480}, a position written out in a
    // test below.
    box->set_size({480, 480});
    tray = t.app->root().add_child(std::make_unique<engine::Container>("CPiezas"));
    tray->set_position({20, 820});
    tray->set_size({480, 120});
  }
  // Squares of the given colours on the given cells, everything else a hole.
  void build(const std::vector<Cell>& cells, const std::vector<const char*>& hexes) {
    Pattern p;
    for (std::size_t i = 0; i < cells.size(); ++i) p[idx(cells[i])] = colour(hexes[i]);
    // The last argument is false so that the given colours are used; build_random passes true to
    // have them generated for the family.
    board.init(box, 8, 8, p, false);
  }
  void build_random(const Pattern& p, const char* family) {
    // The family has to be selected before init, because the generated hues depend on it: the
    // rainbow and red tests below expect quite different ones.
    g->selection.family = family;
    board.init(box, 8, 8, p, true);
  }
  // The colour a square shows for a given hex: full value and saturation, mixed with half grey,
  // then quantized. The quantizing matters because the tests compare these colours with ==,
  // without a tolerance.
  Color pastel(const char* hex) const {
    Color c = *Color::from_hex(hex);
    c.set_v(1);
    c.set_s(1);
    return game::RandomColor::rand_color_mix(c, {0.5f, 0.5f, 0.5f, 0.5f}).quantized();  // as the board makes it
  }
  // The order all expectations are written in: down the first column, then down the next, with
  // holes skipped. So {0, 6} comes before {1, 0}.
  std::vector<Color> column_colours() const {
    std::vector<Color> out;
    for (Cell c : board.cells_in_column_order()) out.push_back(board.at(c)->self_modulate());
    return out;
  }
  // Turns colour ids into the colours shown, so that a target list can be compared with pastels()
  // and column_colours().
  std::vector<Color> tints(const std::vector<ColorId>& ids) const {
    std::vector<Color> out;
    for (ColorId id : ids) out.push_back(board.tint(id));
    return out;
  }
  std::vector<Color> pastels(const std::vector<const char*>& hexes) const {
    std::vector<Color> out;
    for (const char* h : hexes) out.push_back(pastel(h));
    return out;
  }
  // A real ball bound to the square of this cell and standing on it, as after its glide.
  Ball* place_ball(Cell c) {
    Ball* b = tray->add_child(t.app->instance_as<Ball>("scenes/PiezaBall"));
    Square* sq = board.at(c);
    // The ball takes the colour id of the square itself, so the drop on its centre is a match. The
    // cell must hold a square, as color_at is dereferenced unchecked.
    b->set_data({0, 0}, *board.color_at(c), sq->self_modulate());
    auto corner = board.judge_drop(b, sq->global_rect().center(), b->color_id()).corner;
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and this function
    // returns a pointer; the if below then guards the empty optional.
    EXPECT_TRUE(corner.has_value());
    if (corner) b->set_global_position(*corner);
    return b;
  }
  // Every square stands on its own cell; every bound ball on its square.
  void expect_in_place() const {
    for (Cell c : board.cells_in_column_order()) {
      Square* sq = board.at(c);
      EXPECT_EQ(sq->position(), board.cell_position(c)) << c.column << "," << c.row;
      if (sq->ball) {
        EXPECT_EQ(sq->ball->global_position(), board.cell_global_position(c)) << c.column << "," << c.row;
      }
    }
  }

  // Declared first, so the app exists before the constructor body uses it and is destroyed after
  // the board, which was given an element of its tree.
  TestApp t{true};
  game::Global* g = nullptr;
  engine::Element* box = nullptr;
  engine::Element* tray = nullptr;
  SquareBoard board;
};

TEST_F(Reorder, TheWorkedPass) {
  // List A, A, B against squares B, A, A: swap, swap back, swap — one pass.
  const std::vector<Cell> cells = {{0, 0}, {0, 1}, {0, 2}};
  build(cells, {B, A, A});
  Square* s0 = board.at(cells[0]);
  Square* s1 = board.at(cells[1]);
  Square* s2 = board.at(cells[2]);
  board.hue_sort();
  EXPECT_EQ(board.passes_last(), 1);
  EXPECT_EQ(tints(board.color_list()), pastels({A, A, B}));
  EXPECT_EQ(column_colours(), pastels({A, A, B}));
  // The pointers tell the three swaps apart from a single one. Start s0 s1 s2 (B A A); each list
  // position takes the first square of its colour in column order. A at 0 gives s1 s0 s2, A at 1
  // finds s1 at 0 and swaps back, B at 2 finds s0 at 0 and gives s2 s1 s0.
  EXPECT_EQ(board.at(cells[0]), s2);
  EXPECT_EQ(board.at(cells[1]), s1);
  EXPECT_EQ(board.at(cells[2]), s0);
  expect_in_place();
}

TEST_F(Reorder, FiveSquaresOfThreeHuesSettleInTwoPassesAcrossHoles) {
  // A, B, C, A, B in column order, spread over columns with holes between them.
  const std::vector<Cell> cells = {{0, 6}, {1, 0}, {1, 5}, {4, 2}, {7, 7}};
  build(cells, {A, B, C, A, B});
  // Taken once and used for both passes, so the second pass works towards the same list as the
  // first.
  const std::vector<ColorId> target = board.model().hue_order();
  ASSERT_EQ(tints(target), pastels({A, A, B, B, C}));
  board.pass(target);
  // Traced for target A A B B C, each position swapping with the first square of its colour: A B C
  // A B, B A C A B, C A B A B, C A A B B, B A A B C. A later position can take away a square that
  // already stood right, which is why one pass is not enough.
  EXPECT_EQ(column_colours(), pastels({B, A, A, B, C}));
  EXPECT_FALSE(board.model().matches(target));
  expect_in_place();
  board.pass(target);
  EXPECT_EQ(column_colours(), pastels({A, A, B, B, C}));
  EXPECT_TRUE(board.model().matches(target));
  expect_in_place();
  // The same board from the start through the token's entry point.
  for (auto& c : box->children()) c->queue_free();
  // The old squares are only queued for removal; a frame has to run before the same box is filled
  // again.
  t.drive->frames(1);
  build(cells, {A, B, C, A, B});
  board.hue_sort();
  EXPECT_EQ(board.passes_last(), 2);
  EXPECT_EQ(column_colours(), pastels({A, A, B, B, C}));
  // Holes stay holes.
  for (int c = 0; c < 8; ++c)
    for (int r = 0; r < 8; ++r)
      EXPECT_EQ(board.at({c, r}) != nullptr, std::find(cells.begin(), cells.end(), Cell{c, r}) != cells.end());
}

TEST_F(Reorder, ASortedBoardTakesOnePassAndItsEqualSquaresTradeCellsWithTheirBalls) {
  const std::vector<Cell> cells = {{2, 3}, {2, 4}, {3, 0}};
  build(cells, {A, A, B});
  Square* first = board.at(cells[0]);
  Square* second = board.at(cells[1]);
  Ball* ball = place_ball(cells[0]);
  ASSERT_EQ(ball->global_position(), (Vec2{140, 480}));
  // Values other than zero, so that a reset of the counters would show as well as an increase.
  g->moves = 7;
  g->score = 300;
  board.hue_sort();
  // A sorted board still gets one pass, and that pass is not idle: the second A finds the first A
  // at position 0 and swaps with it, while B finds itself.
  EXPECT_EQ(board.passes_last(), 1);
  EXPECT_EQ(column_colours(), pastels({A, A, B}));
  EXPECT_EQ(board.at(cells[0]), second);
  EXPECT_EQ(board.at(cells[1]), first);
  EXPECT_EQ(first->ball, ball);
  EXPECT_EQ(ball->global_position(), (Vec2{140, 540}));  // at once, with its square
  expect_in_place();
  EXPECT_EQ(board.filled_squares(), 1);
  EXPECT_EQ(g->moves, 7);
  EXPECT_EQ(g->score, 300);
}

TEST_F(Reorder, AFullRainbowBoardRunsDownFromTheTopLeft) {
  Pattern p;
  for (PatternCell& h : p) h = generated();
  build_random(p, "rainbow");
  board.hue_sort();
  // Where every colour occurs once, the first square of a colour is the only one, so each swap
  // settles its position for good and one pass is enough.
  EXPECT_EQ(board.passes_last(), 1);
  std::vector<Cell> cells = board.cells_in_column_order();
  ASSERT_EQ(cells.size(), 64u);
  EXPECT_EQ(cells.front(), (Cell{0, 0}));
  EXPECT_EQ(cells.back(), (Cell{7, 7}));
  // 64 hues spread over 360 degrees lie 5.625 apart, from 63 * 5.625 = 354.375 down to 0. Cell{1,
  // 0} is position 8 and so expects 354.375 - 45 = 309.375.
  for (std::size_t i = 0; i < cells.size(); ++i)
    EXPECT_NEAR(board.at(cells[i])->self_modulate().h() * 360.0, 354.375 - 5.625 * static_cast<double>(i),
                testing_support::kStepHueDegrees)
        << "cell " << cells[i].column << "," << cells[i].row;
  EXPECT_TRUE(board.in_order());
  expect_in_place();
}

TEST_F(Reorder, RedsJustBelowTheTopOfTheCircleComeFirst) {
  Pattern p;
  for (Cell c : {Cell{2, 1}, Cell{5, 0}, Cell{0, 6}, Cell{7, 7}}) p[idx(c)] = generated();
  build_random(p, "red");
  board.hue_sort();
  std::vector<double> hues;
  for (const Color& c : column_colours()) hues.push_back(c.h() * 360.0);
  ASSERT_EQ(hues.size(), 4u);
  // The hues are 11 degrees apart around the circle and run across its top: 7 - 11 is 356. Sorting
  // goes by the plain number from high to low, so 7 comes last although it is the neighbour of
  // 356.
  const double want[] = {356, 345, 334, 7};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(hues[i], want[i], testing_support::kStepHueDegrees);
  EXPECT_EQ(board.passes_last(), 1);
}

TEST_F(Reorder, EveryCataloguePictureSortsWithinItsBoundAndKeepsItsHolesBallsAndCounters) {
  int worst = 0;
  std::string worst_key;
  for (std::string_view family : game::kFamilies)
    for (const auto& [key, rec] : game::catalogue().table(family)->data) {
      SCOPED_TRACE(key);
      for (auto& c : box->children()) c->queue_free();
      // The balls of the previous level are children of the tray, not of the board's box, so they
      // need clearing separately.
      for (auto& c : tray->children()) c->queue_free();
      t.drive->frames(1);
      g->selection.family = std::string(family);
      board.init(box, 8, 8, rec.pattern, rec.random_colors);
      std::vector<Cell> cells = board.cells_in_column_order();
      // Every seventh square already holds its ball.
      std::map<Ball*, Square*> bound;
      for (std::size_t i = 0; i < cells.size(); i += 7) {
        Ball* b = place_ball(cells[i]);
        bound[b] = board.at(cells[i]);
      }
      const int placed = board.filled_squares(), moves = g->moves, score = g->score;
      // A multiset, since colours repeat: it ignores the order but notices a colour lost, doubled
      // or altered. The tuple supplies the ordering the container needs.
      std::multiset<std::tuple<float, float, float>> before;
      for (const Color& c : column_colours()) before.insert({c.r, c.g, c.b});
      std::vector<Color> distinct;
      for (const Color& c : column_colours())
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);

      board.hue_sort();

      EXPECT_TRUE(board.in_order());
      const int d = static_cast<int>(distinct.size());
      // With d distinct colours at most d - 1 passes are allowed, so 4 colours may take 3. The max
      // covers a board of one colour, where d - 1 is 0 but a pass is still run.
      EXPECT_LE(board.passes_last(), std::max(1, d - 1)) << d << " colours";
      if (board.passes_last() > worst) {
        worst = board.passes_last();
        worst_key = key;
      }
      EXPECT_EQ(board.cells_in_column_order(), cells);  // holes stay holes
      std::vector<Color> now = column_colours();
      // Neighbours may be equal, as squares of one colour stand together; only a rise in hue is an
      // error.
      for (std::size_t i = 1; i < now.size(); ++i) ASSERT_GE(now[i - 1].h(), now[i].h()) << "position " << i;
      std::multiset<std::tuple<float, float, float>> after;
      for (const Color& c : now) after.insert({c.r, c.g, c.b});
      EXPECT_EQ(after, before);
      // Balls are bound to squares and not to cells, so each pair of pointers must survive however
      // far the square travelled.
      for (auto [b, sq] : bound) EXPECT_EQ(sq->ball, b);
      expect_in_place();
      EXPECT_EQ(board.filled_squares(), placed);
      EXPECT_EQ(g->moves, moves);
      EXPECT_EQ(g->score, score);
    }
  // The pictures need between one and six passes.
  RecordProperty("worst_passes", worst);
  RecordProperty("worst_level", worst_key);
  // Makes sure the catalogue holds at least one picture that needs repeated passes; otherwise the
  // loop above would not exercise them.
  EXPECT_GE(worst, 2);
  EXPECT_LE(worst, 6) << worst_key;
}

TEST_F(Reorder, AShuffledTargetIsReachedToo) {
  Pattern p;
  for (PatternCell& h : p) h = generated();
  build_random(p, "blue");
  std::vector<Color> before = column_colours();
  board.shuffle_ball_colors();
  // Here the order to reach is the shuffled color_list and not falling hue, so the checks compare
  // the board with that list.
  EXPECT_TRUE(board.in_order());
  EXPECT_NE(column_colours(), before);
  const std::vector<Color> listed = tints(board.color_list());
  EXPECT_EQ(listed, column_colours());
  EXPECT_TRUE(std::is_permutation(before.begin(), before.end(), listed.begin()));
  expect_in_place();
}

// ---------------------------------------------------------------- on a running game

TEST(ReorderInGame, AGlidingBallJumpsWithItsSquareWhenTheTokenSortsTheBoard) {
  TestApp t(true);
  game::Global* g = game::global(*t.app);
  // Chosen before the scene change, so that the game scene finds its level when it is set up.
  g->selection = {"purple", 6, 15};
  ASSERT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
  t.drive->frames(1);
  auto* game = dynamic_cast<game::Game*>(t.app->current_scene());
  ASSERT_NE(game, nullptr);
  engine::Element* tray = game->get("CPiezas");
  Ball* ball = nullptr;
  for (auto& c : tray->children())
    if ((ball = dynamic_cast<Ball*>(c.get()))) break;
  ASSERT_NE(ball, nullptr);
  Square* square = nullptr;
  // There is no break, so the last matching square in column order is used; any square of the
  // ball's colour would serve.
  for (Cell c : game->board.cells_in_column_order())
    if (game->board.color_at(c) == ball->color_id()) square = game->board.at(c);
  ASSERT_NE(square, nullptr);
  t.drive->drag(ball->global_rect().center(), square->global_rect().center(), 8.0 / 60.0);
  ASSERT_EQ(square->ball, ball);
  // The case depends on this: with the glide already over, the tap would not show whether a
  // running animation is dropped when its square moves.
  ASSERT_TRUE(ball->animator()->running());  // still gliding

  auto* token = game->find_as<game::PowerUpToken>("BotonPoder");
  ASSERT_NE(token, nullptr);
  ASSERT_TRUE(t.drive->tap("BotonPoder"));
  EXPECT_TRUE(game->board.in_order());
  EXPECT_EQ(ball->global_position(), square->global_position());
  t.drive->frames(40);  // the glide does not pull it back to the old cell
  EXPECT_EQ(ball->global_position(), square->global_position());
  EXPECT_EQ(ball->trail()->point_count(), 0u);
  EXPECT_EQ(game->board.filled_squares(), 1);
  // Sorting by itself leaves both counters alone, as the tests above check, so these totals come
  // from the play around it and not from hue_sort.
  EXPECT_EQ(g->moves, 6);
  EXPECT_EQ(g->score, 100);
}

}  // namespace
