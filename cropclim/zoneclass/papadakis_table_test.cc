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
  // December shares the winter value with January and February, so winter stands at both ends of
  // the list. Seasons(20, 30, 150, 100) adds up to 3 x 300 = 900 mm a year.
  return {winter, winter, spring, spring, spring, summer,
          summer, summer, autumn, autumn, autumn, winter};
}

// Flat(110) makes 1320 mm a year, above the demand of 1200 mm, and Flat(100) equals that demand.
Months Flat(double p) { return Seasons(p, p, p, p); }

// A record as the monthly stage leaves it: every month above 50 % moisture
// ratio, thermal letter U, absolute minimum 10, thermal number 5 (no group
// rule of its own), coldest January and warmest July.
PapadakisRecord Record(const Months& ppt, double awi) {
  PapadakisRecord r;
  // The loop below adds to this, so the annual figure always agrees with the twelve months given.
  r.annual_ppt = 0;
  for (int m = 0; m < 12; ++m) {
    r.ppt[m] = ppt[m];
    r.annual_ppt += ppt[m];
    r.etp[m] = 100;
    r.tmax[m] = 25;
    r.tmin[m] = 12;
    // 60 is above the limit of 50 in each month, so a test makes a month dry by overwriting this
    // one value.
    r.moisture_ratio[m] = 60;
    r.rain_ratio[m] = 60;
    r.thermal_letter[m] = 'U';
    r.humidity_letter[m] = 'h';
    r.abs_min[m] = 10;
  }
  r.available_water = awi;
  // These two months are set by hand and count from 1, so the coldest month is index 0 and the
  // warmest is index 6 in the monthly arrays. ClimateGroups relies on that when it changes single
  // months.
  r.coldest_month = 1;
  r.warmest_month = 7;
  r.warmest_tmax = 25;
  r.thermal_number = '5';
  return r;
}

TEST(PapadakisTable, RegimeCodes) {
  struct Case {
    const char* what;
    // The yearly total places the desert rows: Flat(21.99) is 263.88 mm, just under E22 of 264,
    // and Flat(22) is 264 itself. Flat(9) is 108 mm, and 108 / 1200 gives the ratio 0.09. For the
    // monsoon rows, 125.9 mm in summer makes 527.7 mm a year and 126.1 makes 528.3, on either side
    // of E44.
    Months ppt;
    // Set apart from the rain, so a row can sit at 299, 300 or 301 around E25 whatever its
    // precipitation is.
    double awi;
    double april_ratio;  // moisture ratio of April (M50 counts R > 50)
    // Tells apart the mediterranean rows with AWI equal to E25: "a" and "s" give the code "me",
    // while "h" leaves the code empty although the word is still "Medit".
    const char* april_letter;
    // The word and the code are separate results. In the Semiar rows the winter ratio is 600 / 300
    // = 2, so its half is 1: spring rain of 0.9 mm gives "Semiar", while 1 mm is equal and the
    // record stays "Humed".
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
    // Adds the row's name to each failure reported in this pass of the loop, which otherwise would
    // show only the values.
    SCOPED_TRACE(c.what);
    PapadakisRecord r = Record(c.ppt, c.awi);
    // April is index 3. Its ratio and its letter are set separately, so a row can move one across
    // a threshold and leave the other alone.
    r.moisture_ratio[3] = c.april_ratio;
    r.humidity_letter[3] = c.april_letter;
    ClassifyPapadakis(r);
    // Record() leaves this field alone, so the classification itself has to arrive at 12 x 100 mm.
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
    // The digit is the number of wet months left, 12 minus the dry ones: 11 dry months give "i1d"
    // and 9 give "i3d". With no wet month left there is no digit, and at 8 dry months the text is
    // empty.
    const char* formula;
  } cases[] = {
      {"winter-rain desert, 12 dry", Seasons(30, 10, 10, 10), 10, 12, "de",
       "sdd"},
      {"mediterranean under E25, 12 dry", Seasons(100, 100, 10, 50), 299, 12,
       "Me", "sdd"},
      {"mediterranean at E25, 12 dry", Seasons(100, 100, 10, 50), 300, 12, "me",
       "sdd"},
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
    // Dry months fill the year from its end: with 9 of them, indexes 3 to 11 become dry and
    // January to March keep the ratio 60.
    for (int m = 12 - c.dry_months; m < 12; ++m) {
      r.moisture_ratio[m] = 40;
      r.humidity_letter[m] = 's';
    }
    // Replaces the "h" from Record(), so that the wettest letter in the expected formulas is "i".
    // With 12 dry months this loop does nothing.
    for (int m = 0; m < 12 - c.dry_months; ++m) r.humidity_letter[m] = 'i';
    // April decides "me" when AWI equals E25.
    if (std::string(c.code) == "me") r.humidity_letter[3] = 'a';
    ClassifyPapadakis(r);
    EXPECT_EQ(r.regime_code, c.code);
    EXPECT_EQ(r.humidity_formula, c.formula);
  }
}

