// The growing-period formulas at full precision. The expected values were
// computed apart from the suite from the published regressions, so a change
// in any of their constants fails here even where the rounded CSV cell does
// not move.

#include <gtest/gtest.h>

#include <cmath>

#include "cropclim/growperiod/growing.h"

namespace sirvela::cropclim::growperiod {
namespace {

TEST(GrowingConstants, FullPrecision) {
  const MonthlySeries tmed = {5.2, 6.1, 9, 12, 15, 17, 17.5, 17.2, 16, 12.4, 8.3, 5.9};
  struct Case {
    const char* what;
    double got;
    double want;
  } cases[] = {
      {"FrostFreePeriod(8.5)", FrostFreePeriod(8.5), 219.49497499999998},
      {"FirstFrostDay(250)", FirstFrostDay(250), 317.99060000000003},
      {"LastFrostDay(250)", LastFrostDay(250), 67.866749999999996},
      {"MoistureGrowingPeriod(800)", MoistureGrowingPeriod(800), 135.8021},
      {"MoistureGrowingPeriod(150)", MoistureGrowingPeriod(150),
       2.1945999999999941},
      {"MoistureGrowingPeriod(3250)", MoistureGrowingPeriod(3250),
       356.86559999999992},
      {"ComputeR1(200)", ComputeR1(200), 210.09250000000003},
      {"DaMotaWinterChillUnits", DaMotaWinterChillUnits(tmed),
       303.28500000000003},
      {"WeinbergerChillUnits", WeinbergerChillUnits(tmed), 1429.8235},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(c.got, c.want, std::fabs(c.want) * 1e-12);
  }
}

}  // namespace
}  // namespace sirvela::cropclim::growperiod
