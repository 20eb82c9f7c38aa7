/*
 * Turns one station file into one CSV row of aridity indices, and builds the header and legend
 * that go with such rows. ReadAridityStation copies the few series needed into an AridityStation,
 * AridityValues works out eight numbers from it, and AridityRow formats them. Markers (99, 999,
 * 9999) stand for missing values from the file through to the row, where they become the caller's
 * marker text. The header, the legend and the row pick their columns by the same flags, so a
 * caller must pass the same flags to all three.
 */
#include "cropclim/aridez/aridez.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

#include "stationdb/climate/calendar.h"
#include "stationdb/climate/formulas.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::aridez {

namespace sd = stationdb;

namespace {

// Flags are indexed 1 to 8, but these tables and the value array start at 0, so column k uses
// entry k - 1. The order here must match the order in AridityValues.
constexpr int kLegendCount = 8;
constexpr const char* kHeaderCells[kLegendCount] = {
    "01=TMED,", "02=PPT,", "03=IL,",  "04=IM ,",
    "05=IDR,",  "06=IE ,", "07=IY ,", "08=ICVP,"};
constexpr const char* kLegendLines[kLegendCount] = {
    "01, =, TMED ,=,TEMP. MED. ",
    "02, =, PPT  ,=,PRECIPITACION (PPT) TOTAL",
    "03, =, IL   ,=,FACTOR DE PLUVIOSIDAD DE LANG= P/T ",
    "04, =, IM   ,=,INDICE DE ARIDEZ DE MARTONE =P/(T+10) ",
    "05, =, IDR  ,=,INDICE TERMOPLUVIOMETRICO DE DANTIN-REVENGA=100*T/P ",
    "06, =, IE   ,=,INDICE DE EMBERG(1932) ",
    "07, =, IY   ,=,INDICE DE MEYER = P/d ",
    "08, =, ICVP ,=,INDICE DE PATERSON (1956) ",
};

// Day of the month used for each month's radiation; placed in its own month
// (15 January, 13 February, ..., 16 December), which are the mid-month days.
constexpr int kRadiationDayOfMonth[12] = {15, 13, 16, 15, 16, 15,
                                          16, 16, 15, 16, 15, 16};

}  // namespace

bool ReadAridityStation(sd::TextFile& station_file, AridityStation* station) {
  // Each line is read only up to the last field used.
  constexpr sd::StationReadPlan kAridityPlan = {
      .magic_required = true,
      .head = sd::HeadNumbers::kCoordinates,
      .month_fields = sd::FieldsThrough(sd::kTmin),
      .annual_fields = sd::FieldsThrough(sd::kPpt),
      .extreme_months = false,
      .years_of_record = false,
      .kept_fields = sd::SeriesFields(
          {sd::kTmax, sd::kTmed, sd::kTmin, sd::kTmvap, sd::kPpt})};
  // The plan's kept fields are the five series copied below; the two must be changed together.
  // When the read fails, *station is left as it was.
  sd::StationRecord r;
  if (!sd::ReadStationClimateFile(station_file, &r, kAridityPlan)) return false;
  AridityStation& s = *station;
  s.name = r.name;
  s.latitude = sd::DecimalLatitude(r);
  s.longitude = sd::DecimalLongitude(r);
  for (int m = 0; m < 12; ++m) {
    // The record keeps January at index 1, while Months starts at 0.
    s.tmax[m] = r.real[sd::kTmax][m + 1];
    s.tmed[m] = r.real[sd::kTmed][m + 1];
    s.tmin[m] = r.real[sd::kTmin][m + 1];
  }
  s.annual_tmed = r.real[sd::kTmed][sd::kAnnual];
  s.annual_tmvap = r.real[sd::kTmvap][sd::kAnnual];
  s.annual_ppt = r.real[sd::kPpt][sd::kAnnual];
  return true;
}

// The comparison is exact, with no tolerance, which suits a search for a stored marker such as 99.
bool AnyMonthEquals(const Months& values, double x) {
  for (double v : values)
    if (v == x) return true;
  return false;
}

int IndexOfMax(const Months& values) {
  int best = 0;
  // Equality also moves the choice on, so a later month wins a tie; callers that index a Months
  // must take 1 off the result.
  for (int m = 1; m < 12; ++m)
    if (values[m] >= values[best]) best = m;
  return best + 1;
}

int IndexOfMin(const Months& values) {
  int best = 0;
  for (int m = 1; m < 12; ++m)
    if (values[m] <= values[best]) best = m;
  return best + 1;
}

// Compares the year's radiation at 68 degrees with that at the given latitude, as a percentage: 68
// itself gives 100, and sunnier latitudes give less, such as 50.51 at 19.5. Both sums use the same
// twelve days.
double RadiationRatio(double latitude) {
  // Twelve days spread over the year; at 68 degrees the December day lies in
  // the polar night (no sunshine) and the June day in the polar day.
  auto sum_over_year = [](double at) {
    double sum = 0;
    for (int m = 0; m < 12; ++m)
      sum += sd::ExtraterrestrialRadiationPolar(
          sd::kDaysBeforeMonth[m] + kRadiationDayOfMonth[m], at);
    return sum;
  };
  static const double at68 = sum_over_year(68);  // the same at every station
  // Latitudes are whole minutes: a country's stations share at most a few
  // thousand of them, each summed once (kept by its exact bits).
  static auto* sums = new std::unordered_map<uint64_t, double>();
  const uint64_t key = std::bit_cast<uint64_t>(latitude);
  auto it = sums->find(key);
  if (it == sums->end()) {
    // Emptying the table at 8192 entries bounds its memory. It costs only repeated sums, and `it`
    // is set anew by the emplace that follows.
    if (sums->size() >= 8192) sums->clear();
    it = sums->emplace(key, sum_over_year(latitude)).first;
  }
  const double here = it->second;
  // Written as a negation so that a NaN sum is caught as well as zero; AridityValues takes 9999 as
  // missing.
  if (!(here > 0)) return 9999;
  return 100 * (at68 / 12) / (here / 12);
}

