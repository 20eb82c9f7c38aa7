#ifndef SIRVELA_CROPCLIM_COMMON_CALENDAR_H_
#define SIRVELA_CROPCLIM_COMMON_CALENDAR_H_

#include <array>
#include <cstdint>

// Day-of-year conversions, interpolation and the frost-free season of a
// monthly series on the suite's fixed 365-day year.
namespace sirvela::cropclim {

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
