// The level report: its colour science against published values, its statistics on
// small hand-worked cases, the colours it measures against the game's own board, and
// each threshold on small made-up catalogues.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/element.hpp"
#include "game/board/square.hpp"
#include "game/board/square_board.hpp"
#include "game/levels/catalogue_load.hpp"
#include "game/state/global.hpp"
#include "measures.hpp"
#include "report.hpp"
#include "support/harness.hpp"

namespace level_report {
namespace {

using engine::Color;
using game::PatternCell;
using game::LevelRecord;

LevelRecord block(const std::string& name, int squares, const std::vector<std::string>& colours);

// ---------------------------------------------------------------- colour science

TEST(Ciede2000, MatchesThePublishedTestPairs) {
  // Sharma, Wu & Dalal (2005), table 1: all 34 pairs, among them the hue-angle and
  // mean-hue edge cases that catch most mistakes.
  struct Pair {
    Lab x, y;
    double de;
  };
  const Pair pairs[] = {
      {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
      {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
      {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
      {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
      {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
      {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
      {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
      {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
      {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
      {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
      {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
      {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
      {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
      {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
      {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
      {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
      {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  int n = 0;
  for (const Pair& p : pairs) {
    SCOPED_TRACE("pair " + std::to_string(++n));
    EXPECT_NEAR(ciede2000(p.x, p.y), p.de, 5e-5);
    EXPECT_NEAR(ciede2000(p.y, p.x), p.de, 5e-5);
  }
  EXPECT_EQ(ciede2000(pairs[0].x, pairs[0].x), 0.0);
}

TEST(Colours, SrgbToLabAtTheCornersOfTheCube) {
  struct Case {
    Rgb rgb;
    Lab lab;
  };
  // White and black by definition; pure red and pure green as every D65 table gives them.
  const Case cases[] = {
      {{1, 1, 1}, {100, 0, 0}},
      {{0, 0, 0}, {0, 0, 0}},
      {{1, 0, 0}, {53.2408, 80.0925, 67.2032}},
      {{0, 1, 0}, {87.7347, -86.1827, 83.1793}},
  };
  for (const Case& c : cases) {
    Lab got = lab_of(c.rgb);
    EXPECT_NEAR(got.L, c.lab.L, 2e-3);
    EXPECT_NEAR(got.a, c.lab.a, 2e-3);
    EXPECT_NEAR(got.b, c.lab.b, 2e-3);
  }
}

TEST(Dichromacy, MachadoMatricesWorkOnLinearLight) {
  // Greys keep their grey (every row of both matrices adds up to one).
  for (double v : {0.0, 0.25, 0.5, 1.0}) {
    for (Vision vision : {Vision::deuteranopia, Vision::protanopia}) {
      Rgb s = simulate({v, v, v}, vision);
      EXPECT_NEAR(s.r, v, 1e-5);
      EXPECT_NEAR(s.g, v, 1e-5);
      EXPECT_NEAR(s.b, v, 1e-5);
    }
  }
  // The primaries come out as the matrix columns, clipped to the screen and re-encoded
  // to sRGB: worked by hand. Applied to gamma-encoded values the columns would come out
  // as they stand (0.367, 0.280 for red under deuteranopia).
  struct Case {
    Vision vision;
    Rgb in, out;
  };
  const Case cases[] = {
      {Vision::deuteranopia, {1, 0, 0}, {0.640060, 0.565807, 0.0}},
      {Vision::deuteranopia, {0, 1, 0}, {0.936051, 0.839248, 0.229192}},
      {Vision::protanopia, {1, 0, 0}, {0.426608, 0.372654, 0.0}},
      {Vision::protanopia, {0, 0, 1}, {0.0, 0.347867, 1.0}},
      {Vision::normal, {0.3, 0.6, 0.9}, {0.3, 0.6, 0.9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vision_name(c.vision));
    Rgb got = simulate(c.in, c.vision);
    EXPECT_NEAR(got.r, c.out.r, 1e-5);
    EXPECT_NEAR(got.g, c.out.g, 1e-5);
    EXPECT_NEAR(got.b, c.out.b, 1e-5);
  }
}

TEST(Dichromacy, YellowAgainstGreenPartsForNormalVisionOnly) {
  // The pastel yellow and green of a gem picture, as the board draws them: far apart to
  // normal vision, one colour to a protanope, and close to a deuteranope.
  const std::vector<Color> drawn = drawn_colours(block("gem", 2, {"#fff266", "#3ea629"}), "green");
  auto apart = [&](Vision v) { return ciede2000(lab_of(simulate(rgb_of(drawn[0]), v)), lab_of(simulate(rgb_of(drawn[1]), v))); };
  EXPECT_GT(apart(Vision::normal), 20);
  EXPECT_LT(apart(Vision::protanopia), 1);
  EXPECT_LT(apart(Vision::deuteranopia), apart(Vision::normal) / 2);
}

// ---------------------------------------------------------------- statistics

TEST(Spearman, TiesShareTheirMeanRank) {
  const std::vector<double> values{3, 1, 3, 2};
  EXPECT_EQ(average_ranks(values), (std::vector<double>{3.5, 1, 3.5, 2}));
  // Worked by hand: ranks of y are 1, 2.5, 2.5, 6, 4.5, 4.5, so rho = 13.5 / sqrt(17.5 x 16.5).
  // The textbook shortcut 1 - 6 sum d^2 / (n (n^2 - 1)) would give 0.8: it holds without ties only.
  const std::vector<double> x{1, 2, 3, 4, 5, 6}, y{10, 20, 20, 40, 30, 30};
  ASSERT_TRUE(spearman(x, y));
  EXPECT_NEAR(*spearman(x, y), 13.5 / std::sqrt(17.5 * 16.5), 1e-12);
  const std::vector<double> down{6, 5, 4, 3, 2, 1};
  EXPECT_NEAR(*spearman(x, down), -1, 1e-12);
  // Undefined: too few pairs, a constant side, unequal lengths.
  const std::vector<double> one{1}, same{7, 7, 7, 7, 7, 7}, short_x{1, 2};
  EXPECT_FALSE(spearman(one, one));
  EXPECT_FALSE(spearman(x, same));
  EXPECT_FALSE(spearman(short_x, y));
}

TEST(Overlap, IntersectionOverUnionOfTheSquareSets) {
  EXPECT_DOUBLE_EQ(intersection_over_union(0b1111, 0b0111), 0.75);
  EXPECT_DOUBLE_EQ(intersection_over_union(0b1100, 0b0011), 0.0);
  EXPECT_DOUBLE_EQ(intersection_over_union(~0ull, ~0ull), 1.0);
  EXPECT_DOUBLE_EQ(intersection_over_union(0, 0), 1.0);
}

TEST(Report, ValuesAreCutSoThatAPrintedFailureIsAFailure) {
  EXPECT_EQ(cut(9.96, 1), "9.9");
  EXPECT_EQ(cut(10.0, 1), "10.0");
  EXPECT_EQ(cut(0.29, 2), "0.29");
  EXPECT_EQ(cut(0.8999, 2), "0.89");
  EXPECT_EQ(cut(-0.001, 2), "-0.01");
}

// ---------------------------------------------------------------- levels

// A picture from rows of legend characters.
LevelRecord picture(const std::string& name, const std::vector<std::string>& rows,
                    const std::vector<std::pair<char, std::string>>& legend) {
  LevelRecord r;
  r.name = name;
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (std::size_t col = 0; col < rows[row].size(); ++col) {
      char c = rows[row][col];
      auto it = std::find_if(legend.begin(), legend.end(), [c](const auto& e) { return e.first == c; });
      if (it == legend.end()) continue;
      r.pattern[row * 8 + col] = PatternCell{PatternCell::Kind::color, it->second};
    }
  return r;
}

// The first `squares` cells of the board, dealt the colours round-robin.
LevelRecord block(const std::string& name, int squares, const std::vector<std::string>& colours) {
  LevelRecord r;
  r.name = name;
  for (int i = 0; i < squares; ++i) r.pattern[i] = PatternCell{PatternCell::Kind::color, colours[i % colours.size()]};
  return r;
}

LevelRecord random_level(int squares) {
  LevelRecord r;
  r.name = "random";
  r.random_colors = true;
  for (int i = 0; i < squares; ++i) r.pattern[i].kind = PatternCell::Kind::generated;
  return r;
}

void put(game::Catalogue& cat, std::string_view family, int n, LevelRecord r) {
  game::LevelTable* t = game::mutable_table(cat, family);
  t->family = std::string(family);
  t->data[game::level_key(family, n)] = std::move(r);
}

std::vector<std::string> problems_at(const Report& rep, std::string_view where) {
  std::vector<std::string> out;
  for (const Problem& p : rep.problems)
    if (p.where == where) out.push_back(p.what);
  return out;
}

class DrawnColours : public ::testing::Test {
 protected:
  DrawnColours() {
    container = t.app->root().add_child(std::make_unique<engine::Container>("CTablero"));
    container->set_size({480, 480});
  }
  // Every square's colour as the game's own board gives it, in 8 bits, in row order.
  std::vector<Color> board_colours(const LevelRecord& r, const char* family) {
    game::global(*t.app)->selection.family = family;
    board.init(container, 8, 8, r.pattern, r.random_colors);
    std::vector<Color> out;
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (game::Square* sq = board.at({col, row})) out.push_back(to_8bit(sq->self_modulate()));
    return out;
  }
  testing_support::TestApp t{true};
  engine::Element* container = nullptr;
  game::SquareBoard board;
};

TEST_F(DrawnColours, AreTheBoardsOwnColours) {
  // Deep, pale and grey texts, in a picture: square for square the board's colours.
  const LevelRecord pic = block("mixed", 12, {"#e23b3b", "#262a45", "#f8f4ee", "#808080", "#3fae4f", "#8cc63f"});
  EXPECT_EQ(drawn_colours(pic, "red"), board_colours(pic, "red"));
  // A random level: the same palette, which the board shuffles.
  const LevelRecord random = random_level(40);
  std::vector<Color> ours = drawn_colours(random, "green"), theirs = board_colours(random, "green");
  auto order = [](const Color& a, const Color& b) { return std::tie(a.r, a.g, a.b) < std::tie(b.r, b.g, b.b); };
  std::sort(ours.begin(), ours.end(), order);
  std::sort(theirs.begin(), theirs.end(), order);
  EXPECT_EQ(ours, theirs);
}

TEST(MeasureLevel, CountsColoursInPlayAndFindsTheClosestPair) {
  // A deep and a pale red share their hue, so they are one colour in play.
  const LevelRecord r = picture("flag", {"rrRR", "gggg", "bbbb"},
                                {{'r', "#ff0000"}, {'R', "#800000"}, {'g', "#00ff00"}, {'b', "#00ee22"}});
  const LevelMeasure m = measure_level("green", 3, r);
  EXPECT_EQ(m.squares, 12);
  EXPECT_EQ(m.colours, 3);
  EXPECT_EQ(m.shape, 0xfull | (0xfull << 8) | (0xfull << 16));
  ASSERT_TRUE(m.under(Vision::normal));
  EXPECT_EQ(m.under(Vision::normal)->first, "#00ff00");
  EXPECT_EQ(m.under(Vision::normal)->second, "#00ee22");
  EXPECT_LT(m.under(Vision::normal)->delta_e, kMinNormal);
  // One colour: no pair at all.
  const LevelMeasure single = measure_level("red", 5, block("dot", 8, {"#ff0000", "#400000"}));
  EXPECT_EQ(single.colours, 1);
  EXPECT_FALSE(single.under(Vision::normal));
}

TEST(Exceptions, ReadLineByLineWithAReasonEach) {
  const ExceptionFile good = parse_exceptions(
      "# comment\n\ngreen 12 the two greens of a leaf\r\n  pink 3   the blush of a cheek  \n", "ex.txt");
  EXPECT_TRUE(good.errors.empty());
  ASSERT_EQ(good.entries.size(), 2u);
  EXPECT_EQ(good.entries[0].family, "green");
  EXPECT_EQ(good.entries[0].number, 12);
  EXPECT_EQ(good.entries[0].reason, "the two greens of a leaf");
  EXPECT_EQ(good.entries[1].reason, "the blush of a cheek");
  EXPECT_EQ(good.entries[1].line, 4);

  struct Bad {
    const char* line;
    const char* says;
  };
  const Bad bad[] = {
      {"teal 3 a reason", "'teal' is not a set with pictures"},
      {"rainbow 3 a reason", "'rainbow' is not a set with pictures"},
      {"red 25 a reason", "'25' is not a picture's level number"},
      {"red 0 a reason", "'0' is not a picture's level number"},
      {"red 07 a reason", "'07' is not a picture's level number"},
      {"red x a reason", "'x' is not a picture's level number"},
      {"red 7", "red 7 needs a reason"},
  };
  for (const Bad& b : bad) {
    ExceptionFile f = parse_exceptions(b.line, "ex.txt");
    ASSERT_EQ(f.errors.size(), 1u) << b.line;
    EXPECT_NE(f.errors[0].find(std::string("ex.txt:1: ") + b.says), std::string::npos) << f.errors[0];
    EXPECT_TRUE(f.entries.empty());
  }
  ExceptionFile twice = parse_exceptions("red 7 one\nred 7 two\n", "ex.txt");
  ASSERT_EQ(twice.errors.size(), 1u);
  EXPECT_EQ(twice.errors[0], "ex.txt:2: red 7 is listed twice (first at line 1)");
}

TEST(Exceptions, TheListInTheDataReadsAndNamesOnlyPictures) {
  const std::optional<ExceptionFile> f = read_exceptions(VELMO_COLOUR_EXCEPTIONS);
  ASSERT_TRUE(f) << VELMO_COLOUR_EXCEPTIONS;
  EXPECT_EQ(f->errors, std::vector<std::string>{});
  const Report rep = build_report(game::catalogue(), f->entries);
  for (const Problem& p : rep.problems) EXPECT_EQ(p.what.find("exceptions list"), std::string::npos) << p.where;
}

TEST(Thresholds, CloseColoursBreakUnlessTheLevelIsExcepted) {
  game::Catalogue cat;
  // Two greens 12 degrees apart; a yellow and a green that only dichromats confuse; a
  // picture of well parted colours; and a random level, never judged.
  put(cat, "green", 1, block("two greens", 30, {"#00ff00", "#33ff00", "#0000ff"}));
  put(cat, "green", 2, block("yellow green", 32, {"#fff266", "#3ea629"}));
  put(cat, "green", 3, block("parted", 34, {"#ff0000", "#0000ff", "#ffff00"}));
  put(cat, "green", 25, random_level(64));

  const Report plain = only_sets(build_report(cat, {}), {"green"});
  const std::vector<std::string> greens = problems_at(plain, "green 1 two greens");
  ASSERT_FALSE(greens.empty());
  EXPECT_NE(greens[0].find("to normal vision (at least 10): #00ff00 and #33ff00"), std::string::npos) << greens[0];
  const std::vector<std::string> gem = problems_at(plain, "green 2 yellow green");
  ASSERT_FALSE(gem.empty());
  for (const std::string& p : gem) EXPECT_EQ(p.find("normal vision"), std::string::npos) << p;
  EXPECT_NE(gem.back().find("under protanopia (at least 5): #fff266 and #3ea629"), std::string::npos) << gem.back();
  EXPECT_TRUE(problems_at(plain, "green 3 parted").empty());
  EXPECT_TRUE(problems_at(plain, "green 25 random").empty());
  EXPECT_NE(table_text(plain).find("!"), std::string::npos);

  // Excepted: still measured and marked, no longer a problem. An exception that is not
  // needed is a note; one that names no picture is a problem.
  const Report excepted = only_sets(
      build_report(cat, {{"green", 1, "leaf", 1}, {"green", 3, "not needed", 2}, {"green", 4, "no such", 3}}), {"green"});
  EXPECT_TRUE(problems_at(excepted, "green 1 two greens").empty());
  EXPECT_EQ(problems_at(excepted, "green 2 yellow green").size(), gem.size());
  EXPECT_EQ(problems_at(excepted, "green 4").size(), 1u);
  ASSERT_EQ(excepted.notes.size(), 1u);
  EXPECT_EQ(excepted.notes[0].where, "green 3 parted");
  EXPECT_NE(table_text(excepted).find("~"), std::string::npos);
}

TEST(Thresholds, NearCopiesOfAnOutlineBreakAcrossSetsButFullBoardsDoNot) {
  game::Catalogue cat;
  // Ten squares each: sharing nine of eleven is 0.82, sharing all ten is 1.
  put(cat, "red", 1, block("ten", 10, {"#ff0000"}));
  put(cat, "red", 2, picture("nine and one", {"########", "#.......", "#"}, {{'#', "#ff0000"}}));
  put(cat, "purple", 1, block("same ten", 10, {"#8000ff"}));
  put(cat, "blue", 1, block("full", 64, {"#0000ff"}));
  put(cat, "pink", 1, block("full too", 64, {"#ff00ff"}));
  const Report rep = build_report(cat, {});
  ASSERT_EQ(rep.overlaps.size(), 1u);  // the two full boards, alike as they are, make none
  EXPECT_EQ(rep.overlaps[0].first, "red 1 ten");
  EXPECT_EQ(rep.overlaps[0].second, "purple 1 same ten");
  EXPECT_DOUBLE_EQ(rep.overlaps[0].iou, 1.0);
  // The overlap is a problem of both sets.
  EXPECT_EQ(problems_at(only_sets(rep, {"red"}), "red 1 ten / purple 1 same ten").size(), 1u);
  EXPECT_EQ(problems_at(only_sets(rep, {"purple"}), "red 1 ten / purple 1 same ten").size(), 1u);
  const auto red2 = std::find_if(rep.levels.begin(), rep.levels.end(), [](const LevelMeasure& m) { return m.number == 2; });
  ASSERT_NE(red2, rep.levels.end());
  EXPECT_NEAR(red2->alike_iou, 9.0 / 11.0, 1e-12);
}

TEST(Thresholds, ASetMustClimb) {
  game::Catalogue cat;
  for (int n = 1; n <= 6; ++n) {
    put(cat, "orange", n, block("up", 10 + 5 * n, {"#ff8000", "#0000ff"}));
    put(cat, "yellow", n, block("down", 50 - 5 * n, {"#ffff00", "#0000ff"}));
    put(cat, "pink", n, block("flat", 20, {"#ff00ff", "#00ff00"}));
  }
  put(cat, "orange", 25, random_level(64));  // a random level 25 has no say in a hue set's ramp
  const Report rep = build_report(cat, {});
  auto ramp = [&](std::string_view f) {
    return *std::find_if(rep.ramps.begin(), rep.ramps.end(), [&](const Ramp& r) { return r.family == f; });
  };
  EXPECT_EQ(ramp("orange").levels, 6);
  EXPECT_NEAR(*ramp("orange").rho, 1.0, 1e-12);
  EXPECT_NEAR(*ramp("yellow").rho, -1.0, 1e-12);
  EXPECT_FALSE(ramp("pink").rho);
  EXPECT_EQ(problems_at(rep, "orange"), std::vector<std::string>{});
  ASSERT_EQ(problems_at(rep, "yellow").size(), 1u);
  EXPECT_EQ(problems_at(rep, "yellow")[0].substr(0, 10), "ramp -1.00");
  EXPECT_EQ(problems_at(rep, "pink").size(), 1u);
}

TEST(Proposal, SortsEachKindOfPlaceByBusyness) {
  game::Catalogue cat;
  // Red: single colours at 5 and 21, the shared name at 17; all the rest are free.
  for (int n = 1; n <= 24; ++n) {
    if (n == 5 || n == 21) continue;
    put(cat, "red", n, block("free", 40 - n, {"#ff0000", "#00ff00"}));
  }
  put(cat, "red", 5, block("big dot", 50, {"#ff0000"}));
  put(cat, "red", 21, block("small dot", 20, {"#ff0000"}));
  const Report rep = build_report(cat, {});
  const Proposal p = propose_order(rep, "red");
  ASSERT_EQ(p.order.size(), 24u);
  auto from = [&](int to) { return std::find_if(p.order.begin(), p.order.end(), [&](auto& e) { return e.first == to; })->second; };
  EXPECT_EQ(from(5), 21);   // the two single-colour pictures trade places
  EXPECT_EQ(from(21), 5);
  EXPECT_EQ(from(17), 17);  // the shared name stays
  EXPECT_EQ(from(1), 24);   // the calmest free picture opens the set
  EXPECT_EQ(from(24), 1);
  const auto now = std::find_if(rep.ramps.begin(), rep.ramps.end(), [](const Ramp& r) { return r.family == "red"; });
  ASSERT_TRUE(p.rho && now->rho);
  EXPECT_LT(*now->rho, 0);
  EXPECT_GT(*p.rho, 0.8);
}

}  // namespace
}  // namespace level_report
