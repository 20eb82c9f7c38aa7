#include "cropclim/common/water_balance.h"

#include <algorithm>
#include <climits>

#include "cropclim/common/calendar.h"
#include "stationdb/climate/calendar.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim {

namespace sd = stationdb;

std::string FlagHeaderLine(std::span<const int> order, const std::string* cells,
                           const int* flags) {
  std::string line;
  for (int f : order)
    if (sd::FlagSet(flags[f])) line += cells[f];
  return line + ",\r\n";
}

std::string FlagLegendLines(std::span<const int> order,
                            const char* const* texts, const int* flags) {
  std::string out;
  for (int f : order)
    if (sd::FlagSet(flags[f])) out += sd::PadRight(texts[f], 66) + "\r\n";
  return out;
}

std::string CropNameCell(const std::string& name) {
  return sd::PadRight(sd::ReplaceChar(name, ',', ' '), 20);
}

BalanceStation ReadBalanceStation(sd::TextFile& station_file) {
  // The name and the month lines through Pe; line 5 is passed over unread and
  // nothing after the month lines is read.
  constexpr sd::StationReadPlan kBalancePlan = {
      .head = sd::HeadNumbers::kNone,
      .month_fields = sd::FieldsThrough(sd::kPe),
      .annual_fields = 0,
      .extreme_months = false,
      .years_of_record = false,
      .kept_fields = sd::SeriesFields({sd::kPe, sd::kEto})};
  sd::StationRecord r;
  sd::ReadStationClimateFile(station_file, &r, kBalancePlan);
  BalanceStation s;
  s.name = sd::StationNameCell(r.name);
  for (int m = 0; m < 12; ++m)
    s.months[m] =
        MonthEntry{sd::kComputedMidMonthDay[m], r.real[sd::kPe][m + 1],
                   r.real[sd::kEto][m + 1], sd::kDaysInMonth[m]};
  return s;
}

std::vector<MonthEntry> CycleEntries(const std::array<MonthEntry, 12>& months,
                                     int sowing_day, int cycle_length) {
  std::vector<MonthEntry> out(months.begin(), months.end());
  // In 64 bits: a record edited by hand may hold any 32-bit day or length.
  if (static_cast<long long>(sowing_day) + cycle_length <= 365) return out;
  int s = -1;
  for (int m = 0; m < 12; ++m)
    if (months[m].day <= sowing_day) s = m;
  if (s < 0) return {};
  out.clear();
  for (int m = s; m < 12; ++m) out.push_back(months[m]);
  for (int m = 0; m < s; ++m) {
    MonthEntry e = months[m];
    e.day += 365;
    out.push_back(e);
  }
  return out;
}

bool HarvestDay(int sowing_day, int cycle_length, int* harvest_day) {
  long long h = static_cast<long long>(sowing_day) + cycle_length;
  if (h < INT_MIN || h > INT_MAX) return false;
  *harvest_day = static_cast<int>(h);
  return true;
}

std::array<int, 12> CycleMarks(int sowing_day, int cycle_length) {
  std::array<int, 12> m{};
  // In 64 bits, then held within int: only a record edited by hand reaches the
  // limits, and its cycle has no points for the marks to matter.
  for (int k = 1; k <= 11; ++k)
    m[k] = static_cast<int>(std::clamp<long long>(
        sowing_day + static_cast<long long>(cycle_length) * (k - 1) / 10,
        INT_MIN, INT_MAX));
  return m;
}

double InterpolateOnMarks(const std::array<int, 12>& marks,
                          const std::array<double, 11>& values, double day,
                          int* v) {
  for (int k = std::max(*v, 1); k <= 10; ++k) {
    if (marks[k] <= day && day <= marks[k + 1] && marks[k] < marks[k + 1]) {
      *v = k;
      return LinearInterpolate({static_cast<double>(marks[k]), values[k - 1]},
                               {static_cast<double>(marks[k + 1]), values[k]},
                               day);
    }
  }
  // Outside the marks (not reached by the tools' points): the nearest end
  // value.
  return day < marks[1] ? values[0] : values[10];
}

}  // namespace sirvela::cropclim
