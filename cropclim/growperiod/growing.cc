/*
 * Estimates when and how long a crop can grow at a station and writes the results as one CSV row,
 * with a matching header and legend. WriteGrowingPeriodRow copies the station's month lines into
 * 0-based series, spreads the crop cycle over the months with MakeCropCycle and hands them to the
 * group functions. Each group checks its own inputs, then writes through a shared RowCells either
 * its values or the same number of markers, so the columns stay aligned. The formulas do not test
 * for missing codes and rely on those checks. The groups must be called in the column order of
 * GrowingPeriodHeader.
 */
#include "cropclim/growperiod/growing.h"

#include <cstdint>
#include <initializer_list>

#include "stationdb/climate/calendar.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::growperiod {

using stationdb::IsMissing;
using stationdb::kDaysInMonth;
using stationdb::kDaysInYear;
using stationdb::kMissing99;
using stationdb::kMissing9999;
using stationdb::PadRight;

// A parabola with its peak near 24.4 C, not held within 0 to 365: 10 C gives 248.4 days, -1 C
// gives -29.9.
double FrostFreePeriod(double x) {
  return 31.0214 * x + 1.7713 - 0.6361 * x * x;  // days, x in C
}

// p is the frost-free period in days: 248.4 gives day 317 here and day 69 in LastFrostDay.
double FirstFrostDay(double p) {
  return 0.2262 * p + 229.5781 + 0.0005098 * p * p;
}

double LastFrostDay(double p) {
  return 225.3605 - 0.7396 * p + 0.0004385 * p * p;
}

// The line of DaMotaMonthlyChillHours, applied once to the four-month mean and without its floor,
// so a mean above about 17.01 C gives a negative figure.
double DaMotaWinterChillUnits(const MonthlySeries& tmed) {
  double t = (tmed[10] + tmed[11] + tmed[0] + tmed[1]) / 4;  // C
  return 485.1 - 28.52 * t;
}

// A mean of 12 C gives 622.09 units; above about 16.97 C the result is negative.
double WeinbergerChillUnits(const MonthlySeries& tmed) {
  double t = (tmed[11] + tmed[0]) / 2;  // C
  return 2124.85 - 125.23 * t;
}

double MoistureGrowingPeriod(double p) {
  // The curve below peaks near 3238 mm and would then fall, so a fixed year takes over. The
  // formula gives about 2.2 days at 150 mm, 135.8 at 800 mm and 356.9 at 3250 mm.
  if (p > 3250) return 365;
  if (p >= 150)
    return 0.24089 * p - 0.0000372 * p * p - 33.1019;  // days, p in mm
  return 0;
}

// Negative for periods under about 13.2 days; a period of 0 gives -14.7875.
double ComputeR1(double pc_h2) { return 1.1244 * pc_h2 - 14.7875; }

CropCycle MakeCropCycle(int a, int b) {
  CropCycle c;
  // Holding b to 365 also means the harvest passes the year end at most once, so a single
  // subtraction below is enough.
  if (a < 1 || a > kDaysInYear || b < 1 || b > kDaysInYear) return c;
  // The sowing day is itself day one of the cycle, hence the -1. a = 300, b = 100 ends on day 399,
  // which becomes day 34: October to February then hold 5, 30, 31, 31 and 3 days, 100 in all.
  int harvest = a + b - 1;
  c.crosses_year = harvest > kDaysInYear;
  if (c.crosses_year) harvest -= kDaysInYear;
  std::uint8_t month = 0, day = 0, end_month = 0, end_day = 0;
  DayOfYearToMonthDay(a, month, day);
  DayOfYearToMonthDay(harvest, end_month, end_day);
  c.valid = true;
  c.start_month = month;
  c.end_month = end_month;
  if (month == end_month && !c.crosses_year) {
    // A cycle inside one month: only its own days, not the rest of the year.
    c.days[month - 1] = b;
    return c;
  }
  c.days[month - 1] = kDaysInMonth[month - 1] - day + 1;
  // Added, not assigned, because a crossing cycle can end in its start month: a = 20, b = 360
  // gives January 12 + 14 = 26 days and fills the other eleven months.
  c.days[end_month - 1] += end_day;
  // A crossing cycle ends on an earlier day of the year than it started, so its end month is never
  // after the start month and this test alone separates the two cases.
  if (month < end_month) {
    for (int m = month + 1; m < end_month; ++m)
      c.days[m - 1] = kDaysInMonth[m - 1];
  } else {
    for (int m = month + 1; m <= 12; ++m) c.days[m - 1] = kDaysInMonth[m - 1];
    for (int m = 1; m < end_month; ++m) c.days[m - 1] = kDaysInMonth[m - 1];
  }
  return c;
}

