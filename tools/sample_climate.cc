/*
 * Makes up plausible climate normals for one station from its site description and a seeded random
 * generator. Yearly levels of temperature, rain and humidity are drawn first, and the months are
 * derived from them so that the series agree with each other. Series the station does not measure
 * are then blanked, and the annual values are worked out from what is left. A missing value is a
 * code stored in the same arrays as real ones, so real values are rounded and kept off that code.
 * Results depend on the order of the random draws: adding or moving one changes what later draws
 * give for the same seed.
 */
#include "tools/sample_climate.h"

#include <algorithm>
#include <cmath>

#include "stationdb/climate/formulas.h"

namespace sirvela::tools {

using namespace stationdb;  // NOLINT: fills most members of the record

// SplitMix64: the state is a counter stepped by an odd constant and the output a scrambled copy of
// it, so any seed works, 0 included. The unsigned overflow is part of the method.
uint64_t Rng::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53: the result can be
// 0 but stays below 1.
double Rng::Uniform() { return (Next() >> 11) * (1.0 / 9007199254740992.0); }

// Both ends are included, and hi must not be below lo: hi = lo - 1 would take a remainder by zero.
// Int(1, 31) adds 0 to 30 to 1.
int Rng::Int(int lo, int hi) {
  return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

// Box-Muller: two uniform draws make one standard normal value, and the sine partner is not kept,
// so each call uses two draws.
double Rng::Normal() {
  double u1 = Uniform();
  double u2 = Uniform();
  // Uniform can return 0, whose logarithm is minus infinity.
  if (u1 < 1e-300) u1 = 1e-300;
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

namespace {

// Slot 0 is filler so that months index from 1.
constexpr int kMonthDays[13] = {0,  31, 28, 31, 30, 31, 30,
                                31, 31, 30, 31, 30, 31};
// Day of the year at the middle of each month.
constexpr int kMidMonthDay[13] = {0,   15,  46,  74,  105, 135, 166,
                                  196, 227, 258, 288, 319, 349};

// Share of the annual rain falling in each month, per regime.
constexpr double kRainShape[5][12] = {
    {0.020, 0.010, 0.010, 0.020, 0.050, 0.170, 0.220, 0.210, 0.180, 0.070,
     0.020, 0.020},  // summer
    {0.170, 0.160, 0.140, 0.050, 0.010, 0.005, 0.010, 0.020, 0.030, 0.060,
     0.120, 0.160},  // winter
    {0.070, 0.050, 0.040, 0.010, 0.010, 0.030, 0.240, 0.260, 0.130, 0.060,
     0.050, 0.090},  // bimodal
    {0.050, 0.035, 0.030, 0.030, 0.050, 0.120, 0.110, 0.120, 0.180, 0.140,
     0.080, 0.055},  // gulf
    {0.040, 0.030, 0.030, 0.030, 0.070, 0.150, 0.130, 0.140, 0.170, 0.120,
     0.050, 0.040},  // caribbean
};

double Round(double v, int decimals) {
  double f = decimals == 2 ? 100.0 : (decimals == 1 ? 10.0 : 1.0);
  double r = std::round(v * f) / f;
  return r == 0 ? 0.0 : r;  // no negative zero
}

double Clamp(double v, double lo, double hi) {
  return std::max(lo, std::min(hi, v));
}

// Real and integer fields are numbered in arrays of their own, hence the is_real test. A series
// not in the table counts as having one decimal.
int DecimalsOf(int series) {
  for (const auto& f : kStationFields)
    if (f.is_real && f.index == series) return f.decimals;
  return 1;
}

// Stores a value rounded as the file writes it, nudged off the missing code so
// that a real value is never read as missing (an annual count of 99.00 days).
void Put(StationRecord* r, int series, int m, double v) {
  // Rounding comes before the comparison because a value can differ from the code and still round
  // onto it: with code 99 and two decimals, 98.998 becomes 99.00 and is stored as 99.01.
  int d = DecimalsOf(series);
  v = Round(v, d);
  if (v == RealSeriesCode(series)) v += d == 2 ? 0.01 : 0.1;
  r->real[series][m] = v;
}

// Saturation vapour pressure over water, hPa (Tetens).
double SaturationVapour(double t) {
  return 6.108 * std::exp(17.27 * t / (t + 237.3));
}

// Wet-bulb temperature from air temperature and relative humidity (Stull).
double WetBulb(double t, double rh) {
  // `rh` is in percent, not a fraction: 20 degC at 50 gives about 13.7.
  return t * std::atan(0.151977 * std::sqrt(rh + 8.313659)) +
         std::atan(t + rh) - std::atan(rh - 1.676331) +
         0.00391838 * std::pow(rh, 1.5) * std::atan(0.023101 * rh) - 4.686035;
}

// FillAnnual averages these over the year and adds up those in kSumSeries. A series in neither
// list nor in kDated keeps whatever its annual slot held.
constexpr int kMeanSeries[] = {kTmax, kTmed,  kTmin, kOsc,  kTbh,
                               kHrm,  kTmvap, kPres, kVisd, kRg};
constexpr int kSumSeries[] = {kHbs,   kEv,    kPpt,   kNdlla, kNdina, kNdd,
                              kNdmn,  kNdn,   kNdroc, kNdgra, kNdhel, kNdtel,
                              kNdnie, kNdnev, kEto,   kPe};

// A dated extreme: value series, its day and year fields (-1 when the series
// has no day or year) and its month slot on line 20.
struct Dated {
  // `series` indexes the record's real array, `day` and `year` its integer array, and `month_slot`
  // its extreme_month.
  int series, day, year, month_slot;
  bool highest;
};
// Each entry needs a year field, since the code below uses it untested; just the day may be -1.
constexpr Dated kDated[] = {
    {kTmaxe, kFtmaxeDay, kFtmaxeYear, kMonthTmaxe, true},
    {kTmine, kFtmineDay, kFtmineYear, kMonthTmine, false},
    {kPptmax, -1, kPptmaxYear, kMonthPptmax, true},
    {kMaxMes24, kMax24Day, kMax24Year, kMonthMax24, true},
    {kMax1h, kMax1hDay, kMax1hYear, kMonthMax1h, true},
    {kMin, -1, kMinYear, kMonthMin, false},
    {kTmini, kFtminiDay, kFtminiYear, kMonthTmini, false},
};

// Blanks the annual slot too, and the dates with the values, so that no date is left without its
// extreme. extreme_month is left to FillAnnual, which has to run afterwards.
void SetSeriesMissing(StationRecord* r, int series) {
  r->real[series].fill(RealSeriesCode(series));
  for (const Dated& d : kDated) {
    if (d.series != series) continue;
    if (d.day >= 0) r->integer[d.day].fill(IntFieldCode(d.day));
    r->integer[d.year].fill(IntFieldCode(d.year));
  }
}

void SetMonthMissing(StationRecord* r, int series, int m) {
  r->real[series][m] = RealSeriesCode(series);
  for (const Dated& d : kDated) {
    if (d.series != series) continue;
    if (d.day >= 0) r->integer[d.day][m] = IntFieldCode(d.day);
    r->integer[d.year][m] = IntFieldCode(d.year);
  }
}

// Exact comparison works because the code is stored unaltered and Put moves real values off it.
bool Missing(const StationRecord& r, int series, int m) {
  return r.real[series][m] == RealSeriesCode(series);
}

// The annual line from the month lines: means, sums (missing when a month is
// missing) and the dated extremes with their months.
void FillAnnual(StationRecord* r) {
  // Slot 13 is the year. A mean over the months present is still on the right scale, so with one
  // month missing the sum is divided by 11.
  for (int s : kMeanSeries) {
    double sum = 0;
    int n = 0;
    for (int m = 1; m <= 12; ++m)
      if (!Missing(*r, s, m)) sum += r->real[s][m], ++n;
    if (n == 0) {
      r->real[s][13] = RealSeriesCode(s);
    } else {
      Put(r, s, 13, sum / n);
    }
  }
  // A total with a gap would come out too low, so one missing month leaves the year missing.
  for (int s : kSumSeries) {
    double sum = 0;
    bool all = true;
    for (int m = 1; m <= 12; ++m) {
      if (Missing(*r, s, m)) {
        all = false;
      } else {
        sum += r->real[s][m];
      }
    }
    if (all) {
      Put(r, s, 13, sum);
    } else {
      r->real[s][13] = RealSeriesCode(s);
    }
  }
  for (const Dated& d : kDated) {
    // 0 means no month found yet. The strict comparisons keep the earlier month on a tie: equal
    // highs in May and June give May.
    int best = 0;
    for (int m = 1; m <= 12; ++m) {
      if (Missing(*r, d.series, m)) continue;
      if (best == 0 ||
          (d.highest ? r->real[d.series][m] > r->real[d.series][best]
                     : r->real[d.series][m] < r->real[d.series][best]))
        best = m;
    }
    if (best == 0) {
      r->real[d.series][13] = RealSeriesCode(d.series);
      if (d.day >= 0) r->integer[d.day][13] = IntFieldCode(d.day);
      r->integer[d.year][13] = IntFieldCode(d.year);
      r->extreme_month[d.month_slot] = 99;
      continue;
    }
    // Copied without Put, as the month's value is already rounded and off the code. Day and year
    // come from the same month, so value and date belong together.
    r->real[d.series][13] = r->real[d.series][best];
    if (d.day >= 0) r->integer[d.day][13] = r->integer[d.day][best];
    r->integer[d.year][13] = r->integer[d.year][best];
    r->extreme_month[d.month_slot] = best;
  }
}

}  // namespace

StationRecord MakeStationNormals(const Site& site, Rng* rng) {
  StationRecord r;
  PresetStationRecord(&r);
  const double lat = site.latitude;
  const double alt = site.altitude;
  const bool obs = site.observatory;

  r.first_year = obs ? rng->Int(1921, 1950) : rng->Int(1921, 1985);
  // A start in 1985 with 15 + 40 years would end in 2040 and is cut to 2010.
  r.last_year = std::min(2010, r.first_year + 15 + rng->Int(0, 50));
  if (r.last_year - r.first_year < 10) r.last_year = r.first_year + 10;
  const int span = r.last_year - r.first_year + 1;

  // Temperature: a sea-level value cooling northwards, a lapse rate of about
  // 4.8 degC per km, and a seasonal swing that widens with latitude.
  const double t_year = 27.5 - 0.3 * std::max(0.0, lat - 18) - 0.0048 * alt +
                        site.temperature_shift + 0.6 * rng->Normal();
  // This is the amplitude, half the distance from coldest to warmest month: at latitude 25 and low
  // altitude 1.2 + 4.2 = 5.4 before scatter.
  double swing = 1.2 + 0.42 * std::max(0.0, lat - 15) + (alt > 1500 ? 0.5 : 0) +
                 0.3 * rng->Normal();
  if (site.regime == RainRegime::kGulf || site.regime == RainRegime::kCaribbean)
    swing *= 0.85;
  // A negative swing would turn the seasons round, with the coldest month where the warmest
  // belongs.
  swing = std::max(0.8, swing);
  const double warmest = lat < 20 ? 5.0 : (lat < 24 ? 5.8 : 6.8);

  // Rain: the regime's shape with some scatter, rain rising with altitude
  // in the monsoon regimes.
  double rain = site.annual_rain * std::exp(0.3 * rng->Normal());
  rain = Clamp(rain, 25, 5500);
  double shape[13] = {};
  double shape_sum = 0;
  // The regime's numeric value picks the row, so RainRegime and the rows of kRainShape must keep
  // the same order.
  const double* base_shape = kRainShape[static_cast<int>(site.regime)];
  for (int m = 1; m <= 12; ++m) {
    shape[m] = base_shape[m - 1] * std::exp(0.25 * rng->Normal());
    shape_sum += shape[m];
  }
  double wettest = 0;
  for (int m = 1; m <= 12; ++m) {
    // The scatter breaks the sum of 1; dividing by the new sum restores it, so the twelve rains
    // add up to `rain` before rounding.
    shape[m] /= shape_sum;
    wettest = std::max(wettest, shape[m]);
  }
  // 300 mm a year gives 0.75; 1200 mm or more gives 0.
  const double aridity = Clamp(1 - rain / 1200, 0, 1);
  const double range_base =
      9 + 7 * aridity + 2.0 * alt / 2000 + 0.8 * rng->Normal();
  const double humidity_base =
      35 + 40 * (1 - aridity) + (alt < 100 ? 8 : 0) + 2 * rng->Normal();
  // Standard-atmosphere pressure in hPa for an altitude in metres: about 795 at 2000 m.
  const double pressure = 1013.25 * std::pow(1 - 2.25577e-5 * alt, 5.25588);
  const double visibility = 10 + 8 * rng->Uniform();

  auto year = [&] { return rng->Int(r.first_year, r.last_year); };
  for (int m = 1; m <= 12; ++m) {
    const int days = kMonthDays[m];
    const double wet = shape[m] / wettest;  // 0..1, 1 in the wettest month
    const double tmed = t_year + swing * std::cos(2 * kPi * (m - warmest) / 12);
    // Wet months get a narrower daily range: a factor of 0.75 in the wettest, near 1.1 in a dry
    // one. Half of it goes to each side, so tmed stays midway between tmax and tmin.
    const double range = range_base * (1.1 - 0.35 * wet);
    const double tmax = tmed + range / 2;
    const double tmin = tmed - range / 2;
    const double ppt = rain * shape[m];
    const double hr =
        Clamp(humidity_base - 8 + 20 * wet + 1.5 * rng->Normal(), 12, 95);
    const double sun =
        Clamp(0.78 - 0.38 * wet - 0.05 * (1 - aridity), 0.3, 0.9);
    const double day_length = DayLength(kMidMonthDay[m], lat);
    const double ra = ExtraterrestrialRadiation(kMidMonthDay[m], lat);
    // Angstrom's formula: with sunshine for 0.6 of the day, 0.25 + 0.3 = 0.55 of the radiation
    // above the atmosphere reaches the ground.
    const double rg = ra * (0.25 + 0.5 * sun);

    Put(&r, kTmax, m, tmax);
    Put(&r, kTmed, m, tmed);
    Put(&r, kTmin, m, tmin);
    // Taken from the stored, rounded values so that the range matches the difference of the two
    // figures in the record.
    Put(&r, kOsc, m, r.real[kTmax][m] - r.real[kTmin][m]);
    Put(&r, kTmaxe, m, tmax + 3.5 + 4 * rng->Uniform());
    r.integer[kFtmaxeDay][m] = rng->Int(1, days);
    r.integer[kFtmaxeYear][m] = year();
    Put(&r, kTmine, m, tmin - 3.5 - 4 * rng->Uniform());
    r.integer[kFtmineDay][m] = rng->Int(1, days);
    r.integer[kFtmineYear][m] = year();
    Put(&r, kTmini, m, r.real[kTmine][m] - 0.5 - 2 * rng->Uniform());
    r.integer[kFtminiDay][m] = rng->Int(1, days);
    r.integer[kFtminiYear][m] = year();

    Put(&r, kHrm, m, hr);
    Put(&r, kTmvap, m, hr / 100 * SaturationVapour(tmed));
    Put(&r, kTbh, m, WetBulb(tmed, hr));
    Put(&r, kEv, m, days * std::max(0.8, 0.30 * tmax * (1.15 - hr / 100)));
    Put(&r, kHbs, m, sun * day_length * days);
    Put(&r, kPres, m, pressure + 1.5 * std::cos(2 * kPi * (m - 1) / 12));
    Put(&r, kVisd, m, visibility + rng->Uniform() - 0.5);

    Put(&r, kPpt, m, ppt);
    // At least twice the month's rain, so the wettest year never falls below the average. The
    // 24-hour maximum below is capped by this value, and the one-hour maximum is 30 to 60 percent
    // of that.
    Put(&r, kPptmax, m,
        ppt * (2 + 1.5 * rng->Uniform()) +
            (ppt > 0.5 ? 3 * rng->Uniform() : 0));
    r.integer[kPptmaxYear][m] = year();
    Put(&r, kMaxMes24, m,
        std::min(r.real[kPptmax][m],
                 (ppt > 0.5 ? 5 : 0) +
                     0.35 * r.real[kPptmax][m] * (0.6 + 0.5 * rng->Uniform())));
    r.integer[kMax24Day][m] = rng->Int(1, days);
    r.integer[kMax24Year][m] = year();
    Put(&r, kMax1h, m, r.real[kMaxMes24][m] * (0.3 + 0.3 * rng->Uniform()));
    r.integer[kMax1hDay][m] = rng->Int(1, days);
    r.integer[kMax1hYear][m] = year();
    Put(&r, kMin, m, ppt > 80 ? ppt * (0.05 + 0.25 * rng->Uniform()) : 0.0);
    r.integer[kMinYear][m] = year();

    // Day counts: rain days grow with the month's rain, cloud with rain days.
    const double rain_days = std::min(days - 2.0, ppt / (6 + ppt / 40));
    const double cloudy = std::min(days - 1.0, 0.6 * rain_days + 1);
    // Clear days are 35 to 65 percent of what cloudy days leave, and kNdmn takes the rest. The
    // three add up to the month before rounding and none is negative.
    const double clear = (days - cloudy) * (0.65 - 0.3 * wet);
    // A mean minimum of 0 degC gives frost on half the days, -6 or colder on all of them.
    const double frost = tmin < 6 ? days * Clamp((6 - tmin) / 12, 0, 1) : 0.0;
    Put(&r, kNdlla, m, rain_days);
    Put(&r, kNdina, m, ppt > 0.5 ? 0.5 + 2 * rng->Uniform() : 0.0);
    Put(&r, kNdd, m, clear);
    Put(&r, kNdmn, m, days - cloudy - clear);
    Put(&r, kNdn, m, cloudy);
    Put(&r, kNdroc, m, hr > 60 ? (hr - 60) / 4 * rng->Uniform() : 0.0);
    Put(&r, kNdgra, m, alt > 1500 ? 0.4 * wet * rng->Uniform() : 0.0);
    Put(&r, kNdhel, m, frost);
    Put(&r, kNdtel, m, 0.45 * rain_days * wet);
    Put(&r, kNdnie, m, hr > 70 ? 3 * rng->Uniform() : 0.2 * rng->Uniform());
    Put(&r, kNdnev, m, tmin < 0 && alt > 2500 ? 0.3 * rng->Uniform() : 0.0);

    Put(&r, kRg, m, rg);
    double eto = EtoTurc(days, tmed, hr, rg);
    // A result that is not finite would spread into the annual sum, so it becomes 0, as a negative
    // one does.
    Put(&r, kEto, m, std::isfinite(eto) ? std::max(0.0, eto) : 0.0);
    Put(&r, kPe, m, PeZieroldPalacios(ppt));
  }

  // What this station measures: observatories everything, ordinary stations
  // only what their instruments allow.
  if (!obs) {
    // Blanking waits until the months are complete, so what stays still fits what was removed:
    // kEto can remain where the humidity it was computed from is gone.
    if (rng->Chance(0.85)) SetSeriesMissing(&r, kHbs);
    if (rng->Chance(0.90)) SetSeriesMissing(&r, kPres);
    if (rng->Chance(0.92)) SetSeriesMissing(&r, kVisd);
    if (rng->Chance(0.90)) SetSeriesMissing(&r, kMax1h);
    if (rng->Chance(0.60)) SetSeriesMissing(&r, kTmini);
    if (rng->Chance(0.50)) {
      // These are all computed from the humidity `hr`, so they go together.
      for (int s : {kHrm, kTbh, kTmvap, kNdroc, kNdnie})
        SetSeriesMissing(&r, s);
    }
    if (rng->Chance(0.35)) SetSeriesMissing(&r, kEv);
    if (rng->Chance(0.70)) {
      // Runs over the series numbers, so whatever is numbered between kNdd and kNdn is blanked
      // too.
      for (int s = kNdd; s <= kNdn; ++s) SetSeriesMissing(&r, s);
    }
    if (rng->Chance(0.20)) {
      for (int s : {kRg, kEto, kPe}) SetSeriesMissing(&r, s);
    }
    // An occasional month without temperatures or without rain.
    if (rng->Chance(0.04)) {
      // One blank rain month leaves the annual kPpt missing, while a blank temperature month still
      // allows annual means over the other eleven.
      int m = rng->Int(1, 12);
      if (rng->Chance(0.5)) {
        for (int s : {kTmaxe, kTmax, kTmed, kTmin, kTmine, kOsc, kTmini})
          SetMonthMissing(&r, s, m);
      } else {
        for (int s : {kPpt, kPptmax, kMaxMes24, kMax1h, kMin, kNdlla, kNdina})
          SetMonthMissing(&r, s, m);
      }
    }
  }
  // Must follow the blanking, or annual values would include removed months, and precede the loop
  // below, which looks at slot 13 too.
  FillAnnual(&r);

  // Years of record: the span less some gaps; none for a missing series.
  for (int s = 0; s < 30; ++s) {
    bool any = false;
    for (int m = 1; m <= 13; ++m) any = any || !Missing(r, s, m);
    // Up to a fifth of the span is taken off: 30 years give 24 to 30.
    r.years[s] = any ? span - rng->Int(0, span / 5) : 0;
  }
  return r;
}

}  // namespace sirvela::tools
