// The level file reader on small fixtures: what a good file turns into, and that every
// kind of mistake a level author can make is reported with its file, line and level,
// and keeps only the broken level out of the game.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "game/levels/catalogue.hpp"
#include "game/levels/catalogue_load.hpp"

namespace game {
namespace {

// Level 2 of the fixture files: always good, so each case shows the damage stays local.
const std::string kGoodLevel2 =
    "level 2\n"
    "name: tiny heart\n"
    "tiempo: 0\n"
    "colorAleatorio: false\n"
    "legend: r=#e23b3b p=#f5a3c7\n"
    "grid:\n"
    "........\n"
    ".rr..rr.\n"
    "rrrrrrrr\n"
    "rrrprrrr\n"
    ".rrrrrr.\n"
    "..rrrr..\n"
    "...rr...\n"
    "........\n"
    "end\n";

// A '#' at the start of a line makes a comment, while the '#' inside a legend entry belongs to the
// colour. Level 1 is a picture with a legend; level 25 is a random board, which has no legend line
// and draws its grid with '0'.
const std::string kPicture =
    "# a comment before the set line\n"
    "set red\n"
    "\n"
    "level 1\n"
    "name: ripe cherries\n"
    "tiempo: 0\n"
    "colorAleatorio: false\n"
    "legend: r=#e23b3b g=#3fae4f b=#8a5a2b\n"
    "grid:\n"
    "....b...\n"
    "...b.b..\n"
    "..g...g.\n"
    ".rr..rr.\n"
    "rrrr.rrr\n"
    "rrrr.rrr\n"
    ".rr..rr.\n"
    "........\n"
    "end\n"
    "\n"
    "# comments and blank lines may sit between the keys too\n"
    "level 25\n"
    "name: red rainbow\n"
    "\n"
    "tiempo: 30\n"
    "colorAleatorio: true\n"
    "grid:\n"
    "00000000\n"
    "0......0\n"
    "0......0\n"
    "0......0\n"
    "0......0\n"
    "0......0\n"
    "0......0\n"
    "00000000\n"
    "end\n";

TEST(LevelsParser, ReadsAPictureCellByCellFromTheTopLeft) {
  ParseResult r = parse_level_file(kPicture);
  // The streamed front() is evaluated only if the assertion fails, so it is not called on an empty
  // list.
  ASSERT_TRUE(r.errors.empty()) << r.errors.front();
  EXPECT_EQ(r.table.family, "red");
  ASSERT_EQ(r.table.data.size(), 2u);
  const LevelRecord* pic = r.table.find("level_red_1");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->name, "ripe cherries");
  EXPECT_EQ(pic->seconds, 0);
  EXPECT_FALSE(pic->random_colors);
  // Written out again by hand instead of being cut from the fixture, so the expected cells do not
  // depend on any reading of the text.
  const char* rows[8] = {"....b...", "...b.b..", "..g...g.", ".rr..rr.", "rrrr.rrr", "rrrr.rrr", ".rr..rr.", "........"};
  const std::map<char, std::string> legend{{'r', "#e23b3b"}, {'g', "#3fae4f"}, {'b', "#8a5a2b"}};
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      // Cells are stored row by row from the top left: the right-hand 'g' in row 2, column 6 is
      // cell 2 * 8 + 6 = 22.
      const PatternCell& h = pic->pattern[static_cast<std::size_t>(row * 8 + col)];
      char c = rows[row][col];
      if (c == '.') {
        EXPECT_EQ(h.kind, PatternCell::Kind::hole) << row << "," << col;
        EXPECT_FALSE(h.present());
      } else {
        EXPECT_EQ(h.kind, PatternCell::Kind::color) << row << "," << col;
        EXPECT_EQ(h.color, legend.at(c)) << row << "," << col;
      }
    }
  }
}