// There is no floor at 0, unlike MonthlyDegreeDays: 10 days at 8 C over a base of 10 C give -20,
// so cool months lower the sum in CycleDegreeDays.
double DegreeDaysForDays(double days, double base_temperature,
                         double temperature) {
  return (temperature - base_temperature) *
         days;  // degree days, temperatures in C
}

double CyclePrecipitation(const CropCycle& cycle, const MonthlySeries& ppt) {
  double sum = 0;
  // Rain counts as spread evenly over its month: 62 mm in January add 20 mm for 10 cycle days.
  for (int m = 0; m < 12; ++m)
    if (cycle.days[m] > 0) sum += ppt[m] / kDaysInMonth[m] * cycle.days[m];
  return sum;
}

double CycleDegreeDays(const CropCycle& cycle, double base_temperature,
                       const MonthlySeries& tmed) {
  double sum = 0;
  for (int m = 0; m < 12; ++m)
    if (cycle.days[m] > 0)
      sum += DegreeDaysForDays(cycle.days[m], base_temperature, tmed[m]);
  return sum;
}

double CycleWeightedMean(const CropCycle& cycle, int cycle_length,
                         const MonthlySeries& values) {
  double sum = 0;
  for (int m = 0; m < 12; ++m) sum += cycle.days[m] * values[m];
  // cycle_length must be the length the cycle was built from; the days then add up to it, and a
  // valid cycle rules out a division by 0.
  return sum / cycle_length;
}

double WindowMean(int s, int e, const MonthlySeries& values) {
  double sum = 0;
  // Months 11 to 14 read indices 10, 11, 0 and 1; s must be at least 1.
  for (int m = s; m <= e; ++m) sum += values[(m - 1) % 12];
  return sum / (e - s + 1);
}

IndexWindow BestIndexWindow(const CropCycle& cycle,
                            const MonthlySeries& values) {
  // October to February spans 2 + 13 - 10 = 5 months. A cycle that comes back to its start month
  // spans 13, so each window then counts its first month twice.
  const int span = cycle.crosses_year ? cycle.end_month + 13 - cycle.start_month
                                      : cycle.end_month - cycle.start_month + 1;
  IndexWindow w;
  for (int s = 1; s <= 12; ++s) {
    double mean = WindowMean(s, s + span - 1, values);
    // Windows start in every month of the year, not just the sowing month; the strict comparison
    // lets the earliest start win a tie.
    if (mean > w.best) {
      w.best = mean;
      w.found = true;
      w.first_month = s;
      w.last_month = s + span - 1 > 12 ? s + span - 1 - 12 : s + span - 1;
    }
  }
  return w;
}

namespace {

// 19 characters and 51 blanks make 70 between the quotes, the padded width of the station name.
const std::string kNameCell =
    "\"Estacion(localidad)" + std::string(51, ' ') + "\"";

}  // namespace

std::string GrowingPeriodHeader() {
  return kNameCell +
         ",Cultivo,   plh,    ph,   uh, Damota,   Sat, Weinb,   Sat,  djit, "
         "djft, pc_h2,     "
         "R1, Pptci,  Pptr,   sat, Gddci,  Gddr,  Sat,   Itci, Itmax,   iti,   "
         "itf\r\n";
}

// Keeps the pointer and a view, not copies, so the row string and the marker text must outlive
// this object.
RowCells::RowCells(std::string* out, std::string_view marker)
    : out_(out), marker_(marker) {}

void RowCells::Markers(int count) {
  for (int i = 0; i < count; ++i) {
    stationdb::AppendPadText(out_, marker_, 6);
    *out_ += ',';
  }
}

void RowCells::Real(double value, int decimals) {
  // A computed value that is not finite (extreme inputs) is the marker.
  stationdb::AppendRealText(out_, value, 6, decimals, marker_);
  *out_ += ',';
}

void RowCells::Integer(long long value) {
  stationdb::AppendIntText(out_, value, 6);
  *out_ += ',';
}

