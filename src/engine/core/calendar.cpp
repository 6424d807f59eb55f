/*
 * Converts between calendar dates, day counts with 1970-01-01 as 0, and YYYY-MM-DD text.
 * day_number and date_of are inverses sharing one March-based year, so a change to one needs the
 * same in the other.
 */
#include "engine/core/calendar.hpp"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {
bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

// An impossible month has 0 days, which lets parse_date reject it through its day check.
int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

// Days are counted in eras of 400 years (146097 days), each starting on 1 March, so the
// leap day is the last day of its year.
std::int64_t day_number(Date d) {
  const std::int64_t y = static_cast<std::int64_t>(d.year) - (d.month <= 2 ? 1 : 0);
  // Division truncates toward zero, so negative years are shifted to round down: year -1 falls in
  // era -1 as its year 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t month = d.month > 2 ? d.month - 3 : d.month + 9;
  // The fraction gives the days before a month counted from March as 0: 31 for April, 61 for May.
  const std::int64_t day_of_year = (153 * month + 2) / 5 + d.day - 1;
  const std::int64_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

Date date_of(std::int64_t n) {
  n += 719468;
  const std::int64_t era = (n >= 0 ? n : n - 146096) / 146097;
  const std::int64_t day_of_era = n - era * 146097;
  // Leap days are taken out before dividing by 365. The last term matters on an era's final day:
  // 146096 - 100 + 4 - 1 gives year 399, where 146000 would give 400.
  const std::int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month = (5 * day_of_year + 2) / 153;
  const int day = static_cast<int>(day_of_year - (153 * month + 2) / 5 + 1);
  const int m = static_cast<int>(month < 10 ? month + 3 : month - 9);
  const std::int64_t y = year_of_era + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), m, day};
}

// Exactly ten characters and a real day: 2023-02-29 and year 0000 give nullopt.
std::optional<Date> parse_date(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  auto digits = [&](std::size_t at, std::size_t n) -> std::optional<int> {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return std::nullopt;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
  if (!y || !m || !d || *y < 1 || *d < 1 || *d > days_in_month(*y, *m)) return std::nullopt;
  return Date{*y, *m, *d};
}

std::string to_text(Date d) {
  char out[32];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", d.year, d.month, d.day);
  return out;
}

Date local_today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // Without a usable clock or local time, a default Date comes back.
  if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local)) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace engine
