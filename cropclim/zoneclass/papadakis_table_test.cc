// The annual Papadakis classification over every humidity regime code and
// every climate group rule, each at and beside the threshold that decides
// it. The expected values are worked out by hand from the rules: with ETP
// 100 mm in every month, ETPann = 1200, E25 = 300, E22 = 264, E44 = 528, and
// a season ratio is the season's precipitation / 300.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "cropclim/zoneclass/papadakis.h"

namespace sirvela::cropclim::zoneclass {
namespace {

using Months = std::array<double, 12>;

// Winter (Dec, Jan, Feb), spring (Mar-May), summer (Jun-Aug) and autumn
// (Sep-Nov) precipitation per month, mm.
Months Seasons(double winter, double spring, double summer, double autumn) {
  return {winter, winter, spring, spring, spring, summer,
          summer, summer, autumn, autumn, autumn, winter};
}

Months Flat(double p) { return Seasons(p, p, p, p); }

// A record as the monthly stage leaves it: every month above 50 % moisture
// ratio, thermal letter U, absolute minimum 10, thermal number 5 (no group
// rule of its own), coldest January and warmest July.
PapadakisRecord Record(const Months& ppt, double awi) {
  PapadakisRecord r;
  r.annual_ppt = 0;
  for (int m = 0; m < 12; ++m) {
    r.ppt[m] = ppt[m];
    r.annual_ppt += ppt[m];
    r.etp[m] = 100;
    r.tmax[m] = 25;
    r.tmin[m] = 12;
    r.moisture_ratio[m] = 60;
    r.rain_ratio[m] = 60;
    r.thermal_letter[m] = "U";
    r.humidity_letter[m] = "h";
    r.abs_min[m] = 10;
  }
  r.available_water = awi;
  r.coldest_month = 1;
  r.warmest_month = 7;
  r.warmest_tmax = 25;
  r.thermal_number = "5";
  return r;
}

TEST(PapadakisTable, RegimeCodes) {
  struct Case {
    const char* what;
    Months ppt;
    double awi;
    double april_ratio;  // moisture ratio of April (M50 counts R > 50)
    const char* april_letter;
    const char* word;
    const char* code;
  } cases[] = {
      // Humed: Pann > ETPann and AWI > E25; HU when all 12 months R > 50.
      {"humid, 12 months over 50", Flat(110), 301, 60, "h", "Humed", "HU"},
      {"humid, April R 50.001", Flat(110), 301, 50.001, "h", "Humed", "HU"},
      {"humid, April R exactly 50", Flat(110), 301, 50, "h", "Humed", "Hu"},
      {"Pann equal to ETPann is not humid", Flat(100), 301, 60, "h", "", ""},
      {"AWI equal to E25 is not humid", Flat(110), 300, 60, "h", "", ""},
      // Desert: Pann < E22; da at rA <= 0.09, de winter-wet, do summer-wet.
      {"absolute desert, rA exactly 0.09", Flat(9), 10, 60, "h", "Desert", "da"},
      {"rA just over 0.09", Flat(9.01), 10, 60, "h", "Desert", "di"},
      {"desert, even rain", Flat(15), 10, 60, "h", "Desert", "di"},
      {"Pann just under E22", Flat(21.99), 10, 60, "h", "Desert", "di"},
      {"Pann at E22 is no desert", Flat(22), 10, 60, "h", "", ""},
      {"desert, winter rain", Seasons(30, 10, 10, 10), 10, 60, "h", "Desert",
       "de"},
      {"desert, summer rain", Seasons(10, 10, 30, 10), 10, 60, "h", "Desert",
       "do"},
      // Semiar: rW / 2 > PS (in mm), over an otherwise humid record.
      {"half the winter ratio over the spring rain",
       Seasons(200, 0.3, 200, 100), 301, 60, "h", "Semiar", "si"},
      {"spring rain equal to half the winter ratio",
       {200, 200, 0.5, 0.5, 0, 200, 200, 200, 100, 100, 100, 200}, 301, 60, "h",
       "Humed", "HU"},
      // Medit: PW > PJ and rS > rJ; AWI against E25 decides the case.
      {"mediterranean, AWI over E25", Seasons(100, 100, 10, 50), 301, 60, "h",
       "Medit", "ME"},
      {"mediterranean, AWI under E25", Seasons(100, 100, 10, 50), 299, 60, "h",
       "Medit", "Me"},
      {"mediterranean, AWI at E25, April a", Seasons(100, 100, 10, 50), 300, 60,
       "a", "Medit", "me"},
      {"mediterranean, AWI at E25, April s", Seasons(100, 100, 10, 50), 300, 60,
       "s", "Medit", "me"},
      {"mediterranean, AWI at E25, April h", Seasons(100, 100, 10, 50), 300, 60,
       "h", "Medit", ""},
      // Monzon: rJ > rS or rJ > rW; MO, Mo above E44, mo below.
      {"monsoon, AWI over E25", Seasons(20, 30, 150, 100), 301, 60, "h",
       "Monzon", "MO"},
      {"monsoon, AWI under E25, Pann over E44", Seasons(20, 30, 150, 100), 299,
       60, "h", "Monzon", "Mo"},
      {"monsoon, AWI at E25, Pann over E44", Seasons(20, 30, 150, 100), 300, 60,
       "h", "Monzon", ""},
      {"monsoon, Pann just under E44", Seasons(10, 10, 125.9, 30), 299, 60, "h",
       "Monzon", "mo"},
      {"monsoon, Pann just over E44", Seasons(10, 10, 126.1, 30), 299, 60, "h",
       "Monzon", "Mo"},
      {"monsoon, AWI at E25, Pann under E44", Seasons(10, 10, 120, 30), 300, 60,
       "h", "Monzon", "mo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PapadakisRecord r = Record(c.ppt, c.awi);
    r.moisture_ratio[3] = c.april_ratio;
    r.humidity_letter[3] = c.april_letter;
    ClassifyPapadakis(r);
    EXPECT_DOUBLE_EQ(r.etp_annual, 1200);
    EXPECT_EQ(r.regime_word, c.word);
    EXPECT_EQ(r.regime_code, c.code);
  }
}

// The humidity formula of the dry regimes, where only the count of dry months
// (R at most 50) decides it: 9 to 11 dry months name the wettest letter, all
// 12 give a fixed text per code. Wet months have R 60 ("i"), dry months R 40
// ("s"); the wettest month is the last wet one.
TEST(PapadakisTable, DryYearHumidityFormulas) {
  struct Case {
    const char* what;
    Months ppt;
    double awi;
    int dry_months;  // the last ones of the year
    const char* code;
    const char* formula;
  } cases[] = {
      {"winter-rain desert, 12 dry", Seasons(30, 10, 10, 10), 10, 12, "de",
       "sdd"},
      {"mediterranean under E25, 12 dry", Seasons(100, 100, 10, 50), 299, 12,
       "Me", "sdd"},
      {"mediterranean at E25, 12 dry", Seasons(100, 100, 10, 50), 300, 12,
       "me", "sdd"},
      {"summer-rain desert, 12 dry", Seasons(10, 10, 30, 10), 10, 12, "do",
       "dds"},
      {"even desert, 12 dry", Flat(15), 10, 12, "di", "ddd"},
      {"absolute desert, 12 dry", Flat(9), 10, 12, "da", "dd"},
      {"winter-rain desert, 11 dry", Seasons(30, 10, 10, 10), 10, 11, "de",
       "i1d"},
      {"even desert, 9 dry", Flat(15), 10, 9, "di", "i3d"},
      {"absolute desert, 10 dry", Flat(9), 10, 10, "da", "i2d"},
      {"summer-rain desert, 9 dry", Seasons(10, 10, 30, 10), 10, 9, "do",
       "i3s"},
      {"even desert, 8 dry: no rule", Flat(15), 10, 8, "di", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PapadakisRecord r = Record(c.ppt, c.awi);
    for (int m = 12 - c.dry_months; m < 12; ++m) {
      r.moisture_ratio[m] = 40;
      r.humidity_letter[m] = "s";
    }
    for (int m = 0; m < 12 - c.dry_months; ++m) r.humidity_letter[m] = "i";
    // April decides "me" when AWI equals E25.
    if (std::string(c.code) == "me") r.humidity_letter[3] = "a";
    ClassifyPapadakis(r);
    EXPECT_EQ(r.regime_code, c.code);
    EXPECT_EQ(r.humidity_formula, c.formula);
  }
}

TEST(PapadakisTable, ClimateGroups) {
  struct Case {
    const char* what;
    const char* tn;
    double tw;          // greatest monthly tmax
    double ac;          // absolute minimum of the coldest month
    const char* lc;     // thermal letter of the coldest month
    const char* lw;     // thermal letter of the warmest month
    Months ppt;
    int group;
    const char* name;
  } cases[] = {
      {"TN 9", "9", 25, 10, "U", "U", Flat(110), 1, "TROPICAL"},
      {"TN 8, Tw 29 exactly", "8", 29, 10, "U", "U", Flat(110), 0, ""},
      {"TN 8, Tw just over 29", "8", 29.01, 10, "U", "U", Flat(110), 1,
       "TROPICAL"},
      {"TN 7, Tw just over 29", "7", 29.01, 10, "U", "U", Flat(110), 1,
       "TROPICAL"},
      {"TN 6, Tw over 29", "6", 35, 10, "U", "U", Flat(110), 0, ""},
      {"Ac just under 7", "5", 25, 6.99, "U", "U", Flat(110), 2, "TIERRA FRIA"},
      {"Ac exactly 7", "5", 25, 7, "U", "U", Flat(110), 0, ""},
      {"TN 8, Ac just under 7", "8", 25, 6.99, "U", "U", Flat(110), 4,
       "SUBTROPICAL"},
      {"TN 8, Ac just over -2.5", "8", 25, -2.49, "U", "U", Flat(110), 4,
       "SUBTROPICAL"},
      {"TN 8, Ac exactly -2.5", "8", 25, -2.5, "U", "U", Flat(110), 2,
       "TIERRA FRIA"},
      {"TN 9 but Ac under 7", "9", 25, 6.99, "U", "U", Flat(110), 2,
       "TIERRA FRIA"},
      {"TN 8, coldest G", "8", 25, 10, "G", "U", Flat(110), 4, "SUBTROPICAL"},
      {"TN 8, coldest O", "8", 25, 10, "O", "U", Flat(110), 4, "SUBTROPICAL"},
      {"TN 8, coldest o", "8", 25, 10, "o", "U", Flat(110), 4, "SUBTROPICAL"},
      {"TN 8, coldest P", "8", 25, 10, "P", "U", Flat(110), 0, ""},
      {"TN 8, coldest g (no such letter in the set)", "8", 25, 10, "g", "U",
       Flat(110), 0, ""},
      {"TN 8, coldest F, warmest W", "8", 25, 10, "F", "W", Flat(110), 4,
       "SUBTROPICAL"},
      {"TN 8, coldest f, warmest Z", "8", 25, 10, "f", "Z", Flat(110), 4,
       "SUBTROPICAL"},
      {"TN 8, coldest F, warmest V", "8", 25, 10, "F", "V", Flat(110), 0, ""},
      {"TN 7, coldest G", "7", 25, 10, "G", "U", Flat(110), 0, ""},
      {"desert", "5", 25, 10, "U", "U", Flat(15), 3, "DESERTICO"},
      {"desert over TN 9", "9", 25, 10, "U", "U", Flat(15), 3, "DESERTICO"},
      {"winter rain, spring ratio over summer's", "5", 25, 10, "U", "U",
       Seasons(100, 100, 10, 50), 6, "MEDITERRANEO"},
      {"winter rain, dry and cold", "5", 25, 0, "U", "U",
       Seasons(30, 11, 10, 10), 6, "MEDITERRANEO"},
      {"winter rain, spring ratio equal to summer's", "5", 25, 10, "U", "U",
       Seasons(100, 10, 10, 50), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PapadakisRecord r = Record(c.ppt, 301);
    r.thermal_number = c.tn;
    r.warmest_tmax = c.tw;
    r.abs_min[0] = c.ac;
    r.thermal_letter[0] = c.lc;
    r.thermal_letter[6] = c.lw;
    ClassifyPapadakis(r);
    EXPECT_EQ(r.climate_group, c.group);
    EXPECT_EQ(r.group_name, c.name);
  }
}

// The thermal number at each threshold of its rules, taken in order (every
// rule that holds replaces the digit).
TEST(PapadakisTable, ThermalNumberThresholds) {
  struct Case {
    const char* what;
    double t2, t4, t6, xmax, f2, f7, annual_tmin;
    const char* tn;
  } cases[] = {
      {"T2 at 6", 6, 5, 5, 10, 0, 0, 0, "0"},
      {"T2 over 6, T4 at 10", 6.01, 10, 8, 12, 0, 0, 0, "1"},
      {"T4 at 17, F2 at 2.5", 8, 17, 15, 20, 2.5, 0, 0, "3"},
      {"T4 at 17, F2 over 2.5", 8, 17, 15, 20, 2.51, 0, 0, ""},
      {"T2 at 5", 5, 17, 15, 20, 2.5, 0, 0, "0"},
      {"T4 over 17, F2 at 4.5", 20, 18, 17, 25, 4.5, 0, 0, "4"},
      {"T4 over 17, F2 over 4.5", 20, 18, 17, 25, 4.51, 0, 0, "5"},
      {"T4 over 21, F2 over 4.5", 20, 21.01, 17, 25, 4.51, 0, 0, ""},
      {"T6 at 21, F7 at 3.5", 25, 22, 21, 26, 4.5, 3.5, 0, "6"},
      {"T6 at 21, F7 over 3.5", 25, 22, 21, 26, 4.5, 3.51, 0, "4"},
      {"T6 at 25, F7 over 4", 25, 22, 25, 25, 4, 4.01, 0, "7"},
      {"T6 at 25, F7 at 4", 25, 22, 25, 25, 4, 4, 0, "4"},
      {"T6 at 25, Xmax under 25", 25, 22, 25, 24.99, 4, 4.01, 0, "4"},
      {"T6 over 25, F7 over 4.5", 27, 26, 25.01, 30, 5, 4.51, 0, "8"},
      {"T6 over 25, F7 at 4.5", 27, 26, 25.01, 30, 5, 4.5, 0, ""},
      {"T6 over 25, annual tmin over 18", 27, 26, 25.01, 30, 5, 4.5, 18.01,
       "9"},
      {"T6 over 25, annual tmin at 18", 27, 26, 25.01, 30, 5, 4.5, 18, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ThermalNumber(c.t2, c.t4, c.t6, c.xmax, c.f2, c.f7,
                            c.annual_tmin),
              c.tn);
  }
}

// The monthly quantities at full precision, computed apart from the suite:
// A = 0.323936 tmine - 2.158922 + 0.745614 tmin, e(T) = 6.1078
// exp(17.27 T / (T + 237.3)), ETP = 5.67401 (e(tmax) - e(tmin - 2)) - 11.97311.
TEST(PapadakisTable, MonthlyQuantities) {
  struct Case {
    double tmax, tmin, tmine;
    double abs_min, e_tmax, e_tmin2, etp;
  } cases[] = {
      {25.0, 12.0, 5.5, 8.570094000000001, 31.676739919758219,
       12.279224110021374, 98.088588679604953},
      {8.0, -4.0, -11.0, -8.7046740000000007, 10.727336992005146,
       3.9023425201524424, 26.751976883236956},
      {35.5, 22.5, 16.0, 19.800369, 57.797508842337891, 24.11562313817582,
       179.13824630427263},
  };
  PapadakisRecord r;
  for (int m = 0; m < 12; ++m) {
    const Case& c = cases[m % 3];
    r.tmax[m] = c.tmax;
    r.tmin[m] = c.tmin;
    r.tmine[m] = c.tmine;
    r.ppt[m] = 10;  // below the demand of every month: the store stays empty
  }
  r.annual_ppt = 120;
  ComputePapadakisMonthly(r);
  EXPECT_EQ(r.greatest_store, 0);
  EXPECT_NEAR(r.available_water, 12, 1e-9);  // 0.1 x annual ppt + 0
  for (int m = 0; m < 12; ++m) {
    SCOPED_TRACE(m);
    const Case& c = cases[m % 3];
    EXPECT_NEAR(r.abs_min[m], c.abs_min, 1e-12);
    EXPECT_NEAR(r.e_tmax[m], c.e_tmax, 1e-12);
    EXPECT_NEAR(r.e_tmin2[m], c.e_tmin2, 1e-12);
    EXPECT_NEAR(r.etp[m], c.etp, 1e-11);
  }
}

}  // namespace
}  // namespace sirvela::cropclim::zoneclass
