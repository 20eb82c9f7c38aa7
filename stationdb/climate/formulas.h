#ifndef SIRVELA_STATIONDB_CLIMATE_FORMULAS_H_
#define SIRVELA_STATIONDB_CLIMATE_FORMULAS_H_

// Solar geometry, effective precipitation and reference evapotranspiration.
// Pure routines on doubles: angles in degrees, radiation as a daily mean in
// cal/cm2/day, precipitation, evaporation, Pe and ETo as monthly totals in mm.
// Outside its domain (a base of 0 or below for Power, an arc cosine beyond
// +-1.0000000011, a zero divisor) a routine returns NaN; callers test the
// domain first.

namespace sirvela::stationdb {

inline constexpr double kPi = 3.1415926535897932385;

// base^exponent as exp(exponent * ln base); NaN when base <= 0.
double Power(double base, double exponent);
// Sine and cosine of an angle in degrees, exactly 0 when within 1e-9 of it.
double SinDeg(double angle);
double CosDeg(double angle);
// Tangent in degrees; 99999999 where the cosine is within 1e-6 of 0.
double TanDeg(double angle);
// Arc tangent in degrees, -90 to 90.
double ArcTanDeg(double value);
// Arc cosine in degrees, 0 to 180, snapped to 0, 90 and 180 near +-1 and 0.
double ArcCosDeg(double value);

// Solar declination in degrees for a day of the year.
double SolarDeclination(int day);
// Sunset hour angle in degrees.
double SunsetHourAngle(int day, double latitude);
// Astronomical day length in hours; 0 for a day outside 1..366.
double DayLength(int day, double latitude);
// Solar constant corrected for the earth-sun distance, cal/cm2/min.
double SolarConstantFactor(int day);
// Daily extraterrestrial radiation Ra, cal/cm2/day.
double ExtraterrestrialRadiation(int day, double latitude);
// The same with the sunset hour angle held to 0..180 degrees where the sun
// does not set or rise (the polar day and night): never outside the domain.
double ExtraterrestrialRadiationPolar(int day, double latitude);

// Monthly effective precipitation (mm) from monthly precipitation `p` (mm).
double PeBlaneyCriddle(double p);
// Never below 0: the published curve turns negative above about 395 mm.
double PeZieroldPalacios(double p);
double PeOgroskyMockus(double eto, double p);
double PePrescottAnderson(double ev, double p);
double PeCP(double eto, double rain_days, double p);

// Monthly ETo (mm) by Turc; `rg` in cal/cm2/day, `hr` in percent.
double EtoTurc(int days, double tmed, double hr, double rg);
// Daily ETo (mm) by Hargreaves; `ra` in cal/cm2/day, `altitude` in m.
double EtoHargreaves(double ra, double tmed, double hr, double altitude);
// Monthly ETo (mm) by Thornthwaite; `length_factor` = days x day length / 357,
// `heat_index` = sum over the months of Power(tmed / 5, 1.514).
double EtoThornthwaite(double tmed, double length_factor, double heat_index);

// Reddy's monthly coefficient K of the Rg estimate for month 1..12: location 0
// continental, any other value the coast.
double ReddyCoefficient(int location, int month);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CLIMATE_FORMULAS_H_
