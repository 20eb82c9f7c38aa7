/*
 * Builds a station's text as one row per selected monthly item, in the order of kMonthItems.
 * MonthRowsBlock repeats the identification cells on each row and picks a writer by the item's
 * kind; the writer puts the item code first, then twelve month cells. They all append to the same
 * CellText, so the order of calls is the order of columns.
 */
#include "stationdb/monthrows/monthrows.h"

#include "stationdb/core/text.h"

namespace sirvela::stationdb::monthrows {

namespace {

// The array has no terminating zero, so the length 3 is passed. Two digits are enough for items 10
// to 49; a third has no place here.
void WriteItemCode(int item, CellText* out) {
  const char code[3] = {static_cast<char>('0' + item / 10),
                        static_cast<char>('0' + item % 10), ','};
  out->Cell(std::string_view(code, 3));
}

// Every value row has one decimal, the day counts included.
void WriteMonthlyValueRow(int item, const std::string& marker, int code,
                          int decimals, const std::array<double, 14>& values,
                          CellText* out) {
  WriteItemCode(item, out);
  for (int m = 1; m <= 12; ++m)
    out->NumberCell(values[m], 6, decimals, code, marker);
}

// Each month is one cell: the day (two digits, 5 as "05") and the year
// (width 2, so a four-digit year stands whole) with nothing between.
void WriteMonthlyDateRow(int item, const std::string& marker,
                         const std::array<int, 14>& days,
                         const std::array<int, 14>& years, CellText* out) {
  WriteItemCode(item, out);
  std::string cell;  // one buffer for the twelve cells
  for (int m = 1; m <= 12; ++m) {
    cell.clear();
    // Day and year are tested separately, so a missing day can stand beside a known year: marker
    // xxxx with 1964 gives xxxx1964.
    if (days[m] == kDayCode) {
      AppendPadText(&cell, marker, 2);
    } else if (days[m] > 9) {
      AppendIntText(&cell, days[m], 2);
    } else {
      cell += '0';
      AppendIntText(&cell, days[m], 1);
    }
    if (years[m] == kYearCode) {
      AppendPadText(&cell, marker, 2);
    } else {
      AppendIntText(&cell, years[m], 2);
    }
    cell += ',';
    out->Cell(cell);
  }
}

// Width 8 with -1 decimals prints a whole number: 1982 comes out after four blanks.
void WriteMonthlyYearRow(int item, const std::string& marker,
                         const std::array<int, 14>& years, CellText* out) {
  WriteItemCode(item, out);
  for (int m = 1; m <= 12; ++m)
    out->NumberCell(years[m], 8, -1, kYearCode, marker);
}

}  // namespace

CellText MonthRowsBlock(const StationMonthLines& s, const std::string& marker,
                        const VariableFlags& flags) {
  const StationRecord& r = s.record;
  CellText out;
  for (const MonthItem& item : kMonthItems) {
    if (!FlagSet(flags[item.item])) continue;
    AppendStationIdCells(s, marker, flags, &out);  // WriteStationPrefix
    switch (item.kind) {
      case MonthItemKind::kValue:
        WriteMonthlyValueRow(item.item, marker, item.code, 1,
                             r.real[item.field], &out);
        break;
      case MonthItemKind::kDate:
        WriteMonthlyDateRow(item.item, marker, r.integer[item.field],
                            r.integer[item.year], &out);
        break;
      case MonthItemKind::kYear:
        WriteMonthlyYearRow(item.item, marker, r.integer[item.field], &out);
        break;
    }
    out.Cell(" \r\n");
  }
  // Written even when no item was selected, so the block is never empty.
  out.Cell("   \r\n");
  return out;
}

}  // namespace sirvela::stationdb::monthrows
