// Colour families and the palette generator: the family table itself, the evenly spaced
// pastel palettes a random-colour board gets, and the pastel mix of picture colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "game/colors/colormap.hpp"
#include "support/drawn.hpp"
#include "support/harness.hpp"

using engine::Color;
using game::RandomColor;
using testing_support::TestApp;

namespace {

// Finer than one 8-bit step (1/255, about 0.004), so this tolerance suits colours that were
// computed but not rounded to the screen's steps.
constexpr float kTol = 1e-4f;
// What the generator gives is on the screen's 8-bit steps (see support/drawn.hpp).
using testing_support::kHalfStep;
using testing_support::kStepHueDegrees;

// Hue in degrees, 0 to 360.
double hue_deg(const Color& c) { return static_cast<double>(c.h()) * 360.0; }

// Hues sort as plain numbers from 0 to 360, so a family that crosses 0 comes out split: red's 334,
// 345, 356, 7 sorts to 7, 334, 345, 356. Expected lists must be written in that order.
std::vector<double> sorted_hues(const std::vector<Color>& colors) {
  std::vector<double> out;
  for (const Color& c : colors) out.push_back(hue_deg(c));
  std::sort(out.begin(), out.end());
  return out;
}

::testing::AssertionResult near_color(const Color& got, const Color& want, float tol = kTol) {
  // Each channel is compared on its own, alpha included. A NaN channel fails every comparison and
  // so counts as a mismatch.
  if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol &&
      std::fabs(got.a - want.a) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << got << " is not " << want;
}

// Whether the palette holds each wanted colour exactly once (order free), as drawn.
::testing::AssertionResult same_colors(std::vector<Color> got, const std::vector<Color>& want) {
  // With equal sizes checked first, finding and removing a match for each wanted colour also
  // proves that nothing extra is left in the palette.
  if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " colours, want " << want.size();
  for (const Color& w : want) {
    auto it = std::find_if(got.begin(), got.end(), [&](const Color& g) { return g.to_hex() == w.to_hex(); });
    if (it == got.end()) return ::testing::AssertionFailure() << "missing " << w;
    // A matched colour is taken out of the local copy, so a colour wanted twice has to be there
    // twice.
    got.erase(it);
  }
  return ::testing::AssertionSuccess();
}

class Palette : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so t must stay declared above rc: the reference
  // is taken from the app that t holds.
  Palette() : rc(*game::random_color(*t.app)) {}
  TestApp t{true};
  RandomColor& rc;
};

TEST(ColourFamilies, TableHoldsEveryFamilyWithItsRangeRowAndLabelColours) {
  struct Row {
    const char* key;
    int low, high, level;
    const char* font, *outline;
  };
  // A negative low end means the range crosses 0: red's -26 is 334 degrees. The level is the
  // family's set row, and -1 marks monochrome, which has none.
  const Row rows[] = {
      {"monochrome", 0, 0, -1, "FFFFFF", "444444"}, {"rainbow", 0, 360, 0, "FFFFFF", "444444"},
      {"red", -26, 18, 1, "FF4136", "800600"},      {"orange", 19, 46, 2, "FF851B", "663000"},
      {"yellow", 47, 62, 3, "FFDC00", "665800"},    {"green", 63, 178, 4, "2ECC40", "11541D"},
      {"blue", 179, 257, 5, "00B0DC", "114BEC"},    {"purple", 258, 282, 6, "B10DC9", "6D0994"},
      {"pink", 283, 334, 7, "EF8BDF", "F012BE"},
  };
  // The size check together with a successful lookup of each distinct key below means the table
  // holds no family beyond these rows.
  EXPECT_EQ(game::colormap_base().size(), std::size(rows));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.key);
    const game::ColorFamily* f = game::color_family(r.key);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->hue_range[0], r.low);
    EXPECT_EQ(f->hue_range[1], r.high);
    EXPECT_EQ(f->set_row, r.level);
    EXPECT_EQ(f->font_color, r.font);
    EXPECT_EQ(f->font_outline_modulate, r.outline);
    if (r.level >= 0) {
      EXPECT_EQ(game::family_of_set_row(r.level), r.key);
    }
  }
  // Lookup is case-sensitive, and an unknown key gives null. Set rows run from 0 to 7, and a row
  // on either side of that gives an empty name.
  EXPECT_EQ(game::color_family("Red"), nullptr);
  EXPECT_EQ(game::family_of_set_row(-1), "");
  EXPECT_EQ(game::family_of_set_row(8), "");
}

