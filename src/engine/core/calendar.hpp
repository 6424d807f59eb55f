// Calendar dates: a day of the proleptic Gregorian calendar, its number of days from
// 1970-01-01 (negative before it), its text "YYYY-MM-DD", and the local calendar date
// of today from the system clock. All of it our own arithmetic, the same in every build.
#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Date {
  int year = 1970, month = 1, day = 1;
  auto operator<=>(const Date&) const = default;
};

// The number of days from 1970-01-01 to the date.
std::int64_t day_number(Date d);
// The date of a day number.
Date date_of(std::int64_t day);
// "YYYY-MM-DD": four digits of the year (0001 to 9999), two of the month and two of the
// day, a day the month has. Nothing else is a date.
std::optional<Date> parse_date(std::string_view text);
std::string to_text(Date d);
int days_in_month(int year, int month);
// The calendar date on the system clock where the player is (the local time zone).
Date local_today();

}  // namespace engine