TEST(LevelsParser, ReadsARandomLevelAsGeneratedSquares) {
  ParseResult r = parse_level_file(kPicture);
  const LevelRecord* ring = r.table.find("level_red_25");
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->name, "red rainbow");
  EXPECT_EQ(ring->seconds, 30);
  EXPECT_TRUE(ring->random_colors);
  int squares = 0;
  for (std::size_t i = 0; i < 64; ++i) {
    int row = static_cast<int>(i) / 8, col = static_cast<int>(i) % 8;
    // The fixture draws a closed ring, so a square is expected exactly on the outer rows and
    // columns. That makes two full rows of 8 and two cells in each of the 6 rows between, 28 in
    // all.
    bool edge = row == 0 || row == 7 || col == 0 || col == 7;
    EXPECT_EQ(ring->pattern[i].kind, edge ? PatternCell::Kind::generated : PatternCell::Kind::hole) << i;
    EXPECT_TRUE(ring->pattern[i].color.empty()) << i;
    squares += ring->pattern[i].present();
  }
  EXPECT_EQ(squares, 28);
}

TEST(LevelsParser, AcceptsAFileWithoutAFinalNewline) {
  std::string text = "set red\n" + kGoodLevel2;
  // Removes the newline after the last "end", so that line is finished by the end of the text and
  // must still close the level.
  text.pop_back();
  ParseResult r = parse_level_file(text);
  EXPECT_TRUE(r.errors.empty());
  EXPECT_NE(r.table.find("level_red_2"), nullptr);
}

// One broken level 1 in front of the good level 2. `line` counts from the file's first
// line: "set red" is line 1, a blank line 2, "level 1" line 3.
struct BrokenCase {
  const char* what;
  // The full text of the damaged level, from its "level" line on. Except in the case without an
  // 'end', it includes the closing line.
  std::string level1;
  int line;
  // Only a part of the message. The file name, line and title before it are checked separately.
  std::string says;
  // The title expected in the message. It differs only where the level line itself is damaged:
  // digits are repeated as written, as in "level 01", and "level ?" stands where no number could
  // be read.
  std::string level_title = "level 1";
};

// Puts the parts in their right order, so the line numbers in the cases can be counted: name 4,
// tiempo 5, colorAleatorio 6, legend 7, "grid:" 8, rows 9 to 16, "end" 17. An empty legend_line
// leaves the line out altogether, which moves the grid up by one. The grid must end with a
// newline, because "end" is added directly after it.
std::string level1(const std::string& name_line, const std::string& legend_line, const std::string& grid,
                   const std::string& random_colors = "colorAleatorio: false") {
  return "level 1\n" + name_line + "\ntiempo: 0\n" + random_colors + "\n" + legend_line + (legend_line.empty() ? "" : "\n") +
         "grid:\n" + grid + "end\n";
}
// A row takes 9 characters with its newline, so substr(9) drops the first row, substr(18) two and
// substr(27) three. The cases use this to put damaged rows in place of good ones.
const std::string kRows = "rrrr....\nrrrr....\nrrrr....\nrrrr....\n........\n........\n........\n........\n";
const std::string kZeros = "0000....\n0000....\n0000....\n0000....\n........\n........\n........\n........\n";