TEST(ColourFamilies, TheSevenHueFamiliesTileTheCircle) {
  const char* order[] = {"red", "orange", "yellow", "green", "blue", "purple", "pink"};
  for (std::size_t i = 1; i < std::size(order); ++i)
    EXPECT_EQ(game::color_family(order[i])->hue_range[0], game::color_family(order[i - 1])->hue_range[1] + 1)
        << order[i];
  // The joint that closes the circle shares its degree: pink ends at 334, which is red's -26 +
  // 360. The other joints step by one, as from 18 to 19.
  EXPECT_EQ(game::color_family("pink")->hue_range[1], game::color_family("red")->hue_range[0] + 360);
}

TEST_F(Palette, GeneratorTakesTheFamilyTable) {
  EXPECT_EQ(rc.colormap.size(), game::colormap_base().size());
  EXPECT_EQ(rc.get_hue_range("red"), (std::array<int, 2>{-26, 18}));
  EXPECT_EQ(rc.get_hue_range("monochrome"), (std::array<int, 2>{0, 0}));
  // An empty or unknown key falls back to the whole circle, the same range that rainbow has.
  EXPECT_EQ(rc.get_hue_range(""), (std::array<int, 2>{0, 360}));
  EXPECT_EQ(rc.get_hue_range("teal"), (std::array<int, 2>{0, 360}));
  EXPECT_TRUE(near_color(rc.mix_color, {0.5f, 0.5f, 0.5f, 0.5f}, 0));
}

// Each pure hue is halved and raised by 0.25. Hue 90 is (0.5, 1, 0) and becomes (0.5, 0.75, 0.25).
TEST_F(Palette, RainbowOfFourIsTheFourQuarterPastels) {
  EXPECT_TRUE(same_colors(rc.generate("rainbow", 4, true),
                          {{0.75f, 0.25f, 0.25f}, {0.5f, 0.75f, 0.25f}, {0.25f, 0.75f, 0.75f}, {0.5f, 0.25f, 0.75f}}));
}

struct HueCase {
  const char* family;
  int count;
  std::vector<double> hues;  // degrees, ascending
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in HueCase's namespace.
// Failure messages then name the case, such as "red x4", instead of dumping bytes.
void PrintTo(const HueCase& c, std::ostream* os) { *os << c.family << " x" << c.count; }

class PaletteHues : public Palette, public ::testing::WithParamInterface<HueCase> {};

TEST_P(PaletteHues, SpreadEvenlyFromTheLowEnd) {
  const HueCase& c = GetParam();
  std::vector<Color> p = rc.generate(c.family, c.count, true);
  // This has to stop the test on a mismatch, because the loop below indexes both lists by the same
  // i.
  ASSERT_EQ(p.size(), c.hues.size());
  std::vector<double> got = sorted_hues(p);
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.hues[i], kStepHueDegrees) << "hue " << i;
  for (const Color& col : p) {
    // Every colour is a pastel: value 0.75, saturation 2/3, opaque, as the 8-bit steps allow.
    EXPECT_NEAR(col.v(), 0.75f, kHalfStep);
    // The pastel mix leaves the largest channel at 0.75 and the smallest at 0.25, and (0.75 -
    // 0.25) / 0.75 is 2/3.
    EXPECT_NEAR(col.s(), 2.0f / 3.0f, kHalfStep);
    EXPECT_EQ(col.a, 1.0f);
    EXPECT_EQ(col, col.quantized());
  }
}

// The spacing is (high - low) / count, starting at the low end. Green x5 has (178 - 63) / 5 = 23,
// giving 63, 86, 109, 132, 155. A count of one gives the low end alone, and a count of zero an
// empty palette.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteHues,
    ::testing::Values(HueCase{"rainbow", 4, {0, 90, 180, 270}}, HueCase{"rainbow", 6, {0, 60, 120, 180, 240, 300}},
                      HueCase{"red", 4, {7, 334, 345, 356}}, HueCase{"yellow", 3, {47, 52, 57}},
                      HueCase{"green", 5, {63, 86, 109, 132, 155}}, HueCase{"red", 1, {334}},
                      HueCase{"orange", 1, {19}}, HueCase{"yellow", 1, {47}}, HueCase{"green", 1, {63}},
                      HueCase{"blue", 1, {179}}, HueCase{"purple", 1, {258}}, HueCase{"pink", 1, {283}},
                      HueCase{"rainbow", 1, {0}}, HueCase{"", 3, {0, 120, 240}}, HueCase{"teal", 3, {0, 120, 240}},
                      HueCase{"purple", 0, {}}),
    [](const ::testing::TestParamInfo<HueCase>& i) {
      // Test names must be unique within the suite, so the key and the count are joined, as in
      // "red_4" and "red_1". The empty key is spelled out as "empty".
      return std::string(*i.param.family ? i.param.family : "empty") + "_" + std::to_string(i.param.count);
    });

