#ifndef SIRVELA_STATIONDB_CLIMATE_CALENDAR_H_
#define SIRVELA_STATIONDB_CLIMATE_CALENDAR_H_

#include <array>

// The suite's fixed 365-day year (no leap years, February of 28 days) and its
// mid-month day tables.
namespace sirvela::stationdb {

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

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CLIMATE_CALENDAR_H_
