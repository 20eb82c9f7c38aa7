#ifndef SIRVELA_STATIONDB_YEARDATA_YEARDATA_H_
#define SIRVELA_STATIONDB_YEARDATA_YEARDATA_H_

#include <string>

#include "stationdb/core/run_config.h"
#include "stationdb/core/station_file.h"

namespace sirvela::stationdb::yeardata {

// What yeardata keeps of a station file: texts, line 5, the annual line and
// the extreme months (in a StationRecord; month lines are not read).
struct StationAnnual {
  StationRecord record;
  double lat_decimal = 0;
  double lon_decimal = 0;
};

// Reads lines 1 to 5, passes lines 6 to 18 over unread, reads line 19's 45
// fields and line 20's seven months. Throws platform::IoError.
StationAnnual ReadStationAnnual(TextFile& station_file);

// One station's row, ended by three blanks and CR LF, in place of *row's
// contents (a buffer kept across stations).
void YearDataRow(const StationAnnual& station, const std::string& marker,
                 const VariableFlags& flags, std::string* row);

}  // namespace sirvela::stationdb::yeardata

#endif  // SIRVELA_STATIONDB_YEARDATA_YEARDATA_H_
