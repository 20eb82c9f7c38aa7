/*
 * Turns a station's monthly temperature and rain lines into the letters, ratios and season lengths
 * that a Papadakis classification works from, all kept in one record. PapadakisMonthly first reads
 * the station into the record and then computes on it; the compute step also runs alone on a
 * record filled by hand. Its order matters: water demand comes before the soil store, the store
 * before the humidity letters, and the warm-window means and frost seasons before the thermal
 * digit. The rules themselves are functions that take plain numbers or series and keep no state
 * between calls.
 */
#include <cmath>
#include <limits>

#include "cropclim/common/calendar.h"
#include "cropclim/zoneclass/papadakis.h"
#include "stationdb/climate/calendar.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::zoneclass {

// Ties go to the later month because of >=. The search starts at -1000, so a series wholly below
// that returns month 0, which is no valid month.
void MaxOfMonths(const MonthlySeries& series, double& value, int& month) {
  value = -1000;
  month = 0;
  for (int m = 0; m < 12; ++m) {
    if (series[m] >= value) {
      value = series[m];
      month = m + 1;
    }
  }
}

// Ties again go to the later month. A series wholly above 6000 returns month 0, so month - 1 must
// not be used as an index unchecked.
void MinOfMonths(const MonthlySeries& series, double& value, int& month) {
  value = 6000;
  month = 0;
  for (int m = 0; m < 12; ++m) {
    if (series[m] <= value) {
      value = series[m];
      month = m + 1;
    }
  }
}

// Months a and b count from 1 and both are included, with a <= b: months 3 to 5 read series[2] to
// series[4] and divide by 3.
double MeanOfMonths(const MonthlySeries& series, int a, int b) {
  double sum = 0;
  for (int m = a; m <= b; ++m) sum += series[m - 1];
  return sum / (b - a + 1);
}

void BestWindowMean(const MonthlySeries& series, int n, double& value,
                    int& first_month) {
  value = -1000;
  first_month = 0;
  // Windows stay inside the calendar year: for n = 6 the starts run from 1 to 7. The strict >
  // below keeps the earliest window on a tie.
  for (int k = 1; k <= 13 - n; ++k) {
    double mean = MeanOfMonths(series, k, k + n - 1);
    if (mean > value) {
      value = mean;
      first_month = k;
    }
  }
}

namespace {

// Saturation vapour pressure in hPa at T degC.
double SaturationVapourPressure(double t) {
  return 6.1078 * std::exp(17.27 * t / (t + 237.3));
}

// Letters of the three bands -2.5 < A <= 0, 0 < A <= 2 and 2 < A <= 7.
std::string MildWinterLetter(double x, double n, const char* letters) {
  if (x <= 10) return "";
  if (x <= 15) return std::string(1, letters[0]);
  // The minimum n matters only once x is above 15: x = 23 gives letters[1] with n = 8 but
  // letters[2] with n = 9.
  if (x <= 21 || n <= 8) return std::string(1, letters[1]);
  if (x <= 25) return std::string(1, letters[2]);
  return std::string(1, letters[3]);
}

// The frost-free season above `threshold` and its length in months. A season
// across the new year is counted over the year end, so it is never negative.
FrostSeason Season(const MonthlySeries& abs_min, double threshold) {
  FrostSeason season;
  FrostFreeSeason(abs_min, threshold, season.start_day, season.end_day);
  int days = season.end_day - season.start_day;
  if (days < 0) days += stationdb::kDaysInYear;
  // A month is a flat 30 days here, so a season of 135 days is exactly the 4.5 months that
  // ThermalNumber compares with.
  season.months = days / 30.0;
  return season;
}

}  // namespace

std::string ThermalLetter(double a, double x, double n) {
  // The bands rise in a and each returns, so a later test may take the lower edge for granted.
  // With a = 1, x = 20 and n = 5 the fifth band gives "K".
  if (a <= -29) return x <= -17.8 ? "A" : "B";
  if (a <= -10) return x <= 0 ? "C" : x <= 5 ? "D" : "e";
  if (a <= -2.5) return x <= 5 ? "" : x <= 10 ? "E" : x <= 15 ? "f" : "F";
  if (a <= 0) return MildWinterLetter(x, n, "GJmM");
  if (a <= 2) return MildWinterLetter(x, n, "HKnN");
  if (a <= 7) return MildWinterLetter(x, n, "ILoO");
  // A > 7: a first choice, then every test that passes overrides it.
  const char* letter = "";
  if (x <= 17) {
    letter = "P";
  } else if (x <= 21) {
    letter = "Q";
  } else if (x <= 25 && n <= 13) {
    letter = "R";
  }
  if (x > 21 && x <= 25 && n > 13 && n < 20) letter = "S";
  if (x > 25 && x <= 29 && n <= 13) letter = "T";
  if (x > 25 && x <= 29 && n > 13 && n < 20) letter = "U";
  if (x > 29 && x <= 33.5 && n <= 20) letter = "V";
  if (x > 29 && x <= 33.5 && n > 20) letter = "Y";
  if (x > 33.5 && n <= 20) letter = "W";
  if (x > 33.5 && n > 20) letter = "Z";
  // Replaces a letter set above: x = 20 with n = 21 is first "Q" and ends as "X".
  if (x <= 29 && n > 20) letter = "X";
  return letter;
}

