#ifndef SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_H_
#define SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_H_

// The normals report: a fixed table of labelled rows with the years of
// record, the twelve monthly values and the annual value of each variable,
// laid out with commas so that a spreadsheet shows it in columns. A missing
// value is written as the blank text, padded to its cell's width.

#include <string>

#include "stationdb/core/station_file.h"

namespace sirvela::stationdb::stationsheet {

// Years of record in width 6, the 12 months in width 8 and the annual value in
// width 12, each followed by a comma, then the line end. A value equal to
// `code` (and years of record 999) is the blank text in the cell's width.
void WriteValueRow(std::string* out, const std::string& blank, int code,
                   int decimals, const StationRecord& record, int series);
// A date row: nine blanks and a comma, then day/year of each month and the
// annual day/month/year; days and months 1 to 9 read "01" to "09".
void WriteDayYearRow(std::string* out, const std::string& blank,
                     const StationRecord& record, int day_field, int year_field,
                     int extreme_month);
// A year row: six blanks and a comma, the year of each month in width 8, then
// the annual month/year.
void WriteYearRow(std::string* out, const std::string& blank,
                  const StationRecord& record, int year_field,
                  int extreme_month);

// The whole report of one station, every line ended by CR LF.
std::string NormalsReportText(const StationRecord& record);

}  // namespace sirvela::stationdb::stationsheet

#endif  // SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_H_
