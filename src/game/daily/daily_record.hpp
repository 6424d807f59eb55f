// What the daily board leaves: the last day played with its best result, the streak of
// days in a row up to it, the longest streak so far and the days played, and their text
// in the daily file. Plain values and rules, no files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct DailyResult {
  std::int64_t day = 0;  // days from 1970-01-01
  int moves = 0;
  int squares = 0;
  int stars = 0;  // the daily board's own rating, 0 to 3 (never the stars table's)
  bool operator==(const DailyResult&) const = default;
};

struct DailyRecord {
  std::optional<DailyResult> last;  // the last day played, with its best result
  int streak = 0;                   // days in a row, up to and with last's day
  int best_streak = 0;
  int days_played = 0;
  bool operator==(const DailyRecord&) const = default;
};

// The rating of a board finished with this efficiency (squares ÷ moves, in percent), by
// the results screen's thresholds.
int stars_for(double efficiency);
DailyResult daily_result(std::int64_t day, int moves, int squares);
// Of two results of one day, the better: more stars, then fewer moves.
const DailyResult& better(const DailyResult& a, const DailyResult& b);

// The record after a finished daily board: the same day again keeps the better result;
// the next day carries the streak on; a later day starts it again at 1. A day before the
// last one played (the clock set back) changes nothing.
DailyRecord with_result(DailyRecord r, const DailyResult& result);
// What two copies of the game know together: the later last day with its streak, the
// better result of one day, the most of the counts.
DailyRecord merged(const DailyRecord& a, const DailyRecord& b);
// The streak as it stands on `today`: unbroken while the last day played is today or
// yesterday, else 0.
int streak_on(const DailyRecord& r, std::int64_t today);
bool played_on(const DailyRecord& r, std::int64_t today);

// The daily file's one line: a JSON object.
std::string daily_to_text(const DailyRecord& r);
// nullopt for anything that is not such a line: a damaged or foreign file.
std::optional<DailyRecord> daily_from_text(std::string_view text);

}  // namespace game