TEST_F(Palette, NamedColoursOfTheSpacedPalettes) {
  auto has = [](const std::vector<Color>& p, Color want) {
    return std::any_of(p.begin(), p.end(), [&](const Color& c) { return c.to_hex() == want.to_hex(); });
  };
  EXPECT_TRUE(has(rc.generate("rainbow", 6, true), {0.75f, 0.75f, 0.25f}));  // hue 60
  // Hue 334 is 26 degrees short of full red, so its blue is 26/60 = 0.4333, and the mix makes that
  // 0.2167 + 0.25 = 0.4667.
  EXPECT_TRUE(has(rc.generate("red", 4, true), {0.75f, 0.25f, 0.4667f}));   // hue 334
}

TEST_F(Palette, UnknownOrEmptyKeysPaintLikeRainbow) {
  std::vector<double> rainbow = sorted_hues(rc.generate("rainbow", 7, true));
  for (const char* key : {"", "teal", "RAINBOW"}) {
    // "RAINBOW" is here because keys are case-sensitive: it is an unknown key that takes the full
    // circle. Sorting removes the shuffle, which differs from one palette to the next.
    std::vector<double> got = sorted_hues(rc.generate(key, 7, true));
    ASSERT_EQ(got.size(), rainbow.size()) << key;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], rainbow[i], 1e-3) << key;
  }
}

// The family's range is 0 to 0, so the spacing is zero and every colour has hue 0, whatever the
// count.
TEST_F(Palette, MonochromeIsAlwaysThePastelOfPureRed) {
  for (int n : {1, 2, 9, 64}) {
    std::vector<Color> p = rc.generate("monochrome", n, true);
    ASSERT_EQ(p.size(), static_cast<std::size_t>(n));
    for (const Color& c : p) EXPECT_EQ(c, Color(0.75f, 0.25f, 0.25f, 1).quantized());
  }
}

TEST_F(Palette, HuesStayInsideTheFamilyAndNeverReachItsHighEnd) {
  for (const auto& [key, fam] : game::colormap_base()) {
    if (key == "monochrome") continue;
    // The ends are held as doubles so that the spacing below is not an integer division: red x13
    // is 44 / 13, not 3.
    double low = fam.hue_range[0], high = fam.hue_range[1];
    for (int n : {1, 2, 3, 13, 40, 64}) {
      std::vector<double> hues = sorted_hues(rc.generate(key, n, true));
      ASSERT_EQ(hues.size(), static_cast<std::size_t>(n));
      std::vector<double> rels;
      for (double h : hues) {
        // For red x4, hue 334 gives 360, which wraps to 0, and hue 7 gives 33. The wrap limits sit
        // one hue step below 0 and 360, so a low-end hue rounded slightly downwards stays near 0
        // instead of landing near 360.
        double rel = h - low;  // degrees above the low end, around the circle
        while (rel < -kStepHueDegrees) rel += 360;
        while (rel >= 360 - kStepHueDegrees) rel -= 360;
        rels.push_back(rel);
      }
      // The hues were sorted by absolute degree, and measuring from the low end changes that order
      // for a range that crosses 0.
      std::sort(rels.begin(), rels.end());
      // From the low end up, never reaching the high end: the highest is a spacing below it.
      const double d = (high - low) / n;
      EXPECT_NEAR(rels.front(), 0, kStepHueDegrees) << key << " x" << n;
      // For red x4 the bound is 44 - 11 = 33 plus the rounding allowance, so a palette that
      // reached 18 degrees would fail.
      EXPECT_LT(rels.back(), high - low - d + kStepHueDegrees) << key << " x" << n;
      // Evenly spaced: one spacing between neighbours. Where the spacing is finer than the
      // 8-bit steps, neighbours may be drawn (and so be) one colour.
      for (std::size_t i = 1; i < rels.size(); ++i)
        EXPECT_NEAR(rels[i] - rels[i - 1], d, 2 * kStepHueDegrees) << key << " x" << n << " hue " << i;
    }
  }
}

