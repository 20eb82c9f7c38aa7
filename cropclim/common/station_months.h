#ifndef SIRVELA_CROPCLIM_COMMON_STATION_MONTHS_H_
#define SIRVELA_CROPCLIM_COMMON_STATION_MONTHS_H_

// What thermeff, chillhours and growperiod share: the temperature scores
// against the crop's CTMAX and CTMIN thresholds, monthly degree days and Da
// Mota chill hours, the station reader and the station-item cells.

#include <array>
#include <cstdint>
#include <string>

#include "cropclim/common/crop_record.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/station_file.h"

namespace sirvela::cropclim {

// The temperature index of a month: the scores of X against CTMAX and of Y
// against CTMIN (0 to 5 each) and their sum.
struct TemperatureRating {
  double ctmax = 0, ctmin = 0, it = 0;
};
// Scores against the tables as stored (10 % first, never sorted): 0 at or
// beyond T(1) or T(10), then 1, 2, 3, 4 inward, 5 strictly between T(5) and
// T(6).
TemperatureRating RateTemperature(const std::array<double, 10>& ctmax_table,
                                  const std::array<double, 10>& ctmin_table,
                                  double x, double y);

// (tmed - base) x days when tmed is above the base temperature, else 0.
double MonthlyDegreeDays(int days_in_month, double base_temperature,
                         double tmed);

// 485.1 - 28.52 x tmed chill hours, never below 0; 99 (missing) for tmed 99.
double DaMotaMonthlyChillHours(double tmed);

// What thermeff and chillhours keep of a station climate file.
struct StationMonths {
  stationdb::StationRecord record;  // coordinates, years and the month lines
  std::string name;                 // commas to blanks, padded to 70
  std::string organisation;  // padded to 20, upper-cased, "ORG." prefix cut
  double latitude = 999, longitude = 999;  // decimal degrees, 999 when missing
};

// Reads a station climate file, all of it, keeping the values of the month
// and annual lines' `kept_fields` (stationdb::StationReadPlan). Throws
// platform::IoError.
void ReadStationMonths(stationdb::TextFile& station_file,
                       StationMonths* station,
                       std::uint64_t kept_fields = stationdb::kEveryField);

// Header texts and cells of the selected station items 02 to 09 (item 07, the
// organisation, only when with_organisation), each cell followed by a comma;
// a missing value is the marker right-aligned in the cell's width.
std::string StationItemHeader(const stationdb::VariableFlags& flags,
                              bool with_organisation);
void AppendStationItemCells(std::string* out, const StationMonths& station,
                            const stationdb::VariableFlags& flags,
                            const std::string& marker, bool with_organisation);

// One line per selected item 02 to 49: "NN = " + caption without trailing
// blanks, padded to 54 characters; each line ended by CR LF.
std::string ItemLegendLines(const stationdb::VariableFlags& flags);

// The two quoted text cells that end the header of thermeff and chillhours.
std::string StationAndCropHeaderCells();

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_STATION_MONTHS_H_
