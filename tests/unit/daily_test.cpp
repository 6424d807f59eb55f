// The daily picture: the rotation of the catalogue's boards over the days, the record of
// results and streaks with its rules, the daily file (restarts, damage, a second copy of
// the game, a failed write), and the daily board played through its screens: the same
// board for everyone on a day, its own rating apart from the stars table, and the copy of
// its result.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/calendar.hpp"
#include "engine/io/atomic_file.hpp"
#include "engine/io/file_lock.hpp"
#include "engine/platform/null/null_platform.hpp"
#include "game/app/autoplay.hpp"
#include "game/app/commands.hpp"
#include "game/app/setup.hpp"
#include "game/colors/colormap.hpp"
#include "game/daily/daily.hpp"
#include "game/daily/daily_record.hpp"
#include "game/daily/rotation.hpp"
#include "game/flow/power_up_token.hpp"
#include "game/flow/reveal.hpp"
#include "game/menus/daily_screen.hpp"
#include "game/levels/catalogue.hpp"
#include "game/state/global.hpp"
#include "game/state/settings.hpp"
#include "game/ui/paths.hpp"
#include "game/ui/texts.hpp"
#include "support/harness.hpp"

namespace fs = std::filesystem;
using engine::Date;
using game::DailyRecord;
using game::DailyResult;

namespace {

const std::int64_t kJan5 = engine::day_number({2027, 1, 5});

// ---------------------------------------------------------------- the rotation

TEST(DailyRotation, EveryBoardOnceACycleAndNoneAgainWithinSixtyDays) {
  const std::vector<game::BoardRef>& boards = game::rotation_boards();
  ASSERT_EQ(boards.size(), 199u) << "every record of the catalogue";
  int pictures = 0;
  for (const game::BoardRef& b : boards) {
    const game::LevelRecord* rec = game::find_level(b.family, b.level_number);
    ASSERT_NE(rec, nullptr) << b.family << " " << b.level_number;
    pictures += rec->random_colors ? 0 : 1;
  }
  EXPECT_EQ(pictures, 167) << "the pictures and the random boards alike";

  // Some 25 cycles, from before 1970 to well after today, across every cycle's end.
  const std::int64_t first = -1000, last = kJan5 + 4000;
  std::map<std::pair<std::string, int>, std::int64_t> seen;
  std::int64_t closest = 1'000'000;
  for (std::int64_t d = first; d <= last; ++d) {
    const game::DailyBoard b = game::board_of_day(d);
    ASSERT_EQ(b.day, d);
    auto [it, fresh] = seen.try_emplace({b.family, b.level_number}, d);
    if (!fresh) {
      closest = std::min(closest, d - it->second);
      it->second = d;
    }
  }
  EXPECT_EQ(seen.size(), boards.size()) << "every board comes round";
  EXPECT_GT(closest, game::kNoRepeatDays) << "a board came again after " << closest << " days";

  const std::int64_t n = static_cast<std::int64_t>(boards.size());
  for (std::int64_t cycle : {-3, 0, 1, 104, 105}) {
    std::vector<game::BoardRef> order = game::rotation_cycle(cycle, boards);
    std::set<std::pair<std::string, int>> once;
    for (const game::BoardRef& b : order) once.insert({b.family, b.level_number});
    EXPECT_EQ(once.size(), boards.size()) << "cycle " << cycle << " has every board once";
    EXPECT_EQ(order[0], (game::BoardRef{game::board_of_day(cycle * n).family, game::board_of_day(cycle * n).level_number}));
  }
  EXPECT_NE(game::rotation_cycle(7, boards), game::rotation_cycle(8, boards)) << "each cycle in an order of its own";
}

TEST(DailyRotation, ADayIsTheSameBoardAndSeedEveryTimeAndTheNextDayAnother) {
  const game::DailyBoard a = game::board_of_day(kJan5), again = game::board_of_day(kJan5), next = game::board_of_day(kJan5 + 1);
  EXPECT_EQ(a.family, again.family);
  EXPECT_EQ(a.level_number, again.level_number);
  EXPECT_EQ(a.seed, again.seed);
  EXPECT_NE(a.seed, next.seed);
  EXPECT_FALSE(a.family == next.family && a.level_number == next.level_number);
}

TEST(DailyRotation, TooFewBoardsToKeepApartStillComeOnceACycle) {
  std::vector<game::BoardRef> few;
  for (int n = 1; n <= 10; ++n) few.push_back({"red", n});
  std::vector<game::BoardRef> order = game::rotation_cycle(3, few);
  std::sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.level_number < y.level_number; });
  EXPECT_EQ(order, few);
}

