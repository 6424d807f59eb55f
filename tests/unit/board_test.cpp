// The square board on its own: building the squares from a pattern, their colours,
// cells and screen positions, judging drops, the score pop-up, and a moved container.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/animator.hpp"
#include "engine/widgets/label.hpp"
#include "engine/widgets/sprite.hpp"
#include "game/board/ball.hpp"
#include "game/board/square.hpp"
#include "game/board/square_board.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "support/drawn.hpp"
#include "support/harness.hpp"

using engine::Color;
using engine::Vec2;
using game::Cell;
using game::ColorId;
using game::DropResult;
using game::Square;
using game::PatternCell;
using game::Pattern;
using game::SquareBoard;
using testing_support::TestApp;

namespace {

// Numerically these are pure red and pure blue averaged with mid grey: (1 + 0.5) / 2 = 0.75 and (0
// + 0.5) / 2 = 0.25.
const Color kPastelRed{0.75f, 0.25f, 0.25f, 1};
const Color kPastelBlue{0.25f, 0.25f, 0.75f, 1};

// Within the 8-bit steps on which the board's colours come.
::testing::AssertionResult near_color(const Color& got, const Color& want) {
  // The tolerance is for the three colour channels; alpha has to match exactly.
  const float tol = testing_support::kHalfStep;
  if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol &&
      got.a == want.a)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << want;
}

PatternCell colour(const char* hex) { return PatternCell{PatternCell::Kind::color, hex}; }
// Carries no colour text, as the board takes the colour from the palette when it is built as
// random.
PatternCell generated() { return PatternCell{PatternCell::Kind::generated, {}}; }
// Index into the pattern, row by row: column 3 of row 2 is 2 * 8 + 3 = 19. There is no range
// check, and column 8 would land on the first cell of the next row.
std::size_t at(int column, int row) { return static_cast<std::size_t>(row * 8 + column); }

Pattern full_random() {
  Pattern p;
  for (PatternCell& h : p) h = generated();
  return p;
}

// A board container of 480 pixels (cells of 60) at (20, 300) on a 720 × 1280 screen.
class Board : public ::testing::Test {
 protected:
  Board() {
    // Both pointers are borrowed: the global state belongs to the app, and the container to the
    // app's root element.
    g = game::global(*t.app);
    container = t.app->root().add_child(std::make_unique<engine::Container>("CTablero"));
    container->set_position({20, 300});
    container->set_size({480, 480});
  }
  // The family travels through the global selection because init has no parameter for it, so it
  // must be set before the call. Only a random board needs a particular one; the other tests keep
  // the default.
  void build(const Pattern& p, bool random, const char* family = "rainbow") {
    g->selection.family = family;
    board.init(container, 8, 8, p, random);
  }
  // Squares come out in the container's child order, which the row order test relies on. Children
  // of other types are skipped.
  std::vector<Square*> squares() const {
    std::vector<Square*> out;
    for (auto& c : container->children())
      if (auto* sq = dynamic_cast<Square*>(c.get())) out.push_back(sq);
    return out;
  }
  // Half of a 60 pixel cell is added by hand, so this holds only while the cell size is 60. Cell
  // (2, 0) gives (20 + 120 + 30, 300 + 30) = (170, 330).
  Vec2 centre(Cell c) const { return board.cell_global_position(c) + Vec2{30, 30}; }

  // Declared first, so the app exists before the constructor body asks it for its root, and it is
  // destroyed after the board and the ball.
  TestApp t{true};
  game::Global* g = nullptr;
  engine::Element* container = nullptr;
  SquareBoard board;
  game::Ball ball;  // stands for the dropped ball: the board only keeps a link to it
};

TEST_F(Board, CellSizeAndOriginComeFromTheContainer) {
  // 480 / 8 gives 60, where the height would have given 30. Cell (3, 5) is then at (180, 300)
  // inside the container and, with the origin (20, 300) added, at (200, 600) on the screen.
  container->set_size({480, 240});  // the width alone sets the cell size
  build(full_random(), true);
  EXPECT_EQ(board.width(), 8);
  EXPECT_EQ(board.height(), 8);
  EXPECT_FLOAT_EQ(board.offset(), 60);
  EXPECT_FLOAT_EQ(board.x_start(), 20);
  EXPECT_FLOAT_EQ(board.y_start(), 300);
  EXPECT_EQ(board.cell_position({3, 5}), (Vec2{180, 300}));
  EXPECT_EQ(board.cell_global_position({3, 5}), (Vec2{200, 600}));
  EXPECT_EQ(board.cell_global_position({0, 0}), (Vec2{20, 300}));
}

