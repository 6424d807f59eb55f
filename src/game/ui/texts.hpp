// The texts the daily picture and its screens show, in one place, marked for the
// translators. Each function gives the text in the player's language, or in English
// without an App (what the scripting interface's state reads).
#pragma once
#include <array>
#include <string>

#include "engine/core/calendar.hpp"
#include "game/language/language.hpp"

namespace engine {
class App;
}

namespace game::texts {

// TRANSLATORS: the main menu's tile to the daily picture (one board a day, the same for everyone), and the results screen's title after it.
inline constexpr const char* kDaily = tr_later("daily");
// TRANSLATORS: the title of the daily picture's screen.
inline constexpr const char* kDailyTitle = tr_later("daily picture");
// TRANSLATORS: the daily screen's button that puts the day's result on the clipboard, to paste elsewhere.
inline constexpr const char* kCopyResult = tr_later("copy result");
// TRANSLATORS: said for a moment after that button: the result is on the clipboard.
inline constexpr const char* kCopied = tr_later("copied");
// TRANSLATORS: said for a moment when the system or the browser kept the result off the clipboard.
inline constexpr const char* kNotCopied = tr_later("could not copy");
// TRANSLATORS: under the main menu's daily tile before a streak, and on the daily card before the day's board is played.
inline constexpr const char* kNewEveryDay = tr_later("a new picture every day");
// TRANSLATORS: the streak: on how many days in a row the daily picture was played ({number}: the count).
inline constexpr const char* kDaysInARow = tr_later("days in a row: {number}");
// TRANSLATORS: the same, once today's daily picture is played.
inline constexpr const char* kDaysInARowDone = tr_later("days in a row: {number}, done for today");
// TRANSLATORS: the longest streak so far, in days ({number}: the count).
inline constexpr const char* kBestStreak = tr_later("best: {number}");
// TRANSLATORS: the day's result on the daily card: the moves it took and its efficiency in percent.
inline constexpr const char* kMovesAndEfficiency = tr_later("moves: {moves}, {percent} %");
// TRANSLATORS: a date as the daily screen shows it ({month}: the month's name as in a date).
inline constexpr const char* kDate = tr_later("{day} {month} {year}");
inline constexpr const char* kResultLine =
    // TRANSLATORS: the line the daily screen's copy puts on the clipboard, for the player to paste elsewhere. {date} is written 2027-01-05, {stars} as three stars, filled or hollow.
    tr_later("Velmo Pilvex, daily picture of {date}: {stars}, moves: {moves}, squares: {squares}, days in a row: {streak}");

inline constexpr std::array<const char*, 12> kMonths{
    // TRANSLATORS: the months' names as they stand in a date (the daily screen's "5 January 2027").
    tr_later("month", "January"), tr_later("month", "February"), tr_later("month", "March"),
    tr_later("month", "April"),   tr_later("month", "May"),      tr_later("month", "June"),
    tr_later("month", "July"),    tr_later("month", "August"),   tr_later("month", "September"),
    tr_later("month", "October"), tr_later("month", "November"), tr_later("month", "December")};

// A marked text in the player's language, or in English without an App.
std::string say(engine::App* app, const char* english);
// "5 January 2027"
std::string long_date(engine::App* app, engine::Date d);
// "days in a row: 3" (", done for today" once today's is played)
std::string days_in_a_row(engine::App* app, int n, bool done_today = false);
// "best: 5"
std::string best_streak(engine::App* app, int n);
// "moves: 42, 90 %"
std::string moves_and_efficiency(engine::App* app, int moves, int percent);
// The line a player pastes elsewhere: the day, its stars as ★★☆, its moves and squares and
// the streak.
std::string result_line(engine::App* app, engine::Date day, int stars, int moves, int squares, int streak);

}  // namespace game::texts