// ---------------------------------------------------------------- the record's rules

TEST(DailyRecordRules, StreaksGrowDayByDayAndStartAgainAfterAMissedDay) {
  struct Step {
    std::int64_t day;
    int moves, squares;
    int streak, best, days;  // after it
    int kept_moves;          // the day's result kept
  };
  const Step steps[] = {
      {10, 40, 38, 1, 1, 1, 40},  // the first day
      {11, 50, 38, 2, 2, 2, 50},  // the next day
      {11, 39, 38, 2, 2, 2, 39},  // the same day again, better: kept
      {11, 60, 38, 2, 2, 2, 39},  // the same day again, worse: the better one stays
      {12, 38, 38, 3, 3, 3, 38},
      {14, 45, 38, 1, 3, 4, 45},  // a day missed: the streak starts again, the best stays
      {13, 38, 38, 1, 3, 4, 45},  // a day before the last (the clock set back): nothing
      {15, 41, 38, 2, 3, 5, 41},
  };
  DailyRecord r;
  for (const Step& s : steps) {
    SCOPED_TRACE("day " + std::to_string(s.day) + ", " + std::to_string(s.moves) + " moves");
    r = game::with_result(r, game::daily_result(s.day, s.moves, s.squares));
    ASSERT_TRUE(r.last);
    EXPECT_EQ(r.streak, s.streak);
    EXPECT_EQ(r.best_streak, s.best);
    EXPECT_EQ(r.days_played, s.days);
    EXPECT_EQ(r.last->moves, s.kept_moves);
  }
  // As it stands on a day: unbroken while the last day played is today or yesterday.
  EXPECT_EQ(game::streak_on(r, 15), 2);
  EXPECT_EQ(game::streak_on(r, 16), 2);
  EXPECT_EQ(game::streak_on(r, 17), 0);
  EXPECT_EQ(game::streak_on(r, 14), 0);
  EXPECT_EQ(game::streak_on(DailyRecord{}, 15), 0);
  EXPECT_TRUE(game::played_on(r, 15));
  EXPECT_FALSE(game::played_on(r, 16));
}

TEST(DailyRecordRules, ItsRatingIsTheResultsScreensOwnThresholds) {
  struct Case { int moves, squares, stars; };
  for (const Case& c : {Case{38, 38, 3}, Case{40, 38, 3}, Case{41, 38, 2}, Case{50, 38, 2}, Case{51, 38, 1}, Case{76, 38, 1},
                        Case{77, 38, 0}, Case{0, 0, 3}}) {
    EXPECT_EQ(game::daily_result(1, c.moves, c.squares).stars, c.stars) << c.squares << " squares in " << c.moves;
  }
  // More stars beat fewer moves' worth of nothing; among equals, fewer moves win.
  const DailyResult gold = game::daily_result(1, 40, 38), silver = game::daily_result(1, 41, 38), best = game::daily_result(1, 38, 38);
  EXPECT_EQ(game::better(gold, silver), gold);
  EXPECT_EQ(game::better(silver, gold), gold);
  EXPECT_EQ(game::better(gold, best), best);
}

