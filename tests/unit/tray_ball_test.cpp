// The ball tray and the draggable ball. The tray on its own: colour groups and where
// their balls stand. The ball on a running game screen, through the real pointer path:
// refused drops bounce home, accepted ones glide onto the cell and restock the tray.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/animator.hpp"
#include "engine/widgets/sound_player.hpp"
#include "engine/widgets/sprite.hpp"
#include "engine/widgets/trail_line.hpp"
#include "game/board/ball.hpp"
#include "game/board/ball_tray.hpp"
#include "game/board/square.hpp"
#include "game/board/square_board.hpp"
#include "game/colors/colormap.hpp"
#include "game/flow/game.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

using engine::Color;
using engine::Vec2;
using game::Ball;
using game::Cell;
using game::ColorGroup;
using game::ColorId;
using game::Square;
using game::PatternCell;
using game::Pattern;
using testing_support::TestApp;

namespace {

PatternCell colour(const char* hex) { return PatternCell{PatternCell::Kind::color, hex}; }

// Child order is kept, and the tests read it as tray order. Balls queued for removal are skipped
// because they can still be among the children until a frame has run. A placed ball stays a child
// of the tray, so it is still counted here; free_balls() leaves it out.
std::vector<Ball*> balls_in(const engine::Element* container) {
  std::vector<Ball*> out;
  for (auto& c : container->children())
    if (auto* b = dynamic_cast<Ball*>(c.get()); b && !b->queued_for_removal()) out.push_back(b);
  return out;
}

::testing::AssertionResult near(Vec2 got, Vec2 want) {
  // A thousandth of a unit per axis is allowed for positions that are sums of floats; elsewhere
  // positions are compared exactly with ==.
  if (std::fabs(got.x - want.x) <= 1e-3f && std::fabs(got.y - want.y) <= 1e-3f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ") is not (" << want.x << ", " << want.y << ")";
}

// ================================================================ the tray on its own

class Tray : public ::testing::Test {
 protected:
  // The sizes make square cells of 60 on both sides: 480 / 8 for the board, and 480 / 8 by 120 / 2
  // for the tray's eight columns and two rows. The expected positions below rest on that.
  Tray() {
    game::global(*t.app)->selection.family = "rainbow";
    board_box = t.app->root().add_child(std::make_unique<engine::Container>("CTablero"));
    board_box->set_position({20, 300});
    board_box->set_size({480, 480});
    tray_box = t.app->root().add_child(std::make_unique<engine::Container>("CPiezas"));
    tray_box->set_position({20, 820});
    tray_box->set_size({480, 120});
  }
  // A random-colour board of n squares: n groups of one square each.
  void build_random(int n) {
    // Fills the pattern's first n entries, so n may not exceed its cell count. Entries left at
    // their default make no square, which is why 0 gives an empty board.
    Pattern p;
    for (int i = 0; i < n; ++i) p[static_cast<std::size_t>(i)] = PatternCell{PatternCell::Kind::generated, {}};
    build(p, true);
  }
  void build(const Pattern& p, bool random) {
    // The board comes first: the tray makes its groups from the squares the board holds when init
    // is given it.
    board.init(board_box, 8, 8, p, random);
    tray.init(tray_box, 8, 2, board);
  }
  // Declared first and so destroyed last: the tray and the board go before the app, whose root
  // owns the two boxes. The raw pointers below own nothing.
  TestApp t{true};
  engine::Element* board_box = nullptr;
  engine::Element* tray_box = nullptr;
  game::SquareBoard board;
  game::BallTray tray;
};

TEST_F(Tray, GroupsFillTheTrayColumnByColumnFromACentredFirstColumn) {
  struct Row {
    int groups, first, last;  // first and last column used (-1: none)
  };
  // The first column follows (16 - groups) / 4 rounded to the nearest, halves going down: 5 groups
  // give 2.75, so 3; 6 give 2.5, so 2. The last is first + (shown - 1) / 2, in whole numbers: 5
  // groups end at 3 + 2 = 5. The 17th group has no cell, so that row equals the one for 16.
  const Row rows[] = {{0, -1, -1}, {1, 4, 4},  {2, 3, 3},  {3, 3, 4},  {4, 3, 4},  {5, 3, 5},
                      {6, 2, 4},   {7, 2, 5},  {8, 2, 5},  {9, 2, 6},  {10, 1, 5}, {11, 1, 6},
                      {12, 1, 6},  {13, 1, 7}, {14, 0, 6}, {15, 0, 7}, {16, 0, 7}, {17, 0, 7}};
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.groups << " groups");
    // One app serves the whole table, so the balls and squares of the row before are queued for
    // removal and a frame is run before the next board is built.
    for (auto& c : tray_box->children()) c->queue_free();
    for (auto& c : board_box->children()) c->queue_free();
    t.drive->frames(1);
    build_random(row.groups);
    const std::vector<const ColorGroup*> all = tray.all_groups(), shown_groups = tray.shown_groups();
    ASSERT_EQ(all.size(), static_cast<std::size_t>(row.groups));
    EXPECT_FLOAT_EQ(tray.offset(), 60);
    // Eight columns of two cells hold 16 balls; with 17 groups one is left waiting.
    const std::size_t shown = static_cast<std::size_t>(std::min(row.groups, 16));
    std::vector<Ball*> balls = balls_in(tray_box);
    ASSERT_EQ(balls.size(), shown);
    ASSERT_EQ(shown_groups.size(), shown);
    EXPECT_EQ(tray.waiting_groups(), std::max(0, row.groups - 16));
    // Starting values outside the columns 0 to 7. With no groups the loop below does not run, and
    // hi is still the -1 the table expects.
    int lo = 99, hi = -1;
    for (std::size_t k = 0; k < shown; ++k) {
      // The k-th group in shuffled order: top row first, then the next column.
      EXPECT_EQ(shown_groups[k], all[k]);
      // k / 2 steps the column and k % 2 picks the row: with first column 3, the group k = 3
      // stands in column 4, row 1, at (240, 60).
      Vec2 want{60.0f * static_cast<float>(row.first + static_cast<int>(k / 2)), 60.0f * static_cast<float>(k % 2)};
      EXPECT_EQ(balls[k]->position(), want) << "group " << k;
      EXPECT_EQ(balls[k]->initial_position, want);
      EXPECT_EQ(balls[k]->color_id(), all[k]->color);
      EXPECT_EQ(balls[k]->color(), board.tint(all[k]->color));
      EXPECT_EQ(balls[k]->trail()->default_color(), board.tint(all[k]->color));
      // Rounded rather than cut off, so that a position a hair under a multiple of 60 still gives
      // its own column.
      int col = static_cast<int>(std::lround(balls[k]->position().x / 60));
      lo = std::min(lo, col);
      hi = std::max(hi, col);
    }
    if (row.first < 0) {
      EXPECT_EQ(hi, -1);
    } else {
      EXPECT_EQ(lo, row.first);
      EXPECT_EQ(hi, row.last);
    }
  }
}