TEST(PapadakisTable, ClimateGroups) {
  struct Case {
    const char* what;
    // The digit changes what the same minimum means: with Ac 6.99, "8" leads to group 4 while "5"
    // and "9" lead to group 2.
    const char* tn;
    double tw;          // greatest monthly tmax
    // Both ends are tested from each side. With TN 5, 6.99 gives group 2 and 7 gives none; with TN
    // 8, -2.49 gives group 4 and -2.5 gives group 2.
    double ac;          // absolute minimum of the coldest month
    // Case matters: "G" gives group 4 and "g" gives none, while "O" and "o" are two different
    // letters that both give group 4.
    const char* lc;     // thermal letter of the coldest month
    const char* lw;     // thermal letter of the warmest month
    // Flat(15) is 180 mm, a desert, and it wins even over TN 9. The dry and cold winter-rain row
    // has 183 mm and a minimum of 0, yet stays in group 6 because its spring ratio of 0.11 is
    // above summer's 0.10.
    Months ppt;
    // 0 stands for no group and goes with an empty name.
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
    // AWI 301 is one above E25 in each row, so the rows differ only in their rain and in the five
    // values set below.
    PapadakisRecord r = Record(c.ppt, 301);
    r.thermal_number = c.tn;
    // The monthly tmax values stay at 25, so a row such as 29.01 reaches the group rules through
    // this field alone.
    r.warmest_tmax = c.tw;
    r.abs_min[0] = c.ac;
    r.thermal_letter[0] = c.lc;
    // Index 6 is July, the warmest month that Record() sets. The W and Z rows need it, because F
    // or f in the coldest month leads to group 4 only with a matching letter here.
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
    // The values follow the parameter order of ThermalNumber and need not fit one real climate,
    // since each is an independent input.
    double t2, t4, t6, xmax, f2, f7, annual_tmin;
    // An empty text is a proper result. T4 26 with F2 5 misses both "4" and "5", so with F7 at
    // exactly 4.5 no digit is left. In the row with T2 at 5, "3" fails and the earlier "0" stays.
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
    // In the first row abs_min is 0.323936 x 5.5 - 2.158922 + 0.745614 x 12 = 8.570094. The vapour
    // pressures differ by about 19.3975 hPa, which makes an ETP of about 98.09 mm.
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
    // Three climates repeat through the year, so neighbouring months differ and a value stored
    // under the wrong month would show up.
    const Case& c = cases[m % 3];
    r.tmax[m] = c.tmax;
    r.tmin[m] = c.tmin;
    r.tmine[m] = c.tmine;
    r.ppt[m] = 10;  // below the demand of every month: the store stays empty
  }
  // Has to be set by hand, as ComputePapadakisMonthly reads the annual figure and does not add up
  // the months.
  r.annual_ppt = 120;
  ComputePapadakisMonthly(r);
  // The smallest demand is 26.75 mm against 10 mm of rain, so no month has a surplus and nothing
  // is carried over from December.
  EXPECT_EQ(r.greatest_store, 0);
  EXPECT_NEAR(r.available_water, 12, 1e-9);  // 0.1 x annual ppt + 0
  for (int m = 0; m < 12; ++m) {
    SCOPED_TRACE(m);
    const Case& c = cases[m % 3];
    EXPECT_NEAR(r.abs_min[m], c.abs_min, 1e-12);
    EXPECT_NEAR(r.e_tmax[m], c.e_tmax, 1e-12);
    EXPECT_NEAR(r.e_tmin2[m], c.e_tmin2, 1e-12);
    // The tolerance is wider here because the formula multiplies the rounding error of the two
    // vapour pressures by 5.67401.
    EXPECT_NEAR(r.etp[m], c.etp, 1e-11);
  }
}

