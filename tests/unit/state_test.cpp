// The shared game state and the progress file: when a finished level's rating is stored
// and the set rating recomputed, and what a progress file on disk turns into at start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/encrypted_file.hpp"
#include "engine/io/file_lock.hpp"
#include "game/app/setup.hpp"
#include "game/state/global.hpp"
#include "support/harness.hpp"

namespace fs = std::filesystem;
using game::Global;
using game::StarsTable;
using testing_support::TempDir;

namespace {

constexpr const char* kPass = "71kov";

// Rows of the stars table by colour set.
constexpr int kRainbow = 0, kRed = 1, kGreen = 4, kPink = 7;

// Every rating 0..3 somewhere; each set rating the lowest of its row, as the game keeps it.
StarsTable pattern_table() {
  StarsTable t{};
  for (int r = 0; r < 8; ++r)
    for (int e = 0; e < 25; ++e) t[r][e] = (r * 7 + e * 3) % 4;
  for (int r = 0; r < 8; ++r) t[r][25] = 0;
  // Two rows with no level unrated, so that a set rating above 0 comes back too.
  for (int e = 0; e < 25; ++e) t[2][e] = 1 + e % 3, t[6][e] = 2 + e % 2;
  t[2][25] = 1;
  t[6][25] = 2;
  return t;
}

std::string table_line(const StarsTable& t) { return game::stars_to_line(t); }

// A case's description as a test name.
std::string test_name(std::string_view text) {
  std::string out;
  for (char ch : text) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
}

class ProgressFile : public ::testing::Test {
 protected:
  fs::path file() const { return dir.path / "velmo_pilvex.save"; }
  std::unique_ptr<Global> fresh() const { return std::make_unique<Global>(file(), kPass); }
  void write_plain(const std::string& text, const char* pass = kPass) const {
    ASSERT_TRUE(engine::io::write_encrypted(file(), pass, text));
  }
  std::string decoded() const {
    engine::io::ReadResult r = engine::io::read_encrypted(file(), kPass);
    EXPECT_EQ(r.status, engine::io::ReadStatus::ok);
    return r.text;
  }
  TempDir dir;
};

// ---------------------------------------------------------------- the rating rule

struct SaveCase {
  const char* name;
  std::function<void(StarsTable&)> before;  // the table before the finish
  int set_row, level_number, stars;
  int want_entry;  // entry level_number-1 of row set_row afterwards
  int want_set;    // entry 25 of row set_row afterwards
  bool written;
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

class SaveGameRule : public ProgressFile, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveGameRule, StoresOnlyARiseAndRecomputesTheSetFromTheLevels) {
  const SaveCase& c = GetParam();
  auto g = fresh();
  if (c.before) c.before(g->stars);
  const StarsTable before = g->stars;
  g->selection = {"whatever", c.set_row, c.level_number};

  g->save_game(c.stars);