TEST_F(Tray, FiveGroupsInCellsOfSixty) {
  // Five groups start in column 3, at x = 180. The fifth, k = 4, is in column 3 + 2 = 5, top row:
  // x = 300, and 320 on screen with the container's own 20.
  build_random(5);
  std::vector<Ball*> balls = balls_in(tray_box);
  ASSERT_EQ(balls.size(), 5u);
  EXPECT_EQ(balls[0]->position(), (Vec2{180, 0}));
  EXPECT_EQ(balls[1]->position(), (Vec2{180, 60}));
  EXPECT_EQ(balls[2]->position(), (Vec2{240, 0}));
  EXPECT_EQ(balls[3]->position(), (Vec2{240, 60}));
  EXPECT_EQ(balls[4]->position(), (Vec2{300, 0}));
  // Relative to the container, which stands at (20, 820).
  EXPECT_EQ(balls[4]->global_position(), (Vec2{320, 820}));
}

TEST_F(Tray, AFullRandomBoardShowsSixteenBallsAndKeepsFortyEightWaiting) {
  build_random(64);
  ASSERT_EQ(tray.all_groups().size(), 64u);
  // In a random-colour board no two squares share an identity, so 64 squares make 64 groups of
  // one.
  for (const ColorGroup* g : tray.all_groups()) EXPECT_EQ(g->count, 1);
  std::vector<Ball*> balls = balls_in(tray_box);
  ASSERT_EQ(balls.size(), 16u);
  EXPECT_EQ(tray.shown_groups().size(), 16u);
  EXPECT_EQ(tray.waiting_groups(), 48);
  // A full tray leaves no column free to centre with, so the first column is 0.
  for (std::size_t k = 0; k < 16; ++k)
    EXPECT_EQ(balls[k]->position(), (Vec2{60.0f * static_cast<float>(k / 2), 60.0f * static_cast<float>(k % 2)}));
  // Shuffled: the groups do not come in the board's column order.
  std::vector<ColorId> in_group_order;
  for (const ColorGroup* g : tray.all_groups()) in_group_order.push_back(g->color);
  const std::vector<ColorId> in_board_order = board.model().colors_in_column_order();
  EXPECT_NE(in_group_order, in_board_order);
  // The order differs but the colours are the same: no group was lost or doubled in the shuffle.
  // This form of is_permutation reads as many elements from the board's list as there are groups,
  // so the two must be of equal length.
  EXPECT_TRUE(std::is_permutation(in_group_order.begin(), in_group_order.end(), in_board_order.begin()));
}

