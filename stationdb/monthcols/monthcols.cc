/*
 * Builds a station's twelve month rows as cells in one CellText. The order of kMonthItems fixes
 * the columns, the flags choose among them, and an item's kind decides between one cell and a day
 * and year pair.
 */
#include "stationdb/monthcols/monthcols.h"

#include "stationdb/core/text.h"

namespace sirvela::stationdb::monthcols {

CellText MonthColsRows(const StationMonthLines& s, const std::string& marker,
                       const VariableFlags& flags) {
  const StationRecord& r = s.record;
  CellText out;
  for (int m = 1; m <= 12; ++m) {
    AppendStationIdCells(s, marker, flags, &out);
    out.IntCell(m, 6);
    for (const MonthItem& item : kMonthItems) {
      if (!FlagSet(flags[item.item])) continue;
      switch (item.kind) {
        case MonthItemKind::kValue:
          out.NumberCell(r.real[item.field][m], 6, item.decimals, item.code,
                         marker);
          break;
        case MonthItemKind::kDate:
          // Width 3 is a minimum: day 5 and year 1985 come out as "  5,1985,". A value equal to
          // its code prints the marker.
          out.NumberCell(r.integer[item.field][m], 3, -1, kDayCode, marker);
          out.NumberCell(r.integer[item.year][m], 3, -1, kYearCode, marker);
          break;
        case MonthItemKind::kYear:
          out.NumberCell(r.integer[item.field][m], 3, -1, item.code, marker);
          break;
      }
    }
    out.Cell("   \r\n");
  }
  return out;
}

}  // namespace sirvela::stationdb::monthcols