TEST(DailyRecordRules, TwoCopiesTogetherKnowTheLaterDayAndTheMostOfEveryCount) {
  auto rec = [](std::int64_t day, int moves, int streak, int best, int days) {
    return DailyRecord{game::daily_result(day, moves, 38), streak, best, days};
  };
  struct Case {
    const char* what;
    DailyRecord a, b, want;
  };
  const Case cases[] = {
      {"one has played, the other not", rec(5, 40, 2, 2, 2), DailyRecord{}, rec(5, 40, 2, 2, 2)},
      {"the later day wins", rec(5, 40, 2, 4, 7), rec(6, 50, 3, 3, 6), rec(6, 50, 3, 4, 7)},
      {"the same day: the better result and the longer streak", rec(6, 50, 3, 3, 6), rec(6, 39, 1, 5, 9),
       rec(6, 39, 3, 5, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(game::merged(c.a, c.b), c.want);
    EXPECT_EQ(game::merged(c.b, c.a), c.want);
  }
}

// ---------------------------------------------------------------- the file's text

TEST(DailyFileText, ARecordReadsBackAsItWasWritten) {
  for (const DailyRecord& r : {DailyRecord{}, DailyRecord{game::daily_result(kJan5, 42, 38), 3, 5, 12},
                               DailyRecord{game::daily_result(-3, 0, 0), 1, 1, 1}}) {
    const std::string text = game::daily_to_text(r);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "one line";
    EXPECT_EQ(game::daily_from_text(text), r) << text;
  }
  EXPECT_EQ(nlohmann::json::parse(game::daily_to_text({game::daily_result(kJan5, 42, 38), 3, 5, 12}))["day"], "2027-01-05")
      << "the day as the calendar says it";
}

TEST(DailyFileText, AnythingElseIsNoRecord) {
  for (const char* bad : {"", "\n", "{", "[]", "null", "3", "\"streak\"", "{}", "{\"streak\":0,\"best_streak\":0}",
                          "{\"streak\":-1,\"best_streak\":0,\"days_played\":0}",
                          "{\"streak\":2,\"best_streak\":1,\"days_played\":5,\"day\":\"2027-01-05\",\"moves\":4,\"squares\":4,\"stars\":3}",
                          "{\"streak\":1,\"best_streak\":1,\"days_played\":0,\"day\":\"2027-01-05\",\"moves\":4,\"squares\":4,\"stars\":3}",
                          "{\"streak\":1,\"best_streak\":1,\"days_played\":1,\"day\":\"2027-02-30\",\"moves\":4,\"squares\":4,\"stars\":3}",
                          "{\"streak\":1,\"best_streak\":1,\"days_played\":1,\"day\":\"2027-01-05\",\"moves\":4,\"squares\":4,\"stars\":4}",
                          "{\"streak\":1,\"best_streak\":1,\"days_played\":1,\"day\":\"2027-01-05\",\"moves\":4.5,\"squares\":4,\"stars\":3}",
                          "{\"streak\":1,\"best_streak\":1,\"days_played\":1,\"day\":\"2027-01-05\",\"moves\":4,\"squares\":65,\"stars\":3}",
                          "{\"streak\":1,\"best_streak\":1,\"days_played\":1,\"day\":20270105,\"moves\":4,\"squares\":4,\"stars\":3}",
                          "{\"streak\":0,\"best_streak\":0,\"days_played\":0,\"day\":\"2027-01-05\",\"moves\":4,\"squares\":4,\"stars\":3}",
                          "{\"streak\":1,\"best_streak\":1,\"days_played\":1}"}) {
    EXPECT_FALSE(game::daily_from_text(bad)) << bad;
  }
}

// ---------------------------------------------------------------- the file

// A finished daily board outside a game is written at once: true when it was.
bool written(game::Daily& d, std::int64_t day, int moves, int squares) {
  d.finish(day, moves, squares);
  return !d.pending();
}

struct DailyFile : ::testing::Test {
  testing_support::TempDir dir;
  fs::path file() const { return dir.path / game::kDailyFile; }
  std::unique_ptr<game::Daily> open(Date today = {2027, 1, 5}) {
    auto d = std::make_unique<game::Daily>(file());
    d->fix_date(today);
    return d;
  }
  std::string on_disk() const { return engine::io::read_file(file(), 4096).value_or(""); }
};

TEST_F(DailyFile, AStreakSurvivesARestartAndIsGoneAfterAMissedDay) {
  EXPECT_EQ(open()->streak(), 0);
  EXPECT_FALSE(fs::exists(file())) << "nothing is written before a board is finished";
  ASSERT_TRUE(written(*open({2027, 1, 5}), kJan5, 40, 38));
  ASSERT_TRUE(written(*open({2027, 1, 6}), kJan5 + 1, 45, 38));
  auto third = open({2027, 1, 6});
  EXPECT_EQ(third->streak(), 2);
  EXPECT_TRUE(third->played_today());
  ASSERT_TRUE(third->today_result());
  EXPECT_EQ(third->today_result()->moves, 45);
  EXPECT_EQ(open({2027, 1, 7})->streak(), 2) << "unbroken the next day until it is played";
  EXPECT_FALSE(open({2027, 1, 7})->today_result());
  auto later = open({2027, 1, 8});
  EXPECT_EQ(later->streak(), 0) << "a day was missed";
  ASSERT_TRUE(written(*later, kJan5 + 3, 38, 38));
  EXPECT_EQ(later->streak(), 1);
  EXPECT_EQ(open({2027, 1, 8})->record().best_streak, 2) << "the longest streak is kept";
  EXPECT_EQ(open({2027, 1, 8})->record().days_played, 3);
}

TEST_F(DailyFile, ADamagedFileCostsNothingElseAndIsKeptAside) {
  // A progress file and settings beside it, which the daily file never touches.
  {
    testing_support::TestApp t(dir.path);
    game::Global& g = *game::global(*t.app);
    g.selection = {"red", 1, 3};
    g.save_game(2);
    ASSERT_TRUE(game::settings(*t.app)->set_numbers(true));
  }
  const std::string progress = engine::io::read_file(dir.path / game::kSaveFile, 1 << 20).value();
  const std::string settings = engine::io::read_file(dir.path / game::kSettingsFile, 4096).value();
  for (const std::string& damage : {std::string("{\"streak\":"), std::string("\x00\x01\x02garbage", 10), std::string(5000, '{')}) {
    SCOPED_TRACE(testing::PrintToString(damage.substr(0, 12)));
    fs::remove_all(dir.path / "kept");
    ASSERT_TRUE(engine::io::write_file_atomic(file(), damage));
    testing_support::TestApp t(dir.path);
    EXPECT_EQ(game::daily(*t.app)->record(), DailyRecord{}) << "a fresh record";
    EXPECT_EQ(game::global(*t.app)->ratings()[1][2], 2) << "the stars are there";
    EXPECT_TRUE(game::settings(*t.app)->numbers()) << "the settings are there";
    game::daily(*t.app)->fix_date({2027, 1, 5});
    game::daily(*t.app)->finish(kJan5, 40, 38);
    t.drive->frames(1);  // written on the frame after
    ASSERT_FALSE(game::daily(*t.app)->pending());
    EXPECT_EQ(engine::io::read_file(fs::path(file()) += ".bad", 8192), damage) << "the damaged file is kept as it was";
    EXPECT_EQ(game::daily_from_text(on_disk())->streak, 1);
    EXPECT_EQ(engine::io::read_file(dir.path / game::kSaveFile, 1 << 20), progress);
    EXPECT_EQ(engine::io::read_file(dir.path / game::kSettingsFile, 4096), settings);
    fs::create_directories(dir.path / "kept");
    fs::rename(fs::path(file()) += ".bad", dir.path / "kept" / "bad");
  }
}

TEST_F(DailyFile, ASecondCopyOfTheGameLosesNothingOfTheFirstsDays) {
  ASSERT_TRUE(written(*open({2027, 1, 4}), kJan5 - 1, 40, 38));  // a streak of 1
  // Both copies start on the 5th; one plays the 5th, the other, left open, the 6th.
  auto first = open({2027, 1, 5});
  auto second = open({2027, 1, 5});
  ASSERT_TRUE(written(*first, kJan5, 50, 38));
  second->fix_date({2027, 1, 6});
  ASSERT_TRUE(written(*second, kJan5 + 1, 44, 38));
  EXPECT_EQ(second->streak(), 3) << "it read the 5th of the other copy before writing";
  const std::optional<DailyRecord> r = game::daily_from_text(on_disk());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->streak, 3);
  EXPECT_EQ(r->days_played, 3);
  // The first copy plays the 5th again, better; the file keeps the later day and its streak.
  ASSERT_TRUE(written(*first, kJan5, 38, 38));
  EXPECT_EQ(game::daily_from_text(on_disk())->streak, 3);
  EXPECT_EQ(game::daily_from_text(on_disk())->last->day, kJan5 + 1);
}

TEST_F(DailyFile, AFailedWriteKeepsTheResultAndTellsWhyAndTheNextWriteHasIt) {
  // The data folder is a file: nothing can be written into it.
  const fs::path folder = dir.path / "data";
  ASSERT_TRUE(engine::io::write_file_atomic(folder, "not a folder"));
  game::Daily d(folder / game::kDailyFile);
  d.fix_date({2027, 1, 5});
  testing::internal::CaptureStderr();
  d.finish(kJan5, 40, 38);
  const bool saved = !d.pending();
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(saved);
  EXPECT_NE(said.find("could not save the daily picture's result"), std::string::npos) << said;
  EXPECT_EQ(d.streak(), 1) << "the result holds for this run";
  fs::remove(folder);
  d.fix_date({2027, 1, 6});
  ASSERT_TRUE(written(d, kJan5 + 1, 40, 38));
  const std::optional<DailyRecord> r = game::daily_from_text(engine::io::read_file(folder / game::kDailyFile, 4096).value_or(""));
  ASSERT_TRUE(r);
  EXPECT_EQ(r->streak, 2) << "the day whose write failed is in the file now";
  EXPECT_EQ(r->days_played, 2);
}

// In the game the file is written on the frame after the board is complete, and while
// another copy of the game holds its lock the write waits, never in a frame: it is tried
// again a moment later, and made once the lock is free.
TEST_F(DailyFile, AWriteNeverWaitsInAFrameForAnotherCopysLock) {
  testing_support::TestApp t(dir.path);
  game::Daily& d = *game::daily(*t.app);
  d.fix_date({2027, 1, 5});
  std::optional<engine::io::FileLock> other(std::in_place, fs::path(file()) += ".lock");
  ASSERT_TRUE(other->held());
  d.finish(kJan5, 40, 38);
  EXPECT_EQ(d.streak(), 1) << "the result holds at once";
  const auto start = std::chrono::steady_clock::now();
  t.drive->frames(30);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500)) << "no frame waited for the lock";
  EXPECT_TRUE(d.pending());
  EXPECT_FALSE(fs::exists(file())) << "nothing written beside the other copy's turn";
  other.reset();
  t.drive->wait(1.5);
  EXPECT_FALSE(d.pending());
  EXPECT_EQ(game::daily_from_text(on_disk())->last->moves, 40);
}