void RowCells::Flag(bool met) { Integer(met ? 1 : 0); }

namespace {

// One missing month rejects the whole series, even when that month lies outside the crop cycle.
bool AnyMissing(const MonthlySeries& series, double code) {
  for (double v : series) {
    if (IsMissing(v, code)) return true;
  }
  return false;
}

}  // namespace

void FrostCells(double annual_tmin, double annual_tmed, RowCells& cells) {
  if (IsMissing(annual_tmin, kMissing99) &&
      IsMissing(annual_tmed, kMissing99)) {
    cells.Markers(3);
    return;
  }
  // The annual tmed is known here, since the case with both missing has returned; 20 C gives an
  // estimated tmin of 12.5 C.
  if (IsMissing(annual_tmin, kMissing99))
    annual_tmin = 1.1688 * annual_tmed - 10.8686;
  const double plh = FrostFreePeriod(annual_tmin);
  cells.Real(plh, 0);
  cells.Real(FirstFrostDay(plh), 0);
  cells.Real(LastFrostDay(plh), 0);
}

void ChillCells(const MonthlySeries& tmed, double required_chill_units,
                RowCells& cells) {
  // November to February.
  for (int m : {10, 11, 0, 1}) {
    // Weinberger's December and January are among these four months, so one test covers both
    // methods; a missing November therefore blanks the Weinberger cells too.
    if (IsMissing(tmed[m], kMissing99)) {
      cells.Markers(4);
      return;
    }
  }
  const double damota = DaMotaWinterChillUnits(tmed);
  const double weinberger = WeinbergerChillUnits(tmed);
  cells.Real(damota, 1);
  // The flag compares the unrounded estimate, not the one-decimal text in the cell before it.
  cells.Flag(damota >= required_chill_units);
  cells.Real(weinberger, 1);
  cells.Flag(weinberger >= required_chill_units);
}

void TemperatureSeasonCells(const MonthlySeries& tmed, double lower_threshold,
                            RowCells& cells) {
  if (AnyMissing(tmed, kMissing99)) {
    cells.Markers(2);
    return;
  }
  int start = 0, end = 0;
  FrostFreeSeason(tmed, lower_threshold, start, end);
  cells.Integer(start);
  cells.Integer(end);
}

void MoistureCells(double annual_ppt, RowCells& cells) {
  if (IsMissing(annual_ppt, kMissing9999)) {
    cells.Markers(2);
    return;
  }
  const double pc_h2 = MoistureGrowingPeriod(annual_ppt);
  cells.Real(pc_h2, 0);
  cells.Real(ComputeR1(pc_h2), 1);
}

void CyclePrecipitationCells(const CropCycle& cycle, const MonthlySeries& ppt,
                             double required_precipitation, RowCells& cells) {
  // The requirement cell becomes a marker as well, although it is known, because the group is
  // written whole or not at all.
  if (AnyMissing(ppt, kMissing9999) || !cycle.valid) {
    cells.Markers(3);
    return;
  }
  const double pptci = CyclePrecipitation(cycle, ppt);
  cells.Real(pptci, 1);
  cells.Real(required_precipitation, 1);
  cells.Flag(pptci >= required_precipitation);
}

void CycleDegreeDayCells(const CropCycle& cycle, const MonthlySeries& tmed,
                         double base_temperature, double required_degree_days,
                         RowCells& cells) {
  if (AnyMissing(tmed, kMissing99) || !cycle.valid) {
    cells.Markers(3);
    return;
  }
  const double gddci = CycleDegreeDays(cycle, base_temperature, tmed);
  cells.Real(gddci, 1);
  cells.Real(required_degree_days, 1);
  cells.Flag(gddci >= required_degree_days);
}

void TemperatureIndexCells(const CropCycle& cycle, const CropRecord& crop,
                           const MonthlySeries& tmax, const MonthlySeries& tmin,
                           RowCells& cells) {
  if (AnyMissing(tmax, kMissing99) || AnyMissing(tmin, kMissing99) ||
      !cycle.valid) {
    cells.Markers(4);
    return;
  }
  MonthlySeries it;
  for (int m = 0; m < 12; ++m)
    it[m] = RateTemperature(crop.ctmax, crop.ctmin, tmax[m], tmin[m]).it;
  const IndexWindow w = BestIndexWindow(cycle, it);
  // A monthly index runs from 0 to 10 (two scores of up to 5), so the factor 10 puts Itci and
  // Itmax on a scale of 0 to 100.
  cells.Real(10 * CycleWeightedMean(cycle, crop.cycle_length, it), 1);
  cells.Real(10 * w.best, 1);
  // With every monthly index 0 no window is best: the months are markers.
  if (w.found) {
    cells.Integer(w.first_month);
    cells.Integer(w.last_month);
  } else {
    cells.Markers(2);
  }
}