// The counts of the classification at each threshold. All twelve months are
// alike, so every count is 0 or 12.
TEST(PapadakisSteps, CountMonths) {
  struct Case {
    // r goes to the moisture ratio and q to the rain ratio. For the last two counts, tmax 29
    // counts in h29 with tmin 20.01 but not with 20, and tmax 33.5 still counts in h33 while 33.51
    // does not.
    double r, q, tmax, tmin;
    // m50, d50, m75, m100, mp, mh, h29, h33
    std::array<int, 8> want;
  } cases[] = {
      {50, 40, 25, 10, {0, 12, 0, 0, 0, 0, 0, 0}},
      {50.01, 40, 25, 10, {12, 0, 12, 0, 0, 0, 0, 0}},
      {75, 40, 25, 10, {12, 0, 12, 0, 0, 0, 0, 0}},
      {75.01, 40, 25, 10, {12, 0, 0, 12, 0, 0, 0, 0}},
      {100, 40, 25, 10, {12, 0, 0, 12, 0, 0, 0, 0}},
      {100.01, 99.99, 25, 10, {12, 0, 0, 0, 12, 0, 0, 0}},
      {100.01, 100, 25, 10, {12, 0, 0, 0, 0, 12, 0, 0}},
      {60, 150, 25, 10, {12, 0, 12, 0, 0, 12, 0, 0}},
      {199.99, 150, 25, 10, {12, 0, 0, 0, 0, 12, 0, 0}},
      {200, 150, 25, 10, {12, 0, 0, 0, 0, 0, 0, 0}},
      {40, 40, 29, 20.01, {0, 12, 0, 0, 0, 0, 12, 0}},
      {40, 40, 29, 20, {0, 12, 0, 0, 0, 0, 0, 0}},
      {40, 40, 29.01, 21, {0, 12, 0, 0, 0, 0, 0, 12}},
      {40, 40, 33.5, 21, {0, 12, 0, 0, 0, 0, 0, 12}},
      {40, 40, 33.51, 21, {0, 12, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // These rows have no name, so the four inputs serve as the label of a failure.
    SCOPED_TRACE(::testing::Message()
                 << c.r << " " << c.q << " " << c.tmax << " " << c.tmin);
    PapadakisRecord r;
    r.moisture_ratio.fill(c.r);
    r.rain_ratio.fill(c.q);
    r.tmax.fill(c.tmax);
    r.tmin.fill(c.tmin);
    const MonthCounts n = CountMonths(r);
    // Comparing one array shows all eight counts together. The extra parentheses are needed,
    // because the macro would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ((std::array<int, 8>{n.m50, n.d50, n.m75, n.m100, n.mp, n.mh,
                                  n.h29, n.h33}),
              c.want);
  }
}

TEST(PapadakisSteps, SumSeasons) {
  // ppt 10, 20, ..., 120 mm from January; ETP 100 mm but 50 in March.
  MonthlySeries ppt, etp;
  for (int m = 0; m < 12; ++m) {
    ppt[m] = 10.0 * (m + 1);
    etp[m] = 100;
  }
  // Makes spring differ from the other seasons: its demand is 250 mm and the year's is 11 x 100 +
  // 50 = 1150 mm.
  etp[2] = 50;
  const SeasonSums s = SumSeasons(ppt, etp, 1150);
  EXPECT_DOUBLE_EQ(s.etp_annual, 1150);
  // The three limits are 25, 22 and 44 percent of the yearly demand of 1150 mm.
  EXPECT_DOUBLE_EQ(s.e25, 287.5);
  EXPECT_DOUBLE_EQ(s.e22, 253);
  EXPECT_DOUBLE_EQ(s.e44, 506);
  EXPECT_DOUBLE_EQ(s.pw, 120 + 10 + 20);  // December, January, February
  EXPECT_DOUBLE_EQ(s.ps, 30 + 40 + 50);
  EXPECT_DOUBLE_EQ(s.pj, 60 + 70 + 80);
  EXPECT_DOUBLE_EQ(s.ew, 300);
  EXPECT_DOUBLE_EQ(s.es, 250);
  EXPECT_DOUBLE_EQ(s.ej, 300);
  EXPECT_DOUBLE_EQ(s.rw, 0.5);
  // Spring has 120 mm of rain over 250 mm of demand. Had March kept its 100 mm, this would be 0.4.
  EXPECT_DOUBLE_EQ(s.rs, 0.48);
  EXPECT_DOUBLE_EQ(s.rj, 0.7);
  // Half of spring's demand of 250 mm.
  EXPECT_DOUBLE_EQ(s.hes, 125);
  // The monthly rain adds up to only 780 mm, so the 1 comes from the annual 1150 passed in over
  // the demand of 1150.
  EXPECT_DOUBLE_EQ(s.ra, 1);
}

