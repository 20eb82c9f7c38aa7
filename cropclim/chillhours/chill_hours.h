#ifndef SIRVELA_CROPCLIM_CHILLHOURS_CHILL_HOURS_H_
#define SIRVELA_CROPCLIM_CHILLHOURS_CHILL_HOURS_H_

// Winter (November to February) chill hours of a station by the Da Mota,
// Weinberger and Romo methods against a crop's required chill units.

#include <cstdint>
#include <string>

#include "cropclim/common/crop_record.h"
#include "cropclim/common/station_months.h"
#include "stationdb/core/run_config.h"

namespace sirvela::cropclim::chillhours {

// A station's winter values; 99 stands for missing in each of them.
struct WinterChill {
  double damota = 99;      // chillhoursda: Da Mota hours of Nov, Dec, Jan, Feb
  double temde = 99;       // mean tmed of December and January
  double weinberger = 99;  // hrf2we
  double romo = 99;        // hfr3ro: mean of the two above
};
// They take the station's tmed and no other series.
inline constexpr std::uint64_t kWinterChillFields =
    stationdb::SeriesFields({stationdb::kTmed});
WinterChill ComputeWinterChill(const StationMonths& station);

// chillhours' state CSV: header line, the row of a station, and the legend.
std::string ChillHoursHeader(const stationdb::VariableFlags& flags);
std::string WriteChillHoursRow(const StationMonths& station,
                               const CropRecord& crop,
                               const stationdb::VariableFlags& flags,
                               const std::string& marker);
std::string ChillHoursLegend(const stationdb::VariableFlags& flags);

}  // namespace sirvela::cropclim::chillhours

#endif  // SIRVELA_CROPCLIM_CHILLHOURS_CHILL_HOURS_H_