TEST_F(Tray, TenSquaresInThreeHuesMakeThreeCountedGroups) {
  Pattern p;
  // Pattern entries run row by row, eight to a row: entry i is column i % 8, row i / 8. So 7 is
  // cell {7, 0} and 40 is {0, 5}, the cells looked up below.
  const int reds[] = {0, 9, 18, 27, 36}, greens[] = {7, 14, 63}, blues[] = {40, 41};
  // Entries 0, 18 and 36 get the bright red, 9 and 27 the dark one. That they make one group of
  // five, not groups of three and two, shows that depth does not split a hue.
  for (int i : reds) p[static_cast<std::size_t>(i)] = colour(i % 2 ? "#800000" : "#ff0000");  // two depths, one hue
  for (int i : greens) p[static_cast<std::size_t>(i)] = colour("#00ff00");
  for (int i : blues) p[static_cast<std::size_t>(i)] = colour("#0000ff");
  build(p, false);
  ASSERT_EQ(tray.all_groups().size(), 3u);
  // The shuffle makes the groups' order unknown, so they are found by their count. That works
  // because 5, 3 and 2 differ; two equal counts would share a key, and the size check below would
  // fail.
  std::map<int, ColorId> by_count;
  for (const ColorGroup* g : tray.all_groups()) by_count[g->count] = g->color;
  ASSERT_EQ(by_count.size(), 3u);
  EXPECT_EQ(by_count[5], board.color_at({0, 0}));
  EXPECT_EQ(by_count[3], board.color_at({7, 0}));
  EXPECT_EQ(by_count[2], board.color_at({0, 5}));
  std::vector<Ball*> balls = balls_in(tray_box);
  ASSERT_EQ(balls.size(), 3u);
  EXPECT_EQ(balls[0]->position(), (Vec2{180, 0}));
  EXPECT_EQ(balls[1]->position(), (Vec2{180, 60}));
  EXPECT_EQ(balls[2]->position(), (Vec2{240, 0}));
}

TEST_F(Tray, EachColourIdentityIsOneGroupCountingAllItsSquares) {
  // The grouping goes by identity alone, wherever the squares stand in the list.
  const ColorId a{0}, b{1}, c{2};
  const ColorId squares[] = {a, c, a, b, c, a};
  // Called without init, so groups are made but no balls are put in the tray: none is shown, and
  // all three count as waiting.
  tray.make_groups(squares);
  ASSERT_EQ(tray.all_groups().size(), 3u);
  std::map<int, ColorId> by_count;
  for (const ColorGroup* g : tray.all_groups()) by_count[g->count] = g->color;
  EXPECT_EQ(by_count[3], a);
  EXPECT_EQ(by_count[2], c);
  EXPECT_EQ(by_count[1], b);
  EXPECT_TRUE(tray.shown_groups().empty());
  EXPECT_EQ(tray.waiting_groups(), 3);
}

TEST_F(Tray, ABoardWithoutSquaresGivesNoBalls) {
  build(Pattern{}, true);
  EXPECT_TRUE(tray.all_groups().empty());
  EXPECT_TRUE(tray.shown_groups().empty());
  EXPECT_TRUE(balls_in(tray_box).empty());
}

