#ifndef SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_H_
#define SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_H_

#include <array>
#include <cstdint>
#include <string>

#include "stationdb/core/month_lines.h"
#include "stationdb/core/run_config.h"

namespace sirvela::stationdb::monthmeans {

// The months of a window in order (at most twelve), held without a heap
// allocation: it is asked for in every cell.
struct MonthWindow {
  std::array<int, 12> months{};
  int count = 0;
  const int* begin() const { return months.data(); }
  const int* end() const { return months.data() + count; }
};

// The months of the window in the order the aggregates visit them: first to
// last, or, when first is above last, first to 12 and then 1 to last. Month
// numbers outside 1 to 12 (a hand-edited configuration) are left out, so a
// window never reads outside the year: 0 to 5 is 1 to 5, 3 to 14 is 3 to 12.
MonthWindow WindowMonths(int first_month, int last_month);

// The station's row: the selected identification cells, then one aggregate
// cell per selected item from 10 to 49 (date and year items write nothing),
// then three blanks and CR LF.
std::string MonthMeansRow(const StationMonthLines& station,
                          const std::string& marker, int first_month,
                          int last_month, const VariableFlags& flags);

// What MonthMeansRow reads of the month lines for these settings: the fields
// of the selected items that have an aggregate, in the window's months. A
// station read with only these kept gives the same row.
struct MonthMeansReads {
  std::uint64_t fields = 0;
  std::uint16_t months = 0;
};
MonthMeansReads MonthMeansReadsFor(int first_month, int last_month,
                                   const VariableFlags& flags);

}  // namespace sirvela::stationdb::monthmeans

#endif  // SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_H_