// ---------------------------------------------------------------- played through the screens

struct DailyPlay : ::testing::Test {
  std::unique_ptr<testing_support::TestApp> t;
  void start(Date today, const fs::path& data = {}) {
    t = data.empty() ? std::make_unique<testing_support::TestApp>(true) : std::make_unique<testing_support::TestApp>(data);
    game::daily(*t->app)->fix_date(today);
    ASSERT_TRUE(t->app->change_scene(game::layouts::kMain));
    t->drive->frames(1);
  }
  nlohmann::json state() const { return t->state(); }
  std::string screen() const { return state()["screen"]; }
  void tap(const char* name) { ASSERT_TRUE(t->drive->tap(name)) << name << " on " << screen(); }
  // From the main menu to the day's board.
  void open_board() {
    tap("daily");
    ASSERT_EQ(screen(), "Daily");
    tap("play");
    ASSERT_EQ(screen(), "Game");
  }
  // The board as the player sees it: every square's cell and colour, and the tray's balls.
  nlohmann::json board_seen() const {
    nlohmann::json s = state();
    return {s["board"]["squares"], s["tray"]["balls"]};
  }
  engine::NullPlatform& platform() { return static_cast<engine::NullPlatform&>(t->app->platform()); }
};

TEST_F(DailyPlay, TheSameBoardOnTwoRunsOfOneDayAndAnotherTheNextDay) {
  start({2027, 1, 5});
  open_board();
  const nlohmann::json first = board_seen();
  const game::DailyBoard day = game::board_of_day(kJan5);
  EXPECT_EQ(state()["global"]["nivel_select"]["color"], day.family);
  EXPECT_EQ(state()["global"]["nivel_select"]["subnivel"], day.level_number);
  // Another run on the same day, after other games that drew other numbers.
  start({2027, 1, 5});
  t->drive->frames(37);
  tap("jugar");
  tap("rainbow");
  tap("4");
  t->drive->back(engine::BackFrom::escape);
  t->drive->back(engine::BackFrom::escape);
  ASSERT_EQ(screen(), "Main");
  t->drive->wait(1.1);
  open_board();
  EXPECT_EQ(board_seen(), first) << "every square and ball as in the first run";
  start({2027, 1, 6});
  open_board();
  EXPECT_NE(board_seen(), first);
}

