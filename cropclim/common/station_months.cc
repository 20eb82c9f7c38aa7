/*
 * Scores monthly temperatures against a crop's threshold tables, turns mean temperatures into
 * degree days and chill hours, and builds the station part of the CSV output. ReadStationMonths
 * has to run before AppendStationItemCells, which prints from both the raw record and the fields
 * derived from it. StationItemHeader, AppendStationItemCells and ItemLegendLines are driven by the
 * same kind of flag array, so one selection of items keeps header, cells and legend in step. No
 * state is kept between calls.
 */
#include "cropclim/common/station_months.h"

#include "cropclim/common/calendar.h"
#include "stationdb/core/text.h"
#include "stationdb/core/variables.h"

namespace sirvela::cropclim {

using stationdb::FlagSet;
using stationdb::IntText;
using stationdb::IsMissing;
using stationdb::kMissing99;
using stationdb::PadText;
using stationdb::RealText;

namespace {

// Header texts of the station items 02 to 09 (index = item).
constexpr const char* kStationItemHeaders[10] = {"",
                                                 "",
                                                 "LATG, MIN,",
                                                 "  LATD,",
                                                 "LONG, MIN,",
                                                 "  LOND,",
                                                 "   ALT,",
                                                 "ORG              ,",
                                                 "  A\xA5"
                                                 "OI,",
                                                 "  A\xA5"
                                                 "OF,"};

}  // namespace

// The caption is 23 characters long, \xA2 being a single byte, so 47 blanks bring it to 70, the
// padded width of StationMonths::name.
std::string StationAndCropHeaderCells() {
  return "\"01=Estaci\xA2"
         "n (localidad)" +
         std::string(47, ' ') + "\",\"Cultivo\"";
}

// The missing code 99 is not recognised here and would be scored like a real temperature, so
// callers screen the months first, as TemperatureIndexCells does.
TemperatureRating RateTemperature(const std::array<double, 10>& ctmax_table,
                                  const std::array<double, 10>& ctmin_table,
                                  double x, double y) {
  auto score = [](const std::array<double, 10>& t, double v) {
    // Each pass moves one entry inward from both ends, so the first hit is the score. With the
    // table 10, 12, 14, 16, 18, 22, 24, 26, 28, 30, both 15 (<= t[3]) and 25 (>= t[6]) get past s
    // = 0 to 2 and score 3.
    for (int s = 0; s < 5; ++s)
      if (v <= t[s] || v >= t[9 - s]) return s;
    return 5;
  };
  TemperatureRating r;
  r.ctmax = score(ctmax_table, x);
  r.ctmin = score(ctmin_table, y);
  r.it = r.ctmax + r.ctmin;
  return r;
}

// 31 days at 22.5 C over a base of 10 C give 387.5.
double MonthlyDegreeDays(int days_in_month, double base_temperature,
                         double tmed) {
  // degree days = (degrees C above the base) x days
  return tmed > base_temperature ? (tmed - base_temperature) * days_in_month
                                 : 0;
}

double DaMotaMonthlyChillHours(double tmed) {
  // Tested before the formula, which would make 99 negative and so return 0, a month without chill
  // instead of a missing one.
  if (IsMissing(tmed, kMissing99)) return 99;
  double hours =
      485.1 - 28.52 * tmed;  // hours below 7 C in the month, tmed in C
  // The line crosses zero near 17.01 C: 12 C gives 142.86 hours, 18 C gives -28.26 and is returned
  // as 0.
  return hours > 0 ? hours : 0;
}

void ReadStationMonths(stationdb::TextFile& station_file,
                       StationMonths* station, std::uint64_t kept_fields) {
  // Comes first because everything below is derived from the record; if it throws, the name,
  // organisation and decimal coordinates keep their earlier values.
  stationdb::ReadStationClimateFile(station_file, &station->record,
                                    {.kept_fields = kept_fields});
  const stationdb::StationRecord& r = station->record;
  station->name = stationdb::StationNameCell(r.name);
  station->organisation = stationdb::CleanOrganisation(stationdb::PadRight(
      stationdb::ReplaceChar(r.organisation, ',', ' '), 20));
  station->latitude = stationdb::DecimalLatitude(r);
  station->longitude = stationdb::DecimalLongitude(r);
}

std::string StationItemHeader(const stationdb::VariableFlags& flags,
                              bool with_organisation) {
  std::string out;
  // Items 02 and 04 bring two columns each, degrees and minutes, so these texts must match the
  // number and order of the cells in AppendStationItemCells.
  for (int item = 2; item <= 9; ++item)
    if (FlagSet(flags[item]) && (item != 7 || with_organisation))
      out += kStationItemHeaders[item];
  return out;
}

void AppendStationItemCells(std::string* out, const StationMonths& s,
                            const stationdb::VariableFlags& flags,
                            const std::string& marker, bool with_organisation) {
  const stationdb::StationRecord& r = s.record;
  // Whole numbers go in as doubles (exact) with no decimals: their text.
  auto cell = [&](double value, int width, int decimals, double code) {
    stationdb::AppendNumberCell(out, value, width, decimals, code, marker);
  };
  if (FlagSet(flags[2])) {
    cell(r.lat_deg, 4, -1, 999);
    cell(r.lat_min, 4, -1, 999);
  }
  if (FlagSet(flags[3])) cell(s.latitude, 6, 2, 999);
  if (FlagSet(flags[4])) {
    cell(r.lon_deg, 4, -1, 999);
    cell(r.lon_min, 4, -1, 999);
  }
  if (FlagSet(flags[5])) cell(s.longitude, 6, 2, 999);
  // The altitude's whole part is compared with the code, as it is written.
  if (FlagSet(flags[6]))
    cell(static_cast<double>(static_cast<long long>(r.altitude)), 6, -1, 9999);
  // Pass the same with_organisation as to StationItemHeader, or the columns after this one shift.
  if (FlagSet(flags[7]) && with_organisation)
    stationdb::AppendQuotedCell(out, s.organisation);
  if (FlagSet(flags[8])) cell(r.first_year, 6, -1, 9999);
  if (FlagSet(flags[9])) cell(r.last_year, 6, -1, 9999);
}

std::string ItemLegendLines(const stationdb::VariableFlags& flags) {
  std::string out;
  for (int item = 2; item <= 49; ++item) {
    if (!FlagSet(flags[item])) continue;
    std::string_view caption = stationdb::kVariableCaptions[item];
    while (!caption.empty() && caption.back() == ' ') caption.remove_suffix(1);
    std::string line = item < 10 ? "0" : "";
    line += IntText(item);
    line += " = ";
    line += caption;
    out += stationdb::PadRight(line, 54);
    out += "\r\n";
  }
  return out;
}

}  // namespace sirvela::cropclim