std::vector<BrokenCase> broken_cases() {
  const std::string name = "name: four squares";
  const std::string legend = "legend: r=#e23b3b";
  return {
      {"a misspelt key", "level 1\nnmae: four squares\ntiempo: 0\ncolorAleatorio: false\n" + legend + "\ngrid:\n" + kRows + "end\n",
       4, "unexpected line 'nmae: four squares'"},
      {"a missing key", "level 1\n" + name + "\ncolorAleatorio: false\n" + legend + "\ngrid:\n" + kRows + "end\n", 5,
       "missing 'tiempo:'"},
      {"a repeated key", "level 1\n" + name + "\ntiempo: 0\n" + name + "\ncolorAleatorio: false\n" + legend + "\ngrid:\n" +
                             kRows + "end\n",
       6, "'name:' repeated or out of order"},
      {"keys out of order", "level 1\ntiempo: 0\n" + name + "\ncolorAleatorio: false\n" + legend + "\ngrid:\n" + kRows + "end\n",
       4, "missing 'name:'"},
      {"no space after the colon", level1("name:four squares", legend, kRows), 4, "must be followed by one space"},
      {"a trailing space in the name", level1("name: four squares ", legend, kRows), 4, "trailing spaces"},
      {"a row of 7", level1(name, legend, "rrrr...\n" + kRows.substr(9)), 9, "grid row 1 has 7 characters, it needs 8"},
      {"a row of 9", level1(name, legend, "rrrr.....\n" + kRows.substr(9)), 9, "grid row 1 has 9 characters"},
      {"seven rows", level1(name, legend, kRows.substr(9)), 16, "the grid has 7 rows, it needs 8"},
      {"nine rows", level1(name, legend, kRows + "........\n"), 17, "expected 'end'"},
      {"an unknown legend char", level1(name, legend, "rrrx....\n" + kRows.substr(9)), 9,
       "grid row 1: unknown legend char 'x'"},
      {"an unused legend entry", level1(name, legend + " b=#3355dd", kRows), 7, "legend entry 'b' is not used"},
      {"upper-case hex", level1(name, "legend: r=#E23B3B", kRows), 7, "bad colour '#E23B3B'"},
      {"short hex", level1(name, "legend: r=#e23b3", kRows), 7, "bad colour '#e23b3'"},
      {"no '#'", level1(name, "legend: r=e23b3b", kRows), 7, "malformed legend entry 'r=e23b3b'"},
      {"a double space in the legend", level1(name, "legend: r=#e23b3b  b=#3355dd", kRows), 7, "single spaces"},
      {"'0' as a legend char", level1(name, "legend: 0=#e23b3b", kRows), 7, "legend char '0' is not allowed"},
      {"'.' as a legend char", level1(name, "legend: .=#e23b3b", kRows), 7, "legend char '.' is not allowed"},
      {"a legend char twice", level1(name, "legend: r=#e23b3b r=#3355dd", kRows), 7, "legend char 'r' is given twice"},
      {"a picture without legend", level1(name, "", kRows), 7, "missing 'legend:'"},
      {"a '0' in a picture", level1(name, legend, "rrr0....\n" + kRows.substr(9)), 9, "unknown legend char '0'"},
      {"a random level with a legend", level1(name, legend, kZeros, "colorAleatorio: true"), 7,
       "a random level has no legend"},
      {"a colour in a random grid", level1(name, "", "000r....\n" + kZeros.substr(9), "colorAleatorio: true"), 8,
       "holds only '0' and '.', found 'r'"},
      {"colorAleatorio not a boolean", level1(name, legend, kRows, "colorAleatorio: no"), 6,
       "colorAleatorio must be true or false"},
      {"tiempo not a number", "level 1\n" + name + "\ntiempo: soon\ncolorAleatorio: false\n" + legend + "\ngrid:\n" + kRows + "end\n",
       5, "tiempo 'soon' is not a whole number"},
      {"level 0", "level 0\n" + level1(name, legend, kRows).substr(8), 3, "level number 0 is outside 1..25", "level 0"},
      {"level 26", "level 26\n" + level1(name, legend, kRows).substr(8), 3, "level number 26 is outside 1..25", "level 26"},
      {"a leading zero", "level 01\n" + level1(name, legend, kRows).substr(8), 3, "leading zero", "level 01"},
      {"a huge number", "level 12345678901\n" + level1(name, legend, kRows).substr(8), 3, "is outside 1..25",
       "level 12345678901"},
      {"no number", "level one\n" + level1(name, legend, kRows).substr(8), 3, "malformed level line", "level ?"},
      {"no end", level1(name, legend, kRows).substr(0, level1(name, legend, kRows).size() - 4), 18,
       "no 'end' before the next level"},
  };
}

