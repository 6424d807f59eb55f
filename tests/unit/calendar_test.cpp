// Calendar dates: day numbers across month ends, leap days and centuries, and the only
// text that is a date.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/calendar.hpp"

using engine::Date;

namespace {

TEST(Calendar, DayNumbersOfKnownDates) {
  struct Case { Date date; std::int64_t day; };
  const Case cases[] = {
      {{1970, 1, 1}, 0},        {{1969, 12, 31}, -1},     {{1970, 3, 1}, 59},
      {{2000, 2, 29}, 11016},   {{2000, 3, 1}, 11017},    {{2026, 12, 31}, 20818},
      {{2027, 1, 1}, 20819},    {{2100, 3, 1}, 47541},    {{1, 1, 1}, -719162},
      {{9999, 12, 31}, 2932896},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::to_text(c.date));
    EXPECT_EQ(engine::day_number(c.date), c.day);
    EXPECT_EQ(engine::date_of(c.day), c.date);
  }
}

// Every day of 1600 to 2400 is one after the day before, and back again the same date.
TEST(Calendar, EveryDayFollowsTheOneBefore) {
  Date d{1600, 1, 1};
  std::int64_t n = engine::day_number(d);
  while (d.year <= 2400) {
    ASSERT_EQ(engine::day_number(d), n) << engine::to_text(d);
    ASSERT_EQ(engine::date_of(n), d) << n;
    // The next date by counting: a day, or the first of the next month or year.
    if (d.day < engine::days_in_month(d.year, d.month)) ++d.day;
    else if (d.month < 12) d = {d.year, d.month + 1, 1};
    else d = {d.year + 1, 1, 1};
    ++n;
  }
  EXPECT_EQ(engine::days_in_month(1900, 2), 28);
  EXPECT_EQ(engine::days_in_month(2000, 2), 29);
  EXPECT_EQ(engine::days_in_month(2100, 2), 28);
  EXPECT_EQ(engine::days_in_month(2028, 2), 29);
}

TEST(Calendar, OnlyAWholeDateInItsOneSpellingIsADate) {
  for (const char* good : {"2027-01-05", "2028-02-29", "0001-01-01", "9999-12-31", "2026-12-31"}) {
    auto d = engine::parse_date(good);
    ASSERT_TRUE(d) << good;
    EXPECT_EQ(engine::to_text(*d), good);
  }
  for (const char* bad : {"", "2027-1-5", "2027-01-5", "27-01-05", "20270105", "2027/01/05", "2027-13-01", "2027-00-10",
                          "2027-02-29", "2100-02-29", "2027-04-31", "2027-01-00", "0000-01-01", " 2027-01-05",
                          "2027-01-05 ", "+027-01-05", "2027-01-0x", "2027-01-05\n", "१२३४-01-05"}) {
    EXPECT_FALSE(engine::parse_date(bad)) << "'" << bad << "'";
  }
}

TEST(Calendar, TodayIsARealDate) {
  const Date today = engine::local_today();
  EXPECT_EQ(engine::parse_date(engine::to_text(today)), today) << "a date of the calendar";
}

}  // namespace
