#include "cropclim/common/calendar.h"

#include <gtest/gtest.h>

namespace sirvela::cropclim {
namespace {

TEST(Calendar, DayOfYearToMonthDay) {
  struct Case {
    int day_of_year, month, day;
  } cases[] = {{1, 1, 1},   {31, 1, 31},   {32, 2, 1},   {59, 2, 28},
               {60, 3, 1},  {334, 11, 30}, {335, 12, 1}, {365, 12, 31},
               {0, 77, 88}, {366, 77, 88}, {-5, 77, 88}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day_of_year);
    std::uint8_t month = 77, day = 88;  // out of range keeps these
    DayOfYearToMonthDay(c.day_of_year, month, day);
    EXPECT_EQ(month, c.month);
    EXPECT_EQ(day, c.day);
  }
}

TEST(Calendar, MonthDayToDayOfYear) {
  struct Case {
    int month, day, want;
  } cases[] = {{1, 1, 1},  {3, 1, 60}, {12, 31, 365}, {2, 29, 0}, {4, 31, 0},
               {13, 1, 0}, {5, 0, 0},  {0, 10, 0},    {2, 28, 59}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.month << "/" << c.day);
    EXPECT_EQ(MonthDayToDayOfYear(c.month, c.day), c.want);
  }
  // The two conversions are inverse over the whole year.
  for (int d = 1; d <= 365; ++d) {
    std::uint8_t month = 0, day = 0;
    DayOfYearToMonthDay(d, month, day);
    EXPECT_EQ(MonthDayToDayOfYear(month, day), d);
  }
}

TEST(Calendar, LinearInterpolate) {
  EXPECT_DOUBLE_EQ(LinearInterpolate({8, 75}, {12, 105}, 10), 90);
  EXPECT_DOUBLE_EQ(LinearInterpolate({12, 75}, {8, 105}, 10), 90);
  EXPECT_DOUBLE_EQ(LinearInterpolate({0, 1}, {1, 3}, 2), 5);  // extrapolates
}

TEST(Calendar, FrostFreeSeason) {
  struct Case {
    const char* what;
    MonthlySeries values;
    double threshold;
    int start, end;
  } cases[] = {
      {"every month above",
       {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11},
       10,
       1,
       365},
      {"no month above", {1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}, 10, 0, 0},
      {"every month equal",
       {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
       10,
       0,
       0},
      // 75 + 30 / 4 * 2 = 90 and 289 + 30 / (-2) * (-1) = 304.
      {"April to October",
       {5, 6, 8, 12, 14, 16, 16, 16, 14, 11, 9, 5},
       10,
       90,
       304},
      // Runs Jan..Mar and Oct..Dec merge across the new year; the start
      // 258 + 31 / 4 * 2 = 273.5 goes to the even day 274.
      {"across the new year",
       {15, 14, 12, 8, 5, 3, 3, 5, 8, 12, 14, 15},
       10,
       274,
       90},
      // Runs of 100.4 days (56.4..155.8) and then 100.3 days (203.2..302.5):
      // the second is longer than the kept, rounded 100 and wins; 302.5 goes
      // to the even 302.
      {"later run beats rounded length",
       {0, 6, 16, 16, 16.6, 6.6, 8, 18, 18, 14.5, 4.5, 0},
       10,
       203,
       302},
      // January above, December not: the season starts where the line from
      // December (day 350) to January (day 380) reaches the threshold,
      // 350 + 30 * 4 / 6 = 370, which is day 5 of the new year.
      {"starts at the year-end crossing",
       {12, 12, 12, 8, 5, 3, 3, 5, 5, 5, 5, 6},
       10,
       5,
       90},
      // A crossing on day 365 itself stays day 365: 350 + 30 * 2 / 4.
      {"starts on the last day",
       {12, 12, 12, 8, 5, 3, 3, 5, 5, 5, 5, 8},
       10,
       365,
       90},
      // December above, January not: the season ends at that crossing,
      // 350 + 30 * 2 / 8 = 357.5, to the even 358.
      {"ends at the year-end crossing",
       {4, 5, 5, 5, 5, 5, 5, 5, 8, 12, 12, 12},
       10,
       274,
       358},
      // ... and a crossing past the year's end wraps: 350 + 30 * 2 / 3 = 370.
      {"ends in the new year",
       {9, 5, 5, 5, 5, 5, 5, 5, 8, 12, 12, 12},
       10,
       274,
       5},
      // Values at the limits of a double: the line from January overflows
      // and the crossing is taken halfway, (15 + 44) / 2 = 29.5, to the even
      // 30; the line back down from February meets at day 44.
      {"values at the limits of a double",
       {-1e308, 1.7e308, -1e308, -1e308, -1e308, -1e308, -1e308, -1e308,
        -1e308, -1e308, -1e308, -1e308},
       1e308,
       30,
       44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int start = -1, end = -1;
    FrostFreeSeason(c.values, c.threshold, start, end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
  }
}

}  // namespace
}  // namespace sirvela::cropclim