// ================================================================ the ball on the game screen

class BallDrag : public ::testing::Test {
 protected:
  // Opens the game screen on a given level and fills in game and tray. The selection is set before
  // the scene changes because the screen is built from it. Fatal assertions need a void function,
  // so failure is reported by returning null; callers wrap the call in ASSERT_TRUE.
  game::Game* start(const char* family, int level) {
    game::Global* g = game::global(*t.app);
    g->selection = {family, game::color_family(family)->set_row, level};
    EXPECT_TRUE(t.app->change_scene("scenes/ventanas/Game"));
    t.drive->frames(1);
    game = dynamic_cast<game::Game*>(t.app->current_scene());
    tray = game ? game->get("CPiezas") : nullptr;
    return game;
  }
  game::Global& global() { return *game::global(*t.app); }
  // Balls that can still be taken, in the tray container's order.
  std::vector<Ball*> free_balls() const {
    std::vector<Ball*> out;
    for (Ball* b : balls_in(tray))
      if (!b->disabled()) out.push_back(b);
    return out;
  }
  Ball* ball_of(ColorId c) const {
    // Placed balls are disabled and passed over, so after an accepted drop this finds the ball
    // that took its place, or null once the colour has none in the tray.
    for (Ball* b : free_balls())
      if (b->color_id() == c) return b;
    return nullptr;
  }
  // The ball's tray cell on screen now.
  Vec2 home(const Ball* b) const { return tray->global_position() + *b->initial_position; }
  Cell empty_cell_of(ColorId c) const {
    // The first match in column order that holds no ball. A target must be asked for anew after
    // each accepted drop, since that drop fills the cell.
    for (Cell cell : game->board.cells_in_column_order())
      if (game->board.at(cell)->ball == nullptr && game->board.color_at(cell) == c) return cell;
    // ADD_FAILURE marks the test failed without ending it, so the caller goes on with a default
    // cell.
    ADD_FAILURE() << "no empty square of " << ::testing::PrintToString(c);
    return {};
  }
  Cell cell_not_of(ColorId c) const {
    // Looks at the colour alone, so the square returned may already hold a ball.
    for (Cell cell : game->board.cells_in_column_order())
      if (game->board.color_at(cell) != c) return cell;
    ADD_FAILURE() << "every square is " << ::testing::PrintToString(c);
    return {};
  }
  // Needs a square in the cell: at() gives null for a hole, whose place is taken from
  // cell_global_position() instead.
  Vec2 centre_of(Cell cell) const { return game->board.at(cell)->global_rect().center(); }
  // The ball is picked up at its centre, so its centre is what arrives at the drop point.
  void drag(Ball* b, Vec2 to) { t.drive->drag(b->global_rect().center(), to, 8.0 / 60.0); }
  std::size_t index_of(const Ball* b) const { return b->index_in_parent(); }
  const ColorGroup* group_of(ColorId c) const {
    for (const ColorGroup* g : game->tray.all_groups())
      if (g->color == c) return g;
    return nullptr;
  }
  bool shown(const ColorGroup* g) const {
    // Groups are compared by address: shown_groups() and all_groups() hand out pointers to the
    // same objects.
    const std::vector<const ColorGroup*> s = game->tray.shown_groups();
    return std::find(s.begin(), s.end(), g) != s.end();
  }
  void settle() { t.drive->frames(32); }  // a glide or a bounce lasts half a second

  TestApp t{true};
  // Both point into the current scene and own nothing. The tray here is the container element
  // whose children are the balls; game->tray is the BallTray that keeps the groups. The member's
  // name does not hide the namespace, as a name before :: is looked up among namespaces and types.
  game::Game* game = nullptr;
  engine::Element* tray = nullptr;
};

