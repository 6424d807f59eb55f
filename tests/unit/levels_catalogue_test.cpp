// The embedded level catalogue: every content rule holds on the files the game ships,
// and the lookup the menus use finds exactly the levels that exist.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "game/levels/catalogue.hpp"
#include "game/levels/catalogue_check.hpp"
#include "game/levels/catalogue_load.hpp"

namespace game {
namespace {

// Passes only when the rule found nothing. Otherwise the failure text carries the count and
// describe()'s listing, so EXPECT_TRUE prints the offending levels instead of a bare "false".
testing::AssertionResult Clean(const Findings& found) {
  if (found.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << found.size() << " offending:\n" << describe(found);
}

TEST(LevelsCatalogue, EveryEmbeddedFileReadsCleanly) {
  // Joined into one text first, so a single failing run shows all the load errors together.
  std::string all;
  for (const std::string& e : catalogue_errors()) all += "  " + e + "\n";
  EXPECT_TRUE(catalogue_errors().empty()) << all;
}

TEST(LevelsCatalogue, EachSetHasItsLevelNumbers) { EXPECT_TRUE(Clean(check_level_numbers(catalogue()))); }
TEST(LevelsCatalogue, PicturesAndRandomLevelsWhereTheyBelong) { EXPECT_TRUE(Clean(check_record_kinds(catalogue()))); }
TEST(LevelsCatalogue, NoGreyColours) { EXPECT_TRUE(Clean(check_no_greys(catalogue()))); }
TEST(LevelsCatalogue, EveryBoardHasAtLeastFourSquares) { EXPECT_TRUE(Clean(check_min_squares(catalogue()))); }
TEST(LevelsCatalogue, NoPictureHasMoreThanThirteenColours) { EXPECT_TRUE(Clean(check_max_colours(catalogue()))); }
TEST(LevelsCatalogue, SquaresAndColoursPerSetReachBothEnds) { EXPECT_TRUE(Clean(check_set_ranges(catalogue()))); }
TEST(LevelsCatalogue, FullBoardsAreExactlyTheDesignatedOnes) { EXPECT_TRUE(Clean(check_full_boards(catalogue()))); }
TEST(LevelsCatalogue, SingleColourPicturesAreExactlyTheDesignatedOnes) {
  EXPECT_TRUE(Clean(check_single_colours(catalogue())));
}
TEST(LevelsCatalogue, HuesApartExceptTheDesignatedSameHuePictures) {
  EXPECT_TRUE(Clean(check_same_hue_pairs(catalogue())));
}
TEST(LevelsCatalogue, LevelTwentyFiveAndRainbowBoards) { EXPECT_TRUE(Clean(check_rainbow_boards(catalogue()))); }
TEST(LevelsCatalogue, NamesFollowTheRulesWithTheSpecialCounts) { EXPECT_TRUE(Clean(check_names(catalogue()))); }
TEST(LevelsCatalogue, PurpleTenAndRedSeventeenShareTheirName) { EXPECT_TRUE(Clean(check_shared_name(catalogue()))); }

TEST(LevelsCatalogue, LookupFindsOnlyLevelsThatExist) {
  struct Case {
    const char* family;
    int number;
    bool found;
  };
  // Purple 15 is a gap inside the range, so its neighbours 14 and 16 are checked with it. Red is
  // tried at both ends, 1 and 25, and one step beyond them, 0 and 26. A negative number, an
  // unknown set and an empty set name must give null too.
  const Case cases[] = {
      {"purple", 15, false}, {"purple", 14, true}, {"purple", 16, true}, {"red", 0, false},
      {"red", 26, false},    {"red", 1, true},     {"red", 25, true},    {"rainbow", 25, true},
      {"pink", -1, false},   {"grey", 1, false},   {"", 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(find_level(c.family, c.number) != nullptr, c.found) << c.family << " " << c.number;
}

TEST(LevelsCatalogue, LevelKeysHaveNoLeadingZeros) {
  EXPECT_EQ(level_key("red", 7), "level_red_7");
  EXPECT_EQ(level_key("rainbow", 25), "level_rainbow_25");
  const LevelTable* red = catalogue().table("red");
  ASSERT_NE(red, nullptr);
  // The padded text is a different key, not another spelling of level 7. Code that builds a key
  // must therefore go through level_key.
  EXPECT_EQ(red->find("level_red_07"), nullptr);
  EXPECT_NE(red->find("level_red_7"), nullptr);
  // Compares addresses, not contents: both lookups must end at the same stored record.
  EXPECT_EQ(red->find("level_red_7"), find_level("red", 7));
}

TEST(LevelsCatalogue, EveryTableKnowsItsSetAndOnlySetsHaveTables) {
  for (std::string_view family : kFamilies) {
    const LevelTable* t = catalogue().table(family);
    ASSERT_NE(t, nullptr) << family;
    EXPECT_EQ(t->family, family);
    for (const auto& [key, rec] : t->data) EXPECT_TRUE(key.starts_with("level_" + std::string(family) + "_")) << key;
  }
  // The lookup takes the bare set name in lower case. A key prefix or a capital letter gives null,
  // not a near match.
  EXPECT_EQ(catalogue().table("level_red"), nullptr);
  EXPECT_EQ(catalogue().table("Red"), nullptr);
}

TEST(LevelsCatalogue, JsonDumpHoldsEveryRecordCellForCell) {
  const nlohmann::json dump = nlohmann::json::parse(dump_catalogue_json());
  // Equal sizes plus a successful at() for every family below mean the dump has no extra sets. The
  // size check on line-by-line records inside the loop does the same for levels.
  ASSERT_EQ(dump.size(), kFamilies.size());
  for (std::string_view family : kFamilies) {
    const LevelTable& t = *catalogue().table(family);
    const nlohmann::json& set = dump.at(std::string(family));
    EXPECT_EQ(set.size(), t.data.size()) << family;
    for (const auto& [key, rec] : t.data) {
      const nlohmann::json& j = set.at(key);
      EXPECT_EQ(j.at("nombre"), rec.name) << key;
      EXPECT_EQ(j.at("tiempo"), rec.seconds) << key;
      EXPECT_EQ(j.at("colorAleatorio"), rec.random_colors) << key;
      const nlohmann::json& cells = j.at("huecos");
      // Must stop the test on failure, because operator[] on a const json array does not check its
      // range and the loop below reads 64 cells.
      ASSERT_EQ(cells.size(), 64u) << key;
      for (std::size_t i = 0; i < 64; ++i) {
        const PatternCell& h = rec.pattern[i];
        switch (h.kind) {
          case PatternCell::Kind::hole: EXPECT_TRUE(cells[i].is_null()) << key << " cell " << i; break;
          case PatternCell::Kind::color: EXPECT_EQ(cells[i], h.color) << key << " cell " << i; break;
          case PatternCell::Kind::generated:
            // The type is tested as well as the value because nlohmann's comparison treats 0.0 and
            // 0 as equal. A generated square has to be the integer 0, which keeps it apart from
            // null for a hole and a text for a colour.
            EXPECT_TRUE(cells[i].is_number_integer() && cells[i] == 0) << key << " cell " << i;
            break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace game
