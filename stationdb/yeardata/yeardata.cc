/*
 * Reduces a station file to one comma-separated row of annual values. ReadStationAnnual fills the
 * record and derives the decimal coordinates from it. YearDataRow then walks a table of items in
 * order, leaves out those whose flag is off, and fetches each cell's number through CellValue. The
 * table's order is thus the column order; the organisation and the name are texts, so they stand
 * outside the table and close the row.
 */
#include "stationdb/yeardata/yeardata.h"

#include "stationdb/core/text.h"

namespace sirvela::stationdb::yeardata {

StationAnnual ReadStationAnnual(TextFile& station_file) {
  // Lines 1 to 5, the annual line and the extreme months; the month lines are
  // passed over unread and line 21 is never read.
  constexpr StationReadPlan kAnnualPlan = {.month_fields = 0,
                                           .years_of_record = false};
  StationAnnual out;
  ReadStationClimateFile(station_file, &out.record, kAnnualPlan);
  // Needs the record already read. 19 degrees 30 minutes gives 19.50; when the latitude minutes
  // are 999 the decimal value is 999 too, so both items print the marker.
  out.lat_decimal = DecimalLatitude(out.record);
  out.lon_decimal = DecimalLongitude(out.record);
  return out;
}

namespace {

// Where a yeardata cell takes its value from.
enum class Src {
  kLatDeg,
  kLatMin,
  kLatDec,
  kLonDeg,
  kLonMin,
  kLonDec,
  kAlt,
  kFirst,
  kLast,
  // This source and the two after it look up Cell::index; the ones above stand for a single field
  // and ignore it.
  kReal,
  kInt,
  kMonth
};

struct Cell {
  Src src;
  int index;  // series, int field or extreme month
  // A least width, not a limit: a four-digit year in a cell of width 3 is written whole.
  int width;
  int decimals;  // -1 for integers
  // Depends on the variable, since a number that means missing for one can be a real value for
  // another: 999 is missing for degrees but a possible altitude.
  int code;      // the value written as the marker
};

struct ItemCells {
  int item;
  Cell cells[3];
  // Cells past this count are zero-filled, which would read as kLatDeg with width 0, so loops must
  // stop here.
  int count;
};

constexpr int kI = -1;  // integer cell

// The first number of an entry is its index in VariableFlags. Items 1 and 7 are absent because
// YearDataRow writes them itself. A full date takes three cells under one flag, in the order day,
// month, year, with codes 99, 99 and 999; items 26 and 32 have no day. Moving an entry moves its
// column in the export.
constexpr ItemCells kYearDataItems[] = {
    {2, {{Src::kLatDeg, 0, 4, kI, 999}, {Src::kLatMin, 0, 4, kI, 999}}, 2},
    {3, {{Src::kLatDec, 0, 6, 2, 999}}, 1},
    {4, {{Src::kLonDeg, 0, 4, kI, 999}, {Src::kLonMin, 0, 4, kI, 999}}, 2},
    {5, {{Src::kLonDec, 0, 6, 2, 999}}, 1},
    {6, {{Src::kAlt, 0, 6, kI, 9999}}, 1},
    {8, {{Src::kFirst, 0, 6, kI, 9999}}, 1},
    {9, {{Src::kLast, 0, 6, kI, 9999}}, 1},
    {10, {{Src::kReal, kTmaxe, 6, 1, 99}}, 1},
    {11,
     {{Src::kInt, kFtmaxeDay, 3, kI, 99},
      {Src::kMonth, kMonthTmaxe, 3, kI, 99},
      {Src::kInt, kFtmaxeYear, 3, kI, 999}},
     3},
    {12, {{Src::kReal, kTmax, 6, 1, 99}}, 1},
    {13, {{Src::kReal, kTmed, 6, 1, 99}}, 1},
    {14, {{Src::kReal, kTmin, 6, 1, 99}}, 1},
    {15, {{Src::kReal, kTmine, 6, 1, 99}}, 1},
    {16,
     {{Src::kInt, kFtmineDay, 3, kI, 99},
      {Src::kMonth, kMonthTmine, 3, kI, 99},
      {Src::kInt, kFtmineYear, 3, kI, 999}},
     3},
    {17, {{Src::kReal, kTmini, 6, 1, 99}}, 1},
    {18,
     {{Src::kInt, kFtminiDay, 3, kI, 99},
      {Src::kMonth, kMonthTmini, 3, kI, 99},
      {Src::kInt, kFtminiYear, 3, kI, 999}},
     3},
    {19, {{Src::kReal, kOsc, 6, 1, 99}}, 1},
    {20, {{Src::kReal, kTbh, 6, 1, 99}}, 1},
    {21, {{Src::kReal, kHrm, 6, 1, 999}}, 1},
    {22, {{Src::kReal, kEv, 6, 1, 9999}}, 1},
    // Vapour pressure is tested against 999, not the file's code 99.
    {23, {{Src::kReal, kTmvap, 6, 1, 999}}, 1},
    {24, {{Src::kReal, kPpt, 6, 1, 9999}}, 1},
    {25, {{Src::kReal, kPptmax, 6, 1, 9999}}, 1},
    {26,
     {{Src::kMonth, kMonthPptmax, 3, kI, 99},
      {Src::kInt, kPptmaxYear, 3, kI, 999}},
     2},
    {27, {{Src::kReal, kMaxMes24, 6, 1, 999}}, 1},
    {28,
     {{Src::kInt, kMax24Day, 3, kI, 99},
      {Src::kMonth, kMonthMax24, 3, kI, 99},
      {Src::kInt, kMax24Year, 3, kI, 999}},
     3},
    {29, {{Src::kReal, kMax1h, 6, 1, 999}}, 1},
    {30,
     {{Src::kInt, kMax1hDay, 3, kI, 99},
      {Src::kMonth, kMonthMax1h, 3, kI, 99},
      {Src::kInt, kMax1hYear, 3, kI, 999}},
     3},
    {31, {{Src::kReal, kMin, 6, 1, 99}}, 1},
    {32,
     {{Src::kMonth, kMonthMin, 3, kI, 99}, {Src::kInt, kMinYear, 3, kI, 999}},
     2},
    {33, {{Src::kReal, kHbs, 6, 1, 9999}}, 1},
    {34, {{Src::kReal, kPres, 6, 1, 9999}}, 1},
    {35, {{Src::kReal, kVisd, 6, 1, 99}}, 1},
    {36, {{Src::kReal, kNdlla, 6, 2, 99}}, 1},
    {37, {{Src::kReal, kNdina, 6, 2, 99}}, 1},
    {38, {{Src::kReal, kNdd, 6, 2, 99}}, 1},
    {39, {{Src::kReal, kNdmn, 6, 2, 99}}, 1},
    {40, {{Src::kReal, kNdn, 6, 2, 99}}, 1},
    {41, {{Src::kReal, kNdroc, 6, 2, 99}}, 1},
    {42, {{Src::kReal, kNdgra, 6, 2, 99}}, 1},
    {43, {{Src::kReal, kNdhel, 6, 2, 99}}, 1},
    {44, {{Src::kReal, kNdtel, 6, 2, 99}}, 1},
    {45, {{Src::kReal, kNdnie, 6, 2, 99}}, 1},
    {46, {{Src::kReal, kNdnev, 6, 2, 99}}, 1},
    {47, {{Src::kReal, kRg, 6, 1, 9999}}, 1},
    {48, {{Src::kReal, kEto, 6, 1, 9999}}, 1},
    {49, {{Src::kReal, kPe, 6, 1, 9999}}, 1},
};

// Returns integers as double as well, so that one call can format every cell. Whole numbers of
// this size are exact in a double, so the test against the code still holds. The index is not
// checked and must fit the array that src selects.
double CellValue(const StationAnnual& s, const Cell& c) {
  const StationRecord& r = s.record;
  switch (c.src) {
    case Src::kLatDeg:
      return r.lat_deg;
    case Src::kLatMin:
      return r.lat_min;
    case Src::kLatDec:
      return s.lat_decimal;
    case Src::kLonDeg:
      return r.lon_deg;
    case Src::kLonMin:
      return r.lon_min;
    case Src::kLonDec:
      return s.lon_decimal;
    case Src::kAlt:
      return r.altitude;
    case Src::kFirst:
      return r.first_year;
    case Src::kLast:
      return r.last_year;
    case Src::kReal:
      return r.real[c.index][kAnnual];
    case Src::kInt:
      return r.integer[c.index][kAnnual];
    case Src::kMonth:
      return r.extreme_month[c.index];
  }
  // Every enumerator returns above, so this is reached only by a value outside the enum.
  return 0;
}

}  // namespace

// With flags 2 and 3 set and a latitude of 19 degrees 30 minutes, the row is "  19,  30, 19.50,"
// followed by the empty quoted cell, three blanks and CR LF.
void YearDataRow(const StationAnnual& s, const std::string& marker,
                 const VariableFlags& flags, std::string* out) {
  std::string& row = *out;
  // The caller passes the same string for station after station, so the previous row has to go
  // first.
  row.clear();
  for (const auto& item : kYearDataItems) {
    if (!FlagSet(flags[item.item])) continue;
    for (int i = 0; i < item.count; ++i) {
      const Cell& c = item.cells[i];
      AppendNumberCell(&row, CellValue(s, c), c.width, c.decimals, c.code,
                       marker);
    }
  }
  // Written whatever the flags are, so a row with no item selected still holds this one cell.
  row += "\"\",";
  // The organisation goes before the name although its item number is higher.
  if (FlagSet(flags[7])) AppendQuotedCell(&row, s.record.organisation);
  // The extra argument names a character to blank out: "LA PAZ, B.C.S." becomes "LA PAZ  B.C.S.",
  // so the name cannot split into two columns.
  if (FlagSet(flags[1])) AppendQuotedCell(&row, s.record.name, ',');
  row += "   \r\n";
}

}  // namespace sirvela::stationdb::yeardata