TEST_F(BallDrag, APressAndReleaseInTheTrayCountsNoMoveAndBouncesBack) {
  ASSERT_TRUE(start("purple", 15));
  Ball* b = free_balls().at(3);
  const Vec2 cell = b->global_position();
  ASSERT_EQ(cell, home(b));
  const std::size_t shown_before = game->tray.shown_groups().size();
  const Vec2 c = b->global_rect().center();
  t.drive->press(c);
  EXPECT_TRUE(b->moving);
  t.drive->release(c);
  EXPECT_FALSE(b->moving);
  // A release off the board is no move, though the ball still bounces back with the wrong sound.
  EXPECT_EQ(global().moves, 0);
  EXPECT_EQ(b->sound()->stream(), "resources/sounds/wrong.wav");
  EXPECT_TRUE(b->sound()->playing());
  settle();
  EXPECT_EQ(b->global_position(), cell);
  EXPECT_FALSE(b->disabled());
  EXPECT_EQ(b->trail()->point_count(), 0u);
  // A refused drop takes nothing from the group.
  EXPECT_EQ(group_of(b->color_id())->count, 1);
  EXPECT_EQ(game->tray.shown_groups().size(), shown_before);
  EXPECT_EQ(free_balls().size(), 16u);
}

TEST_F(BallDrag, RefusedDropsOnTheBoardCountAMoveAndSendTheBallHome) {
  ASSERT_TRUE(start("red", 1));
  Ball* b = free_balls().at(0);
  const ColorId mine = b->color_id();
  const Vec2 cell = b->global_position();
  // Another colour's square.
  drag(b, centre_of(cell_not_of(mine)));
  // Moves count drops on the board, accepted or not. Four drops follow, on another colour, a hole,
  // an empty square of its own and that square again, filled; the count ends at 4 while the score
  // has grown by one accepted drop.
  EXPECT_EQ(global().moves, 1);
  EXPECT_EQ(b->sound()->stream(), "resources/sounds/wrong.wav");
  settle();
  EXPECT_EQ(b->global_position(), cell);
  // A hole inside the board.
  Cell hole{-1, -1};
  for (int c = 0; c < 8 && hole.column < 0; ++c)
    for (int r = 0; r < 8; ++r)
      if (!game->board.at({c, r})) {
        hole = {c, r};
        break;
      }
  ASSERT_GE(hole.column, 0);
  // A hole has no square to ask for its centre: half of an 80 wide cell is added to the cell's
  // corner.
  drag(b, game->board.cell_global_position(hole) + Vec2{40, 40});
  EXPECT_EQ(global().moves, 2);
  settle();
  EXPECT_EQ(b->global_position(), cell);
  // A filled square of its own colour.
  Cell mine_cell = empty_cell_of(mine);
  drag(b, centre_of(mine_cell));
  EXPECT_EQ(global().moves, 3);
  settle();
  // The first ball now lies disabled on the board; this is its successor, standing in the same
  // tray cell. The colour therefore needs at least two squares on this level.
  Ball* next = ball_of(mine);
  ASSERT_NE(next, nullptr);
  drag(next, centre_of(mine_cell));
  EXPECT_EQ(global().moves, 4);
  EXPECT_EQ(global().score, 100);
  settle();
  EXPECT_EQ(next->global_position(), cell);
  EXPECT_FALSE(next->disabled());
}

