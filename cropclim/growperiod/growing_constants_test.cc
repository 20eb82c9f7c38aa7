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

// A missing annual tmin is estimated as 1.1688 x annual tmed - 10.8686. With
// an annual tmed of 10.63 the frost-free period is 48.493 days, 0.007 under
// the rounding edge, so the row shows any change of the estimate's constants.
TEST(GrowingConstants, AnnualTminEstimate) {
  EXPECT_NEAR(FrostFreePeriod(1.1688 * 10.63 - 10.8686), 48.49307903337177,
              1e-9);
  StationMonths s;
  s.name = "E";
  auto& r = s.record.real;
  for (int m = 1; m <= 12; ++m) {
    r[stationdb::kTmax][m] = 30;
    r[stationdb::kTmin][m] = 18;
    r[stationdb::kTmed][m] = 24;
    r[stationdb::kPpt][m] = 60;
  }
  r[stationdb::kTmin][13] = 99;
  r[stationdb::kTmed][13] = 10.63;
  r[stationdb::kPpt][13] = 800;
  CropRecord crop = NewCropRecord();
  // plh 48, ph 241.75 and uh 190.53, each written :6:0.
  EXPECT_EQ(WriteGrowingPeriodRow(s, crop, "****").substr(0, 32),
            "\"E\",\"MAIZ\",    48,   242,   191,");
}

}  // namespace
}  // namespace sirvela::cropclim::growperiod