TEST_F(DailyPlay, ItsRatingIsItsOwnAndItsResultIsCopiedAsOneLine) {
  start({2027, 1, 5});
  open_board();
  ASSERT_TRUE(game::find_level(game::board_of_day(kJan5).family, game::board_of_day(kJan5).level_number)->random_colors)
      << "a day whose board takes its colours from the day's draw";
  const nlohmann::json played = state()["board"]["squares"];
  const game::AutoplayResult r = game::autoplay(*t->drive);
  ASSERT_TRUE(r.completed) << r.error;
  // The picture the board turned into: its colours in their gradient.
  const auto* reveal = t->app->current_scene()->find_as<game::Reveal>("reveal");
  ASSERT_NE(reveal, nullptr);
  const game::PictureCells revealed = reveal->cells;
  nlohmann::json s = state();
  EXPECT_EQ(s["daily"]["streak"], 1) << "kept as soon as the board is complete";
  ASSERT_TRUE(s["daily"]["result"].is_object());
  const int squares = s["global"]["piezas_totales"], moves = s["global"]["movimientos"];
  // While the token may still be let go, the result counts its moves; once the board's
  // screen has gone, the moves as they were.
  EXPECT_EQ(s["daily"]["result"]["moves"], moves + game::kPowerUpCost);
  for (int i = 0; i < 900 && !(state()["perder"].is_object() && state()["perder"]["siguiente"].get<bool>()); ++i) t->drive->frames(1);
  s = state();
  EXPECT_EQ(s["daily"]["result"]["moves"], moves);
  ASSERT_EQ(s["screen"], "Perder");
  EXPECT_EQ(s["perder"]["label"], game::texts::kDaily);
  EXPECT_EQ(s["perder"]["estrellas"], 3);
  for (const auto& row : s["global"]["estrellas"])
    for (const auto& e : row) ASSERT_EQ(e, 0) << "the stars table takes nothing of the daily board";
  EXPECT_EQ(s["global"]["saves"], 0) << "nor is the progress file written for it";

  tap("siguiente");
  ASSERT_EQ(screen(), "Daily") << "next: the day's result";
  s = state();
  EXPECT_EQ(s["daily_screen"]["badge"], "oro");
  // The card shows the board as it was played: its squares in the colours they were
  // played in, laid as the picture it turned into at the end.
  const auto* screen = dynamic_cast<game::DailyScreen*>(t->app->current_scene());
  ASSERT_NE(screen, nullptr);
  const auto& cells = *screen->card_cells();
  std::multiset<std::string> colours_played, colours_shown;
  for (const nlohmann::json& sq : played) {
    const auto& c = cells[static_cast<std::size_t>(sq["cell"][1].get<int>() * 8 + sq["cell"][0].get<int>())];
    ASSERT_TRUE(c) << sq["cell"];
    colours_played.insert(sq["color"].get<std::string>());
  }
  for (const auto& c : cells)
    if (c) colours_shown.insert(c->to_hex());
  EXPECT_EQ(colours_shown, colours_played);
  EXPECT_TRUE(cells == revealed) << "the card as the reveal left the board";
  EXPECT_EQ(s["daily_screen"]["streak"], "days in a row: 1");
  ASSERT_TRUE(s["daily_screen"]["copy"].get<bool>());
  tap("copy");
  EXPECT_EQ(platform().clipboard(), game::texts::result_line(nullptr, {2027, 1, 5}, 3, moves, squares, 1));
  EXPECT_EQ(platform().clipboard().find('\n'), std::string::npos);
  EXPECT_EQ(state()["daily_screen"]["note"], game::texts::kCopied);
  t->drive->wait(game::kCopyNoteSeconds + 0.1);
  EXPECT_TRUE(state()["daily_screen"]["note"].is_null()) << "the note goes after a moment";
  platform().set_clipboard_works(false);
  tap("copy");
  EXPECT_EQ(state()["daily_screen"]["note"], game::texts::kNotCopied) << "a copy that failed says so";

  // A level of a set chosen afterwards is a level again, rated in the stars table.
  tap("volver");
  tap("jugar");
  tap("red");
  tap("1");
  EXPECT_FALSE(game::global(*t->app)->selection.daily_day);
  ASSERT_TRUE(game::autoplay(*t->drive).completed);
  t->drive->wait(12);
  EXPECT_GT(state()["global"]["estrellas"][1][0].get<int>(), 0);
}

