#include "cropclim/zoneclass/papadakis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sirvela::cropclim::zoneclass {
namespace {

TEST(SeriesHelpers, TiesAndWindows) {
  MonthlySeries s = {5, 9, 1, 9, 1, 3, 3, 3, 3, 0, 0, 0};
  double v = 0;
  int month = 0;
  MaxOfMonths(s, v, month);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(month, 4);  // the later of the two 9s
  MinOfMonths(s, v, month);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(month, 12);  // the later of the three 0s
  EXPECT_DOUBLE_EQ(MeanOfMonths(s, 2, 4), 19.0 / 3);
  // 2-month windows: (5,9) and (9,1) and (1,9) all 7 -> the first wins.
  BestWindowMean(s, 2, v, month);
  EXPECT_DOUBLE_EQ(v, 7);
  EXPECT_EQ(month, 1);
  // Windows never wrap: December with January would be the best pair here.
  MonthlySeries wrap = {10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9};
  BestWindowMean(wrap, 2, v, month);
  EXPECT_DOUBLE_EQ(v, 5);
  EXPECT_EQ(month, 1);
  // Two 6-month windows with the same mean keep the earlier one.
  MonthlySeries six = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  BestWindowMean(six, 6, v, month);
  EXPECT_EQ(month, 1);
  // Nothing reaches the starting values: no month.
  MonthlySeries low;
  low.fill(-2000);
  MaxOfMonths(low, v, month);
  EXPECT_EQ(month, 0);
}

TEST(ThermalLetter, BandsAndEdges) {
  struct Case {
    double a, x, n;
    const char* want;
  } cases[] = {
      {-29, -17.8, -25, "A"},
      {-29, -17.7, -25, "B"},
      {-35, -30, -35, "A"},
      // -10 belongs to the band -29 < A <= -10.
      {-10, 0, -5, "C"},
      {-10, 5, -5, "D"},
      {-10, 5.1, -5, "e"},
      {-9.9, 5, -5, ""},  // no letter
      {-5, 4, -8, ""},
      {-5, 10, -8, "E"},
      {-5, 15, -8, "f"},
      {-2.5, 15.1, -8, "F"},
      {0, 10, 2, ""},
      {0, 15, 2, "G"},
      {-1, 21, 2, "J"},
      {-1, 30, 8, "J"},
      {-1, 25, 8.1, "m"},
      {-1, 25.1, 8.1, "M"},
      {2, 15, 5, "H"},
      {2, 18, 5, "K"},
      {1, 24, 9, "n"},
      {1, 26, 9, "N"},
      // 7 belongs to the band 2 < A <= 7.
      {7, 14, 5, "I"},
      {7, 21, 5, "L"},
      {3, 22, 9, "o"},
      {3, 26, 9, "O"},
      {8, 17, 10, "P"},
      {8, 16, 21, "X"},
      {8, 21, 10, "Q"},
      {8, 25, 13, "R"},
      {8, 25, 13.5, "S"},
      {8, 29, 13, "T"},
      {8, 27, 19.9, "U"},
      {8, 30, 20, "V"},
      {8, 30, 21, "Y"},
      {8, 28, 21, "X"},
      {8, 33.6, 20, "W"},
      {8, 33.6, 20.1, "Z"},
      // 21 < X <= 29 with N exactly 20: no rule gives a letter.
      {8, 23, 20, ""},
      {8, 27, 20, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.x << " " << c.n);
    EXPECT_EQ(ThermalLetter(c.a, c.x, c.n), c.want);
  }
}

TEST(HumidityLetter, BandsAndEdges) {
  struct Case {
    double r, q;
    const char* want;
  } cases[] = {
      {25, 25, "a"},     {-40, -60, "a"}, {25.01, 20, "s"},   {50, 20, "s"},
      {75, 30, "i"},     {100, 40, "y"},  {100.1, 99.9, "p"}, {199.9, 100, "h"},
      {200, 100, "h"},  // R of exactly 200 stays humid
      {200.1, 100, "w"}, {300, 50, "p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " " << c.q);
    EXPECT_EQ(HumidityLetter(c.r, c.q), c.want);
  }
}

TEST(SafeRatio, ZeroDemand) {
  EXPECT_EQ(SafeRatio(50, 100), 0.5);
  EXPECT_EQ(SafeRatio(-50, -100), 0.5);  // negative ETP: plain division
  EXPECT_EQ(SafeRatio(0, 0), 0);
  EXPECT_TRUE(std::isinf(SafeRatio(10, 0)) && SafeRatio(10, 0) > 0);
  EXPECT_TRUE(std::isinf(SafeRatio(-10, 0)) && SafeRatio(-10, 0) < 0);
  // Rain with no demand is a wet month; no water at all an arid one.
  EXPECT_EQ(HumidityLetter(SafeRatio(1000, 0), SafeRatio(1000, 0)), "w");
  EXPECT_EQ(HumidityLetter(SafeRatio(0, 0), SafeRatio(0, 0)), "a");
}

TEST(SoilWaterStore, JanuaryCasesAndMonthRule) {
  // ETP 50 mm every month; ppt = 50 + the wanted surplus.
  auto store = [](double dec, double jan, MonthlySeries rest = {}) {
    MonthlySeries etp, ppt;
    etp.fill(50);
    for (int m = 0; m < 12; ++m) ppt[m] = 50 + rest[m];
    ppt[11] = 50 + dec;
    ppt[0] = 50 + jan;
    std::array<double, 13> w;
    SoilWaterStore(ppt, etp, w);
    return w;
  };
  EXPECT_DOUBLE_EQ(
      store(30, -10, {0, -60, -60, -60, -60, -60, -60, -60, -60, -60, -60})[1],
      20);
  EXPECT_DOUBLE_EQ(store(30, 10)[1], 50);  // 30 + 10 + 10
  EXPECT_DOUBLE_EQ(store(-5, 10)[1], 10);
  EXPECT_DOUBLE_EQ(store(-5, -10)[1], 0);
  EXPECT_DOUBLE_EQ(store(30, -40)[1], 0);  // a negative carry gives 0

  // Jan 90 (December dry), Feb +50 -> 140 (over 100), Mar +100 -> exactly
  // 100, Apr -30 -> 70, May -100 -> 0, then nothing to carry.
  auto w = store(-5, 90, {0, 50, 100, -30, -100, -10, -10, -10, -10, -10, -10});
  EXPECT_DOUBLE_EQ(w[0], 0);
  EXPECT_DOUBLE_EQ(w[1], 90);
  EXPECT_DOUBLE_EQ(w[2], 140);
  EXPECT_DOUBLE_EQ(w[3], 100);
  EXPECT_DOUBLE_EQ(w[4], 70);
  EXPECT_DOUBLE_EQ(w[5], 0);
  for (int m = 6; m <= 12; ++m) EXPECT_DOUBLE_EQ(w[m], 0) << m;
}

TEST(ThermalNumber, TestsInOrder) {
  struct Case {
    const char* what;
    double t2, t4, t6, xmax, f2, f7, annual_tmin;
    const char* want;
  } cases[] = {
      {"0", 5, 4, 3, 6, 0, 0, -10, "0"},
      {"1", 8, 9, 8, 9, 0, 0, -5, "1"},
      {"3", 16, 15, 14, 17, 2, 0, -3, "3"},
      {"4", 19, 18, 17, 20, 3, 0, 0, "4"},
      {"5", 20, 19, 18, 21, 6, 0, 5, "5"},
      {"6", 23, 22.5, 22, 24, 6, 3, 8, "6"},
      {"7", 26, 24, 23, 26, 6, 5, 12, "7"},
      {"8", 30, 28, 26, 31, 12, 6, 15, "8"},
      {"9 over 8", 30, 28, 27, 31, 12.1, 12.1, 19, "9"},
      {"no class", 7, 11, 10, 12, 5, 0, 0, ""},
      // A short minimum frost-free season keeps a cold station cold (the
      // class 7 test asks for more than 4 months above 7 degC).
      {"cold stays 0", 5, 4, 3, 6, 0, 0.5, -10, "0"},
      {"7 needs more than 4 months", 26, 24, 23, 26, 6, 4, 12, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(
        ThermalNumber(c.t2, c.t4, c.t6, c.xmax, c.f2, c.f7, c.annual_tmin),
        c.want);
  }
}

TEST(CropTexts, BandsAndBytes) {
  EXPECT_EQ(SubclimateName(1.1), "ECUATORIAL HUMEDO");
  EXPECT_EQ(SubclimateName(1.2), "TROPICAL HUMEDO");
  EXPECT_EQ(SubclimateName(3.7), "DESIERTO CONTINENTAL");
  EXPECT_EQ(SubclimateName(3.8), "DESIERTO PAMPEANO");
  EXPECT_EQ(SubclimateName(3.6), "");
  EXPECT_EQ(SubclimateName(5.0), "");
  EXPECT_EQ(SubclimateName(0), "");
  EXPECT_EQ(SubclimateName(6.9), "MEDITERRANEO CONTINENTAL SEMIARIDO");

  EXPECT_EQ(CropRecommendation(1.2).substr(0, 38),
            "Los cultivos principales son: el arroz");
  EXPECT_EQ(CropRecommendation(1.9).substr(0, 18), " La particularidad");
  EXPECT_EQ(CropRecommendation(1.5),
            "Los cultivos principales son: el sorgo, man\xED"
            " y algod\xF3"
            "n. El arroz, la ca\xF1"
            "a de az\xFA"
            "car y banana se riegan. Donde el num.  h\xED"
            "drico es < 4 los cultivos sin riego desaparecen.");
  EXPECT_EQ(CropRecommendation(2.4),
            "El principal cultivo es el trigo y otros cultivos cr\xED"
            "ofilos. La papa, los tr\xE9"
            "boles y pasturas cr\xED"
            "ofilas rinden bien, dependiendo del n\xFA"
            "mero h\xED"
            "drico. ");
  EXPECT_EQ(CropRecommendation(2.8), "Pasturas ralas para alpaca.");
  EXPECT_EQ(CropRecommendation(8.3).substr(0, 29),
            "Los cultivos principales son:");
  EXPECT_EQ(CropRecommendation(5.0), "");
  EXPECT_EQ(CropRecommendation(3.6), "");
  EXPECT_EQ(CropRecommendation(0), "");
}

// A record as the monthly stage leaves it: a warm, evenly humid station
// (ETP 100 mm and ppt 150 mm every month) that each case then bends.
PapadakisRecord HumidRecord() {
  PapadakisRecord r;
  for (int m = 0; m < 12; ++m) {
    r.tmax[m] = 27;
    r.tmin[m] = 15;
    r.ppt[m] = 150;
    r.etp[m] = 100;
    r.moisture_ratio[m] = 250;
    r.rain_ratio[m] = 150;
    r.thermal_letter[m] = 'U';
    r.humidity_letter[m] = 'w';
    r.abs_min[m] = 10;
  }
  r.tmax[0] = 24;
  r.tmax[6] = 30;
  r.annual_ppt = 1800;
  r.coldest_month = 1;
  r.coldest_tmax = 24;
  r.warmest_month = 7;
  r.warmest_tmax = 30;
  r.available_water = 400;  // E25 = 300
  r.thermal_number = '8';
  r.warmest6 = 28;
  r.lowest_tmine = 3;
  return r;
}

void SetPpt(PapadakisRecord& r, const MonthlySeries& ppt) {
  r.ppt = ppt;
  r.annual_ppt = 0;
  for (double p : ppt) r.annual_ppt += p;
}

TEST(ClassifyPapadakis, HumidityFormulas) {
  // HU (Humed, every month above 50), wettest "w", the driest month R = 80
  // ("y") and no other month at or below 100: rule 8 is the last that holds.
  PapadakisRecord r = HumidRecord();
  r.moisture_ratio[2] = 80;
  r.rain_ratio[2] = 80;
  r.humidity_letter[2] = 'y';
  r.moisture_ratio[7] = 400;
  ClassifyPapadakis(r);
  EXPECT_EQ(r.regime_word, "Humed");
  EXPECT_EQ(r.regime_code, "HU");
  EXPECT_DOUBLE_EQ(r.etp_annual, 1200);
  EXPECT_EQ(r.driest_month, 3);
  EXPECT_EQ(r.wettest_month, 8);
  EXPECT_EQ(r.humidity_formula, "wy1");

  // A summer-rain desert (ppt 225 mm < E22 = 264 mm, rA 0.19) with every
  // month at or below 50: "do" gives "dds".
  PapadakisRecord d = HumidRecord();
  SetPpt(d, {5, 5, 5, 5, 5, 60, 60, 60, 5, 5, 5, 5});
  d.available_water = 30;
  for (int m = 0; m < 12; ++m) {
    d.moisture_ratio[m] = d.rain_ratio[m] = d.ppt[m] / 2;
    d.humidity_letter[m] = d.ppt[m] / 2 > 25 ? 's' : 'a';
  }
  ClassifyPapadakis(d);
  EXPECT_EQ(d.regime_word, "Desert");
  EXPECT_EQ(d.regime_code, "do");
  EXPECT_EQ(d.humidity_formula, "dds");

  // The same desert drier than 0.09 of its demand is an absolute desert.
  SetPpt(d, {2, 2, 2, 2, 2, 20, 20, 20, 2, 2, 2, 2});
  ClassifyPapadakis(d);
  EXPECT_EQ(d.regime_code, "da");
  EXPECT_EQ(d.humidity_formula, "dd");

  // No moisture ratio reaches -1000: the wettest month is the rainiest.
  PapadakisRecord n = HumidRecord();
  n.moisture_ratio.fill(-5000);
  n.ppt[4] = 151;
  ClassifyPapadakis(n);
  EXPECT_EQ(n.wettest_month, 5);
}

TEST(ClassifyPapadakis, ThermalFormulaOrder) {
  PapadakisRecord r = HumidRecord();
  r.thermal_letter[0] = 'G';
  ClassifyPapadakis(r);  // warmest in July
  EXPECT_EQ(r.thermal_formula, "G8U");
  EXPECT_EQ(r.climatic_formula, "G8U" + r.humidity_formula);
  r.warmest_month = 6;
  ClassifyPapadakis(r);
  EXPECT_EQ(r.thermal_formula, "8GU");
  r.thermal_number = "";
  ClassifyPapadakis(r);
  EXPECT_EQ(r.thermal_formula, "GU");
}

TEST(ClassifyPapadakis, GroupsAndSubclimates) {
  struct Case {
    const char* what;
    void (*bend)(PapadakisRecord&);
    int group;
    double code;
    const char* name;
  } cases[] = {
      {"TN 9 but Ac below 7: group 2, no code",
       [](PapadakisRecord& r) {
         r.thermal_number = '9';
         r.abs_min[0] = 5;
       },
       2, 0, ""},
      {"TN 4 in group 2",
       [](PapadakisRecord& r) {
         r.thermal_number = '4';
         r.abs_min[0] = -5;
       },
       2, 2.4, "TIERRA FRIA ALTA"},
      {"winter rain makes group 6; coldest G gives 6.8",
       [](PapadakisRecord& r) {
         r.thermal_number = '9';
         r.abs_min[0] = 5;
         r.thermal_letter[0] = 'G';
         SetPpt(r, {300, 300, 200, 200, 200, 50, 50, 50, 150, 150, 150, 300});
       },
       6, 6.8, "MEDITERRANEO SUBTROPICAL SEMIARIDO"},
      {"group 1 below E44 gives 1.5",
       [](PapadakisRecord& r) {
         r.thermal_number = '9';
         SetPpt(r, {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40});
         r.available_water = 100;
         r.thermal_letter[0] = 'V';
         r.warmest_tmax = 34;
       },
       1, 1.5, "TROPICAL SEMIARIDO"},
      {"... unless a later rule holds (1.7)",
       [](PapadakisRecord& r) {
         r.thermal_number = '9';
         SetPpt(r, {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40});
         r.thermal_letter[0] = 'V';
       },
       1, 1.7, "TIERRA TEMPLADA HUMEDA"},
      {"group 4, coldest m gives 4.3",
       [](PapadakisRecord& r) {
         r.abs_min[0] = 1;
         r.thermal_letter[0] = 'm';
       },
       4, 4.3, "SEMITROPICAL CONTINENTAL"},
      {"group 4 with the code MO gives 4.1",
       [](PapadakisRecord& r) {
         r.abs_min[0] = 1;
         r.thermal_letter[0] = 'm';
         SetPpt(r, {50, 50, 50, 50, 50, 200, 200, 200, 50, 50, 50, 50});
       },
       4, 4.1, "SUBTROPICAL HUMEDO"},
      {"group 4 maritime: humid, mild summer, coldest L",
       [](PapadakisRecord& r) {
         r.abs_min[0] = 1;
         r.thermal_letter[0] = 'L';
         r.thermal_letter[6] = 'T';  // a warmest month U..Z would give 4.1
         r.warmest_tmax = 28;
       },
       4, 4.7, "SUBTROPICAL MARITIMO"},
      {"desert with coldest F, TN 6 and T6 over 25: 3.8",
       [](PapadakisRecord& r) {
         r.thermal_number = '6';
         r.thermal_letter[0] = 'F';
         r.warmest6 = 26;
         SetPpt(r, {5, 5, 5, 5, 5, 60, 60, 60, 5, 5, 5, 5});
         r.available_water = 30;
       },
       3, 3.8, "DESIERTO PAMPEANO"},
      {"no group rule holds",
       [](PapadakisRecord& r) { r.thermal_number = '5'; }, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PapadakisRecord r = HumidRecord();
    c.bend(r);
    ClassifyPapadakis(r);
    EXPECT_EQ(r.climate_group, c.group);
    EXPECT_DOUBLE_EQ(r.subclimate_code, c.code);
    EXPECT_EQ(r.subclimate_name, c.name);
  }
}

TEST(ClassifyPapadakis, ResetsEveryOutputForEachStation) {
  PapadakisRecord r = HumidRecord();
  r.thermal_number = '9';
  ClassifyPapadakis(r);
  ASSERT_EQ(r.climate_group, 1);
  ASSERT_EQ(r.group_name, "TROPICAL");
  ASSERT_NE(r.subclimate_code, 0);
  // The same record, refilled with a station that meets no group rule.
  r.thermal_number = '5';
  ClassifyPapadakis(r);
  EXPECT_EQ(r.climate_group, 0);
  EXPECT_EQ(r.group_name, "");
  EXPECT_EQ(r.subclimate_code, 0);
  EXPECT_EQ(r.subclimate_name, "");
}

}  // namespace
}  // namespace sirvela::cropclim::zoneclass
