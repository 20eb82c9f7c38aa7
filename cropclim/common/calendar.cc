#include "cropclim/common/calendar.h"

#include <cmath>
#include <vector>

#include "stationdb/climate/calendar.h"

namespace sirvela::cropclim {

using stationdb::kDaysBeforeMonth;
using stationdb::kDaysInMonth;
using stationdb::kDaysInYear;
using stationdb::kFixedMidMonthDay;

void DayOfYearToMonthDay(int day_of_year, std::uint8_t& month,
                         std::uint8_t& day) {
  if (day_of_year < 1 || day_of_year > kDaysInYear) return;
  int m = 11;
  while (kDaysBeforeMonth[m] >= day_of_year) --m;
  month = static_cast<std::uint8_t>(m + 1);
  day = static_cast<std::uint8_t>(day_of_year - kDaysBeforeMonth[m]);
}

int MonthDayToDayOfYear(std::uint8_t month, std::uint8_t day) {
  if (month < 1 || month > 12 || day == 0 || day > kDaysInMonth[month - 1]) {
    return 0;
  }
  return kDaysBeforeMonth[month - 1] + day;
}

double LinearInterpolate(Point p1, Point p2, double x) {
  return p1.y + (p2.y - p1.y) / (p2.x - p1.x) * (x - p1.x);
}

namespace {

// Nearest whole number, halves to the even one (the default rounding mode).
double RoundHalfEven(double x) { return std::nearbyint(x); }

// The day where a line between two months reaches a threshold lies between
// their days; with values near the limits of a double the line's arithmetic
// overflows and gives no number, and the crossing is then taken halfway.
double DayOrMiddle(double day, double from_day, double to_day) {
  return std::isfinite(day) ? day : (from_day + to_day) / 2;
}

struct Run {
  double start = 0;
  double end = 0;
};

}  // namespace

void FrostFreeSeason(const MonthlySeries& values, double threshold,
                     int& start_day, int& end_day) {
  start_day = 0;
  end_day = 0;
  bool above[12];
  int not_above = 0;
  for (int m = 0; m < 12; ++m) {
    above[m] = values[m] > threshold;
    if (!above[m]) ++not_above;
  }
  if (not_above == 0) {
    start_day = 1;
    end_day = kDaysInYear;
    return;
  }
  if (not_above == 12) return;

  auto crossing = [&](int from, int to) {
    return DayOrMiddle(
        LinearInterpolate({values[from], double(kFixedMidMonthDay[from])},
                          {values[to], double(kFixedMidMonthDay[to])},
                          threshold),
        kFixedMidMonthDay[from], kFixedMidMonthDay[to]);
  };
  std::vector<Run> runs;
  if (above[0]) runs.push_back({1, 0});
  for (int k = 1; k < 12; ++k) {
    if (above[k] && !above[k - 1]) runs.push_back({crossing(k - 1, k), 0});
    if (!above[k] && above[k - 1]) runs.back().end = crossing(k - 1, k);
  }

  // December to January: the line from December's middle (day 350) to the
  // next January's middle (day 380) reaches the threshold between the two;
  // a crossing past day 365.5 falls on the new year's first days, so it is
  // brought back by 365 to stay a day of the year. The length rule below
  // then reads a start later than the end as a run across the new year.
  auto year_end_crossing = [&] {
    double day =
        DayOrMiddle(LinearInterpolate({values[11], 350.0},
                                      {values[0], 350.0 + 30.0}, threshold),
                    350.0, 350.0 + 30.0);
    return day > kDaysInYear + 0.5 ? day - kDaysInYear : day;
  };
  if (above[0] && above[11]) {
    runs.front().start = runs.back().start;
    runs.pop_back();
  } else if (above[0]) {
    runs.front().start = year_end_crossing();
  } else if (above[11]) {
    runs.back().end = year_end_crossing();
  }

  // A later run wins only when longer than the rounded length kept so far.
  double best = 0;
  for (const Run& run : runs) {
    double length = run.start <= run.end
                        ? run.end - run.start + 1
                        : kDaysInYear - run.start + run.end + 1;
    if (length > best) {
      best = RoundHalfEven(length);
      start_day = static_cast<int>(RoundHalfEven(run.start));
      end_day = static_cast<int>(RoundHalfEven(run.end));
    }
  }
}

}  // namespace sirvela::cropclim