TEST_F(BallDrag, AnAcceptedDropGlidesOntoTheCellAndTheNextBallOfTheGroupTakesItsPlace) {
  ASSERT_TRUE(start("red", 1));
  // The shown group with the most squares.
  const ColorGroup* grp = nullptr;
  // The group with the most squares gives the longest run of refills before it runs out. On equal
  // counts the first stays chosen.
  for (const ColorGroup* g : game->tray.shown_groups())
    if (!grp || g->count > grp->count) grp = g;
  ASSERT_GE(grp->count, 3);
  const int squares = grp->count;
  Ball* b = ball_of(grp->color);
  ASSERT_NE(b, nullptr);
  const Vec2 cell = home(b);
  // The successors must get this same place relative to the container, not one computed afresh.
  const auto initial = b->initial_position;

  for (int k = 1; k <= squares; ++k) {
    SCOPED_TRACE(::testing::Message() << "drop " << k);
    const std::size_t balls_before = balls_in(tray).size();
    Cell target = empty_cell_of(grp->color);
    drag(b, centre_of(target));
    EXPECT_EQ(global().moves, k);
    EXPECT_EQ(global().score, 100 * k);
    // Count, score and the cell's ball are all checked before settle(): they change at the drop,
    // while the ball is still gliding.
    EXPECT_EQ(grp->count, squares - k);
    EXPECT_TRUE(b->disabled());
    EXPECT_EQ(game->board.at(target)->ball, b);
    EXPECT_EQ(b->sound()->stream(), "resources/sounds/correct.wav");
    Ball* next = nullptr;
    if (k < squares) {
      // At once, in the same cell, drawn over the placed ball.
      ASSERT_EQ(balls_in(tray).size(), balls_before + 1);
      // The successor is inserted right behind the placed ball among the children, hence the + 1.
      next = dynamic_cast<Ball*>(tray->children().at(index_of(b) + 1).get());
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->color_id(), grp->color);
      EXPECT_EQ(next->color(), game->board.tint(grp->color));
      EXPECT_EQ(next->trail()->default_color(), game->board.tint(grp->color));
      EXPECT_FALSE(next->disabled());
      EXPECT_FALSE(next->moving);
      EXPECT_EQ(next->trail()->point_count(), 0u);
      EXPECT_EQ(next->initial_position, initial);
      EXPECT_EQ(next->global_position(), cell);
      EXPECT_TRUE(shown(grp));
    } else {
      // The group has run out and no other waits: its cell stays empty.
      EXPECT_EQ(balls_in(tray).size(), balls_before);
      EXPECT_FALSE(shown(grp));
      for (Ball* other : free_balls()) EXPECT_NE(other->global_position(), cell);
    }
    settle();
    // The glide ends exactly on the corner the board returned.
    EXPECT_EQ(b->global_position(), game->board.cell_global_position(target));
    EXPECT_EQ(b->global_position(), game->board.at(target)->global_position());
    EXPECT_EQ(b->trail()->point_count(), 0u);
    // A placed ball cannot be taken again: pressing it moves nothing and counts nothing.
    Vec2 placed_at = b->global_position();
    t.drive->drag(b->global_rect().center(), {360, 1200}, 4.0 / 60.0);
    EXPECT_EQ(b->global_position(), placed_at);
    EXPECT_EQ(global().moves, k);
    // The next round drags the successor. After the last drop there is none, and the loop ends.
    if (next) b = next;
  }
}

TEST_F(BallDrag, TwentyGroupsBringInTheLastFourOnTheFirstFourAcceptedDrops) {
  const game::LevelRecord* rec = game::find_level("rainbow", 18);
  ASSERT_NE(rec, nullptr);
  ASSERT_TRUE(rec->random_colors);
  ASSERT_TRUE(start("rainbow", 18));
  game::BallTray& p = game->tray;
  ASSERT_EQ(p.all_groups().size(), 20u);
  // A copy of the shuffled order, kept so that the groups brought in later can be named by index.
  const std::vector<const ColorGroup*> all = p.all_groups();
  ASSERT_EQ(free_balls().size(), 16u);
  EXPECT_EQ(p.waiting_groups(), 4);

  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(::testing::Message() << "accepted drop " << k);
    // Take the ball of the top-left-most shown cell that still has one.
    Ball* b = free_balls().front();
    const Vec2 cell = home(b);
    drag(b, centre_of(empty_cell_of(b->color_id())));
    ASSERT_TRUE(b->disabled());
    std::vector<Ball*> in_cell;
    for (Ball* o : free_balls())
      if (o->global_position() == cell) in_cell.push_back(o);
    if (k <= 4) {
      // The 16 + k-th group in shuffled order comes into the emptied cell.
      ASSERT_EQ(in_cell.size(), 1u);
      // Sixteen groups, 0 to 15, were shown at the start, so drop 1 brings in all[16] and drop 4
      // the last, all[19].
      EXPECT_EQ(in_cell[0]->color_id(), all[static_cast<std::size_t>(15 + k)]->color);
      EXPECT_EQ(in_cell[0]->index_in_parent(), b->index_in_parent() + 1);
      EXPECT_EQ(p.shown_groups().size(), 16u);
      // The newcomer joins at the end of the shown list, though its ball stands in the emptied
      // cell.
      EXPECT_EQ(p.shown_groups().back(), all[static_cast<std::size_t>(15 + k)]);
      EXPECT_EQ(p.waiting_groups(), 4 - k);
    } else {
      EXPECT_TRUE(in_cell.empty());
      EXPECT_EQ(p.shown_groups().size(), static_cast<std::size_t>(20 - k));
      EXPECT_EQ(p.waiting_groups(), 0);
    }
    // Sixteen stay free while groups wait; from the fifth drop on there is one fewer each time: 20
    // - 5 = 15.
    EXPECT_EQ(free_balls().size(), static_cast<std::size_t>(std::min(16, 20 - k)));
    settle();
  }
}

