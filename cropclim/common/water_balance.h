#ifndef SIRVELA_CROPCLIM_COMMON_WATER_BALANCE_H_
#define SIRVELA_CROPCLIM_COMMON_WATER_BALANCE_H_

// What the two water-balance tools (irrigation calendar and water-needs index)
// share: the station's monthly ETo and Pe on the computed mid-month days, the
// reordering of a cycle that crosses the year end, the cycle marks and the
// crop-coefficient interpolation between them.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "stationdb/core/text.h"

namespace sirvela::cropclim {

// One month placed on its mid-month day (plus 365 after a year crossing).
struct MonthEntry {
  int day = 0;
  double pe = 0;
  double eto = 0;
  int length = 0;  // days of the entry's month
};

struct BalanceStation {
  std::string name;  // commas turned into blanks, padded to 70 characters
  std::array<MonthEntry, 12> months{};  // January to December
};

// Reads line 2 and the 12 month lines through Eto and Pe, their last fields
// (the others are read and dropped). Throws platform::IoError.
BalanceStation ReadBalanceStation(stationdb::TextFile& station_file);

// The entries of the cycle: January to December, or, when A + B > 365, from
// the last month whose mid-month day is at or before A, the months before it
// following with 365 added to their days. Empty when a crossing cycle sows
// before the first mid-month day (no month to start from).
std::vector<MonthEntry> CycleEntries(const std::array<MonthEntry, 12>& months,
                                     int sowing_day, int cycle_length);

// M[1..11] = A + floor(B (k - 1) / 10); index 0 unused. Computed in 64 bits
// and held within the range of int.
std::array<int, 12> CycleMarks(int sowing_day, int cycle_length);

// The value at `day` interpolated between the marks: between (M[v],
// values[v-1]) and (M[v+1], values[v]) for the first v, searching forward from
// *v, with M[v] <= day <= M[v+1] (intervals of zero length are passed over).
double InterpolateOnMarks(const std::array<int, 12>& marks,
                          const std::array<double, 11>& values, double day,
                          int* v);

// The harvest day A + B, false when it lies outside the range of int (a record
// edited by hand): such a cycle has no balance points.
bool HarvestDay(int sowing_day, int cycle_length, int* harvest_day);

// The header line of the water-balance tools: the stored cells of the selected
// flags (flags[f] == 1) in `order`, then "," and CR LF.
std::string FlagHeaderLine(std::span<const int> order, const std::string* cells,
                           const int* flags);
// One legend line per selected flag in `order`, padded to 66 characters.
std::string FlagLegendLines(std::span<const int> order,
                            const char* const* texts, const int* flags);

// A crop name for a CSV cell: commas turned into blanks, padded to 20.
std::string CropNameCell(const std::string& name);

// True when a point of a cycle (either tool's) holds the missing value 9999
// in its Pe or its ETo.
template <typename Point>
bool HasMissingData(const std::vector<Point>& points) {
  for (const Point& p : points) {
    if (stationdb::IsMissing(p.pe, stationdb::kMissing9999) ||
        stationdb::IsMissing(p.eto, stationdb::kMissing9999))
      return true;
  }
  return false;
}

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_WATER_BALANCE_H_