TEST_F(Board, ScreenPointsToCellsAndWhichDropsCountAMove) {
  build(full_random(), true);
  struct Case {
    Vec2 point;
    Cell cell;
    bool on_board;
  };
  // A cell includes its left and top edges but not its right and bottom ones: x = 499.9 is 479.9 /
  // 60, column 7, and x = 500 is column 8. Division rounds down, not toward zero, so x = 19.9
  // gives column -1 and not 0, and (-50, -50) gives -70 / 60 and -350 / 60, cell (-2, -6).
  const Case cases[] = {
      {{20, 300}, {0, 0}, true},         {{499.9f, 779.9f}, {7, 7}, true}, {{79.9f, 359.9f}, {0, 0}, true},
      {{80, 360}, {1, 1}, true},         {{260, 500}, {4, 3}, true},       {{500, 300}, {8, 0}, false},
      {{19.9f, 300}, {-1, 0}, false},    {{20, 299.9f}, {0, -1}, false},   {{20, 780}, {0, 8}, false},
      {{-50, -50}, {-2, -6}, false},     {{1000, 1000}, {16, 11}, false},
  };
  // A colour the board does not hold: every drop is refused, and only drops on the board
  // are moves.
  const ColorId none{static_cast<int>(board.model().colors().size())};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "point (" << c.point.x << ", " << c.point.y << ")");
    EXPECT_EQ(board.cell_at(c.point), c.cell);
    const DropResult r = board.judge_drop(&ball, c.point, none);
    EXPECT_EQ(r.corner, std::nullopt);
    EXPECT_EQ(r.on_board, c.on_board);
    EXPECT_EQ(r.points, 0);
  }
  EXPECT_EQ(board.filled_squares(), 0);
  // The board counts nothing itself: that is the game screen's.
  EXPECT_EQ(g->moves, 0);
  EXPECT_EQ(g->score, 0);
}

TEST_F(Board, SquaresStandInRowOrderAndColoursAreListedInColumnOrder) {
  Pattern p;
  // Index 1 comes before index 40 in the pattern, yet column 0 comes before column 1, so the two
  // walks meet these squares in opposite orders.
  p[at(1, 0)] = colour("#ff0000");
  p[at(0, 5)] = colour("#0000ff");
  build(p, false);
  std::vector<Square*> sq = squares();
  ASSERT_EQ(sq.size(), 2u);
  // Built walking the rows: the red square of row 0 first.
  EXPECT_EQ(sq[0]->position(), (Vec2{60, 0}));
  EXPECT_TRUE(near_color(sq[0]->self_modulate(), kPastelRed));
  EXPECT_EQ(sq[1]->position(), (Vec2{0, 300}));
  EXPECT_TRUE(near_color(sq[1]->self_modulate(), kPastelBlue));
  EXPECT_EQ(board.at({1, 0}), sq[0]);
  EXPECT_EQ(board.at({0, 5}), sq[1]);
  EXPECT_EQ(board.at({0, 0}), nullptr);
  // Listed walking the columns: the blue one of column 0 first.
  ASSERT_EQ(board.square_colors().size(), 2u);
  EXPECT_EQ(board.square_colors()[0], sq[1]->self_modulate());
  EXPECT_EQ(board.square_colors()[1], sq[0]->self_modulate());
  EXPECT_EQ(board.hole_count(), 62);
  EXPECT_EQ(board.filled_squares(), 0);
}

TEST_F(Board, ASquareIsBuiltWithItsPointsAndNoBall) {
  Pattern p;
  p[at(2, 2)] = colour("#00ff00");
  build(p, false);
  // The pointer is borrowed from the board's container, which goes on owning the square.
  Square* sq = board.at({2, 2});
  ASSERT_NE(sq, nullptr);
  EXPECT_EQ(sq->ball, nullptr);
  EXPECT_EQ(sq->points, 100);
  auto* label = sq->get_as<engine::Label>("Puntos/puntuacion");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "+100");
  ASSERT_NE(sq->flash(), nullptr);
  ASSERT_NE(sq->animator(), nullptr);
  // Only the square's own tint carries its colour; its children keep theirs.
  EXPECT_EQ(sq->modulate(), engine::colors::white);
}

