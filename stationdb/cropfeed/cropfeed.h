#ifndef SIRVELA_STATIONDB_CROPFEED_CROPFEED_H_
#define SIRVELA_STATIONDB_CROPFEED_CROPFEED_H_

// The climate block of the sibling crop-model program: 19 lines, blanks as the
// only separators, numbers in fixed-width number text (never cut).

#include <string>

#include "stationdb/core/month_lines.h"

namespace sirvela::stationdb::cropfeed {

inline constexpr char kClimateBlockMagic[] = "VNDA_26_CLI";
inline constexpr char kCropModelFolder[] = "c:\\vnd\\vnda29\\";

// The 19 lines of the block, each ended by CR LF: magic, name twice, decimal
// latitude and longitude (8:4), altitude (5), 12 and the first year (5 each),
// then one 116-character line per month. A month's sunshine hours or global
// radiation of 9999.0 is set to 999.0 in the record before its line is
// written.
std::string ClimateBlockText(StationMonthLines* station);

// "c:\vnd\vnda29\" + the station file's name up to its first "." + ".cli".
std::string CropModelFilePath(const std::string& station_path);

}  // namespace sirvela::stationdb::cropfeed

#endif  // SIRVELA_STATIONDB_CROPFEED_CROPFEED_H_
