#ifndef SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_H_
#define SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_H_

#include <string>

#include "stationdb/core/month_lines.h"
#include "stationdb/core/run_config.h"

namespace sirvela::stationdb::monthcols {

// The station's 12 month rows, January to December: the selected
// identification cells, the month number, then the month's value of every
// selected item from 10 to 49; each row ends with three blanks and CR LF.
CellText MonthColsRows(const StationMonthLines& station,
                       const std::string& marker, const VariableFlags& flags);

}  // namespace sirvela::stationdb::monthcols

#endif  // SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_H_