  EXPECT_EQ(g->stars[c.set_row][c.level_number - 1], c.want_entry);
  EXPECT_EQ(g->stars[c.set_row][25], c.want_set);
  EXPECT_EQ(g->saves_written(), c.written ? 1 : 0);
  EXPECT_EQ(fs::exists(file()), c.written);
  // Nothing else in the table moves: other levels, and the set ratings of other rows.
  for (int r = 0; r < 8; ++r)
    for (int e = 0; e < 26; ++e) {
      if (r == c.set_row && (e == c.level_number - 1 || e == 25)) continue;
      EXPECT_EQ(g->stars[r][e], before[r][e]) << "row " << r << " entry " << e;
    }
  if (c.written) {
    // What is on disk is the table in memory.
    EXPECT_EQ(fresh()->stars, g->stars);
  }
}

auto fill_row(int row, int value) {
  return [row, value](StarsTable& t) {
    for (int e = 0; e < 25; ++e) t[row][e] = value;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveGameRule,
    ::testing::Values(
        SaveCase{"first finish of green 4 with 2 stars", nullptr, kGreen, 4, 2, 2, 0, true},
        SaveCase{"same level again with 1 star", [](StarsTable& t) { t[kGreen][3] = 2; }, kGreen, 4, 1, 2, 0, false},
        SaveCase{"same level again with 2 stars", [](StarsTable& t) { t[kGreen][3] = 2; }, kGreen, 4, 2, 2, 0, false},
        SaveCase{"same level again with 3 stars", [](StarsTable& t) { t[kGreen][3] = 2; }, kGreen, 4, 3, 3, 0, true},
        SaveCase{"0 stars on a fresh table", nullptr, kRed, 1, 0, 0, 0, false},
        SaveCase{"0 stars on a rated level", [](StarsTable& t) { t[kRed][0] = 1; }, kRed, 1, 0, 1, 0, false},
        SaveCase{"gold on a gold level", fill_row(kPink, 3), kPink, 9, 3, 3, 0, false},
        SaveCase{"24 golds and a 0, then the last level earns gold",
                 [](StarsTable& t) {
                   fill_row(kRainbow, 3)(t);
                   t[kRainbow][24] = 0;
                 },
                 kRainbow, 25, 3, 3, 3, true},
        SaveCase{"a stale set rating takes no part",
                 [](StarsTable& t) {
                   fill_row(kRed, 3)(t);
                   t[kRed][0] = 1;
                   t[kRed][25] = 3;
                 },
                 kRed, 1, 2, 2, 2, true},
        SaveCase{"all rated 1 to 3 with one bronze",
                 [](StarsTable& t) {
                   for (int e = 0; e < 25; ++e) t[kPink][e] = 1 + e % 3;  // 1, 2, 3, 1, ...
                   t[kPink][24] = 0;
                 },
                 kPink, 25, 2, 2, 1, true},
        SaveCase{"the last unrated level of a silver row earns bronze",
                 [](StarsTable& t) {
                   fill_row(kGreen, 2)(t);
                   t[kGreen][12] = 0;
                 },
                 kGreen, 13, 1, 1, 1, true}),
    [](const ::testing::TestParamInfo<SaveCase>& i) { return test_name(i.param.name); });

TEST_F(ProgressFile, ARatingNeverFallsOverASequenceOfFinishes) {
  auto g = fresh();
  g->selection = {"green", kGreen, 4};
  const int finishes[] = {2, 1, 2, 0, 3, 2, 3};
  const int best[] = {2, 2, 2, 2, 3, 3, 3};
  const int writes[] = {1, 1, 1, 1, 2, 2, 2};
  for (std::size_t i = 0; i < std::size(finishes); ++i) {
    g->save_game(finishes[i]);
    EXPECT_EQ(g->stars[kGreen][3], best[i]) << "after finish " << i;
    EXPECT_EQ(g->saves_written(), writes[i]) << "after finish " << i;
  }
  EXPECT_EQ(fresh()->stars[kGreen][3], 3);
}

TEST_F(ProgressFile, AFailedWriteKeepsTheRatingAndTheNextRiseWritesEverything) {
  auto g = fresh();
  // The save path's folder is a plain file: nothing can be written below it.
  { std::ofstream(dir.path / "blocker") << "x"; }
  g->save_file_path = dir.path / "blocker" / "velmo_pilvex.save";
  g->selection = {"red", kRed, 3};
  g->save_game(2);
  EXPECT_EQ(g->stars[kRed][2], 2);
  EXPECT_FALSE(fs::exists(g->save_file_path));

  g->save_file_path = file();
  g->selection = {"blue", 5, 1};
  g->save_game(1);
  auto back = fresh();
  EXPECT_EQ(back->stars[kRed][2], 2);
  EXPECT_EQ(back->stars[5][0], 1);
}

// ---------------------------------------------------------------- reading at start-up

TEST_F(ProgressFile, NoFileStartsFromZerosAndZeroStarsCreateNone) {
  auto g = fresh();
  EXPECT_EQ(g->stars, StarsTable{});
  EXPECT_FALSE(g->mute);
  EXPECT_EQ(g->moves, 0);
  EXPECT_EQ(g->score, 0);
  EXPECT_EQ(g->total_squares, 0);
  EXPECT_EQ(g->selection.family, "");
  EXPECT_EQ(g->selection.set_row, 0);
  EXPECT_EQ(g->selection.level_number, 0);
  g->selection = {"orange", 2, 5};
  g->save_game(0);
  EXPECT_FALSE(fs::exists(file()));
  g->save_game(1);
  EXPECT_TRUE(fs::exists(file()));
}

// Two copies whose files are replaced by each other's saves (a browser's tabs): each
// merges, writes only when the file lacks one of its ratings, and the answering stops.
TEST_F(ProgressFile, AFileChangedUnderACopyIsMergedAndWrittenOnlyWhenItLacksARating) {
  auto a = fresh(), b = fresh();
  a->stars[0][0] = 3;
  ASSERT_TRUE(a->save());
  b->stars[0][1] = 2;  // held by B when A's file arrives
  EXPECT_TRUE(b->file_changed()) << "the file lacks B's silver";
  EXPECT_EQ(fresh()->stars[0][0], 3);
  EXPECT_EQ(fresh()->stars[0][1], 2);
  const int saves = a->saves_written();
  EXPECT_FALSE(a->file_changed()) << "A holds nothing the file lacks";
  EXPECT_EQ(a->saves_written(), saves);
  EXPECT_EQ(a->stars, fresh()->stars) << "and A takes B's silver";
}

TEST_F(ProgressFile, ARestartKeepsOnlyTheRatings) {
  auto g = fresh();
  g->mute = true;
  g->moves = 40;
  g->score = 3100;
  g->total_squares = 31;
  g->selection = {"yellow", 3, 2};
  g->save_game(3);
  auto next = fresh();
  EXPECT_FALSE(next->mute);
  EXPECT_EQ(next->moves, 0);
  EXPECT_EQ(next->score, 0);
  EXPECT_EQ(next->total_squares, 0);
  EXPECT_EQ(next->selection.family, "");
  EXPECT_EQ(next->stars[3][1], 3);
}

TEST_F(ProgressFile, AllRatingsComeBackInANewRun) {
  auto g = fresh();
  g->stars = pattern_table();
  ASSERT_TRUE(g->save());
  EXPECT_EQ(fresh()->stars, pattern_table());
}

TEST_F(ProgressFile, TheWrittenFileIsOneLineOfBracketsDigitsAndCommas) {
  auto g = fresh();
  g->stars = pattern_table();
  g->stars[kGreen][3] = 0;
  g->selection = {"green", kGreen, 4};
  g->save_game(2);
  const std::string text = decoded();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  const std::string line = text.substr(0, text.size() - 1);
  EXPECT_EQ(line.find_first_not_of("[],0123"), std::string::npos) << line;
  nlohmann::json j = nlohmann::json::parse(line);
  ASSERT_TRUE(j.is_array());
  ASSERT_EQ(j.size(), 8u);
  for (std::size_t r = 0; r < 8; ++r) {
    ASSERT_EQ(j[r].size(), 26u);
    for (std::size_t e = 0; e < 26; ++e) EXPECT_EQ(j[r][e].get<int>(), g->stars[r][e]);
  }
}

TEST_F(ProgressFile, ASaveReplacesTheWholeFile) {
  // An older file with two tables: after a rise only the current table is left.
  StarsTable old{};
  old[kPink][0] = 1;
  write_plain(table_line(StarsTable{}) + "\n" + table_line(old) + "\n");
  auto g = fresh();
  EXPECT_EQ(g->stars, old);
  g->selection = {"pink", kPink, 2};
  g->save_game(3);
  StarsTable want = old;
  want[kPink][1] = 3;
  EXPECT_EQ(decoded(), table_line(want) + "\n");
}

struct FileCase {
  const char* name;
  std::function<std::string()> text;
  bool gives_table;  // the pattern table, or else all zeros
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class ProgressFileText : public ProgressFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ProgressFileText, LoadsTheLastNonEmptyValueWhenItIsATable) {
  write_plain(GetParam().text());
  auto g = fresh();
  EXPECT_EQ(g->stars, GetParam().gives_table ? pattern_table() : StarsTable{});
  // Reading never writes.
  EXPECT_EQ(g->saves_written(), 0);
}

std::string with_entry(const std::string& value, int row = 2, int entry = 5) {
  nlohmann::json j = nlohmann::json::parse(table_line(pattern_table()));
  j[row][entry] = nlohmann::json::parse(value);
  return j.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressFileText,
    ::testing::Values(
        FileCase{"the writer's own line", [] { return table_line(pattern_table()) + "\n"; }, true},
        FileCase{"no final line break", [] { return table_line(pattern_table()); }, true},
        FileCase{"only an empty array", [] { return std::string("[]\n"); }, false},
        FileCase{"empty text", [] { return std::string(); }, false},
        FileCase{"a line that is not JSON, then a table",
                 [] { return "stars: lots\n" + table_line(pattern_table()) + "\n"; }, true},
        FileCase{"two tables: the second wins",
                 [] { return table_line(StarsTable{}) + "\n" + table_line(pattern_table()) + "\n"; }, true},
        FileCase{"the second table is the zero one",
                 [] { return table_line(pattern_table()) + "\n" + table_line(StarsTable{}) + "\n"; }, false},
        FileCase{"empty values after the table are skipped",
                 [] { return table_line(pattern_table()) + "\nnull\nfalse\n0\n\"\"\n[]\n{}\n\n"; }, true},
        FileCase{"a broken line after the table is skipped",
                 [] { return table_line(pattern_table()) + "\n[[1,2,\n"; }, true},
        FileCase{"whole ratings written as reals", [] {
                   std::string s = table_line(pattern_table());
                   std::string out;
                   for (char ch : s) {
                     out += ch;
                     if (ch >= '0' && ch <= '3') out += ".0";
                   }
                   return out + "\n";
                 }, true},
        FileCase{"seven rows", [] {
                   nlohmann::json j = nlohmann::json::parse(table_line(pattern_table()));
                   j.erase(7);
                   return j.dump() + "\n";
                 }, false},
        FileCase{"a row of 25", [] {
                   nlohmann::json j = nlohmann::json::parse(table_line(pattern_table()));
                   j[3].erase(25);
                   return j.dump() + "\n";
                 }, false},
        FileCase{"a rating of 4", [] { return with_entry("4") + "\n"; }, false},
        FileCase{"a rating of -1", [] { return with_entry("-1") + "\n"; }, false},
        FileCase{"a rating of 2.5", [] { return with_entry("2.5") + "\n"; }, false},
        FileCase{"a rating as text", [] { return with_entry("\"3\"") + "\n"; }, false},
        FileCase{"a record instead of a table", [] { return std::string("{\"stars\":[1,2,3]}\n"); }, false},
        FileCase{"a bare number", [] { return std::string("3\n"); }, false}),
    [](const ::testing::TestParamInfo<FileCase>& i) { return test_name(i.param.name); });

TEST_F(ProgressFile, ADamagedFileReadsAsZeros) {
  write_plain(table_line(pattern_table()) + "\n");
  std::string raw;
  {
    std::ifstream in(file(), std::ios::binary);
    raw.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(raw.size(), 70u);
  raw[raw.size() - 3] ^= 0x20;
  { std::ofstream(file(), std::ios::binary | std::ios::trunc) << raw; }
  EXPECT_EQ(fresh()->stars, StarsTable{});
}

TEST_F(ProgressFile, AFileOfAnotherPasswordReadsAsZerosAndIsReplacedOnTheNextRise) {
  write_plain(table_line(pattern_table()) + "\n", "not-our-password");
  auto g = fresh();
  EXPECT_EQ(g->stars, StarsTable{});
  g->selection = {"blue", 5, 7};
  g->save_game(1);
  StarsTable want{};
  want[5][6] = 1;
  EXPECT_EQ(fresh()->stars, want);
}

TEST_F(ProgressFile, RealRatingsFromTheFileCompareAndSaveAsWholeNumbers) {
  // A stored 3.0 is gold: a later gold finish is no rise, a silver one neither.
  StarsTable t{};
  t[kRed][6] = 3;
  std::string line = table_line(t);
  line.replace(line.find('3'), 1, "3.0");
  write_plain(line + "\n");
  auto g = fresh();
  EXPECT_EQ(g->stars[kRed][6], 3);
  g->selection = {"red", kRed, 7};
  g->save_game(3);
  g->save_game(2);
  EXPECT_EQ(g->saves_written(), 0);
  g->selection = {"red", kRed, 8};
  g->save_game(1);
  EXPECT_EQ(decoded().find('.'), std::string::npos);
}

// A set rating that its row does not bear out (a file written by a copy whose merge kept
// an old one) is worked out again as the file is read: gold for a row all gold, none for
// a row with a level unrated, whatever the file said.
TEST_F(ProgressFile, ASetRatingIsWorkedOutAgainFromItsRowWhenTheFileIsRead) {
  StarsTable stale{};
  for (int e = 0; e < 25; ++e) stale[3][e] = 3;  // yellow all gold, its set rating 0
  stale[5][25] = 2;                               // blue: nothing rated, its set rating silver
  for (int e = 0; e < 25; ++e) stale[kPink][e] = 1 + e % 3;
  stale[kPink][25] = 3;  // pink: bronze at worst, its set rating gold
  write_plain(table_line(stale) + "\n");
  // Read at once, when needed, and when needed with its key made ahead on a thread.
  for (const int how : {0, 1, 2}) {
    SCOPED_TRACE(how == 0 ? "read at once" : how == 1 ? "read when needed" : "read when needed, its key made ahead");
    Global g(file(), kPass, how == 0 ? Global::Read::at_once : Global::Read::when_needed);
    if (how == 2) g.read_ahead();
    EXPECT_EQ(g.ratings()[3][25], 3);
    EXPECT_EQ(g.ratings()[5][25], 0);
    EXPECT_EQ(g.ratings()[kPink][25], 1);
    EXPECT_EQ(g.saves_written(), 0) << "reading never writes";
  }
}

// Read when first needed: the file as it is then, and a rise before the read is judged
// against what the file holds (no write for a rating it already beats) and loses nothing.
TEST_F(ProgressFile, ReadWhenNeededTheFileIsReadAtItsFirstUse) {
  Global g(file(), kPass, Global::Read::when_needed);
  EXPECT_FALSE(g.loaded());
  StarsTable later{};
  later[kRed][0] = 3;
  later[kGreen][1] = 1;
  write_plain(table_line(later) + "\n");  // saved by another copy after this one started
  g.selection = {"red", kRed, 1};
  g.save_game(2);
  EXPECT_TRUE(g.loaded());
  EXPECT_EQ(g.saves_written(), 0) << "gold on disk: silver is no rise";
  EXPECT_EQ(g.stars, later);
  g.selection = {"green", kGreen, 2};
  g.save_game(3);
  StarsTable want = later;
  want[kGreen][1] = 3;
  EXPECT_EQ(fresh()->stars, want);
}

// Two builds with two passwords, A → B → A → B. Each keeps the other's file aside (it
// cannot read it), and reads back what it kept aside itself: no build ever shows fewer
// ratings than it earned, and every file kept aside is still there.
TEST_F(ProgressFile, ProgressKeptAsideComesBackWhenThisBuildCanReadIt) {
  struct Turn {
    const char* pass;
    int row, level, stars;
  };
  const Turn turns[] = {{"build-a", kRed, 1, 3}, {"build-b", 5, 2, 2}, {"build-a", kGreen, 3, 1}, {"build-b", kPink, 4, 3}};
  std::map<std::string, StarsTable> earned;  // by each build
  int kept = 0;
  for (const Turn& t : turns) {
    SCOPED_TRACE(std::string(t.pass) + " rates row " + std::to_string(t.row));
    ::testing::internal::CaptureStderr();
    Global g(file(), t.pass, Global::Read::when_needed);
    StarsTable& mine = earned[t.pass];
    EXPECT_EQ(g.ratings(), mine) << "what this build earned before";
    g.selection = {"any", t.row, t.level};
    g.save_game(t.stars);
    const std::string said = ::testing::internal::GetCapturedStderr();
    mine[t.row][t.level - 1] = t.stars;
    EXPECT_EQ(g.stars, mine);
    if (&t != &turns[0]) {
      ++kept;
      EXPECT_NE(said.find("kept as '" + game::kept_aside_name(file(), kept).string() + "'"), std::string::npos) << said;
    }
    if (kept >= 2) {
      EXPECT_NE(said.find("are read back"), std::string::npos) << said;
    }
  }
  for (int n = 1; n <= kept; ++n) EXPECT_TRUE(fs::exists(game::kept_aside_name(file(), n))) << n;
}

// ---------------------------------------------------------------- what a save meets

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Two releases with other passwords: each file the game can no longer read is kept
// under a name of its own before a new one replaces it, and no kept file is replaced.
TEST_F(ProgressFile, AnUnreadableFileIsKeptAsideBeforeItIsReplaced) {
  const fs::path kept[] = {fs::path(file().string() + ".bad"), fs::path(file().string() + ".bad.2")};
  std::string foreign[2];
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    write_plain(table_line(pattern_table()) + "\n", round == 0 ? "last-years-password" : "an-older-password");
    foreign[round] = bytes_of(file());
    auto g = fresh();
    EXPECT_EQ(g->stars, StarsTable{});
    g->selection = {"red", kRed, 1 + round};
    ::testing::internal::CaptureStderr();
    g->save_game(2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kept as '" + kept[round].string() + "'"), std::string::npos) << said;
    EXPECT_EQ(bytes_of(kept[round]), foreign[round]);
    EXPECT_EQ(fresh()->stars[kRed][round], 2);
    EXPECT_EQ(fs::status(file()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
  EXPECT_EQ(bytes_of(kept[0]), foreign[0]) << "the first kept file was replaced";
}

// The game in a test App, so that its screens switch and it ends as in a real run.
struct RunningGame {
  TempDir data;
  std::unique_ptr<testing_support::TestApp> t = std::make_unique<testing_support::TestApp>(data.path);
  Global* g = game::global(*t->app);
  fs::path file() const { return data.path / "velmo_pilvex.save"; }
  // The game ends; what it said on the way out.
  std::string quit() {
    ::testing::internal::CaptureStderr();
    t.reset();
    return ::testing::internal::GetCapturedStderr();
  }
};

// A save that failed is made again when the screen changes or the game ends, so quitting
// right after the failure loses nothing that can still be saved.
TEST(ProgressRetry, AFailedSaveIsMadeAgainAtTheNextScreenOrAtExit) {
  struct Case {
    const char* what;
    bool next_screen;  // the screen changes before the game ends
    bool mended;       // the folder can be written again before that
    const char* said_at_exit;
  };
  const Case cases[] = {
      {"the next screen", true, true, ""},
      {"quitting at once", false, true, ""},
      {"quitting while it still fails", false, false, "the new ratings of this run are lost"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunningGame run;
    run.t->app->change_scene("Main");
    run.t->drive->frames(2);
    // The data folder's place is taken by a file: nothing can be saved below it.
    const fs::path blocker = run.data.path / "blocked";
    std::ofstream(blocker) << "x";
    const fs::path save = blocker / "velmo_pilvex.save";
    run.g->save_file_path = save;
    run.g->selection = {"pink", kPink, 5};
    ::testing::internal::CaptureStderr();
    run.g->save_game(2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "velmo-pilvex: could not save progress to '" + save.string() + "': " + std::strerror(ENOTDIR) +
                        "; the new rating is kept and saved again later\n");
    run.t->drive->frames(2);
    EXPECT_EQ(run.g->saves_written(), 1) << "no retry before the screen changes";
    if (c.mended) fs::remove(blocker);
    if (c.next_screen) {
      run.t->app->change_scene("Main");
      run.t->drive->frames(2);
      EXPECT_EQ(run.g->saves_written(), 2);
      EXPECT_TRUE(fs::exists(save));
    }
    const std::string at_exit = run.quit();
    if (*c.said_at_exit) {
      EXPECT_NE(at_exit.find(c.said_at_exit), std::string::npos) << at_exit;
    } else {
      EXPECT_EQ(at_exit, "");
    }
    EXPECT_EQ(Global(save, kPass).stars[kPink][4], c.mended ? 2 : 0);
  }
}

// Another copy of the game stopped half way through its save keeps the lock: no save
// waits for it in a frame, and none is made beside it, since that copy's own save would
// put back the table it read before ours. The save is pending, said once it has waited a
// while, and made on a frame soon after that copy lets go; at exit it is waited for a
// little, then said to be lost.
TEST(ProgressLock, ALockKeptByAStalledCopyDelaysNothingAndLosesNothing) {
  for (const bool lets_go : {true, false}) {
    SCOPED_TRACE(lets_go ? "the stalled copy lets go" : "it never does");
    RunningGame run;
    run.g->lock_patience = std::chrono::milliseconds(20);
    const fs::path lock = run.file().string() + ".lock";
    auto stalled = std::make_unique<engine::io::FileLock>(lock);
    ASSERT_TRUE(stalled->held());
    run.t->app->change_scene("Main");
    run.t->drive->frames(1);
    run.g->selection = {"red", kRed, 4};
    ::testing::internal::CaptureStderr();
    run.g->save_game(3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a moment's wait is no news";
    EXPECT_TRUE(run.g->pending());
    EXPECT_EQ(run.t->state()["global"]["pending"], true);
    EXPECT_EQ(run.g->stars[kRed][3], 3) << "the rating is the player's meanwhile";
    EXPECT_FALSE(fs::exists(run.file())) << "saved beside the other copy's save";

    ::testing::internal::CaptureStderr();
    run.t->drive->wait(Global::kBusyToldAfter + 2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "velmo-pilvex: could not save progress to '" + run.file().string() +
                        "': another copy of the game holds '" + lock.string() +
                        "'; the new rating is kept and saved again later\n")
        << "told once, after a while";
    EXPECT_FALSE(fs::exists(run.file()));
    EXPECT_EQ(run.g->saves_written(), 0);
    if (lets_go) {
      stalled.reset();
      run.t->drive->wait(1.1);  // the longest pause between two tries
      EXPECT_FALSE(run.g->pending());
      EXPECT_EQ(run.g->saves_written(), 1);
      EXPECT_EQ(Global(run.file(), kPass).stars[kRed][3], 3);
      EXPECT_EQ(run.quit(), "");
    } else {
      const std::string at_exit = run.quit();
      EXPECT_NE(at_exit.find("another copy of the game holds '" + lock.string() + "'; the new ratings of this run are lost"),
                std::string::npos)
          << at_exit;
      EXPECT_FALSE(fs::exists(run.file()));
    }
  }
}

// A game at rest (nothing moves, no input) still wakes for the next try, so the save is
// made soon after the lock is free, not at the player's next touch; once it is made, the
// game rests as long as it likes again.
TEST(ProgressLock, AGameAtRestWakesToSaveOnceTheLockIsFree) {
  TempDir data;
  engine::AppOptions o = testing_support::headless_options(data.path);
  o.virtual_clock = false;  // the null platform's clock moves only by the game's own waits
  auto app = testing_support::make_app(o);
  game::StartOptions no_screen;
  no_screen.first_screen = false;
  game::install(*app, no_screen);
  Global* g = game::global(*app);
  const fs::path lock = game::save_file(data.path).string() + ".lock";
  auto stalled = std::make_unique<engine::io::FileLock>(lock);
  g->selection = {"green", kGreen, 3};
  g->save_game(2);
  ASSERT_TRUE(g->pending());

  engine::Window& clock = app->platform().window();
  ::testing::internal::CaptureStderr();
  double rested = 0;
  while (rested < 10) {
    const double before = clock.clock_seconds();
    app->loop_once(5);
    const double rest = clock.clock_seconds() - before;
    EXPECT_LE(rest, 1.0 + 0.02) << "the save waited a whole rest";
    rested += rest;
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(g->pending());
  stalled.reset();
  for (int i = 0; i < 2 && g->pending(); ++i) app->loop_once(5);
  EXPECT_FALSE(g->pending());
  EXPECT_EQ(Global(game::save_file(data.path), kPass).stars[kGreen][2], 2);
  const double before = clock.clock_seconds();
  app->loop_once(5);
  EXPECT_NEAR(clock.clock_seconds() - before, 5.0, 0.02);
}

// A link at the lock's place (here to nowhere) is never followed, nor written through:
// the folder's lock keeps the turns instead, and the save is made at once, unsaid.
TEST(ProgressLock, ALockThatCannotBeTakenStillSaves) {
  RunningGame run;
  const fs::path lock = run.file().string() + ".lock";
  fs::create_symlink(run.data.path / "elsewhere", lock);
  run.g->selection = {"green", kGreen, 2};
  ::testing::internal::CaptureStderr();
  run.g->save_game(1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(run.g->pending());
  const std::string saved = bytes_of(run.file());
  EXPECT_EQ(Global(run.file(), kPass).stars[kGreen][1], 1);
  EXPECT_EQ(run.quit(), "");
  EXPECT_EQ(bytes_of(run.file()), saved) << "saved again at exit";
  EXPECT_FALSE(fs::exists(run.data.path / "elsewhere"));
  EXPECT_TRUE(fs::is_symlink(lock)) << "the link is the player's business";
}

}  // namespace
