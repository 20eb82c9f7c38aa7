/*
 * Works out effective rain, reference evapotranspiration and the solar geometry behind the
 * radiation figures. The trigonometric helpers snap rounding noise to exact values, and the solar
 * functions build on them: day to declination, declination and latitude to sunset hour angle, and
 * that angle to day length or radiation. Terms that depend on the day alone come from a table
 * filled on first use; nothing else is kept between calls. Domain errors come back as NaN, which
 * carries through later arithmetic.
 */
#include "stationdb/climate/formulas.h"

#include <array>
#include <cmath>
#include <limits>

namespace sirvela::stationdb {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}  // namespace

double Power(double base, double exponent) {
  // The negated test catches a NaN base along with 0 and negatives.
  if (!(base > 0)) return kNaN;
  return std::exp(exponent * std::log(base));
}

double SinDeg(double angle) {
  double s = std::sin(kPi * angle / 180);
  return (s > -1e-9 && s < 1e-9) ? 0.0 : s;
}

double CosDeg(double angle) {
  double c = std::cos(kPi * angle / 180);
  return (c > -1e-9 && c < 1e-9) ? 0.0 : c;
}

double TanDeg(double angle) {
  double c = CosDeg(angle);
  if (c > -1e-6 && c < 1e-6) return 99999999;
  return SinDeg(angle) / c;
}

double ArcTanDeg(double value) { return std::atan(value) * 180 / kPi; }

double ArcCosDeg(double value) {
  // The snaps must come before the range test: a product that rounding pushed to 1.000000001 then
  // gives 0 and not NaN.
  if (value > 0.9999999 && value < 1.0000000011) return 0;
  if (value > -1.0000000011 && value < -0.9999999) return 180;
  if (value > -1e-9 && value < 1e-9) return 90;
  if (!(value > -1 && value < 1)) return kNaN;  // polar day or night
  double a = ArcTanDeg(std::sqrt(1 - value * value) / value);
  // A negative cosine gives a negative arc tangent: -0.5 leads to -60, and adding 180 makes it
  // 120.
  return a >= 0 ? a : a + 180;
}

double SolarDeclination(int day) {
  // The 284.0 keeps the division in doubles: day 172 gives 456 x 360 / 365 = 449.75 degrees, where
  // an integer division would cut it to 449.
  return 23.45 * SinDeg((284.0 + day) * 360 / 365);
}

namespace {

// What the radiation formulas take from the day alone. Batch programs ask
// for the same few days at every station, so each day of the year is worked
// out once, through the very calls below, and every result keeps its bits.
struct DayTerms {
  double declination;
  double tan_declination;
  double sin_declination;
  double cos_declination;
  double constant_factor;
};

DayTerms WorkOutDay(int day) {
  double d = SolarDeclination(day);
  return {d, TanDeg(d), SinDeg(d), CosDeg(d), SolarConstantFactor(day)};
}

DayTerms TermsOfDay(int day) {
  // Initialised once, even with several threads calling. Slot 0 is unused, so the day is its own
  // index.
  static const auto kYear = [] {
    std::array<DayTerms, 367> year{};
    for (int day = 1; day <= 366; ++day) year[day] = WorkOutDay(day);
    return year;
  }();
  return day >= 1 && day <= 366 ? kYear[day] : WorkOutDay(day);
}

}  // namespace

double SunsetHourAngle(int day, double latitude) {
  return ArcCosDeg(-TermsOfDay(day).tan_declination * TanDeg(latitude));
}

double DayLength(int day, double latitude) {
  if (day < 1 || day > 366) return 0;
  // The sun moves 15 degrees an hour, on both sides of noon: 99.084 x 2 / 15 = 13.211 hours.
  return SunsetHourAngle(day, latitude) * 2 / 15;
}

double SolarConstantFactor(int day) {
  // 1.97 cal/cm2/min; the distance term is one thirtieth of the cosine.
  return 1.97 * (1 + CosDeg(day * 360.0 / 365) * (1.0 / 30));
}

namespace {

double RaFromHourAngle(int day, double latitude, double ws) {
  const DayTerms d = TermsOfDay(day);
  // cal/cm2/min x 1440 min/day; the hour angle in radians through 0.01745.
  return d.constant_factor * 1440 *
         (ws * 0.01745 * d.sin_declination * SinDeg(latitude) +
          CosDeg(latitude) * d.cos_declination * SinDeg(ws)) /
         kPi;
}

}  // namespace

double ExtraterrestrialRadiation(int day, double latitude) {
  return RaFromHourAngle(day, latitude,
                         SunsetHourAngle(day, latitude));  // degrees
}

