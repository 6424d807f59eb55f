// The board's model on its own, without elements: colour identities by the drawn colour,
// judging drops by identity, the numbers of the numbers assist, and rearranging the
// squares with their balls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/board/board_model.hpp"
#include "game/colors/colormap.hpp"
#include "game/levels/catalogue.hpp"

using engine::Color;
using game::BoardModel;
using game::Cell;
using game::ColorId;

namespace {

using Cells = std::vector<std::optional<Color>>;
constexpr float kStep = 1.0f / 255;

const Color kRed{0.75f, 0.25f, 0.25f, 1};
const Color kGreen{0.25f, 0.75f, 0.25f, 1};
const Color kBlue{0.25f, 0.25f, 0.75f, 1};

BoardModel built(int columns, int rows, const Cells& cells) {
  BoardModel m;
  m.build(columns, rows, cells);
  return m;
}

std::vector<Color> drawn_in_column_order(const BoardModel& m) {
  std::vector<Color> out;
  for (ColorId id : m.colors_in_column_order()) out.push_back(m.color(id));
  return out;
}

TEST(BoardModel, ColoursDrawnAlikeAreOneIdentityThatKeepsTheFirstInColumnOrder) {
  // 3 × 2; row order: a hole, red a quarter step up, blue / red, green, and the list
  // ends there, so the last cell is a hole too.
  Color red_up = kRed;
  red_up.g += kStep / 4;  // drawn on the same 8-bit step as red
  Color blue_step = kBlue;
  blue_step.b += kStep;  // one step apart: drawn differently
  const BoardModel m = built(3, 2, {std::nullopt, red_up, kBlue, kRed, kGreen});
  EXPECT_EQ(m.square_count(), 4);
  EXPECT_EQ(m.hole_count(), 2);
  EXPECT_EQ(m.color_at({0, 0}), std::nullopt);
  EXPECT_EQ(m.color_at({2, 1}), std::nullopt);  // past the end of the list

  // Column order: red (0, 1), red_up (1, 0), green (1, 1), blue (2, 0). Red comes first
  // in it although red_up comes first in row order.
  EXPECT_EQ(m.cells_in_column_order(), (std::vector<Cell>{{0, 1}, {1, 0}, {1, 1}, {2, 0}}));
  EXPECT_EQ(m.colors_in_column_order(), (std::vector<ColorId>{{0}, {0}, {1}, {2}}));
  ASSERT_EQ(m.colors().size(), 3u);
  EXPECT_EQ(m.color(ColorId{0}), kRed);
  EXPECT_EQ(m.color(ColorId{1}), kGreen);
  EXPECT_EQ(m.color(ColorId{2}), kBlue);
  // Both reds are drawn in the identity's colour.
  EXPECT_EQ(drawn_in_column_order(m), (std::vector<Color>{kRed, kRed, kGreen, kBlue}));

  const BoardModel apart = built(2, 1, {kBlue, blue_step});
  EXPECT_EQ(apart.colors().size(), 2u);
  EXPECT_NE(apart.color_at({0, 0}), apart.color_at({1, 0}));
}

TEST(BoardModel, EntriesBeyondTheBoardAreLeftOutAndOffBoardCellsHoldNothing) {
  const BoardModel m = built(2, 2, {kRed, kGreen, kBlue, kRed, kGreen, kGreen});
  EXPECT_EQ(m.square_count(), 4);
  EXPECT_EQ(m.colors().size(), 3u);
  for (Cell c : {Cell{-1, 0}, Cell{0, -1}, Cell{2, 0}, Cell{0, 2}}) {
    EXPECT_FALSE(m.on_board(c)) << ::testing::PrintToString(c);
    EXPECT_EQ(m.color_at(c), std::nullopt);
    EXPECT_FALSE(m.filled(c));
  }
  const BoardModel empty = built(8, 8, {});
  EXPECT_EQ(empty.square_count(), 0);
  EXPECT_EQ(empty.hole_count(), 64);
  EXPECT_TRUE(empty.complete());
}

TEST(BoardModel, ADropIsJudgedByIdentity) {
  // Row order: red, hole, blue / red, blue, red.
  BoardModel m = built(3, 2, {kRed, std::nullopt, kBlue, kRed, kBlue, kRed});
  const ColorId red = *m.color_at({0, 0}), blue = *m.color_at({2, 0});
  const ColorId unknown{static_cast<int>(m.colors().size())};
  using Drop = BoardModel::Drop;
  struct Step {
    const char* what;
    Cell cell;
    ColorId color;
    Drop want;
    int filled;
  };
  const Step steps[] = {
      {"left of the board", {-1, 0}, red, Drop::off_board, 0},
      {"below the board", {0, 2}, red, Drop::off_board, 0},
      {"a hole", {1, 0}, red, Drop::refused, 0},
      {"another colour", {2, 0}, red, Drop::refused, 0},
      {"a colour the board does not hold", {0, 0}, unknown, Drop::refused, 0},
      {"its colour", {0, 0}, red, Drop::accepted, 1},
      {"its colour again, now filled", {0, 0}, red, Drop::refused, 1},
      {"its colour elsewhere", {2, 1}, red, Drop::accepted, 2},
      {"blue on blue", {1, 1}, blue, Drop::accepted, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(m.drop(s.cell, s.color), s.want);
    EXPECT_EQ(m.filled_count(), s.filled);
  }
  EXPECT_TRUE(m.filled({0, 0}));
  EXPECT_FALSE(m.filled({0, 1}));
  EXPECT_FALSE(m.complete());
  EXPECT_EQ(m.drop({2, 0}, blue), Drop::accepted);
  EXPECT_EQ(m.drop({0, 1}, red), Drop::accepted);
  EXPECT_TRUE(m.complete());
}

TEST(BoardModel, NumbersGoByHueHighestFirstAndStayWithTheirColours) {
  // Hues: blue 240, green 120, red 0, and a second blue drawn alike. Magenta-ish red
  // (hue 350) is the highest.
  const Color rose = Color::from_hsv(350.0f / 360, 0.5f, 0.75f);
  BoardModel m = built(3, 2, {kRed, kBlue, kGreen, rose, kBlue, std::nullopt});
  std::map<std::string, int> number;
  for (Cell c : m.cells_in_column_order()) number[m.color(*m.color_at(c)).to_hex()] = m.number_of(*m.color_at(c));
  EXPECT_EQ(number, (std::map<std::string, int>{{rose.to_hex(), 1}, {kBlue.to_hex(), 2}, {kGreen.to_hex(), 3}, {kRed.to_hex(), 4}}));
  EXPECT_EQ(m.number_of(ColorId{static_cast<int>(m.colors().size())}), 0);
  EXPECT_EQ(m.number_of(ColorId{-1}), 0);

  std::vector<int> before;
  for (int i = 0; i < static_cast<int>(m.colors().size()); ++i) before.push_back(m.number_of(ColorId{i}));
  m.rearrange(m.hue_order());
  for (int i = 0; i < static_cast<int>(m.colors().size()); ++i) EXPECT_EQ(m.number_of(ColorId{i}), before[static_cast<std::size_t>(i)]);
}

// The swaps the model reports, replayed on the cells as they stood, give the cells as
// they stand: what the square board relies on to move its squares and balls.
void expect_swaps_replay(const BoardModel& before, const BoardModel& after, const std::vector<game::Swap>& swaps) {
  std::map<std::pair<int, int>, std::pair<std::optional<ColorId>, bool>> cells;
  auto key = [](Cell c) { return std::pair{c.column, c.row}; };
  for (int c = 0; c < before.columns(); ++c)
    for (int r = 0; r < before.rows(); ++r) cells[key({c, r})] = {before.color_at({c, r}), before.filled({c, r})};
  for (const game::Swap& s : swaps) {
    ASSERT_TRUE(before.color_at(s.from) && before.color_at(s.to)) << "a swap with a hole";
    std::swap(cells[key(s.from)], cells[key(s.to)]);
  }
  for (int c = 0; c < after.columns(); ++c)
    for (int r = 0; r < after.rows(); ++r) {
      EXPECT_EQ(cells[key({c, r})].first, after.color_at({c, r})) << c << "," << r;
      EXPECT_EQ(cells[key({c, r})].second, after.filled({c, r})) << c << "," << r;
    }
}

TEST(BoardModel, RearrangingMovesFillsWithTheirSquaresAndReportsEverySwap) {
  // Column order A, B, C, A, B (blue, green, red: A of highest hue) over a 4 × 2 board
  // with holes.
  BoardModel m = built(4, 2, {kBlue, std::nullopt, kBlue, std::nullopt, kGreen, kRed, std::nullopt, kGreen});
  const ColorId green = *m.color_at({0, 1});
  ASSERT_EQ(m.drop({3, 1}, green), BoardModel::Drop::accepted);  // the last square holds its ball
  const BoardModel start = m;
  const std::vector<ColorId> target = m.hue_order();
  ASSERT_EQ(target.size(), 5u);
  EXPECT_TRUE(std::is_sorted(target.begin(), target.end(),
                             [&](ColorId a, ColorId b) { return game::hue_before(m.color(a), m.color(b)); }));
  const BoardModel::Rearrangement done = m.rearrange(target);
  EXPECT_TRUE(m.matches(target));
  EXPECT_EQ(m.colors_in_column_order(), target);
  EXPECT_EQ(done.passes, 2);
  EXPECT_EQ(m.cells_in_column_order(), start.cells_in_column_order());  // holes stay holes
  EXPECT_EQ(m.filled_count(), 1);
  expect_swaps_replay(start, m, done.swaps);
  // The filled green square went with its fill to a green cell.
  int filled_green = 0;
  for (Cell c : m.cells_in_column_order()) filled_green += m.filled(c) && m.color_at(c) == green;
  EXPECT_EQ(filled_green, 1);

  // A board that matches already takes one pass and makes no swap of squares that differ.
  const BoardModel sorted = m;
  const BoardModel::Rearrangement again = m.rearrange(target);
  EXPECT_EQ(again.passes, 1);
  expect_swaps_replay(sorted, m, again.swaps);
  EXPECT_EQ(m.colors_in_column_order(), target);
}

TEST(BoardModel, ShuffledTargetsWithRepeatedColoursEndWithinTheCap) {
  // Three colours over 12 squares, from shuffled starts toward shuffled targets: a pass
  // does not always get there, and a block order gives no bound on the passes.
  Cells cells;
  for (int i = 0; i < 12; ++i) cells.push_back(i % 3 == 0 ? kRed : i % 3 == 1 ? kGreen : kBlue);
  std::mt19937 rng(11);
  int reached = 0;
  for (int round = 0; round < 200; ++round) {
    BoardModel m = built(4, 3, cells);
    std::vector<ColorId> target = m.colors_in_column_order();
    std::shuffle(target.begin(), target.end(), rng);
    std::vector<ColorId> squares = m.colors_in_column_order();
    std::shuffle(squares.begin(), squares.end(), rng);
    // Put the squares into a shuffled start first, then aim at the shuffled target.
    m.rearrange(squares);
    const BoardModel start = m;
    const BoardModel::Rearrangement done = m.rearrange(target);
    ASSERT_GE(done.passes, 1);
    ASSERT_LE(done.passes, m.square_count() + 1);
    reached += m.matches(target);
    expect_swaps_replay(start, m, done.swaps);
    std::vector<ColorId> now = m.colors_in_column_order();
    EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), target.begin()));
  }
  EXPECT_EQ(reached, 200);  // no bound is known, but these all get there
}

