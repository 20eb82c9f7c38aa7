#include "cropclim/growperiod/growing.h"

#include <cstdint>

#include "stationdb/climate/calendar.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::growperiod {

using stationdb::IntText;
using stationdb::IsMissing;
using stationdb::kDaysInMonth;
using stationdb::kDaysInYear;
using stationdb::kMissing99;
using stationdb::kMissing9999;
using stationdb::PadRight;
using stationdb::PadText;
using stationdb::RealText;

double FrostFreePeriod(double x) {
  return 31.0214 * x + 1.7713 - 0.6361 * x * x;  // days, x in C
}

double FirstFrostDay(double p) {
  return 0.2262 * p + 229.5781 + 0.0005098 * p * p;
}

double LastFrostDay(double p) {
  return 225.3605 - 0.7396 * p + 0.0004385 * p * p;
}

double DaMotaWinterChillUnits(const MonthlySeries& tmed) {
  double t = (tmed[10] + tmed[11] + tmed[0] + tmed[1]) / 4;  // C
  return 485.1 - 28.52 * t;
}

double WeinbergerChillUnits(const MonthlySeries& tmed) {
  double t = (tmed[11] + tmed[0]) / 2;  // C
  return 2124.85 - 125.23 * t;
}

double MoistureGrowingPeriod(double p) {
  if (p > 3250) return 365;
  if (p >= 150)
    return 0.24089 * p - 0.0000372 * p * p - 33.1019;  // days, p in mm
  return 0;
}

double ComputeR1(double pc_h2) { return 1.1244 * pc_h2 - 14.7875; }

CropCycle MakeCropCycle(int a, int b) {
  CropCycle c;
  if (a < 1 || a > kDaysInYear || b < 1 || b > kDaysInYear) return c;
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
  c.days[end_month - 1] += end_day;
  if (month < end_month) {
    for (int m = month + 1; m < end_month; ++m)
      c.days[m - 1] = kDaysInMonth[m - 1];
  } else {
    for (int m = month + 1; m <= 12; ++m) c.days[m - 1] = kDaysInMonth[m - 1];
    for (int m = 1; m < end_month; ++m) c.days[m - 1] = kDaysInMonth[m - 1];
  }
  return c;
}

double DegreeDaysForDays(double days, double base_temperature,
                         double temperature) {
  return (temperature - base_temperature) *
         days;  // degree days, temperatures in C
}

double CyclePrecipitation(const CropCycle& cycle, const MonthlySeries& ppt) {
  double sum = 0;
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
  return sum / cycle_length;
}

double WindowMean(int s, int e, const MonthlySeries& values) {
  double sum = 0;
  for (int m = s; m <= e; ++m) sum += values[(m - 1) % 12];
  return sum / (e - s + 1);
}

