#ifndef SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_H_
#define SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_H_

#include <string>

#include "stationdb/core/month_lines.h"
#include "stationdb/core/run_config.h"

namespace sirvela::stationdb::monthrows {

// The station's block: one row per selected item from 10 to 49 (the selected
// identification cells, the item code, the 12 monthly cells, a blank and
// CR LF), then a line of three blanks.
CellText MonthRowsBlock(const StationMonthLines& station,
                        const std::string& marker, const VariableFlags& flags);

}  // namespace sirvela::stationdb::monthrows

#endif  // SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_H_
