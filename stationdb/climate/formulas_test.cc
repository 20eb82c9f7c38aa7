/*
 * Checks the formulas against a table of reference values, then checks that input outside a domain
 * gives NaN. The rows sit largely on the places where a formula changes branch, on both sides of a
 * limit where the result jumps, so moving a comparison from <= to < or dropping a snap tends to
 * show here. One loop compares all rows, so a new case needs only a new row.
 */
#include "stationdb/climate/formulas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sirvela::stationdb {
namespace {

// The reference values of the formula library, each within 1e-3 relative
// (exactly, where the expected value is 0 or a snapped constant).
TEST(Formulas, ReferenceValues) {
  // The calls run while the table is being built, before the loop starts. The text in what is the
  // only link from a failure back to its row, so keep it in step with the call.
  struct Case {
    const char* what;
    double got, want;
  } cases[] = {
      {"SinDeg(180)", SinDeg(180), 0},
      {"SinDeg(360)", SinDeg(360), 0},
      {"CosDeg(90)", CosDeg(90), 0},
      {"TanDeg(90)", TanDeg(90), 99999999},
      {"TanDeg(270)", TanDeg(270), 99999999},
      {"TanDeg(45)", TanDeg(45), 1},
      {"ArcTanDeg(1)", ArcTanDeg(1), 45},
      {"ArcCosDeg(1)", ArcCosDeg(1), 0},
      {"ArcCosDeg(1.000000001)", ArcCosDeg(1.000000001), 0},
      {"ArcCosDeg(0)", ArcCosDeg(0), 90},
      {"ArcCosDeg(-1)", ArcCosDeg(-1), 180},
      {"ArcCosDeg(0.5)", ArcCosDeg(0.5), 60},
      {"ArcCosDeg(-0.5)", ArcCosDeg(-0.5), 120},
      {"SolarDeclination(172)", SolarDeclination(172), 23.4498},
      {"SolarDeclination(355)", SolarDeclination(355), -23.4498},
      {"SolarDeclination(1)", SolarDeclination(1), -23.0116},
      {"DayLength(0, 20)", DayLength(0, 20), 0},
      {"DayLength(367, 20)", DayLength(367, 20), 0},
      {"DayLength(172, 20)", DayLength(172, 20), 13.211},
      {"SolarConstantFactor(1)", SolarConstantFactor(1), 2.03566},
      {"Ra(15, 20)", ExtraterrestrialRadiation(15, 20), 642.80},
      {"Ra(197, 20)", ExtraterrestrialRadiation(197, 20), 943.41},
      {"BlaneyCriddle(10)", PeBlaneyCriddle(10), 9.5},
      {"BlaneyCriddle(25)", PeBlaneyCriddle(25), 23.75},
      {"BlaneyCriddle(50)", PeBlaneyCriddle(50), 46.25},
      {"BlaneyCriddle(75)", PeBlaneyCriddle(75), 66.75},
      {"BlaneyCriddle(100)", PeBlaneyCriddle(100), 83},
      {"BlaneyCriddle(125)", PeBlaneyCriddle(125), 94.25},
      {"BlaneyCriddle(150)", PeBlaneyCriddle(150), 100.5},
      {"BlaneyCriddle(200)", PeBlaneyCriddle(200), 103},
      {"BlaneyCriddle(-10)", PeBlaneyCriddle(-10), -9.5},
      {"ZieroldPalacios(0)", PeZieroldPalacios(0), 0},
      {"ZieroldPalacios(10)", PeZieroldPalacios(10), 9.95},
      {"ZieroldPalacios(25)", PeZieroldPalacios(25), 24.6875},
      {"ZieroldPalacios(25.0001)", PeZieroldPalacios(25.0001), 22.06},
      {"ZieroldPalacios(100)", PeZieroldPalacios(100), 45.93},
      // 10 x (1.27 x 50^0.75 - 0.0806 x 50^1.5) = -46.2: floored at 0.
      {"ZieroldPalacios(500)", PeZieroldPalacios(500), 0},
      // 10 x (1.27 x 38^0.75 - 0.0806 x 38^1.5) = 10 x (19.439 - 18.881): still
      // the curve.
      {"ZieroldPalacios(380)", PeZieroldPalacios(380), 5.5718},
      {"OgroskyMockus(150, 100)", PeOgroskyMockus(150, 100), 54.945},
      {"OgroskyMockus(50, 200)", PeOgroskyMockus(50, 200), 28.902},
      {"OgroskyMockus(150, 0)", PeOgroskyMockus(150, 0), 0},
      {"OgroskyMockus(-50, 100)", PeOgroskyMockus(-50, 100), 0},
      {"OgroskyMockus(1e6, 100)", PeOgroskyMockus(1e6, 100), 100},
      {"PrescottAnderson(100, 30)", PePrescottAnderson(100, 30), 24},
      {"PrescottAnderson(100, 20)", PePrescottAnderson(100, 20), 0},
      {"PrescottAnderson(16, =)", PePrescottAnderson(16, 0.9 * Power(16, 0.75)),
       0},
      {"CP(150, 10, 100)", PeCP(150, 10, 100), 59.678},
      {"CP(150, 0, 100)", PeCP(150, 0, 100), 0},
      {"CP(150, 10, 0)", PeCP(150, 10, 0), 0},
      {"Turc(31, 20, 60, 400)", EtoTurc(31, 20, 60, 400), 106.285},
      {"Turc(31, 20, 30, 400)", EtoTurc(31, 20, 30, 400), 136.653},
      {"Turc(31, 20, 50, 400)", EtoTurc(31, 20, 50, 400), 106.285},
      // b = 600 / 59 x 0.34 x (0.024 x 20 + 0.4) x 1.04 = 3.16442; c = 1.35 x
      // sqrt(0.4).
      {"Hargreaves(600, 20, 45, 1000)", EtoHargreaves(600, 20, 45, 1000),
       3.16442},
      {"Hargreaves(600, 20, 60, 1000)", EtoHargreaves(600, 20, 60, 1000),
       2.70183},
      {"Thornthwaite(27, 1, 50)", EtoThornthwaite(27, 1, 50), 139.4432},
      {"Thornthwaite(27, 1, 0)", EtoThornthwaite(27, 1, 0), 139.4432},
      {"Thornthwaite(26.5, 1, 50)", EtoThornthwaite(26.5, 1, 50), 134.8905},
      // I = 50: a = 0.084375 - 0.19275 + 0.89625 + 0.49239 = 1.280265;
      // g = 1.6 x (200 / 50)^a = 1.6 x 5.8993 = 9.4389; x 1.2 x 10.
      {"Thornthwaite(20, 1.2, 50)", EtoThornthwaite(20, 1.2, 50), 113.265},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A relative tolerance has no width at 0, so these rows need an exact zero. SinDeg(180) passes
    // only through its snap, since the plain sine of kPi is about 1.2e-16.
    if (c.want == 0) {
      EXPECT_EQ(c.got, 0.0);
    } else {
      EXPECT_NEAR(c.got, c.want, std::fabs(c.want) * 1e-3);
    }
  }
  // At the equator the tangent of the latitude is 0, so the arc cosine snaps to 90 on every day,
  // whatever the declination, and 90 x 2 / 15 = 12 hours.
  for (int n = 1; n <= 366; ++n) EXPECT_NEAR(DayLength(n, 0), 12, 1e-9) << n;
}

// NaN is unequal even to itself, so these cases cannot go in the table above and need isnan.
TEST(Formulas, OutsideTheDomainIsNaN) {
  EXPECT_TRUE(std::isnan(Power(0, 1.514)));
  EXPECT_TRUE(std::isnan(Power(-2, 0.5)));
  EXPECT_TRUE(std::isnan(ArcCosDeg(1.5)));
  // Just outside the snap, which reaches only to -1.0000000011; a value such as -1.000000001 would
  // still give 180.
  EXPECT_TRUE(std::isnan(ArcCosDeg(-1.0000001)));
  // The divisor tmed + 15 is 0 here.
  EXPECT_TRUE(std::isnan(EtoTurc(31, -15, 60, 400)));
  // At 20 degrees the power formula applies and divides by the heat index. At 27 degrees the same
  // zero index is harmless, as the table above shows.
  EXPECT_TRUE(std::isnan(EtoThornthwaite(20, 1, 0)));
  // At 100 percent the base 1 - hr / 100 is 0, which Power rejects, and the NaN must survive the
  // choice between b and b * c.
  EXPECT_TRUE(std::isnan(EtoHargreaves(600, 20, 100, 0)));
  // Without its own test on ev the function would compare NaN with the rain, find it false and
  // return 0.8 x 30 = 24, a plausible but wrong figure.
  EXPECT_TRUE(std::isnan(PePrescottAnderson(0, 30)));
}

}  // namespace
}  // namespace sirvela::stationdb