// The day's board comes from a set whose every level is rated and whose finish was never
// celebrated: the daily board's results celebrate nothing (its rating is its own), the
// set's next result does.
TEST_F(DailyPlay, ItsResultsCelebrateNoSetTheSetsOwnNextResultDoes) {
  start({2027, 1, 5});
  const game::DailyBoard day = game::board_of_day(kJan5);
  game::Global& g = *game::global(*t->app);
  const int row = game::color_family(day.family)->set_row;
  g.stars[static_cast<std::size_t>(row)].fill(1);
  open_board();
  ASSERT_TRUE(game::autoplay(*t->drive).completed);
  for (int i = 0; i < 900 && !(state()["perder"].is_object() && state()["perder"]["siguiente"].get<bool>()); ++i) t->drive->frames(1);
  ASSERT_EQ(screen(), "Perder");
  EXPECT_TRUE(state()["perder"]["set_complete"].is_null());
  EXPECT_FALSE(game::settings(*t->app)->celebrated(day.family));

  g.selection = {day.family, row, day.level_number};
  g.selection.daily_day.reset();
  g.total_squares = 64;
  g.moves = 64;
  ASSERT_TRUE(t->app->change_scene(game::layouts::kResultsScreen));
  t->drive->wait(6);
  EXPECT_FALSE(state()["perder"]["set_complete"].is_null()) << "a level of the set itself";
  EXPECT_TRUE(game::settings(*t->app)->celebrated(day.family));
}