// Each index checks only the inputs it uses, so one missing input does not blank the whole row.
// TMED and PPT pass through unchanged, with their own markers: 99 for TMED, 9999 for PPT.
std::array<double, 8> AridityValues(const AridityStation& s) {
  const double t = s.annual_tmed, e = s.annual_tmvap, p = s.annual_ppt;
  const bool t_or_p_missing =
      sd::IsMissing(t, sd::kMissing99) || sd::IsMissing(p, sd::kMissing9999);
  std::array<double, 8> v{};
  v[0] = t;
  v[1] = p;
  // A zero divisor gives no value: written as the marker, like a missing input.
  v[2] = (t_or_p_missing || t == 0) ? 9999 : p / t;
  // The divisor is T + 10, so here T = -10 is the undefined case, while T = 0 is a valid input.
  v[3] = (t_or_p_missing || t == -10) ? 9999 : p / (t + 10);
  v[4] = (t_or_p_missing || p == 0) ? 9999 : 100 * t / p;
  v[6] = (sd::IsMissing(e, sd::kMissing99) ||
          sd::IsMissing(p, sd::kMissing9999) || e == 0)
             ? 9999
             : p / e;
  // One missing month rules out both indices: 99 would be taken for the warmest month, and its
  // position would then choose the wrong extremes.
  if (AnyMonthEquals(s.tmed, 99)) {
    v[5] = v[7] = 9999;
  } else {
    int w = IndexOfMax(s.tmed) - 1;
    int c = IndexOfMin(s.tmed) - 1;
    // The months are chosen by mean temperature, but IE uses the maximum of the warmest and the
    // minimum of the coldest. With 27, 3 and P = 820 it is 82000 / (729 - 9) = 113.89.
    double tw = s.tmax[w], tc = s.tmin[c];
    // The squares are compared, not the temperatures, since opposite values such as 5 and -5 also
    // make the divisor zero.
    v[5] = (sd::IsMissing(tw, sd::kMissing99) ||
            sd::IsMissing(tc, sd::kMissing99) ||
            sd::IsMissing(p, sd::kMissing9999) || tw * tw == tc * tc)
               ? 9999
               : 100 * p / (tw * tw - tc * tc);
    // Counts the months with a mean strictly above 3 degrees; a month at exactly 3.0 is left out.
    int g = 0;
    for (double x : s.tmed)
      if (x > 3.0) ++g;
    double ratio = RadiationRatio(s.latitude);
    double spread = s.tmed[w] - s.tmed[c];
    // Equal months leave no spread to divide by. With means of 20 and 12, g = 12, P = 820 and a
    // ratio of 50.51, the result is 20 x 12 x 820 x 50.51 / (8 x 1200) = 1035.46.
    v[7] = (sd::IsMissing(p, sd::kMissing9999) || spread == 0 ||
            sd::IsMissing(ratio, sd::kMissing9999))
               ? 9999
               : s.tmed[w] * g * p * ratio / (spread * 1200);
  }
  return v;
}

std::string AridityHeaderLine(const AridityFlags& flags) {
  std::string line = "Lat   ,Lon   ,";
  for (int k = 1; k <= kLegendCount; ++k)
    if (sd::FlagSet(flags[k])) line += kHeaderCells[k - 1];
  line += "\"Archivo" + std::string(21, ' ') + "\",\"" + std::string(5, ' ') +
          "Localidad\"";
  return line + "\r\n";
}

std::string AridityLegend(const AridityFlags& flags) {
  std::string out;
  for (int k = 1; k <= kLegendCount; ++k)
    if (sd::FlagSet(flags[k])) out += std::string(kLegendLines[k - 1]) + "\r\n";
  return out;
}

// Latitude is printed without a check, so the caller must leave out stations that lack one. A
// missing longitude only puts the marker in its cell.
std::string AridityRow(const AridityStation& s, const std::string& station_path,
                       const std::string& marker, const AridityFlags& flags) {
  std::string row;
  row.reserve(160 + station_path.size() + s.name.size());
  auto marker_cell = [&row, &marker] {
    sd::AppendPadText(&row, marker, 6);
    row += ',';
  };
  auto real_cell = [&row](double x, int decimals) {
    sd::AppendRealText(&row, x, 6, decimals);
    row += ',';
  };
  real_cell(s.latitude, 2);
  if (sd::IsMissing(s.longitude, sd::kMissing999)) {
    marker_cell();
  } else {
    real_cell(s.longitude, 2);
  }
  std::array<double, 8> v = AridityValues(s);
  for (int k = 1; k <= kLegendCount; ++k) {
    if (!sd::FlagSet(flags[k])) continue;
    double x = v[k - 1];
    // Only TMED uses 99 as its marker. Testing the other columns against 99 would blank a real
    // index or rainfall of that size.
    bool missing = k == 1 ? sd::IsMissing(x, sd::kMissing99)
                          : sd::IsMissing(x, sd::kMissing9999);
    if (missing) {
      marker_cell();
    } else {
      real_cell(x, k <= 2 ? 1 : 2);
    }
  }
  sd::AppendQuotedCell(&row, station_path);
  // The semicolon argument keeps that character out of the name cell: "EL SALTO; JAL." comes out
  // as "EL SALTO  JAL.".
  sd::AppendQuotedCell(&row, s.name, ';');
  row += "   \r\n";
  return row;
}

}  // namespace sirvela::cropclim::aridez