TEST_F(Palette, APaletteComesShuffled) {
  // 64 spaced hues in generation order would be ascending from the low end; shuffled, the
  // chance of that order is nil.
  std::vector<Color> p = rc.generate("rainbow", 64, true);
  // The hues are kept in palette order here. The sorting helper would hide the shuffle this test
  // looks for.
  std::vector<double> in_order;
  for (const Color& c : p) in_order.push_back(hue_deg(c));
  EXPECT_FALSE(std::is_sorted(in_order.begin(), in_order.end()));
  // And a new seed gives another order.
  t.app->randomize();
  std::vector<Color> q = rc.generate("rainbow", 64, true);
  EXPECT_NE(p, q);
  // Compared without regard to order, the two palettes match, so the seed moves the colours around
  // but does not change them.
  EXPECT_TRUE(same_colors(q, p));
}

TEST(HsvToRgb, PicksTheSixSectors) {
  struct Case {
    double h, s, v;
    Color want;
  };
  // Hue is a fraction of a turn, and 1.0 wraps to the same red as 0. For hue 0.9, 0.9 * 6 = 5.4 is
  // sector 5, where blue falls: 1 - 0.25 * 0.4 = 0.9. With zero saturation the hue has no effect.
  const Case cases[] = {
      {0, 1, 1, {1, 0, 0}},           {1.0 / 6, 1, 1, {1, 1, 0}},      {1.0 / 3, 1, 1, {0, 1, 0}},
      {0.5, 1, 1, {0, 1, 1}},         {2.0 / 3, 1, 1, {0, 0, 1}},      {5.0 / 6, 1, 1, {1, 0, 1}},
      {1.0, 1, 1, {1, 0, 0}},         {0.25, 1, 1, {0.5f, 1, 0}},      {0.5, 0.5, 0.8, {0.4f, 0.8f, 0.8f}},
      {0.9, 0.25, 1, {1, 0.75f, 0.9f}}, {0.1, 0, 0.3, {0.3f, 0.3f, 0.3f}},
  };
  for (const Case& c : cases) EXPECT_TRUE(near_color(RandomColor::hsv_to_rgb(c.h, c.s, c.v), c.want)) << "h=" << c.h;
}

TEST(PastelMix, AveragesWithHalfWhiteAndIsAlwaysOpaque) {
  const Color mix{0.5f, 0.5f, 0.5f, 0.5f};
  struct Case {
    Color in, want;
  };
  // Each channel is averaged with 0.5, so black gives 0.25 and white 0.75. The input's alpha plays
  // no part: blue at 0.3 mixes just as opaque blue would.
  const Case cases[] = {
      {engine::colors::black, {0.25f, 0.25f, 0.25f, 1}},
      {engine::colors::white, {0.75f, 0.75f, 0.75f, 1}},
      {engine::colors::transparent, {0.75f, 0.75f, 0.75f, 1}},
      {{0, 0, 1, 0.3f}, {0.25f, 0.25f, 0.75f, 1}},
      {{1, 0, 0, 1}, {0.75f, 0.25f, 0.25f, 1}},
  };
  for (const Case& c : cases) EXPECT_TRUE(near_color(RandomColor::rand_color_mix(c.in, mix), c.want)) << c.in;
}

TEST_F(Palette, AdaptingKeepsOrderAndLength) {
  EXPECT_TRUE(rc.adapt_colors({}).empty());
  // The list repeats blue and includes a fully transparent green, to show that duplicates are kept
  // in place and that alpha is raised to 1.
  const std::vector<Color> in = {{0, 0, 1}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0, 0}, {1, 1, 0}};
  std::vector<Color> out = rc.adapt_colors(in);
  ASSERT_EQ(out.size(), in.size());
  for (std::size_t i = 0; i < in.size(); ++i)
    EXPECT_EQ(out[i], RandomColor::rand_color_mix(in[i], rc.mix_color).quantized()) << "colour " << i;
  EXPECT_EQ(out[0], out[2]);  // equal colours stay bit-for-bit equal
  EXPECT_EQ(out[3].a, 1.0f);
}

}  // namespace