IndexWindow BestIndexWindow(const CropCycle& cycle,
                            const MonthlySeries& values) {
  const int span = cycle.crosses_year ? cycle.end_month + 13 - cycle.start_month
                                      : cycle.end_month - cycle.start_month + 1;
  IndexWindow w;
  for (int s = 1; s <= 12; ++s) {
    double mean = WindowMean(s, s + span - 1, values);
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

std::string WriteGrowingPeriodRow(const StationMonths& station,
                                  const CropRecord& crop,
                                  const std::string& marker) {
  const stationdb::StationRecord& r = station.record;
  MonthlySeries tmax, tmed, tmin, ppt;
  bool tmed_missing = false, ppt_missing = false, tmax_tmin_missing = false;
  for (int m = 1; m <= 12; ++m) {
    tmax[m - 1] = r.real[stationdb::kTmax][m];
    tmed[m - 1] = r.real[stationdb::kTmed][m];
    tmin[m - 1] = r.real[stationdb::kTmin][m];
    ppt[m - 1] = r.real[stationdb::kPpt][m];
    tmed_missing |= IsMissing(tmed[m - 1], kMissing99);
    ppt_missing |= IsMissing(ppt[m - 1], kMissing9999);
    tmax_tmin_missing |= IsMissing(tmax[m - 1], kMissing99) ||
                         IsMissing(tmin[m - 1], kMissing99);
  }
  // The cells go straight into the row.
  std::string out;
  out.reserve(256);
  auto markers = [&out, &marker](int count) {
    for (int i = 0; i < count; ++i) {
      stationdb::AppendPadText(&out, marker, 6);
      out += ',';
    }
  };
  // A computed value that is not finite (extreme inputs) is the marker.
  auto real = [&out, &marker](double v, int decimals) {
    stationdb::AppendRealText(&out, v, 6, decimals, marker);
    out += ',';
  };
  auto integer = [&out](long long v) {
    stationdb::AppendIntText(&out, v, 6);
    out += ',';
  };
  auto flag = [&integer](bool met) { integer(met ? 1 : 0); };
  const CropCycle cycle = MakeCropCycle(crop.sowing_day, crop.cycle_length);

  stationdb::AppendQuotedCell(&out, station.name);
  stationdb::AppendQuotedCell(&out, crop.name);
  // Frost.
  double annual_tmin = r.real[stationdb::kTmin][stationdb::kAnnual];
  const double annual_tmed = r.real[stationdb::kTmed][stationdb::kAnnual];
  if (IsMissing(annual_tmin, kMissing99) &&
      IsMissing(annual_tmed, kMissing99)) {
    markers(3);
  } else {
    if (IsMissing(annual_tmin, kMissing99))
      annual_tmin = 1.1688 * annual_tmed - 10.8686;
    double plh = FrostFreePeriod(annual_tmin);
    real(plh, 0);
    real(FirstFrostDay(plh), 0);
    real(LastFrostDay(plh), 0);
  }
  // Winter chill.
  if (IsMissing(tmed[10], kMissing99) || IsMissing(tmed[11], kMissing99) ||
      IsMissing(tmed[0], kMissing99) || IsMissing(tmed[1], kMissing99)) {
    markers(4);
  } else {
    double damota = DaMotaWinterChillUnits(tmed);
    double weinberger = WeinbergerChillUnits(tmed);
    real(damota, 1);
    flag(damota >= crop.required_chill_units);
    real(weinberger, 1);
    flag(weinberger >= crop.required_chill_units);
  }
  // Growing season by temperature.
  if (tmed_missing) {
    markers(2);
  } else {
    int start = 0, end = 0;
    FrostFreeSeason(tmed, crop.lower_threshold, start, end);
    integer(start);
    integer(end);
  }
  // Moisture.
  const double annual_ppt = r.real[stationdb::kPpt][stationdb::kAnnual];
  if (IsMissing(annual_ppt, kMissing9999)) {
    markers(2);
  } else {
    double pc_h2 = MoistureGrowingPeriod(annual_ppt);
    real(pc_h2, 0);
    real(ComputeR1(pc_h2), 1);
  }
  // Precipitation over the cycle.
  if (ppt_missing || !cycle.valid) {
    markers(3);
  } else {
    double pptci = CyclePrecipitation(cycle, ppt);
    real(pptci, 1);
    real(crop.required_precipitation, 1);
    flag(pptci >= crop.required_precipitation);
  }
  // Degree days over the cycle.
  if (tmed_missing || !cycle.valid) {
    markers(3);
  } else {
    double gddci = CycleDegreeDays(cycle, crop.base_temperature, tmed);
    real(gddci, 1);
    real(crop.required_degree_days, 1);
    flag(gddci >= crop.required_degree_days);
  }
  // Temperature index over the cycle and its best window.
  if (tmax_tmin_missing || !cycle.valid) {
    markers(4);
  } else {
    MonthlySeries it;
    for (int m = 0; m < 12; ++m)
      it[m] = RateTemperature(crop.ctmax, crop.ctmin, tmax[m], tmin[m]).it;
    IndexWindow w = BestIndexWindow(cycle, it);
    real(10 * CycleWeightedMean(cycle, crop.cycle_length, it), 1);
    real(10 * w.best, 1);
    // With every monthly index 0 no window is best: the months are markers.
    if (w.found) {
      integer(w.first_month);
      integer(w.last_month);
    } else {
      markers(2);
    }
  }
  out += "   \r\n";
  return out;
}

std::string GrowingPeriodLegend() {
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
    out += PadRight(i == 0 ? "01,=," + kNameCell : kLines[i], 82) + "\r\n";
  }
  return out;
}

}  // namespace sirvela::cropclim::growperiod
