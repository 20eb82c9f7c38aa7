// The formula library's constants are used exactly (0.0133333 in Turc, not
// 0.04 / 3; 0.01745 for the hour angle, not pi / 180; one thirtieth in the
// solar constant factor, not 0.033). These expected values were computed
// apart from the suite, at full precision, from the formulas as written;
// the tolerance is far below the effect of any of those substitutions.

#include <gtest/gtest.h>

#include <cmath>

#include "stationdb/climate/formulas.h"

namespace sirvela::stationdb {
namespace {

TEST(FormulaConstants, FullPrecision) {
  struct Case {
    const char* what;
    double got;
    double want;
  } cases[] = {
      {"SolarDeclination(172)", SolarDeclination(172), 23.449782846813658},
      {"SolarDeclination(1)", SolarDeclination(1), -23.011636727869234},
      {"SunsetHourAngle(172, 20)", SunsetHourAngle(172, 20), 99.083841507107635},
      {"DayLength(172, 20)", DayLength(172, 20), 13.211178867614352},
      {"SolarConstantFactor(1)", SolarConstantFactor(1), 2.0356569374413986},
      {"ExtraterrestrialRadiation(15, 20)", ExtraterrestrialRadiation(15, 20),
       642.79683870755912},
      {"ExtraterrestrialRadiation(197, 20)", ExtraterrestrialRadiation(197, 20),
       943.40740504517578},
      {"PeZieroldPalacios(100)", PeZieroldPalacios(100), 45.929390358217205},
      {"PeOgroskyMockus(150, 100)", PeOgroskyMockus(150, 100),
       54.945054945054942},
      {"PeCP(150, 10, 100)", PeCP(150, 10, 100), 59.677740202904317},
      {"EtoTurc(31, 20, 60, 400)", EtoTurc(31, 20, 60, 400), 106.28544857142856},
      {"EtoTurc(31, 20, 30, 400)", EtoTurc(31, 20, 30, 400), 136.6527195918367},
      {"EtoHargreaves(600, 20, 60, 1000)", EtoHargreaves(600, 20, 60, 1000),
       2.7018294512441092},
      {"EtoThornthwaite(20, 1.2, 50)", EtoThornthwaite(20, 1.2, 50),
       113.26547835867925},
      {"EtoThornthwaite(27, 1, 50)", EtoThornthwaite(27, 1, 50),
       139.44320000000005},
      // Just under 26.5 the power formula still holds.
      {"EtoThornthwaite(26.2, 1, 50)", EtoThornthwaite(26.2, 1, 50),
       133.36892566479338},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.got, c.want, std::fabs(c.want) * 1e-12);
  }
}

}  // namespace
}  // namespace sirvela::stationdb
