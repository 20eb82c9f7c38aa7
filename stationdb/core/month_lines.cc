/*
 * Reads the monthly part of a station file and builds the identifying cells that open a station's
 * output row. ReadStationMonthLines fills a record and adds the decimal coordinates;
 * AppendStationIdCells then turns that result into cells, as the variable flags ask.
 */
#include "stationdb/core/month_lines.h"

#include <utility>

#include "stationdb/core/text.h"

namespace sirvela::stationdb {

StationMonthLines ReadStationMonthLines(TextFile& station_file,
                                        std::uint64_t kept_fields,
                                        std::uint16_t kept_months) {
  // Lines 1 to 18: lines 19 to 21 are never read, so a bad annual line does
  // not matter.
  const StationReadPlan plan = {.annual_fields = 0,
                                .extreme_months = false,
                                .years_of_record = false,
                                .kept_fields = kept_fields,
                                .kept_months = kept_months};
  StationMonthLines out;
  StationRecord& r = out.record;
  ReadStationClimateFile(station_file, &r, plan);
  // The name is cleaned once here, so the cells below can use it as it is.
  r.organisation = CleanOrganisation(std::move(r.organisation));
  // Both coordinates are worked out from the record, so this must follow the read.
  out.lat_decimal = DecimalLatitude(r);
  out.lon_decimal = DecimalLongitude(r);
  return out;
}

std::string NumberCell(double value, int width, int decimals, double code,
                       const std::string& marker) {
  std::string cell;
  AppendNumberCell(&cell, value, width, decimals, code, marker);
  return cell;
}

void AppendStationIdCells(const StationMonthLines& s, const std::string& marker,
                          const VariableFlags& flags, CellText* out) {
  const StationRecord& r = s.record;
  // Flags are indexed by item number, from 1. An item that is off adds no cell at all, so later
  // columns move left and any heading must follow the same flags.
  auto on = [&flags](int item) { return FlagSet(flags[item]); };
  if (on(1)) out->QuotedCell(r.name, /*blank_commas=*/true);
  // One flag covers two cells, degrees and minutes; item 3 is the same latitude as a single
  // decimal figure.
  if (on(2)) {
    out->NumberCell(r.lat_deg, 4, -1, 999, marker);
    out->NumberCell(r.lat_min, 4, -1, 999, marker);
  }
  if (on(3)) out->NumberCell(s.lat_decimal, 6, 2, 999, marker);
  if (on(4)) {
    out->NumberCell(r.lon_deg, 4, -1, 999, marker);
    out->NumberCell(r.lon_min, 4, -1, 999, marker);
  }
  if (on(5)) out->NumberCell(s.lon_decimal, 6, 2, 999, marker);
  if (on(6)) out->NumberCell(r.altitude, 6, -1, 9999, marker);
  if (on(7)) out->QuotedCell(r.organisation);
  if (on(8)) out->NumberCell(r.first_year, 6, -1, 9999, marker);
  if (on(9)) out->NumberCell(r.last_year, 6, -1, 9999, marker);
}

}  // namespace sirvela::stationdb