TEST_F(Board, PictureColoursKeepOnlyTheirHue) {
  // Reds of any depth, and every colour without saturation, become the pastel of pure red;
  // greens of any depth the pastel of pure green.
  const char* reds[] = {"#ff0000", "#800000", "#ff8080", "#3a0000", "#000000", "#ffffff", "#808080", "#3a3a3a"};
  const char* greens[] = {"#00ff00", "#008000", "#80ff80"};
  Pattern p;
  // Eleven colours go in one after another: the eight reds fill row 0 and the three greens start
  // row 1.
  int k = 0;
  for (const char* hex : reds) p[static_cast<std::size_t>(k++)] = colour(hex);
  for (const char* hex : greens) p[static_cast<std::size_t>(k++)] = colour(hex);
  build(p, false);
  const std::size_t nred = std::size(reds);
  for (std::size_t i = 0; i < std::size(reds) + std::size(greens); ++i) {
    // The inverse of at(): index 8 is cell (0, 1), the first green.
    auto cell = [](std::size_t k) { return Cell{static_cast<int>(k % 8), static_cast<int>(k / 8)}; };
    Square* sq = board.at(cell(i));
    ASSERT_NE(sq, nullptr);
    // Each square is compared with the first of its own group, index 0 for the reds and 8 for the
    // greens.
    Square* first = board.at(cell(i < nred ? 0 : nred));
    SCOPED_TRACE(i < nred ? reds[i] : greens[i - nred]);
    EXPECT_EQ(sq->self_modulate(), first->self_modulate());  // bit for bit: one ball fits them all
    EXPECT_EQ(board.color_at(cell(i)), board.color_at(cell(i < nred ? 0 : nred)));
    EXPECT_TRUE(near_color(sq->self_modulate(), i < nred ? kPastelRed : Color{0.25f, 0.75f, 0.25f, 1}));
  }
}

TEST_F(Board, ARandomBoardGetsOneSpacedPaletteColourPerSquare) {
  build(full_random(), true, "rainbow");
  ASSERT_EQ(squares().size(), 64u);
  ASSERT_EQ(board.square_colors().size(), 64u);
  // Exact channel values are the key, so two squares drawn in the same colour would leave fewer
  // than 64 entries.
  std::set<std::tuple<float, float, float>> distinct;
  std::vector<double> hues;
  for (Square* sq : squares()) {
    Color c = sq->self_modulate();
    distinct.insert({c.r, c.g, c.b});
    hues.push_back(c.h() * 360.0);
  }
  EXPECT_EQ(distinct.size(), 64u);
  std::sort(hues.begin(), hues.end());
  // The full circle over 64 squares is 360 / 64 = 5.625 degrees a step, from 0 up to 354.375.
  // Sorting first makes the check independent of which square got which hue; the tolerance takes
  // up the rounding to 8-bit channels.
  for (std::size_t i = 0; i < hues.size(); ++i)
    EXPECT_NEAR(hues[i], 5.625 * static_cast<double>(i), testing_support::kStepHueDegrees);
  // Column order of the very same colours.
  std::vector<Cell> cells = board.cells_in_column_order();
  const std::vector<Color> listed = board.square_colors();
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(listed[i], board.at(cells[i])->self_modulate());
}

TEST_F(Board, HolesInARandomBoardSpreadThePaletteOverTheSquaresLeft) {
  Pattern p = full_random();
  // Four holes a row in a chequered pattern over the first six rows: i = 0 to 3 take columns 0, 2,
  // 4, 6 of row 0, and i = 4 gives 8 + 1 = 9, column 1 of row 1. The last, i = 23, is index 47, so
  // no hole falls twice or outside the pattern.
  for (int i = 0; i < 24; ++i) p[static_cast<std::size_t>(i * 2 + (i / 4) % 2)] = PatternCell{};  // 24 holes
  build(p, true, "green");
  ASSERT_EQ(board.square_colors().size(), 40u);
  EXPECT_EQ(board.hole_count(), 24);
  std::vector<double> hues;
  for (const Color& c : board.square_colors()) hues.push_back(c.h() * 360.0);
  std::sort(hues.begin(), hues.end());
  // The green range starts at 63 degrees and spans 115, shared by the 40 squares left and not by
  // 64 cells: steps of 2.875, ending at 63 + 39 * 2.875 = 175.125.
  for (std::size_t i = 0; i < hues.size(); ++i)
    EXPECT_NEAR(hues[i], 63 + 115.0 / 40 * static_cast<double>(i), testing_support::kStepHueDegrees);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(board.at({c, r}) != nullptr, p[at(c, r)].present()) << c << "," << r;
}

