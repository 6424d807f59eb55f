// The daily picture seen from outside, as the real binary plays it on a given day
// (--date): one board for everyone on a day, whatever else differs between the runs; a
// streak kept in its own file that grows day by day across restarts and ends after a
// missed day; and a damaged daily file that costs nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/atomic_file.hpp"
#include "support/harness.hpp"
#include "support/run_binary.hpp"

namespace fs = std::filesystem;
using testing_support::RunOptions;
using testing_support::RunResult;
using testing_support::TempDir;

namespace {

// Runs a script on that day with that data folder; the states it printed.
std::vector<nlohmann::json> play_on(const std::string& date, const fs::path& data, const std::string& script,
                                     std::vector<std::string> extra = {}, RunResult* result = nullptr) {
  std::vector<std::string> args{"--headless", "--script", "-", "--data-dir", data.string(), "--date", date};
  args.insert(args.end(), extra.begin(), extra.end());
  RunOptions o;
  o.stdin_text = script;
  RunResult r = testing_support::run_binary(args, o);
  EXPECT_TRUE(r.exited_with(0)) << r.describe();
  std::vector<nlohmann::json> states;
  for (const std::string& line : testing_support::lines_of(r.out))
    if (!line.empty()) states.push_back(nlohmann::json::parse(line, nullptr, false));
  if (result) *result = r;
  return states;
}

// The day's board as the player sees it when it opens: its squares and the tray's balls.
nlohmann::json board_on(const std::string& date, const std::vector<std::string>& extra = {}) {
  TempDir data;
  auto states = play_on(date, data.path, "tap daily\ntap play\nstate\n", extra);
  if (states.size() != 1 || !states[0].is_object() || states[0]["screen"] != "Game") {
    ADD_FAILURE() << "no game screen on " << date;
    return nullptr;
  }
  return {states[0]["board"]["squares"], states[0]["tray"]["balls"], states[0]["global"]["nivel_select"]};
}

const char* kPlayTheDay = "tap daily\ntap play\nautoplay\nwait 1\nstate\n";

TEST(DailyPicture, OneBoardForEveryoneOnADayAnotherTheNext) {
  const nlohmann::json first = board_on("2027-01-05");
  ASSERT_FALSE(first.is_null());
  // Another player: another seed, another window on its side, another start.
  EXPECT_EQ(board_on("2027-01-05", {"--seed", "9", "--window", "844x390"})[2], first[2]) << "the same board";
  EXPECT_EQ(board_on("2027-01-05", {"--seed", "123456"}), first) << "every square and ball the same";
  EXPECT_NE(board_on("2027-01-06"), first);
}

TEST(DailyPicture, AStreakGrowsDayByDayAcrossRestartsAndEndsAfterAMissedDay) {
  TempDir data;
  struct Day {
    const char* date;
    bool play;
    int streak;  // after the day's run
    const char* menu_says;
  };
  const Day days[] = {
      {"2027-01-05", true, 1, "days in a row: 1, done for today"},
      {"2027-01-06", true, 2, "days in a row: 2, done for today"},
      {"2027-01-07", false, 2, "days in a row: 2"},  // not played yet: still unbroken
      {"2027-01-09", false, 0, "a new picture every day"},  // the 8th was missed
      {"2027-01-09", true, 1, "days in a row: 1, done for today"},
  };
  for (const Day& d : days) {
    SCOPED_TRACE(d.date);
    auto states = play_on(d.date, data.path, d.play ? std::string(kPlayTheDay) + "back\nback\nwait 0.2\nstate\n" : "state\n");
    ASSERT_FALSE(states.empty());
    const nlohmann::json& s = states.back();
    ASSERT_EQ(s["screen"], "Main");
    EXPECT_EQ(s["daily"]["today"], d.date);
    EXPECT_EQ(s["daily"]["streak"], d.streak);
    EXPECT_EQ(s["main"]["streak"], d.menu_says);
    if (d.play) {
      EXPECT_TRUE(s["daily"]["result"].is_object());
    }
  }
  const auto text = engine::io::read_file(data.path / "velmo_pilvex.daily", 4096);
  ASSERT_TRUE(text);
  const nlohmann::json file = nlohmann::json::parse(*text);
  EXPECT_EQ(file["day"], "2027-01-09");
  EXPECT_EQ(file["streak"], 1);
  EXPECT_EQ(file["best_streak"], 2);
  EXPECT_EQ(file["days_played"], 3);
  EXPECT_FALSE(fs::exists(data.path / "velmo_pilvex.save")) << "no stars were earned, so no progress file";
}

TEST(DailyPicture, ADamagedDailyFileCostsNothingElse) {
  TempDir data;
  // A level won first, so there is progress to lose.
  play_on("2027-01-05", data.path, "tap jugar\ntap red\ntap 1\nautoplay\nwait 12\nstate\n");
  const auto progress = engine::io::read_file(data.path / "velmo_pilvex.save", 1 << 20);
  ASSERT_TRUE(progress);
  const std::string damage = "{\"streak\": 4, \"best_streak\": \x01\x02";
  ASSERT_TRUE(engine::io::write_file_atomic(data.path / "velmo_pilvex.daily", damage));

  RunResult r;
  auto states = play_on("2027-01-06", data.path, std::string("state\n") + kPlayTheDay, {}, &r);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_GT(states[0]["global"]["estrellas"][1][0].get<int>(), 0) << "the rating of red 1 is there";
  EXPECT_EQ(states[0]["daily"]["streak"], 0) << "a fresh daily record";
  EXPECT_EQ(states[1]["daily"]["streak"], 1);
  EXPECT_NE(r.err.find("it is kept as"), std::string::npos) << r.err;
  EXPECT_EQ(engine::io::read_file(data.path / "velmo_pilvex.daily.bad", 4096), damage) << "kept as it was";
  EXPECT_EQ(engine::io::read_file(data.path / "velmo_pilvex.save", 1 << 20), progress) << "the progress file untouched";
}

}  // namespace
