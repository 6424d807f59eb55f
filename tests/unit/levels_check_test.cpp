// The content rules themselves, on small hand-made catalogues: each rule must point at
// the level that breaks it, and must not fire on a level that keeps it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/levels/catalogue.hpp"
#include "game/levels/catalogue_check.hpp"
#include "game/levels/catalogue_load.hpp"

namespace game {
namespace {

// A picture from a run of colour texts: the first `squares` cells in reading order are
// dealt the colours round-robin, so every colour is used once there are enough squares.
LevelRecord picture(const std::string& name, int squares, const std::vector<std::string>& colours) {
  LevelRecord r;
  r.name = name;
  // Cell i gets colour i % colours.size(): with 20 squares and 3 colours, cell 19 gets colour 1.
  // The list must not be empty, or the remainder divides by zero, and squares must not exceed the
  // 64 cells. Cells past the count keep the state LevelRecord gives them.
  for (int i = 0; i < squares; ++i) {
    r.pattern[static_cast<std::size_t>(i)].kind = PatternCell::Kind::color;
    r.pattern[static_cast<std::size_t>(i)].color = colours[static_cast<std::size_t>(i) % colours.size()];
  }
  return r;
}

LevelRecord random_level(const std::string& name, int squares) {
  LevelRecord r;
  r.name = name;
  // The flag and the cell kind are set together, since a random level is marked in both places. No
  // colour text is filled in.
  r.random_colors = true;
  for (int i = 0; i < squares; ++i) r.pattern[static_cast<std::size_t>(i)].kind = PatternCell::Kind::generated;
  return r;
}

// Fourteen and more different texts of different hues, for the colour-count rules.
std::string orange_shade(int i) {
  // Exactly enough for '#', six hex digits and the terminating zero. That holds while i * 12 fits
  // two digits, so i may go from 0 to 21; 22 gives 264, or 108 in hex, and the text would be cut
  // short. For i = 13 the result is "#ff9c00".
  char buf[8];
  std::snprintf(buf, sizeof buf, "#ff%02x00", i * 12);
  return buf;
}

// Adds level n or replaces it if it is already there, which lets a test build a good catalogue and
// then spoil single levels. The table pointer is used at once, so family must name an existing
// table. The family name is written on every call, so a table filled here also knows its set.
void put(Catalogue& cat, std::string_view family, int n, LevelRecord r) {
  LevelTable* t = mutable_table(cat, family);
  t->family = std::string(family);
  t->data[level_key(family, n)] = std::move(r);
}

// Collects the reasons filed under exactly this place, in the order they were found. A place is
// either a level key or a set name, so asking for "red" does not return what was filed under
// "level_red_1".
std::vector<std::string> at(const Findings& found, std::string_view where) {
  std::vector<std::string> reasons;
  for (const Finding& f : found)
    if (f.where == where) reasons.push_back(f.reason);
  return reasons;
}

bool mentions(const Findings& found, std::string_view where) { return !at(found, where).empty(); }

TEST(LevelsCheck, SameHueIsExactHueNotLookAlikeColours) {
  Catalogue cat;
  // Dark red and red are one colour in play; two near reds a degree apart are two.
  put(cat, "red", 1, picture("dark and light", 20, {"#ff0000", "#800000", "#3fae4f"}));
  put(cat, "red", 2, picture("near reds", 20, {"#ff0000", "#ff0400", "#3fae4f"}));
  // Both reds have equal green and blue parts below the red part, so both have hue 0. They differ
  // only in saturation and lightness, and must still count as the same hue.
  put(cat, "red", 3, picture("tinted darks", 20, {"#402020", "#ff8080", "#3fae4f"}));
  Findings found = check_same_hue_pairs(cat);
  // Stops here unless there is exactly one reason, since the next line reads element 0. The pair
  // is reported once, with "#800000" named first although the picture starts with "#ff0000".
  ASSERT_EQ(at(found, "level_red_1").size(), 1u) << describe(found);
  EXPECT_NE(at(found, "level_red_1")[0].find("#800000 = #ff0000"), std::string::npos) << describe(found);
  EXPECT_FALSE(mentions(found, "level_red_2")) << describe(found);
  EXPECT_TRUE(mentions(found, "level_red_3")) << describe(found);
}

TEST(LevelsCheck, DesignatedSameHuePicturesNeedExactlyTheirOneSharedHue) {
  const std::vector<std::string> ten_hues{"#ff0000", "#ff8800", "#ffee00", "#88ff00", "#00ff44",
                                          "#00ffee", "#0088ff", "#2200ff", "#aa00ff", "#ff00aa"};
  std::vector<std::string> nine_hues = ten_hues;
  nine_hues[9] = "#800000";  // the same hue as #ff0000
  Catalogue cat;
  put(cat, "purple", 3, picture("nine hues", 40, nine_hues));
  // Yellow and dark yellow both have hue 60, so three colour texts give two hues, as this
  // designated picture needs.
  put(cat, "yellow", 9, picture("two hues", 30, {"#ffff00", "#808000", "#3355dd"}));
  // These are three separate hues, at about 56, 30 and 228 degrees. An ordinary level would pass
  // with them, as the near reds do in the test above; this one is reported because its designated
  // shared hue is missing.
  put(cat, "yellow", 20, picture("three hues", 30, {"#ffee00", "#ee7700", "#3355dd"}));
  Findings found = check_same_hue_pairs(cat);
  EXPECT_FALSE(mentions(found, "level_purple_3")) << describe(found);
  EXPECT_FALSE(mentions(found, "level_yellow_9")) << describe(found);
  EXPECT_TRUE(mentions(found, "level_yellow_20")) << describe(found);

  // Replaces the picture that passed. Ten texts with ten hues have no shared pair, so the same
  // level is now an offence.
  put(cat, "purple", 3, picture("ten hues", 40, ten_hues));
  found = check_same_hue_pairs(cat);
  EXPECT_TRUE(mentions(found, "level_purple_3")) << describe(found);
}

TEST(LevelsCheck, GreysAreFoundWhateverTheirLightness) {
  Catalogue cat;
  put(cat, "red", 1, picture("with black", 20, {"#ff0000", "#000000"}));
  put(cat, "red", 2, picture("with white", 20, {"#ff0000", "#ffffff"}));
  put(cat, "red", 3, picture("with grey", 20, {"#ff0000", "#7f7f7f"}));
  // Grey means three equal parts. Here blue is one step higher than red and green, which is enough
  // to pass, so the rule has no tolerance.
  put(cat, "red", 4, picture("near grey", 20, {"#ff0000", "#7f7f80"}));
  Findings found = check_no_greys(cat);
  EXPECT_TRUE(mentions(found, "level_red_1"));
  EXPECT_TRUE(mentions(found, "level_red_2"));
  EXPECT_TRUE(mentions(found, "level_red_3"));
  EXPECT_FALSE(mentions(found, "level_red_4")) << describe(found);
}

TEST(LevelsCheck, SetRangesNeedBothEndsReached) {
  Catalogue cat;
  // Red: squares 16-54, colours 1-7.
  put(cat, "red", 1, picture("smallest", 16, {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff", "#ff8800"}));
  // Two pictures reach all four ends: level 1 has the fewest squares and the most colours, this
  // one the most squares and a single colour.
  put(cat, "red", 2, picture("largest", 54, {"#ff0000"}));
  EXPECT_TRUE(at(check_set_ranges(cat), "red").empty()) << describe(check_set_ranges(cat));

  // Replaces the only picture with 54 squares, so the upper end for squares is no longer reached.
  put(cat, "red", 2, picture("not quite largest", 53, {"#ff0000"}));
  put(cat, "red", 3, picture("too many colours", 30,
                             {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff", "#ff8800", "#8800ff"}));
  Findings found = check_set_ranges(cat);
  ASSERT_EQ(at(found, "red").size(), 2u) << describe(found);  // 54 squares and 7 colours both missed
  EXPECT_NE(at(found, "red")[0].find("no picture has 54 squares"), std::string::npos) << describe(found);
  EXPECT_NE(at(found, "red")[1].find("no picture has 7 colour texts"), std::string::npos) << describe(found);
  // A picture outside the range is filed under its own key, separately from the reasons filed
  // under the set.
  EXPECT_TRUE(mentions(found, "level_red_3")) << describe(found);
  // Level 25 is the random board, never one of the pictures counted here.
  put(cat, "red", 25, random_level("red rainbow", 64));
  // Its 64 squares would break red's limit of 54 if the board were counted.
  EXPECT_FALSE(mentions(check_set_ranges(cat), "level_red_25"));
}

TEST(LevelsCheck, FullBoardsAndSingleColoursAreExactLists) {
  Catalogue cat;
  // Yellow 18 is designated and full, yellow 3 is full without being designated, and pink 1 is
  // designated but one square short. The list is thus checked in both directions.
  put(cat, "yellow", 18, picture("full", 64, {"#ffee00", "#3355dd"}));
  put(cat, "yellow", 3, picture("also full", 64, {"#ffee00", "#3355dd"}));
  put(cat, "pink", 1, picture("nearly full", 63, {"#ff66aa", "#3355dd"}));
  Findings full = check_full_boards(cat);
  EXPECT_FALSE(mentions(full, "level_yellow_18")) << describe(full);
  EXPECT_TRUE(mentions(full, "level_yellow_3"));
  EXPECT_TRUE(mentions(full, "level_pink_1"));
  EXPECT_TRUE(mentions(full, "level_green_7"));  // designated, but missing

  // The same pattern for single colours: red 5 is designated and right, red 6 has one colour
  // without being designated, and blue 10 is designated but has two.
  put(cat, "red", 5, picture("one red", 30, {"#ff0000"}));
  put(cat, "red", 6, picture("another red", 30, {"#ff0000"}));
  put(cat, "blue", 10, picture("two blues", 30, {"#3355dd", "#33dddd"}));
  Findings single = check_single_colours(cat);
  EXPECT_FALSE(mentions(single, "level_red_5")) << describe(single);
  EXPECT_TRUE(mentions(single, "level_red_6"));
  EXPECT_TRUE(mentions(single, "level_blue_10"));
}

TEST(LevelsCheck, LevelNumbersAndKinds) {
  Catalogue cat;
  // Builds a catalogue that keeps both rules: numbers 1 to 25 in every set except purple 15,
  // random boards throughout rainbow and at number 25 of the other sets, pictures elsewhere.
  for (std::string_view family : kFamilies)
    for (int n = 1; n <= 25; ++n)
      if (!(family == "purple" && n == 15))
        put(cat, family, n,
            family == "rainbow" || n == 25 ? random_level("x", 64) : picture("x", 20, {"#ff0000", "#3355dd"}));
  EXPECT_TRUE(check_level_numbers(cat).empty()) << describe(check_level_numbers(cat));
  EXPECT_TRUE(check_record_kinds(cat).empty()) << describe(check_record_kinds(cat));

  // Five changes, split between the two rules. The extra purple 15 and the erased green 4 break
  // only the numbering; a picture in rainbow, a picture at number 25 and a random level at red 8
  // break only the kinds.
  put(cat, "purple", 15, picture("x", 20, {"#ff0000", "#3355dd"}));
  mutable_table(cat, "green")->data.erase("level_green_4");
  put(cat, "rainbow", 3, picture("x", 20, {"#ff0000", "#3355dd"}));
  put(cat, "blue", 25, picture("x", 64, {"#ff0000", "#3355dd"}));
  put(cat, "red", 8, random_level("x", 20));
  Findings numbers = check_level_numbers(cat);
  EXPECT_TRUE(mentions(numbers, "level_purple_15"));
  EXPECT_TRUE(mentions(numbers, "level_green_4"));
  // The exact count shows that the three levels of the wrong kind do not disturb the numbering
  // rule. The count of 3 below shows the reverse.
  EXPECT_EQ(numbers.size(), 2u) << describe(numbers);
  Findings kinds = check_record_kinds(cat);
  EXPECT_TRUE(mentions(kinds, "level_rainbow_3"));
  EXPECT_TRUE(mentions(kinds, "level_blue_25"));
  EXPECT_TRUE(mentions(kinds, "level_red_8"));
  EXPECT_EQ(kinds.size(), 3u) << describe(kinds);
}

TEST(LevelsCheck, RainbowBoardsHaveTheirSquareCountsAndNames) {
  // The count for level n is at index n - 1, so level 15 needs 38 squares and level 25 needs 64.
  const int squares[25] = {4, 8, 4, 8, 16, 24, 16, 12, 16, 36, 32, 24, 28, 40, 38, 44, 40, 20, 24, 28, 32, 16, 32, 56, 64};
  Catalogue cat;
  for (int n = 1; n <= 25; ++n) put(cat, "rainbow", n, random_level("rainbow " + std::to_string(n), squares[n - 1]));
  for (std::string_view family : kFamilies)
    if (family != "rainbow") put(cat, family, 25, random_level(std::string(family) + " rainbow", 64));
  EXPECT_TRUE(check_rainbow_boards(cat).empty()) << describe(check_rainbow_boards(cat));

  // Each replacement breaks one thing. Rainbow 15 has 36 squares instead of 38 and pink 25 has 60
  // instead of 64, both with good names. Rainbow 7 keeps its 16 squares but spells the number out,
  // and blue 25 has its two words swapped.
  put(cat, "rainbow", 15, random_level("rainbow 15", 36));
  put(cat, "rainbow", 7, random_level("rainbow seven", 16));
  put(cat, "pink", 25, random_level("pink rainbow", 60));
  put(cat, "blue", 25, random_level("rainbow blue", 64));
  Findings found = check_rainbow_boards(cat);
  EXPECT_TRUE(mentions(found, "level_rainbow_15"));
  EXPECT_TRUE(mentions(found, "level_rainbow_7"));
  EXPECT_TRUE(mentions(found, "level_pink_25"));
  EXPECT_TRUE(mentions(found, "level_blue_25"));
  EXPECT_EQ(found.size(), 4u) << describe(found);
}

TEST(LevelsCheck, PictureNameRules) {
  struct Case {
    const char* name;
    bool ok;
  };
  // The pairs sit on the limits: 2 characters pass and 1 fails, 23 pass and 24 fail, 4 words pass
  // and 5 fail. The five-word name has 23 characters, so only its word count can fail it.
  // Capitals, '!', ':' and '/' are accepted one kind at a time; "Yum!" and "a!b/c" fail for mixing
  // two. Digits, hyphens and letters outside ASCII are refused.
  const Case cases[] = {
      {"ripe cherries", true},         {"ox", true},
      {"a", false},                    {"abcdefghijklmnopqrstuvw", true},
      {"abcdefghijklmnopqrstuvwx", false}, {"one two three four", true},
      {"one two three four five", false},  {"double  space", false},
      {" leading", false},             {"trailing ", false},
      {"cherry two", true},            {"cherry 2", false},
      {"cherry-pie", false},           {"caf\xc3\xa9", false},
      {"Big Apple", true},             {"yum!", true},
      {"tea: time", true},             {"salt/pepper", true},
      {"Yum!", false},                 {"tea: Time", false},
      {"a!b/c", false},
  };
  for (const Case& c : cases) {
    Catalogue cat;
    put(cat, "purple", 1, picture(c.name, 20, {"#aa00ff", "#33dd55"}));
    // Looks only at the level's own key. With one level in the catalogue the per-set counts of
    // special names are wrong as well, but those findings are filed under set names and do not
    // affect the result.
    EXPECT_EQ(!mentions(check_names(cat), "level_purple_1"), c.ok) << "'" << c.name << "'\n" << describe(check_names(cat));
  }
}

TEST(LevelsCheck, SpecialNamesAreCountedPerSet) {
  Catalogue cat;
  // Red gets two capitalised names and one with '!', which is what it needs. The fourth name
  // brings a ':' that red must not have.
  put(cat, "red", 1, picture("Big Apple", 20, {"#ff0000"}));
  put(cat, "red", 2, picture("Red Hat", 20, {"#ff0000"}));
  put(cat, "red", 3, picture("wow!", 20, {"#ff0000"}));
  put(cat, "red", 4, picture("tea: time", 20, {"#ff0000"}));
  put(cat, "red", 25, random_level("red rainbow", 64));
  Findings found = check_names(cat);
  std::vector<std::string> red = at(found, "red");
  ASSERT_EQ(red.size(), 1u) << describe(found);  // capitals and '!' are right, ':' belongs to blue
  EXPECT_NE(red[0].find("1 names with ':', it needs 0: level_red_4 'tea: time'"), std::string::npos) << red[0];
  // Orange and blue are empty here and still reported: the counts are required even where a set
  // has no levels at all.
  EXPECT_TRUE(mentions(found, "orange"));
  EXPECT_TRUE(mentions(found, "blue"));
  EXPECT_FALSE(mentions(found, "purple"));  // purple has no special names
}

TEST(LevelsCheck, PurpleTenAndRedSeventeenShareAName) {
  Catalogue cat;
  // With both levels missing there are two findings, so an absent level counts as an offence and
  // not as a match of two empty names.
  EXPECT_EQ(check_shared_name(cat).size(), 2u);
  put(cat, "purple", 10, picture("heart", 20, {"#aa00ff"}));
  put(cat, "red", 17, picture("heart", 20, {"#ff0000"}));
  EXPECT_TRUE(check_shared_name(cat).empty());
  put(cat, "red", 17, picture("red heart", 20, {"#ff0000"}));
  // When the names differ, the finding is filed under the purple level, even though it was the red
  // one that changed.
  EXPECT_TRUE(mentions(check_shared_name(cat), "level_purple_10"));
}

TEST(LevelsCheck, SquareAndColourCounts) {
  Catalogue cat;
  // Three squares is one too few and four is just enough. The limit holds for random boards too,
  // hence rainbow 1 with three.
  put(cat, "red", 1, picture("three", 3, {"#ff0000"}));
  put(cat, "red", 2, picture("four", 4, {"#ff0000"}));
  put(cat, "rainbow", 1, random_level("rainbow 1", 3));
  std::vector<std::string> fourteen;
  for (int i = 0; i < 14; ++i) fourteen.push_back(orange_shade(i));
  put(cat, "blue", 3, picture("fourteen", 40, fourteen));
  // Drops the last shade, leaving the allowed 13. Both pictures have 40 squares, more than there
  // are shades, so picture() really uses all of them and the count is the length of the list.
  put(cat, "blue", 4, picture("thirteen", 40, std::vector<std::string>(fourteen.begin(), fourteen.end() - 1)));
  Findings few = check_min_squares(cat);
  EXPECT_TRUE(mentions(few, "level_red_1"));
  EXPECT_FALSE(mentions(few, "level_red_2"));
  EXPECT_TRUE(mentions(few, "level_rainbow_1"));
  Findings many = check_max_colours(cat);
  EXPECT_TRUE(mentions(many, "level_blue_3"));
  EXPECT_FALSE(mentions(many, "level_blue_4"));
}

}  // namespace
}  // namespace game