TEST_F(BallDrag, TheTrailKeepsTwentyCentresAndEmptiesWhenTheBallComesToRest) {
  ASSERT_TRUE(start("purple", 15));
  Ball* b = free_balls().at(5);
  engine::TrailLine* trail = b->trail();
  Vec2 from = b->global_rect().center();
  t.drive->press(from);
  std::size_t most = 0;
  // Forty moves, twice what the trail keeps, so that its limit is reached and old points must go.
  for (int i = 1; i <= 40; ++i) {
    Vec2 p = from + Vec2{-8.0f * static_cast<float>(i), -12.0f * static_cast<float>(i)};
    t.drive->move(p);
    ASSERT_LE(trail->point_count(), 20u) << "frame " << i;
    most = std::max(most, trail->point_count());
    // The newest point is where the ball's centre is, on screen.
    ASSERT_GE(trail->point_count(), 1u);
    // The trail's points are relative to the trail itself, so its own position is added to get
    // them on screen.
    EXPECT_TRUE(near(trail->global_position() + trail->points().back(), b->global_rect().center()));
    EXPECT_TRUE(near(b->global_rect().center(), p));
  }
  EXPECT_EQ(most, 20u);
  // The oldest kept point is twenty frames back.
  Vec2 oldest = trail->global_position() + trail->points().front();
  EXPECT_NEAR(oldest.x, from.x - 8.0f * 21, 0.01f);
  EXPECT_NEAR(oldest.y, from.y - 12.0f * 21, 0.01f);
  t.drive->release(b->global_rect().center());  // off the board, above it: refused
  // Well short of the half second the bounce lasts, so the ball is still on its way.
  t.drive->frames(10);
  EXPECT_GT(trail->point_count(), 0u);  // fed on the way back
  EXPECT_LE(trail->point_count(), 20u);
  settle();
  EXPECT_EQ(trail->point_count(), 0u);
  EXPECT_FALSE(b->trail_move);

  // And along an accepted glide.
  drag(b, centre_of(empty_cell_of(b->color_id())));
  ASSERT_TRUE(b->disabled());
  t.drive->frames(5);
  EXPECT_GT(trail->point_count(), 0u);
  settle();
  EXPECT_EQ(trail->point_count(), 0u);
}

TEST_F(BallDrag, ARefusedBallFindsItsCellAfterTheTrayHasMoved) {
  ASSERT_TRUE(start("purple", 15));
  Ball* b = free_balls().at(2);
  const Vec2 before = b->global_position();
  const Vec2 tray_before = tray->global_position();
  t.drive->resize(720, 1400);  // a taller window: the tray goes down by 60
  ASSERT_EQ(t.app->logical_size(), (Vec2{720, 1400}));
  const Vec2 moved = tray->global_position() - tray_before;
  ASSERT_EQ(moved, (Vec2{0, 60}));
  // Outside the board, so the drop is refused and no move counts.
  drag(b, {700, 150});  // let go outside the board
  EXPECT_EQ(global().moves, 0);
  settle();
  // Home is the container's present position plus initial_position. Had the ball kept a screen
  // position from before the resize, it would come to rest 60 too high.
  EXPECT_EQ(b->global_position(), before + moved);
  EXPECT_EQ(b->global_position(), home(b));

  // The next ball of an accepted one also stands in the moved cell.
  Ball* a = free_balls().at(0);
  const Vec2 a_cell = home(a);
  drag(a, centre_of(empty_cell_of(a->color_id())));
  ASSERT_TRUE(a->disabled());
  // Looked up straight after the drop, with no settle(): the successor has to stand in the moved
  // cell at once.
  Ball* next = dynamic_cast<Ball*>(tray->children().at(a->index_in_parent() + 1).get());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->global_position(), a_cell);
}

}  // namespace