TEST_F(Board, AllHolesGiveNoSquares) {
  build(Pattern{}, true);
  EXPECT_TRUE(squares().empty());
  EXPECT_TRUE(board.square_colors().empty());
  EXPECT_EQ(board.filled_squares(), 0);
  EXPECT_EQ(board.hole_count(), 64);
  // With no squares to fill, zero filled out of zero counts as complete.
  EXPECT_TRUE(board.complete());
  // The same holds for a board built from picture colours, here by a second init of the same
  // object.
  build(Pattern{}, false);
  EXPECT_TRUE(board.square_colors().empty());
}

TEST_F(Board, JudgingASequenceOfDrops) {
  Pattern p;
  p[at(0, 0)] = colour("#ff0000");
  p[at(1, 0)] = colour("#0000ff");
  p[at(3, 2)] = colour("#ff0000");
  // (2, 0) is a hole.
  build(p, false);
  // Reading the optional directly needs a square in the cell; a hole would have no identity to
  // give.
  const ColorId red = *board.color_at({0, 0}), blue = *board.color_at({1, 0});
  ASSERT_EQ(board.color_at({3, 2}), red);
  ASSERT_NE(red, blue);
  const ColorId unknown{static_cast<int>(board.model().colors().size())};

  // One drop and what is expected after it. The steps share one board and build on each other, so
  // their order matters.
  struct Step {
    const char* what;
    Vec2 point;
    ColorId color;
    std::optional<Vec2> result;
    int moves, score, placed;  // what the game screen has counted from the results so far
  };
  // A match returns the corner of the cell, not the point of the drop: (80, 359.9) is column 60 /
  // 60 = 1 and row 59.9 / 60 = 0, so the corner is (80, 300). Refused drops on the board still
  // raise the moves, while those off it leave them at 6.
  const Step steps[] = {
      {"match", centre({0, 0}), red, Vec2{20, 300}, 1, 100, 1},
      {"match at the corner of its cell", {200, 420}, red, Vec2{200, 420}, 2, 200, 2},
      {"same colour again on a filled square", centre({0, 0}), red, std::nullopt, 3, 200, 2},
      {"a hole", centre({2, 0}), red, std::nullopt, 4, 200, 2},
      {"another colour", centre({1, 0}), red, std::nullopt, 5, 200, 2},
      {"a colour the board does not hold", centre({1, 0}), unknown, std::nullopt, 6, 200, 2},
      {"off the board", {10, 10}, blue, std::nullopt, 6, 200, 2},
      {"just right of the board", {500, 320}, blue, std::nullopt, 6, 200, 2},
      {"the blue square", {80, 359.9f}, blue, Vec2{80, 300}, 7, 300, 3},
  };
  int moves = 0, score = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    const DropResult r = board.judge_drop(&ball, s.point, s.color);
    EXPECT_EQ(r.corner, s.result);
    // A bool adds 1 for a drop on the board and 0 for one off it.
    moves += r.on_board;
    score += r.points;
    EXPECT_EQ(moves, s.moves);
    EXPECT_EQ(score, s.score);
    EXPECT_EQ(board.filled_squares(), s.placed);
  }
  // One ball serves the whole sequence, so all three filled squares link to the same object.
  EXPECT_EQ(board.at({0, 0})->ball, &ball);
  EXPECT_EQ(board.at({3, 2})->ball, &ball);
  EXPECT_EQ(board.at({1, 0})->ball, &ball);
}

TEST_F(Board, AFilledSquareShowsItsScorePopUpOnce) {
  Pattern p;
  p[at(4, 4)] = colour("#ffff00");
  build(p, false);
  Square* sq = board.at({4, 4});
  engine::Element* points_popup = sq->points_popup();
  engine::Sprite* fx = sq->flash();
  // Taken before the drop, since the flash is tinted with this colour and then faded from it.
  const Color own = sq->self_modulate();
  const ColorId id = *board.color_at({4, 4});
  ASSERT_TRUE(board.judge_drop(&ball, centre({4, 4}), id).corner);
  EXPECT_TRUE(sq->animator()->running());
  EXPECT_EQ(points_popup->z(), 100);
  EXPECT_EQ(points_popup->modulate(), engine::colors::white);
  EXPECT_EQ(fx->scale(), (Vec2{0.5f, 0.5f}));
  EXPECT_EQ(fx->modulate(), own);
  // Alpha runs from 1 to 0 and the flash's scale from 0.5 to 1, so the midpoints are 0.5 and 0.75.
  // The tolerances leave room for a few frames either way.
  t.drive->frames(30);  // half way
  EXPECT_NEAR(points_popup->modulate().a, 0.5f, 0.05f);
  EXPECT_NEAR(fx->scale().x, 0.75f, 0.03f);
  // 62 frames in all, by which the animation must have ended and left its final values in place.
  t.drive->frames(32);
  EXPECT_FALSE(sq->animator()->running());
  EXPECT_EQ(points_popup->scale(), (Vec2{5, 5}));
  EXPECT_EQ(points_popup->modulate(), (Color{1, 1, 1, 0}));
  EXPECT_EQ(fx->scale(), (Vec2{1, 1}));
  EXPECT_EQ(fx->modulate(), own.with_alpha(0));
  EXPECT_EQ(points_popup->z(), 1);
  EXPECT_EQ(sq->self_modulate(), own);
  // A refused drop later starts nothing.
  EXPECT_FALSE(board.judge_drop(&ball, centre({4, 4}), id).corner);
  EXPECT_FALSE(sq->animator()->running());
}