TEST(LevelsParser, ReportsEachMistakeWithFileLineAndLevelAndDropsOnlyThatLevel) {
  for (const BrokenCase& c : broken_cases()) {
    SCOPED_TRACE(c.what);
    // The two lines before the level give the offset of 2 that the expected line numbers include.
    // The good level follows the damage, so finding it later proves that the reader picks up again
    // after an error.
    ParseResult r = parse_level_file("set red\n\n" + c.level1 + "\n" + kGoodLevel2);
    ASSERT_FALSE(r.errors.empty());
    // Only the first error has to match, so a case may cause further messages. The test below
    // fixes the exact count for the mistakes that could repeat.
    const std::string& first = r.errors.front();
    // The parser gets only text, no path. The "red.txt" comes from the set line, which is intact
    // in all these cases.
    const std::string where = "red.txt:" + std::to_string(c.line) + ": " + c.level_title + ": ";
    EXPECT_TRUE(first.starts_with(where)) << first << "\nexpected it to begin with " << where;
    EXPECT_NE(first.find(c.says), std::string::npos) << first << "\nexpected it to say " << c.says;
    // Nothing of the broken level may be kept, not even a record with the good parts filled in,
    // while level 2 must be the one entry left.
    EXPECT_EQ(r.table.find("level_red_1"), nullptr);
    EXPECT_NE(r.table.find("level_red_2"), nullptr);
    EXPECT_EQ(r.table.data.size(), 1u);
  }
}

TEST(LevelsParser, ReportsAMistakeOnceNotOncePerCell) {
  const std::string name = "name: four squares";
  struct Case {
    const char* what;
    std::string level;
  };
  // The damage is repeated over several cells or rows, 16 cells in the first case. The legend's
  // 'r' still appears in both pictures, so no message about an unused entry is due on top of the
  // real one.
  const Case cases[] = {
      {"a bad colour used by 16 cells", level1(name, "legend: r=#E23B3B", kRows)},
      {"an unknown char in three rows", level1(name, "legend: r=#e23b3b", "rrxx....\nrrxx....\nrrrx....\n" + kRows.substr(27))},
      {"a colour in a random grid", level1(name, "", "00rr....\n00rr....\n" + kZeros.substr(18), "colorAleatorio: true")},
  };
  for (const Case& c : cases) {
    ParseResult r = parse_level_file("set red\n\n" + c.level + "\n" + kGoodLevel2);
    // Exactly one message: neither one per cell nor one per row.
    EXPECT_EQ(r.errors.size(), 1u) << c.what << ":\n" << (r.errors.empty() ? "" : r.errors.back());
    EXPECT_EQ(r.table.find("level_red_1"), nullptr) << c.what;
  }
}

TEST(LevelsParser, ADuplicateLevelKeepsTheFirstAndNamesItsLine) {
  std::string second = kGoodLevel2;
  // The new name tells the two copies apart, so the last check can see which one was kept. The 10
  // is the length of "tiny heart".
  second.replace(second.find("tiny heart"), 10, "other heart");
  ParseResult r = parse_level_file("set red\n" + kGoodLevel2 + second);
  ASSERT_EQ(r.errors.size(), 1u);
  EXPECT_EQ(r.errors[0], "red.txt:17: level 2: level 2 appears twice (first at line 2)");
  ASSERT_NE(r.table.find("level_red_2"), nullptr);
  EXPECT_EQ(r.table.find("level_red_2")->name, "tiny heart");
}