double ExtraterrestrialRadiationPolar(int day, double latitude) {
  double x = -TermsOfDay(day).tan_declination * TanDeg(latitude);
  // Day 172 at latitude 70 gives x = -1.19, where the arc cosine is NaN; 180 stands for a sun that
  // never sets, and 0 makes the radiation 0.
  double ws = x >= 1 ? 0 : (x <= -1 ? 180 : ArcCosDeg(x));  // sunset angle
  return RaFromHourAngle(day, latitude, ws);
}

double PeBlaneyCriddle(double p) {
  // Each constant is the value reached at the end of the band before, so the bands meet: 23.75 +
  // 0.90 x 25 = 46.25.
  if (p <= 25) return 0.95 * p;
  if (p <= 50) return 23.75 + 0.90 * (p - 25);
  if (p <= 75) return 46.25 + 0.82 * (p - 50);
  if (p <= 100) return 66.75 + 0.65 * (p - 75);
  if (p <= 125) return 83 + 0.45 * (p - 100);
  if (p <= 150) return 94.25 + 0.25 * (p - 125);
  return 100.5 + 0.05 * (p - 150);
}

double PeZieroldPalacios(double p) {
  if (p <= 0) return 0;
  // The two branches do not meet: 25 mm gives 24.6875, and just above it the curve gives 22.06.
  if (p <= 25) return p - 0.05 * (p / 10) * (p / 10);
  double pe = 10 * (1.27 * Power(p / 10, 0.75) - 0.0806 * Power(p / 10, 1.5));
  // The curve falls below 0 above about 395 mm; effective rain is never
  // negative.
  return pe > 0 ? pe : 0;
}

double PeOgroskyMockus(double eto, double p) {
  if (p <= 0) return 0;
  double r = eto / p;
  double f = r / (0.8 * r + 1.53);
  if (f < 0) f = 0;
  // Without this cap the result could exceed the rain itself, since f passes 1 once eto is more
  // than 7.65 times p.
  if (f > 1) f = 1;
  return f * p;
}

double PePrescottAnderson(double ev, double p) {
  if (!(ev > 0)) return kNaN;
  // For ev = 100 the threshold is 0.9 x 31.62 = 28.46, so 30 mm gives 24 and 20 mm gives 0. Rain
  // equal to the threshold gives 0.
  return 0.9 * Power(ev, 0.75) >= p ? 0 : 0.8 * p;
}

double PeCP(double eto, double rain_days, double p) {
  if (p == 0 || rain_days == 0) return 0;
  return eto / (10.96 / rain_days + 0.945 * eto / p);
}

double EtoTurc(int days, double tmed, double hr, double rg) {
  if (tmed == -15) return kNaN;
  double e = tmed / (tmed + 15) * (days * 0.0133333) * (rg + 50);
  // The dry-air factor is 1 at 50 percent, so there is no jump; at 30 percent it is 1 + 20 / 70 =
  // 1.286.
  return hr > 50 ? e : e * (1 + (50 - hr) / 70);
}

double EtoHargreaves(double ra, double tmed, double hr, double altitude) {
  double c = 1.35 * Power(1 - hr / 100, 0.5);  // NaN for hr >= 100
  double b =
      (ra / 59 * 0.34) * (0.024 * tmed + 0.4) * (1 + 0.04 * altitude / 1000);
  // The humidity factor only ever lowers b. A NaN c fails the comparison and so reaches the result
  // through b * c.
  return c > 1 ? b : b * c;
}

double EtoThornthwaite(double tmed, double length_factor, double heat_index) {
  double i = heat_index;
  double a =
      6.75e-7 * Power(i, 3) - 7.71e-5 * Power(i, 2) + 0.017925 * i + 0.49239;
  double g;  // cm per standard month
  if (tmed >= 26.5) {
    g = 3.22441 * tmed - 41.5855 - 0.04325 * tmed * tmed;
  } else {
    // Tested only on this branch because the hot one ignores the heat index; there a may be NaN
    // without harm.
    if (i == 0) return kNaN;
    g = 1.6 * Power(10 * tmed / i, a);
  }
  return g * length_factor * 10;
}

double ReddyCoefficient(int location, int month) {
  static constexpr double kContinental[12] = {
      1.28, 1.38, 1.54, 1.77, 2.05, 2.30, 2.48, 2.41, 2.36, 1.73, 1.38, 1.17};
  static constexpr double kCoast[12] = {1.46, 1.77, 2.03, 2.15, 2.05, 2.05,
                                        2.10, 2.17, 2.14, 1.96, 1.60, 1.43};
  // The month indexes the table directly, so the caller must keep it within 1..12.
  return location == 0 ? kContinental[month - 1] : kCoast[month - 1];
}

}  // namespace sirvela::stationdb
