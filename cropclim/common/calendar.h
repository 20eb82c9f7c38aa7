#ifndef SIRVELA_CROPCLIM_COMMON_CALENDAR_H_
#define SIRVELA_CROPCLIM_COMMON_CALENDAR_H_

#include <array>
#include <cstdint>

// The suite's fixed 365-day year (no leap years, February of 28 days), its
// mid-month day tables and the frost-free season of a monthly series.
namespace sirvela::cropclim {

// Index 0 is January.
inline constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30,
                                                     31, 31, 30, 31, 30, 31};
inline constexpr std::array<int, 12> kDaysBeforeMonth = {
    0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
inline constexpr int kDaysInYear = 365;

// Fixed day of year of each month's middle (zoneclass and growperiod).
inline constexpr std::array<int, 12> kFixedMidMonthDay = {
    15, 44, 75, 105, 136, 166, 197, 228, 258, 289, 319, 350};

namespace calendar_internal {
// Round((2 * days before m + days in m) / 2), halves to the even day.
constexpr std::array<int, 12> ComputeMidMonthDays() {
  std::array<int, 12> days{};
  for (int m = 0; m < 12; ++m) {
    int twice = 2 * kDaysBeforeMonth[m] + kDaysInMonth[m];
    int half = twice / 2;
    if (twice % 2 != 0 && half % 2 != 0) ++half;
    days[m] = half;
  }
  return days;
}
}  // namespace calendar_internal

// Computed mid-month days: midpoint of the day before the month and its last
// day (irrigcal and waterneed): 16, 45, 74, ..., 350.
inline constexpr std::array<int, 12> kComputedMidMonthDay =
    calendar_internal::ComputeMidMonthDays();

// Twelve monthly values, January first.
using MonthlySeries = std::array<double, 12>;

struct Point {
  double x = 0;
  double y = 0;
};

// Month (1..12) and day of the month of a day of the year 1..365. Any other
// day leaves `month` and `day` as the caller had them.
void DayOfYearToMonthDay(int day_of_year, std::uint8_t& month,
                         std::uint8_t& day);

// Day of the year of a month and day; 0 for a month outside 1..12, day 0 or a
// day past the month's length.
int MonthDayToDayOfYear(std::uint8_t month, std::uint8_t day);

// The y of the straight line through p1 and p2 at x; p1.x must differ from
// p2.x.
double LinearInterpolate(Point p1, Point p2, double x);

// The longest part of the year in which `values` (placed on the fixed
// mid-month days) stays above `threshold`: start and end day of the year.
// Every month above gives 1 and 365, none above gives 0 and 0. A season
// across the new year has its start day later than its end day.
void FrostFreeSeason(const MonthlySeries& values, double threshold,
                     int& start_day, int& end_day);

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_CALENDAR_H_