TEST(LevelsParser, FileLevelMistakes) {
  struct Case {
    const char* what;
    std::string text;
    std::string says;
    bool level2_loads;
  };
  // Until a valid set line has been read, messages call the file "level file"; afterwards they use
  // the set's name. Most mistakes outside a level do not stop the reading, so level 2 is still
  // kept, even with no set or an unknown one. In the last case 60 characters end after "leg" in
  // the legend line, so the level is not complete and must be dropped.
  const Case cases[] = {
      {"an empty file", "", "level file:1: the file is empty", false},
      {"comments only", "# nothing yet\n\n", "the file is empty", false},
      {"no set line", kGoodLevel2, "level file:1: the file must begin with 'set <name>'", true},
      {"an unknown set", "set grey\n" + kGoodLevel2, "level file:1: unknown set 'grey'", true},
      {"two set lines", "set red\nset red\n" + kGoodLevel2, "red.txt:2: a second 'set' line", true},
      {"text between levels", "set red\nhello\n" + kGoodLevel2, "red.txt:2: expected 'level N' here, found 'hello'", true},
      {"CR LF line ends", "set red\r\n" + kGoodLevel2, "red.txt:1: lines end with CR LF", true},
      {"cut off inside a level", "set red\n" + kGoodLevel2.substr(0, 60), "the file ends before this level's 'end'", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParseResult r = parse_level_file(c.text);
    ASSERT_FALSE(r.errors.empty());
    bool said = false;
    // Searches all the messages, not only the first, because what follows the mistake may add its
    // own.
    for (const std::string& e : r.errors) said = said || e.find(c.says) != std::string::npos;
    EXPECT_TRUE(said) << r.errors.front() << "\nexpected a message with: " << c.says;
    // Compares the number of levels instead of looking up a key, since the cases without a valid
    // set give no set name to build the key from.
    EXPECT_EQ(r.table.data.size() == 1, c.level2_loads);
  }
}

TEST(LevelsLoading, MissingAndBrokenFilesStillGiveACatalogue) {
  // The transparent std::less<> lets find() take the string_view that the loader passes in,
  // without building a string first. Green and several others are left out on purpose, to stand
  // for files that do not exist.
  const std::map<std::string, std::string, std::less<>> files{
      {"red", "set red\n" + kGoodLevel2},
      {"blue", "set blue\n" + kGoodLevel2 + "level 3\nname: oops\n"},
      {"pink", "set red\n" + kGoodLevel2},  // copied from red and not renamed
  };
  // The loader reaches its files only through this function: an empty optional means that the file
  // is missing. "levels" is the folder put in front of the names in the messages.
  LoadedCatalogue l = load_catalogue(
      [&](std::string_view family) -> std::optional<std::string> {
        auto it = files.find(family);
        if (it == files.end()) return std::nullopt;
        return it->second;
      },
      "levels");
  EXPECT_NE(l.catalogue.level_red.find("level_red_2"), nullptr);
  EXPECT_NE(l.catalogue.level_blue.find("level_blue_2"), nullptr);
  // The unfinished level 3 is dropped, and the good level before it stays.
  EXPECT_EQ(l.catalogue.level_blue.data.size(), 1u);
  // The level in this file is sound, but the set line names another set, so none of it is taken
  // into pink.
  EXPECT_TRUE(l.catalogue.level_pink.data.empty());
  EXPECT_TRUE(l.catalogue.level_green.data.empty());
  // Holds also for tables left empty by a missing or refused file, so code that walks the sets can
  // rely on the name.
  for (std::string_view family : kFamilies) EXPECT_EQ(l.catalogue.table(family)->family, family);

  auto said = [&](const std::string& text) {
    for (const std::string& e : l.errors)
      if (e.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(said("levels/green.txt: missing"));
  EXPECT_TRUE(said("levels/blue.txt:18: level 3: the file ends before"));
  EXPECT_TRUE(said("levels/pink.txt: says 'set red', it must say 'set pink'"));
  // The copied file says "set red", yet the complaint must name pink.txt, the file it was read
  // from. Red's own file has no mistakes and must not be mentioned.
  EXPECT_FALSE(said("levels/red.txt"));
}

}  // namespace
}  // namespace game