// The gallery shows the catalogue's pictures by the stars table: the daily board, played
// and rated on its own, finds none of them, not even its own picture.
TEST_F(DailyPlay, TheGalleryFindsNoPictureByTheDailyBoard) {
  start({2027, 1, 5});
  open_board();
  ASSERT_TRUE(game::autoplay(*t->drive).completed);
  for (int i = 0; i < 900 && !(state()["perder"].is_object() && state()["perder"]["home"].get<bool>()); ++i) t->drive->frames(1);
  tap("home");
  tap("gallery");
  ASSERT_EQ(screen(), "Gallery");
  const nlohmann::json gallery = state()["gallery"];
  EXPECT_EQ(gallery["found"], "0 of 200 pictures found");
  EXPECT_EQ(gallery["set"], game::board_of_day(kJan5).family) << "on the page of the set last chosen";
  for (const nlohmann::json& card : gallery["shown"]) EXPECT_FALSE(card["earned"].get<bool>()) << card;
}

TEST_F(DailyPlay, BeforeItIsPlayedTheCardShowsTheBoardsShapeAndNoCopy) {
  start({2027, 1, 5});
  tap("daily");
  const nlohmann::json s = state()["daily_screen"];
  EXPECT_EQ(s["date"], "5 January 2027");
  EXPECT_EQ(s["result"], game::texts::kNewEveryDay);
  EXPECT_TRUE(s["badge"].is_null());
  EXPECT_FALSE(s["copy"].get<bool>());
  EXPECT_EQ(t->drive->find_visible("copy"), nullptr);
  EXPECT_EQ(state()["main"], nullptr);
  tap("volver");
  EXPECT_EQ(state()["main"]["streak"], game::texts::kNewEveryDay);
}

