// The texts the daily board and its screens show, in one place, for translating.
#pragma once
#include <array>
#include <string>

#include "engine/core/calendar.hpp"

namespace game::texts {

inline constexpr const char* kDaily = "daily";                 // the main menu's tile, the results screen's title
inline constexpr const char* kDailyTitle = "daily picture";    // the daily screen's title
inline constexpr const char* kPlay = "play";
inline constexpr const char* kCopyResult = "copy result";
inline constexpr const char* kCopied = "copied";
inline constexpr const char* kNotCopied = "could not copy";
inline constexpr const char* kNewEveryDay = "a new picture every day";
inline constexpr const char* kDoneToday = "done for today";
inline constexpr const char* kPlayAgain = "play again";

inline constexpr std::array<const char*, 12> kMonths{"January", "February", "March",     "April",   "May",      "June",
                                                      "July",    "August",   "September", "October", "November", "December"};
inline constexpr std::array<const char*, 4> kRatings{"no stars", "bronze", "silver", "gold"};

// "5 January 2027"
inline std::string long_date(engine::Date d) {
  return std::to_string(d.day) + " " + kMonths[static_cast<std::size_t>(d.month - 1) % 12] + " " + std::to_string(d.year);
}
// "1 day in a row", "3 days in a row"
inline std::string days_in_a_row(int n) { return std::to_string(n) + (n == 1 ? " day in a row" : " days in a row"); }
// "best: 5 days"
inline std::string best_streak(int n) { return "best: " + std::to_string(n) + (n == 1 ? " day" : " days"); }
// "42 moves, 90 %"
inline std::string moves_and_efficiency(int moves, int percent) {
  return std::to_string(moves) + (moves == 1 ? " move, " : " moves, ") + std::to_string(percent) + " %";
}
// The line a player pastes elsewhere: "Velmo Pilvex, daily picture of 2027-01-05: ★★☆ silver,
// 38 squares in 42 moves, 3 days in a row"
inline std::string result_line(engine::Date day, int stars, int moves, int squares, int streak) {
  std::string marks;
  for (int i = 0; i < 3; ++i) marks += i < stars ? "\u2605" : "\u2606";
  return "Velmo Pilvex, daily picture of " + engine::to_text(day) + ": " + marks + " " +
         kRatings[static_cast<std::size_t>(stars) % kRatings.size()] + ", " + std::to_string(squares) + " squares in " +
         std::to_string(moves) + (moves == 1 ? " move, " : " moves, ") + days_in_a_row(streak);
}

}  // namespace game::texts