TEST(PapadakisSteps, HumidityRegimeWord) {
  // ETPann 1200: E25 300, E22 264; rain ratios set directly.
  struct Case {
    const char* what;
    // Ratios and amounts are set independently, so one test can be tripped at a time. A winter
    // ratio of 3 has the half 1.5, above 1.4 mm of spring rain, while 2.8 has exactly 1.4 and
    // gives no word.
    double rw, rs, rj, pw, ps, pj, pann, awi;
    // Where two tests hold, the row fixes which one wins: "Humed" stands over a monsoon pattern,
    // and "Medit" over an annual 200 mm that is below E22.
    const char* want;
  } cases[] = {
      {"no test holds", 1, 1, 1, 300, 300, 300, 1200, 300, ""},
      {"summer ratio over spring's", 1, 0.9, 1, 300, 300, 300, 1200, 300,
       "Monzon"},
      {"summer ratio over winter's", 0.9, 1, 1, 300, 300, 300, 1200, 300,
       "Monzon"},
      {"humid over monsoon", 0.9, 1, 1, 300, 300, 300, 1200.1, 300.1, "Humed"},
      {"AWI at E25 is not humid", 1, 1, 1, 300, 300, 300, 1300, 300, ""},
      {"desert", 1, 1, 1, 50, 50, 50, 263.9, 0, "Desert"},
      {"half the winter ratio over the spring mm", 3, 1, 1, 300, 1.4, 300, 1200,
       300, "Semiar"},
      {"half the winter ratio equal to the spring mm", 2.8, 1, 1, 300, 1.4, 300,
       1200, 300, ""},
      {"winter rain over a desert", 0.2, 0.2, 0.1, 60, 60, 50, 200, 0, "Medit"},
      {"winter rain, spring ratio equal to summer's", 1, 1, 1, 400, 300, 300,
       1200, 300, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SeasonSums s;
    s.etp_annual = 1200;
    s.e25 = 300;
    s.e22 = 264;
    s.rw = c.rw, s.rs = c.rs, s.rj = c.rj;
    s.pw = c.pw, s.ps = c.ps, s.pj = c.pj;
    EXPECT_EQ(HumidityRegimeWord(s, c.pann, c.awi), c.want);
  }
}

TEST(PapadakisSteps, DriestAndWettestMonths) {
  PapadakisRecord r;
  for (int m = 0; m < 12; ++m) {
    r.moisture_ratio[m] = 60;
    r.ppt[m] = 50;
    // Each month gets its own letter, from "a" for January to "l" for December, so the letter
    // returned shows which month was picked.
    r.humidity_letter[m] = std::string(1, static_cast<char>('a' + m));
  }
  r.moisture_ratio[1] = r.moisture_ratio[4] = 20;  // ties: the later month
  // Indexes 2 and 8 tie, and the later one is September, month 9 with the letter "i".
  r.moisture_ratio[2] = r.moisture_ratio[8] = 300;
  DriestAndWettestMonths(r);
  EXPECT_EQ(r.driest_month, 5);
  EXPECT_EQ(r.wettest_month, 9);
  EXPECT_EQ(r.dry_letter, "e");
  EXPECT_EQ(r.wet_letter, "i");
  // No ratio in the searched range: the months by precipitation.
  r.moisture_ratio.fill(7000);
  r.ppt[6] = 10;
  DriestAndWettestMonths(r);
  EXPECT_EQ(r.driest_month, 7);
  // -2000 is below the -1000 from which MaxOfMonths starts, so no highest ratio is found either.
  // April's 90 mm then makes it the wettest month.
  r.moisture_ratio.fill(-2000);
  r.ppt[3] = 90;
  DriestAndWettestMonths(r);
  EXPECT_EQ(r.wettest_month, 4);
  EXPECT_EQ(r.wet_letter, "d");
}

// The humidity formula by regime code, month counts and letters; the formulas
// of the dry years are pinned through the whole classification above.
TEST(PapadakisSteps, HumidityFormula) {
  struct Case {
    const char* what;
    const char* code;
    // In the rows with 12 wet months the driest letter selects the count that ends the formula:
    // "h" takes mh, "p" takes mp, "y" takes m100 and "i" takes m75. With 10 wet months and a
    // driest "s" it is the 2 dry months.
    int m50, m75, m100, mp, mh;
    // The letters may be recoded on the way out. A driest "a" ends a formula as "d" and a driest
    // "s" as "t" in the mo, me and si rows, and a wettest "w" with the code Mo becomes "v".
    const char *dl, *wl;
    // Sets the order of the two letters for MO: the driest comes first when the wettest month is
    // warmer, as in "s7w", and last when it is cooler, as in "w7s".
    bool wettest_is_warmer;
    const char* want;
  } cases[] = {
      {"MO, wettest month warmer", "MO", 7, 0, 0, 0, 0, "s", "w", true, "s7w"},
      {"MO, wettest month cooler", "MO", 7, 0, 0, 0, 0, "s", "w", false, "w7s"},
      {"Hu", "Hu", 8, 0, 0, 0, 0, "i", "h", false, "h8i"},
      {"si", "si", 4, 0, 0, 0, 0, "y", "i", true, "4yi"},
      {"Mo with a wettest w", "Mo", 6, 0, 0, 0, 0, "s", "w", true, "s6v"},
      {"Me with a wettest h", "Me", 6, 0, 0, 0, 0, "s", "h", true, "s6h"},
      {"mo with a driest a", "mo", 3, 0, 0, 0, 0, "a", "y", true, "y3d"},
      {"me with a driest s", "me", 3, 0, 0, 0, 0, "s", "y", true, "y3t"},
      {"si with a driest a", "si", 5, 0, 0, 0, 0, "a", "i", true, "i5d"},
      {"mo with a driest i: no rule", "mo", 5, 0, 0, 0, 0, "i", "p", true, ""},
      {"12 wet, humid months", "", 12, 0, 0, 0, 3, "h", "w", true, "wh3"},
      {"12 wet, and rather wet ones", "HU", 12, 0, 0, 2, 3, "p", "w", true,
       "wp2"},
      {"12 wet, and moist ones", "HU", 12, 0, 1, 2, 3, "y", "w", true, "wy1"},
      {"12 wet, and moderate ones", "HU", 12, 4, 1, 2, 3, "i", "w", true,
       "wi4"},
      {"10 wet: the dry ones count", "HU", 10, 4, 1, 2, 3, "s", "w", true,
       "ws2"},
      {"9 wet: none of the counts", "", 9, 4, 1, 2, 3, "s", "w", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MonthCounts n;
    n.m50 = c.m50;
    // Kept as the complement of m50, so the two counts cover the year as they do for real months.
    n.d50 = 12 - c.m50;
    n.m75 = c.m75, n.m100 = c.m100, n.mp = c.mp, n.mh = c.mh;
    EXPECT_EQ(HumidityFormula(c.code, n, c.dl, c.wl, c.wettest_is_warmer),
              c.want);
  }
}

// Inputs under which no subclimate rule of any group holds: no thermal
// number or letters, AWI at E25, Pann above E44, Tw 30.
ClassInputs NeutralInputs() {
  ClassInputs in;
  in.tw = 30;
  in.ac = 10;
  in.counts.m50 = 12;
  in.sums.e25 = 300;
  in.sums.e22 = 264;
  in.sums.e44 = 528;
  // Spring rain above hes means that spring is not dry. Rows lower it to 150, which still counts
  // as dry, or to 150.1, which does not.
  in.sums.ps = 200;
  in.sums.hes = 150;
  in.pann = 1000;
  // Equal to e25 on purpose: the rules for AWI over E25 and for AWI under E25 both stay off until
  // a row moves it by 1.
  in.awi = 300;
  in.t6 = 20;
  return in;
}

// Changes both counts together so that they still add up to 12: 9 wet months mean 3 dry ones.
// Setting m50 alone would leave the two at odds.
void SetWetMonths(ClassInputs& in, int m50) {
  in.counts.m50 = m50;
  in.counts.d50 = 12 - m50;
}

TEST(PapadakisSteps, SubclimateCode) {
  struct Case {
    const char* what;
    int group;
    // Each row changes only what departs from the neutral inputs. The lambdas capture nothing,
    // which is what lets them convert to a plain function pointer.
    void (*bend)(ClassInputs&);
    // The whole part is the group and the digit after the point is the subclimate; 0 means that no
    // rule held. Group 0 stays at 0 even with TN 9.
    double want;
  } cases[] = {
      {"neutral, group 1", 1, [](ClassInputs&) {}, 0},
      {"neutral, no group", 0, [](ClassInputs& in) { in.tn = '9'; }, 0},
      {"1.1: TN 9, humid, 9 wet months", 1,
       [](ClassInputs& in) {
         in.tn = '9';
         in.word = "Humed";
         SetWetMonths(in, 9);
       },
       1.1},
      {"1.1 needs 9 wet months", 1,
       [](ClassInputs& in) {
         in.tn = '9';
         in.code = "MO";
         SetWetMonths(in, 8);
       },
       0},
      {"1.2: TN 8, MO, 10 wet months", 1,
       [](ClassInputs& in) {
         in.tn = '8';
         in.code = "MO";
         SetWetMonths(in, 10);
       },
       1.2},
      {"1.3: Mo, 3 dry months, a hot night month", 1,
       [](ClassInputs& in) {
         in.code = "Mo";
         SetWetMonths(in, 9);
         in.pann = 529;
         in.counts.h33 = 1;
         in.tw = 33;
       },
       1.3},
      {"1.4: mo, 3 dry months, Tw 33.5", 1,
       [](ClassInputs& in) {
         in.code = "mo";
         SetWetMonths(in, 9);
         in.pann = 529;
         in.tw = 33.5;
       },
       1.4},
      {"1.5: Pann at E44", 1,
       [](ClassInputs& in) {
         in.code = "mo";
         SetWetMonths(in, 9);
         // Equal to E44. The 1.4 row has 529 and is otherwise the same, so this single millimetre
         // turns 1.4 into 1.5.
         in.pann = 528;
         in.tw = 33.5;
       },
       1.5},
      {"1.6: coldest Q with TN 7", 1,
       [](ClassInputs& in) {
         in.lc = 'Q';
         in.tn = '7';
       },
       1.6},
      {"coldest Q with TN 8", 1,
       [](ClassInputs& in) {
         in.lc = 'Q';
         // With TN 7 the same coldest letter gives 1.6, so the digit alone removes the code here.
         in.tn = '8';
       },
       0},
      {"1.7: AWI over E25, Tw under 33.5", 1,
       [](ClassInputs& in) {
         in.awi = 301;
         in.tw = 33.4;
       },
       1.7},
      {"1.8: AWI under E25, no hot nights", 1,
       [](ClassInputs& in) {
         in.awi = 299;
         in.tw = 33.4;
       },
       1.8},
      {"1.8 needs no month in H33", 1,
       [](ClassInputs& in) {
         in.awi = 299;
         in.tw = 33.4;
         // One month in h33 is the only difference from the 1.8 row, and it is enough to leave no
         // code.
         in.counts.h33 = 1;
       },
       0},
      {"1.9: coldest T, Tw over 33.5", 1,
       [](ClassInputs& in) {
         in.lc = 'T';
         in.tw = 33.6;
       },
       1.9},
      {"coldest R, Tw at 33.5", 1,
       [](ClassInputs& in) {
         in.lc = 'R';
         in.tw = 33.5;
       },
       0},
      {"2.3: TN 7", 2, [](ClassInputs& in) { in.tn = '7'; }, 2.3},
      {"2.4: TN 4", 2, [](ClassInputs& in) { in.tn = '4'; }, 2.4},
      {"2.4: lowest minimum -10", 2,
       [](ClassInputs& in) {
         in.tn = '6';
         // -10 itself is low enough; the next row has -9.9 and gets no code.
         in.lowest_tmine = -10;
       },
       2.4},
      {"lowest minimum -9.9", 2,
       [](ClassInputs& in) {
         in.tn = '3';
         in.lowest_tmine = -9.9;
       },
       0},
      {"2.1: coldest m, TN 8", 2,
       [](ClassInputs& in) {
         in.lc = 'm';
         in.tn = '8';
       },
       2.1},
      {"2.2: coldest L, TN 8", 2,
       [](ClassInputs& in) {
         in.lc = 'L';
         in.tn = '8';
       },
       2.2},
      {"3.1: Tw 33.5, coldest Z", 3,
       [](ClassInputs& in) {
         in.tw = 33.5;
         in.lc = 'Z';
       },
       3.1},
      {"Tw under 33.5, coldest Z", 3,
       [](ClassInputs& in) {
         // The 3.1 row has 33.5, which is included; a tenth of a degree less leaves Z without a
         // code.
         in.tw = 33.4;
         in.lc = 'Z';
       },
       0},
      {"3.2: Tw 33.5, coldest O", 3,
       [](ClassInputs& in) {
         in.tw = 33.5;
         in.lc = 'O';
       },
       3.2},
      {"3.3: Tw 33, coldest Y", 3,
       [](ClassInputs& in) {
         in.tw = 33;
         in.lc = 'Y';
       },
       3.3},
      {"3.5: Tw 33, coldest M", 3,
       [](ClassInputs& in) {
         in.tw = 33;
         in.lc = 'M';
       },
       3.5},
      {"3.7: coldest A", 3, [](ClassInputs& in) { in.lc = 'A'; }, 3.7},
      {"3.7: Tw under 15, TN 8", 3,
       [](ClassInputs& in) {
         in.tw = 14.9;
         // A real station could not have this digit with Tw 14.9, since 8 needs a six-month mean
         // above 25. The odd pair keeps the low Tw apart from the cold-summer digits.
         in.tn = '8';
       },
       3.7},
      {"3.8: coldest F, TN 6, T6 over 25", 3,
       [](ClassInputs& in) {
         in.lc = 'F';
         in.tn = '6';
         in.t6 = 25.1;
       },
       3.8},
      {"coldest F, TN 6, T6 at 25", 3,
       [](ClassInputs& in) {
         in.lc = 'F';
         in.tn = '6';
         // The limit of 25 is not included in 3.8. The row does not end without a code but falls
         // back to 3.7.
         in.t6 = 25;
       },
       3.7},
      {"3.9: coldest F, TN 3", 3,
       [](ClassInputs& in) {
         in.lc = 'F';
         in.tn = '3';
       },
       3.9},
      {"3.9: coldest B, TN 4", 3,
       [](ClassInputs& in) {
         in.lc = 'B';
         in.tn = '4';
       },
       3.9},
      {"4.7: humid, mild summer, coldest L", 4,
       [](ClassInputs& in) {
         in.lc = 'L';
         in.word = "Humed";
         in.code = "Hu";
         SetWetMonths(in, 10);
         in.tw = 28.9;
       },
       4.7},
      {"4.6: coldest O with Mo", 4,
       [](ClassInputs& in) {
         in.lc = 'O';
         in.word = "Monzon";
         in.code = "Mo";
       },
       4.6},
      {"4.5: coldest L with Mo", 4,
       [](ClassInputs& in) {
         in.lc = 'L';
         in.word = "Monzon";
         in.code = "Mo";
       },
       4.5},
      {"4.3: coldest m", 4, [](ClassInputs& in) { in.lc = 'm'; }, 4.3},
      {"4.3: coldest O, monsoon, dry spring, 9 wet months", 4,
       [](ClassInputs& in) {
         in.lc = 'O';
         in.word = "Monzon";
         // Equal to hes, half of spring's demand, and equality still counts as a dry spring.
         in.sums.ps = 150;
         SetWetMonths(in, 9);
       },
       4.3},
      {"coldest O, monsoon, dry spring, 10 wet months", 4,
       [](ClassInputs& in) {
         in.lc = 'O';
         in.word = "Monzon";
         in.sums.ps = 150;
         // One wet month more than in the 4.3 row, with all else equal, leaves the coldest letter
         // O without a code.
         SetWetMonths(in, 10);
       },
       0},
      {"4.2: coldest K, monsoon, dry spring, 9 wet months", 4,
       [](ClassInputs& in) {
         in.lc = 'K';
         in.word = "Monzon";
         in.sums.ps = 150;
         SetWetMonths(in, 9);
       },
       4.2},
      {"coldest K, monsoon, spring over half its ETP", 4,
       [](ClassInputs& in) {
         in.lc = 'K';
         in.word = "Monzon";
         // Just over hes, so 4.2 no longer holds. Unlike O in the row with 10 wet months, K still
         // finds a later code, 4.5.
         in.sums.ps = 150.1;
         SetWetMonths(in, 9);
       },
       4.5},
      {"4.1: code MO", 4, [](ClassInputs& in) { in.code = "MO"; }, 4.1},
      {"4.1: HU, coldest J, warmest Z", 4,
       [](ClassInputs& in) {
         in.code = "HU";
         in.lc = 'J';
         in.lw = 'Z';
       },
       4.1},
      {"HU, coldest J, warmest T", 4,
       [](ClassInputs& in) {
         in.code = "HU";
         in.lc = 'J';
         // With Z here the same inputs give 4.1; T takes that away and the coldest J falls to 4.5.
         in.lw = 'T';
       },
       4.5},
      {"6.1: coldest L, TN 8", 6,
       [](ClassInputs& in) {
         in.lc = 'L';
         in.tn = '8';
       },
       6.1},
      {"6.2: coldest L, TN 6", 6,
       [](ClassInputs& in) {
         in.lc = 'L';
         // Only the digit differs from the 6.1 row: TN 8 gives 6.1 and TN 6 gives 6.2.
         in.tn = '6';
       },
       6.2},
      {"6.4: coldest Y", 6, [](ClassInputs& in) { in.lc = 'Y'; }, 6.4},
      {"6.6: coldest C", 6, [](ClassInputs& in) { in.lc = 'C'; }, 6.6},
      {"6.6: TN 4", 6, [](ClassInputs& in) { in.tn = '4'; }, 6.6},
      {"6.7: TN 7", 6, [](ClassInputs& in) { in.tn = '7'; }, 6.7},
      {"6.7: coldest F, TN 8", 6,
       [](ClassInputs& in) {
         in.lc = 'F';
         in.tn = '8';
       },
       6.7},
      {"6.8: coldest G", 6, [](ClassInputs& in) { in.lc = 'G'; }, 6.8},
      {"6.8: warmest Z", 6, [](ClassInputs& in) { in.lw = 'Z'; }, 6.8},
      {"6.8: coldest F, warmest W", 6,
       [](ClassInputs& in) {
         in.lc = 'F';
         in.lw = 'W';
       },
       6.8},
      {"6.9: coldest f", 6, [](ClassInputs& in) { in.lc = 'f'; }, 6.9},
      {"6.9: coldest e, TN 6", 6,
       [](ClassInputs& in) {
         in.lc = 'e';
         in.tn = '6';
       },
       6.9},
      {"coldest e, TN 5", 6,
       [](ClassInputs& in) {
         in.lc = 'e';
         // The coldest e gives 6.9 with TN 6; with TN 5 it drops to 6.6, not to 0.
         in.tn = '5';
       },
       6.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built afresh for each row, so no change made by one row reaches the next.
    ClassInputs in = NeutralInputs();
    c.bend(in);
    // The group is passed in directly, so a row need not meet the conditions that would put a
    // station in that group.
    EXPECT_DOUBLE_EQ(SubclimateCode(c.group, in), c.want);
  }
}

}  // namespace
}  // namespace sirvela::cropclim::zoneclass