std::string HumidityLetter(double r, double q) {
  if (r <= 25) return "a";
  if (r <= 50) return "s";
  if (r <= 75) return "i";
  if (r <= 100) return "y";
  // q decides only above r = 100: r = 150 gives "p" with q = 80 and "h" with q = 120.
  if (q < 100) return "p";
  // R of exactly 200 with Q >= 100: "w" asks for more than 200, so the month
  // stays humid ("h").
  if (r <= 200) return "h";
  return "w";
}

double SafeRatio(double num, double den) {
  // A month without demand still gets a usable ratio: rain over zero demand is infinite and sorts
  // as "w", while no water over no demand is 0 and sorts as "a".
  if (den != 0) return num / den;
  if (num == 0) return 0;
  return num > 0 ? std::numeric_limits<double>::infinity()
                 : -std::numeric_limits<double>::infinity();
}

void SoilWaterStore(const MonthlySeries& ppt, const MonthlySeries& etp,
                    std::array<double, 13>& w) {
  MonthlySeries s;
  for (int m = 0; m < 12; ++m) s[m] = ppt[m] - etp[m];
  // Slots 1 to 12 hold the store at the end of each month; slot 0 is working space for January.
  w.fill(0);
  // January from December's surplus, the steps in this order.
  if (s[11] > 0 && s[0] <= 0) w[0] = s[11] + ppt[0] - etp[0];
  w[1] = w[0] > 0 ? w[0] : 0;
  if (s[11] > 0 && s[0] > 0) w[0] = s[11] + s[0] + ppt[0] - etp[0];
  w[1] = w[0] > 0 ? w[0] : 0;
  if (s[11] <= 0 && s[0] <= 0) w[1] = 0;
  if (s[11] <= 0 && s[0] > 0) w[1] = s[0];
  // Only a month whose own surplus reaches 100 mm caps the store at 100.
  for (int m = 2; m <= 12; ++m) {
    if (s[m - 1] > 0 || s[m - 2] > 0 || w[m - 1] > 0) {
      if (s[m - 1] >= 100) {
        w[m] = 100;
      } else {
        w[m] = w[m - 1] + ppt[m - 1] - etp[m - 1];
        // A store of 60 mm with 30 mm of rain and 100 mm of demand would reach -10, so it is held
        // at 0.
        if (w[m] <= 0) w[m] = 0;
      }
    } else {
      w[m] = 0;
    }
  }
}

std::string ThermalNumber(double t2, double t4, double t6, double xmax,
                          double f2, double f7, double annual_tmin) {
  // Every test that passes replaces the digit.
  const char* tn = "";
  // Order decides: t2 24, t4 18, t6 25, xmax 26, f2 4.4 and f7 4.1 set "4" first, then "7"
  // replaces it.
  if (t2 <= 6) tn = "0";
  if (t2 > 6 && t4 <= 10) tn = "1";
  if (t4 > 10 && t4 <= 17 && t2 > 5 && f2 <= 2.5) tn = "3";
  if (t4 > 17 && f2 > 2.5 && f2 <= 4.5) tn = "4";
  if (t4 > 17 && t4 <= 21 && f2 > 4.5) tn = "5";
  if (t6 >= 21 && f2 >= 4.5 && f7 <= 3.5) tn = "6";
  // The rice summer: warm enough for rice but not for cotton, with a minimum
  // frost-free season of more than four months.
  if (t6 >= 21 && t6 <= 25 && xmax >= 25 && f2 > 3.5 && f7 > 4) tn = "7";
  if (t6 > 25 && f7 > 4.5) tn = "8";
  if (t6 > 25 && annual_tmin > 18) tn = "9";
  return tn;
}