TEST_F(Board, AMovedContainerMovesTheOriginButNotTheCellSize) {
  build(full_random(), true);
  // (490 - 300) / 60 is 3.17, row 3. Once the origin is at 340 the same point gives 150 / 60 =
  // 2.5, row 2.
  EXPECT_EQ(board.cell_at({20, 490}), (Cell{0, 3}));
  container->set_position({20, 340});
  container->set_size({300, 300});
  // The board keeps an origin of its own, so it has to be told after the container has moved.
  // Working the cell size out again would give 300 / 8 = 37.5 instead of the 60 expected below.
  board.resize(container);
  EXPECT_FLOAT_EQ(board.y_start(), 340);
  EXPECT_FLOAT_EQ(board.offset(), 60);
  EXPECT_EQ(board.cell_at({20, 490}), (Cell{0, 2}));
  EXPECT_EQ(board.cell_global_position({7, 7}), (Vec2{440, 760}));
  // The squares went with the container: a drop on a square's drawn centre finds it.
  Square* sq = board.at({5, 6});
  // Taken from the element and not from the board's arithmetic, so the drop below shows that both
  // agree on where the square is.
  Vec2 drawn = sq->global_position() + Vec2{30, 30};
  const ColorId id = *board.color_at({5, 6});
  EXPECT_EQ(board.judge_drop(&ball, drawn, id).corner, sq->global_position());
  // A point that only the old origin put on the board is now off it: no move.
  const DropResult above = board.judge_drop(&ball, {30, 310}, id);
  EXPECT_FALSE(above.corner);
  EXPECT_FALSE(above.on_board);
}

TEST_F(Board, EveryPictureOfTheCatalogueEndsWithAHundredPointsPerSquare) {
  int pictures = 0;
  for (std::string_view family : game::kFamilies) {
    const game::LevelTable* table = game::catalogue().table(family);
    ASSERT_NE(table, nullptr);
    for (const auto& [key, rec] : table->data) {
      SCOPED_TRACE(key);
      // Squares of the previous level are only queued for removal; the frame after the loop lets
      // them go before the next level is built in the same container.
      for (auto& c : container->children()) c->queue_free();
      t.drive->frames(1);
      // The family is copied into a string because a string_view need not end in a null; the copy
      // lives until build returns, and by then the selection has been set.
      build(rec.pattern, rec.random_colors, std::string(family).c_str());
      // Counted from the pattern, independently of the board, so squares lost or added while
      // building would show.
      int n = static_cast<int>(std::count_if(rec.pattern.begin(), rec.pattern.end(), [](const PatternCell& h) { return h.present(); }));
      ASSERT_EQ(board.square_count(), n);
      int moves = 0, score = 0;
      for (Cell c : board.cells_in_column_order()) {
        // Each square is offered its own colour at its own centre, so every drop has to be
        // accepted and count as one move.
        const DropResult r = board.judge_drop(&ball, centre(c), *board.color_at(c));
        ASSERT_TRUE(r.corner);
        moves += r.on_board;
        score += r.points;
      }
      EXPECT_EQ(score, 100 * n);
      EXPECT_EQ(moves, n);
      EXPECT_EQ(board.filled_squares(), n);
      EXPECT_TRUE(board.complete());
      // Levels with generated colours are played as well, but only fixed pictures are counted.
      if (!rec.random_colors) ++pictures;
    }
  }
  // Keeps the test from passing on an empty or mostly missing catalogue, where the loops would
  // check little or nothing.
  EXPECT_GT(pictures, 150);
}

}  // namespace