// Grouping by identity and grouping by hue, as the tray and the hue sort see the board,
// are one and the same on every board the game builds: colours that draw apart differ
// in hue too, so the hue sort's blocks are whole identities.
TEST(BoardModel, OnEveryBoardTheGameBuildsEachColourHasAHueOfItsOwn) {
  auto check = [](const std::vector<Color>& colors, const std::string& what) {
    Cells cells(colors.begin(), colors.end());
    const BoardModel m = built(8, 8, cells);
    std::set<float> hues;
    for (const Color& c : m.colors()) hues.insert(c.h());
    EXPECT_EQ(hues.size(), m.colors().size()) << what;
  };
  for (const auto& [key, family] : game::colormap_base())
    for (int n = 1; n <= 64; ++n) check(game::spaced_colors(family.hue_range, n, game::kMixColor), key + " x" + std::to_string(n));
  int pictures = 0;
  for (std::string_view family : game::kFamilies)
    for (const auto& [key, rec] : game::catalogue().table(family)->data) {
      if (rec.random_colors) continue;
      std::vector<Color> colors;
      for (const game::PatternCell& h : rec.pattern)
        if (h.present()) colors.push_back(game::RandomColor::rand_color_mix(game::color_from_text(h.color), game::kMixColor).quantized());
      check(colors, key);
      ++pictures;
    }
  EXPECT_GT(pictures, 150);
}

}  // namespace