void ReadPapadakisStation(stationdb::TextFile& station_file,
                          PapadakisRecord& record) {
  using stationdb::kPpt, stationdb::kTmax, stationdb::kTmin, stationdb::kTmine;
  // The name, line 5 up to the altitude and the 13 month and annual lines.
  constexpr stationdb::StationReadPlan kPapadakisPlan = {
      .head = stationdb::HeadNumbers::kThroughAltitude,
      .extreme_months = false,
      .years_of_record = false,
      .kept_fields = stationdb::SeriesFields({kPpt, kTmax, kTmin, kTmine})};
  stationdb::StationRecord station;
  stationdb::ReadStationClimateFile(station_file, &station, kPapadakisPlan);
  record.station_name = station.name;
  record.latitude_degrees = station.lat_deg;
  record.latitude_minutes = station.lat_min;
  record.longitude_degrees = station.lon_deg;
  record.longitude_minutes = station.lon_min;
  record.altitude = static_cast<int>(station.altitude);
  for (int m = 0; m < 12; ++m) {
    // The station's series count months from 1, the record's from 0.
    record.tmax[m] = station.real[kTmax][m + 1];
    record.tmin[m] = station.real[kTmin][m + 1];
    record.tmine[m] = station.real[kTmine][m + 1];
    record.ppt[m] = station.real[kPpt][m + 1];
  }
  record.annual_tmin = station.real[kTmin][stationdb::kAnnual];
  record.annual_ppt = station.real[kPpt][stationdb::kAnnual];
}

void ComputePapadakisMonthly(PapadakisRecord& r) {
  r.latitude = r.latitude_degrees + r.latitude_minutes / 60.0;
  r.longitude = r.longitude_degrees + r.longitude_minutes / 60.0;

  for (int m = 0; m < 12; ++m) {
    r.abs_min[m] = 0.323936 * r.tmine[m] - 2.158922 + 0.745614 * r.tmin[m];
    r.thermal_letter[m] = ThermalLetter(r.abs_min[m], r.tmax[m], r.tmin[m]);
    r.e_tmax[m] = SaturationVapourPressure(r.tmax[m]);
    r.e_tmin2[m] = SaturationVapourPressure(r.tmin[m] - 2);
    r.etp[m] = 5.67401 * (r.e_tmax[m] - r.e_tmin2[m]) - 11.97311;  // mm
    r.surplus[m] = r.ppt[m] - r.etp[m];
  }
  r.etp_annual = 0;

  SoilWaterStore(r.ppt, r.etp, r.store);
  const auto& w = r.store;

  MonthlySeries store_by_month;
  // Shifts the store down one slot, since the search takes a 12-month series and adds the 1 back
  // to the month.
  for (int m = 0; m < 12; ++m) store_by_month[m] = w[m + 1];
  MaxOfMonths(store_by_month, r.greatest_store, r.greatest_store_month);
  MinOfMonths(r.tmine, r.lowest_tmine, r.lowest_tmine_month);
  int first = 0;
  BestWindowMean(r.tmax, 6, r.warmest6, first);
  BestWindowMean(r.tmax, 4, r.warmest4, first);
  BestWindowMean(r.tmax, 2, r.warmest2, first);
  MinOfMonths(r.tmax, r.coldest_tmax, r.coldest_month);
  MaxOfMonths(r.tmax, r.warmest_tmax, r.warmest_month);
  r.frost_average = Season(r.abs_min, 0);
  r.frost_available = Season(r.abs_min, 2);
  r.frost_minimum = Season(r.abs_min, 7);

  for (int m = 0; m < 12; ++m) {
    // January draws on December's store in w[12], not on w[0], which is only working space.
    double carried = m == 0 ? w[12] : w[m];  // store at the end of month m-1
    r.moisture_ratio[m] = SafeRatio(100 * (r.ppt[m] + carried), r.etp[m]);
    r.rain_ratio[m] = SafeRatio(100 * r.ppt[m], r.etp[m]);
    r.humidity_letter[m] = HumidityLetter(r.moisture_ratio[m], r.rain_ratio[m]);
  }
  r.available_water = 0.1 * r.annual_ppt + r.greatest_store;

  r.thermal_number = ThermalNumber(r.warmest2, r.warmest4, r.warmest6,
                                   r.warmest_tmax, r.frost_available.months,
                                   r.frost_minimum.months, r.annual_tmin);
}

void PapadakisMonthly(stationdb::TextFile& station_file,
                      PapadakisRecord& record) {
  ReadPapadakisStation(station_file, record);
  ComputePapadakisMonthly(record);
}

}  // namespace sirvela::cropclim::zoneclass
