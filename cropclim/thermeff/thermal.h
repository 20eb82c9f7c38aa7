#ifndef SIRVELA_CROPCLIM_THERMEFF_THERMAL_H_
#define SIRVELA_CROPCLIM_THERMEFF_THERMAL_H_

// Thermal efficiency of a crop: thermeff's CSV header, rows and legend.

#include <string>

#include "cropclim/common/crop_record.h"
#include "cropclim/common/station_months.h"
#include "stationdb/core/run_config.h"

namespace sirvela::cropclim::thermeff {

// thermeff's state CSV: header line, the 12 rows of a station, and the legend.
std::string ThermalHeader(const stationdb::VariableFlags& flags);
std::string WriteThermalRows(const StationMonths& station,
                             const CropRecord& crop,
                             const stationdb::VariableFlags& flags,
                             const std::string& marker);
std::string ThermalLegend(const stationdb::VariableFlags& flags);

}  // namespace sirvela::cropclim::thermeff

#endif  // SIRVELA_CROPCLIM_THERMEFF_THERMAL_H_