std::string WriteGrowingPeriodRow(const StationMonths& station,
                                  const CropRecord& crop,
                                  const std::string& marker) {
  // The station must have been read with at least the series of kGrowingPeriodFields kept.
  const stationdb::StationRecord& r = station.record;
  MonthlySeries tmax, tmed, tmin, ppt;
  for (int m = 1; m <= 12; ++m) {
    tmax[m - 1] = r.real[stationdb::kTmax][m];
    tmed[m - 1] = r.real[stationdb::kTmed][m];
    tmin[m - 1] = r.real[stationdb::kTmin][m];
    ppt[m - 1] = r.real[stationdb::kPpt][m];
  }
  const CropCycle cycle = MakeCropCycle(crop.sowing_day, crop.cycle_length);
  // The cells go straight into the row.
  std::string out;
  out.reserve(256);
  stationdb::AppendQuotedCell(&out, station.name);
  stationdb::AppendQuotedCell(&out, crop.name);
  RowCells cells(&out, marker);
  FrostCells(r.real[stationdb::kTmin][stationdb::kAnnual],
             r.real[stationdb::kTmed][stationdb::kAnnual], cells);
  ChillCells(tmed, crop.required_chill_units, cells);
  TemperatureSeasonCells(tmed, crop.lower_threshold, cells);
  MoistureCells(r.real[stationdb::kPpt][stationdb::kAnnual], cells);
  CyclePrecipitationCells(cycle, ppt, crop.required_precipitation, cells);
  CycleDegreeDayCells(cycle, tmed, crop.base_temperature,
                      crop.required_degree_days, cells);
  TemperatureIndexCells(cycle, crop, tmax, tmin, cells);
  out += "   \r\n";
  return out;
}

std::string GrowingPeriodLegend() {
  // The numbering follows the header's columns but leaves out Cultivo, so 02 is plh, the third
  // column.
  static const char* const kLines[22] = {
      nullptr,
      "02,=,plh=Periodo libre de heladas",
      "03,=,ph =Primera Helada",
      "04,=,uh =Ultima Helada",
      "05,=,Damota=estimacion de unidades Frio por el metodo de Damota",
      "06,=,Sat =Satisface los requerimientos de Unidades Frio (0=NO, 1=SI)",
      "07,=,Weinb,estimacion de unidades Frio por el metodo de Weinb",
      "08,=,Sat,Satisface los requerimientos de Unidades Frio (0=NO, 1=SI)",
      "09,=,djit, Dia juliano Inicial del Periodo de Crecimiento por "
      "Temperatura",
      "10,=,djft, Dia juliano Final   del Periodo de Crecimiento por "
      "Temperatura",
      "11,=,pc_h2,",
      "12,=,R1,",
      "13,=,Pptci,   Precipitacion total en el Ciclo",
      "14,=,Pptr,    Requerimientos de Precipitacion por el Cultivo",
      "15,=,sat,     Satisface los requerimientos de Precipitacion  (0=NO, "
      "1=SI)",
      "16,=,Gddci, Grados Dias de desarrollo en el Ciclo del Cultivo",
      "17,=,Gddr,  Grados Dias de desarrollo requeridos por el Cultivo",
      "18,=,Sat,   Satisface los requerimientos de Grados Dias de desarrollo "
      "(0=NO, 1=SI)",
      "19,=,Itci,",
      "20,=,Itmax,",
      "21,=,iti,",
      "22,=,itf",
  };
  std::string out;
  for (int i = 0; i < 22; ++i) {
    // kLines[0] is null and must not be made into a string; the first line comes from kNameCell
    // instead, 5 + 72 = 77 characters before padding.
    out += PadRight(i == 0 ? "01,=," + kNameCell : kLines[i], 82) + "\r\n";
  }
  return out;
}

}  // namespace sirvela::cropclim::growperiod
