// The texts the game shows that its code writes rather than a level gives: here in one
// place, each marked for the translators. Each is made in a language: the player's on the
// screen, English for the state, which scripts read in English whatever the player reads.
// Most take the language they are made in (`spoken(app)` or `english()`); the daily
// picture's take the App, and give English without one.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "engine/core/calendar.hpp"
#include "engine/core/translation.hpp"
#include "game/language/language.hpp"

namespace engine {
class App;
}

namespace game::texts {

// A plain text of this file in the language `in`.
std::string say(const engine::Translation& in, std::string_view english);
// A marked text in the player's language, or in English without an App.
std::string say(engine::App* app, const char* english);

// ----- the results screen: what the next star needs, and a set that is finished
// TRANSLATORS: the results screen's line under the bar after a gold rating: nothing more to win.
inline constexpr const char* kEveryStar = tr_later("every star earned");
// "gold from 95%: 2 moves fewer" (rating 1 bronze, 2 silver, 3 gold; `moves_fewer` from 1).
std::string next_star(const engine::Translation& in, int rating, int threshold, int moves_fewer);
// "red set complete!", the set by its key.
std::string set_finished(const engine::Translation& in, std::string_view family);
// TRANSLATORS: the card that celebrates a colour set whose every level has a rating, under its title.
inline constexpr const char* kSetFinishedLine = tr_later("every level has its stars");
// TRANSLATORS: the button that closes that card: a cheer.
inline constexpr const char* kSetFinishedOk = tr_later("hooray!");

// ----- stars
// The stars of a set or of the whole game, of the most it can give: "41/75".
std::string stars_of(const engine::Translation& in, int stars, int most);
// A set all gold: "all gold: 75/75".
std::string all_gold(const engine::Translation& in, int stars, int most);

// ----- the gallery
// TRANSLATORS: the title of the screen of every level's picture, and the caption of its button on the main menu.
inline constexpr const char* kGallery = tr_later("gallery");
std::string pictures_found(const engine::Translation& in, int found, int all);  // "12 of 200 pictures found"
std::string levels_of(const engine::Translation& in, std::string_view family, int first, int last);  // "red 1-9"
std::string page_of(const engine::Translation& in, int page, int pages);  // "4 / 24"
// A picture not found yet, by its set and number: "red 4".
std::string level_of(const engine::Translation& in, std::string_view family, int number);

// ----- the offer of the numbers on a board of close colours
// TRANSLATORS: a card over a board whose colours are hard to tell apart by eye; it offers the numbers assist.
inline constexpr const char* kOfferPrompt = tr_later("these colours are very close");
// TRANSLATORS: the card's button that turns the numbers assist on (a number on every colour).
inline constexpr const char* kOfferTake = tr_later("show numbers");
// TRANSLATORS: the card's other button: the board stays as it is.
inline constexpr const char* kOfferDecline = tr_later("no thanks");

// ----- the power-up token's tip, the first time it is seen: what it does and what it costs
// TRANSLATORS: the first line of the tip under the power-up token (a tile dragged out of its slot that sorts the board's squares by colour).
inline constexpr const char* kPowerUpTip = tr_later("drag it out to sort the board by hue");
std::string power_up_cost(const engine::Translation& in, int moves);  // "it costs 5 moves"

// ----- what the toggles do, under a resting mouse and the keyboard's ring
// TRANSLATORS: what the "123" button does while the numbers assist is off.
inline constexpr const char* kShowNumbers = tr_later("show a number on every colour");
// TRANSLATORS: what the "123" button does while the numbers assist is on.
inline constexpr const char* kHideNumbers = tr_later("hide the numbers");
// TRANSLATORS: what the loudspeaker button does while the sound is on.
inline constexpr const char* kSoundOff = tr_later("turn the sound off");
// TRANSLATORS: what the loudspeaker button does while the sound is off.
inline constexpr const char* kSoundOn = tr_later("turn the sound on");

// ----- the daily picture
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