TEST_F(DailyPlay, TheMainMenuSaysTheStreakAndWhetherTodayIsDone) {
  testing_support::TempDir data;
  struct Day {
    Date date;
    bool play;
    const char* before;  // what the main menu says before it is played
  };
  const Day days[] = {
      {{2027, 1, 5}, true, game::texts::kNewEveryDay},
      {{2027, 1, 6}, true, "days in a row: 1"},
      {{2027, 1, 7}, false, "days in a row: 2"},
      {{2027, 1, 9}, true, game::texts::kNewEveryDay},  // the 8th was missed
  };
  for (const Day& d : days) {
    SCOPED_TRACE(engine::to_text(d.date));
    start(d.date, data.path);  // a restart each day
    EXPECT_EQ(state()["main"]["streak"], d.before);
    if (!d.play) continue;
    open_board();
    ASSERT_TRUE(game::autoplay(*t->drive).completed);
    t->drive->back();
    t->drive->back();
    ASSERT_EQ(screen(), "Main");
  }
  EXPECT_EQ(state()["main"]["streak"], "days in a row: 1, done for today");
  EXPECT_EQ(state()["daily"]["best_streak"], 2);
}

// Every step by the keyboard: to the daily screen, onto the board, and the copy.
TEST_F(DailyPlay, EveryActionByTheKeyboard) {
  start({2027, 1, 5});
  auto press_on = [&](const char* name) {
    for (int i = 0; i < 12 && !(state()["focus"].is_object() && state()["focus"]["name"] == name && state()["focus"]["ring"]); ++i)
      t->drive->key(*engine::key_event_from_name("Tab"));
    ASSERT_EQ(state()["focus"]["name"], name);
    t->drive->key(*engine::key_event_from_name("Return"));
    t->drive->frames(1);
  };
  press_on("daily");
  ASSERT_EQ(screen(), "Daily");
  press_on("play");
  ASSERT_EQ(screen(), "Game");
  ASSERT_TRUE(game::autoplay(*t->drive).completed);
  t->drive->back();
  t->drive->back();
  press_on("daily");
  press_on("copy");
  EXPECT_FALSE(platform().clipboard().empty());
}

}  // namespace
