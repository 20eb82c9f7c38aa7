/*
 * Checks the water-needs index from single steps up to the finished program. Small helpers build
 * points, months, a dry station and a soil with round numbers, so the expected values can be
 * followed by hand. The step tests feed points straight to the balance functions, the station
 * tests go through WaterNeedIndex, and one test runs the built program on a temporary drive and
 * reads its files. Rows are compared as text, widths and separators included.
 */
#include "cropclim/waterneed/waterneed.h"

#include <gtest/gtest.h>

#include <climits>

#include "cropclim/common/choice_file.h"
#include "stationdb/climate/calendar.h"
#include "stationdb/core/text.h"
#include "testing/station_kit.h"

namespace sirvela::cropclim::waterneed {
namespace {

using stationdb::kComputedMidMonthDay;
using stationdb::kDaysInMonth;

// ETo is fixed at 100, so a KC of 0.5 means a need of 50. kc is read by pe's index and must be at
// least as long.
std::vector<NeedPoint> Points(std::vector<double> pe, std::vector<double> kc) {
  std::vector<NeedPoint> pt;
  for (size_t i = 0; i < pe.size(); ++i) {
    NeedPoint p;
    p.day = 100 + 30 * static_cast<int>(i);
    p.pe = pe[i];
    p.eto = 100;
    p.kc = kc[i];
    pt.push_back(p);
  }
  return pt;
}

// With 50 mm held at the start, a balance of -40 leaves 10. The next -50 falls 40 short and, out
// of a season need of 200, costs 20 points; the last -50 finds nothing left and costs 25 more,
// giving 55.
TEST(NeedBalance, WorkedExamples) {
  auto pt = Points({10, 50, 0}, {0.5, 1.0, 0.5});
  RunNeedBalance(100, 0.5, &pt);
  struct Want {
    double nh, bh, rs, exc, def, isnh;
  } want[] = {{50, -40, 10, 0, 0, 100},
              {100, -50, 0, 0, 40, 80},
              {50, -50, 0, 0, 50, 55}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(pt[i].nh, want[i].nh);
    EXPECT_DOUBLE_EQ(pt[i].bh, want[i].bh);
    EXPECT_DOUBLE_EQ(pt[i].rs, want[i].rs);
    EXPECT_DOUBLE_EQ(pt[i].exc, want[i].exc);
    EXPECT_DOUBLE_EQ(pt[i].def, want[i].def);
    EXPECT_DOUBLE_EQ(pt[i].isnh, want[i].isnh);
  }

  // Now 50 + 250 = 300 mm overfills the zone by 200, more than its capacity, which costs 3 points.
  // The reserve then falls to 50 and 10 without a deficit, so 97 holds to the end.
  pt = Points({300, 50, 0}, {0.5, 1.0, 0.4});
  RunNeedBalance(100, 0.5, &pt);
  EXPECT_DOUBLE_EQ(pt[0].rs, 100);
  EXPECT_DOUBLE_EQ(pt[1].rs, 50);
  EXPECT_DOUBLE_EQ(pt[2].rs, 10);
  EXPECT_DOUBLE_EQ(pt[0].exc, 200);
  for (const auto& p : pt) EXPECT_DOUBLE_EQ(p.isnh, 97);

  pt =
      Points({150, 120, 110}, {0.5, 1.0, 0.5});  // at capacity, no large excess
  // The excesses are 100, 20 and 60. The first equals the capacity, and only a larger one lowers
  // the index.
  RunNeedBalance(100, 1.0, &pt);
  for (const auto& p : pt) EXPECT_DOUBLE_EQ(p.isnh, 100);
}

std::vector<MonthEntry> Months() {
  std::vector<MonthEntry> e;
  for (int m = 0; m < 12; ++m)
    e.push_back(
        {kComputedMidMonthDay[m], 10.0 * (m + 1), 100.0 + m, kDaysInMonth[m]});
  return e;
}

TEST(NeedPoints, ProratedSowingAndHarvest) {
  std::vector<NeedPoint> pt;
  ASSERT_TRUE(BuildNeedPoints(Months(), 79, 60, &pt));  // 20 March, harvest 139
  ASSERT_EQ(pt.size(), 3u);
  EXPECT_EQ(pt[0].day, 105);
  // April's share runs from the sowing day to mid-month, both days counted: 105 - 79 + 1 = 27.
  EXPECT_DOUBLE_EQ(pt[0].pe, 27 * 40 / 30.0);
  EXPECT_DOUBLE_EQ(pt[0].eto, 27 * 103 / 30.0);
  EXPECT_EQ(pt[1].day, 136);
  EXPECT_DOUBLE_EQ(pt[1].pe, 50);
  EXPECT_EQ(pt[2].day, 139);  // June's point replaced by the harvest share
  EXPECT_DOUBLE_EQ(pt[2].pe, (139 - 136) * 60 / 30.0);

  // 79 + 57 = 136 is itself a mid-month day, so the whole of May is taken and nothing is prorated.
  ASSERT_TRUE(BuildNeedPoints(Months(), 79, 57, &pt));  // harvest on mid-May
  EXPECT_EQ(pt.back().day, 136);
  EXPECT_DOUBLE_EQ(pt.back().pe, 50);

  std::array<MonthEntry, 12> a{};
  auto v = Months();
  std::copy(v.begin(), v.end(), a.begin());
  // Harvest on 300 + 150 = 450 falls in the next year. The twelve months alone end before that, so
  // CycleEntries has to supply entries numbered past 365, such as mid-March at 74 + 365 = 439.
  ASSERT_TRUE(BuildNeedPoints(CycleEntries(a, 300, 150), 300, 150, &pt));
  EXPECT_EQ(pt.front().day, 319);  // November's share
  EXPECT_DOUBLE_EQ(pt.front().pe, (319 - 300 + 1) * 110 / 30.0);
  EXPECT_EQ(pt.back().day, 450);
  EXPECT_DOUBLE_EQ(pt.back().pe, (450 - 439) * 40 / 30.0);  // April's length

  // Harvest on day 12 comes before the first mid-month day, so there is no earlier one to count
  // from.
  EXPECT_FALSE(
      BuildNeedPoints(Months(), 2, 10, &pt));  // harvest within the first entry
  EXPECT_FALSE(
      BuildNeedPoints(Months(), 300, 60, &pt));  // harvest after the last entry
}

// Pe 10 and ETo 120 every month.
BalanceStation DryStation() {
  BalanceStation s;
  s.name = stationdb::PadRight("EST", 70);
  for (int m = 0; m < 12; ++m)
    s.months[m] = {kComputedMidMonthDay[m], 10.0, 120.0, kDaysInMonth[m]};
  return s;
}

// HA 100 mm/m over 1 m of soil (HA x D = 100 with deeper roots), half full.
SoilRecord HalfFullSoil() {
  SoilRecord soil;
  soil.available_water = 100;
  soil.initial_moisture = 50;
  soil.depth = 1.0;
  return soil;
}

TEST(NeedStation, RowsAndIsnhtAlone) {
  BalanceStation s = DryStation();
  CropRecord crop;
  crop.name = "FRIJOL";
  crop.sowing_day = 166;
  crop.cycle_length = 62;  // harvest on mid-August
  crop.max_root_depth = 2.0;
  crop.kc.fill(0.5);
  SoilRecord soil = HalfFullSoil();  // D = 1.0, HA x D = 100
  // Item 14 alone leaves the first two rows empty but still ended by CRLF, so the total stands on
  // the third line.
  NeedFlags only14{};
  only14[14] = 1;
  NeedStationResult r = WaterNeedIndex(s, crop, soil, "s", only14);
  // Points 166 (1/30 of June), 196 and 228 (whole months): NH 2, 60, 60
  // (SNH 122); RS 48.33, then deficits 1.67 and 50: ISNH 100, 98.63, 57.65.
  EXPECT_EQ(r.csv, "\r\n\r\n   57.65\r\n");
  NeedFlags f{};
  f[3] = f[4] = f[13] = 1;
  r = WaterNeedIndex(s, crop, soil, "c:\\s.sue", f);
  EXPECT_EQ(r.csv,
            "   166,  100.00,\"c:\\s.sue\",\r\n"
            "   196,   98.63,\"c:\\s.sue\",\r\n"
            "   228,   57.65,\"c:\\s.sue\",\r\n");
  EXPECT_EQ(NeedHeader(f), "04=DJUL, 13= ISNH,03= ARCHIVO DE SUELO,  ,\r\n");

  // The estimate: BH = 40 - 0.3 x 120 = 4 a month from January, stopping
  // after June (the first entry at or after the sowing day): 24 of 100.
  std::vector<MonthEntry> e;
  for (int m = 0; m < 12; ++m)
    e.push_back({kComputedMidMonthDay[m], 40.0, 120.0, kDaysInMonth[m]});
  EXPECT_DOUBLE_EQ(EstimatedInitialFraction(e, 166, 100), 0.24);
  EXPECT_DOUBLE_EQ(EstimatedInitialFraction(e, 166, 0), 0);
}

// Records edited by hand: 32-bit extremes never overflow the day arithmetic
// (the sanitizer build checks it), and a need too large for a double is
// written as the missing-value marker "9999", never as "Inf" or "Nan".
TEST(NeedStation, ExtremeCropRecords) {
  BalanceStation s = DryStation();
  SoilRecord soil = HalfFullSoil();
  NeedFlags all{};
  all.fill(1);
  // Harvest is sowing day plus cycle length. INT_MAX + INT_MAX does not fit an int, while INT_MIN
  // + 10 - 10 lands exactly on the lowest value that does.
  struct Case {
    const char* what;
    int sowing, cycle;
  } cases[] = {
      {"largest", INT_MAX, INT_MAX},
      {"smallest sowing day", INT_MIN, 200},
      {"smallest cycle", 166, INT_MIN},
      {"harvest at the smallest day", INT_MIN + 10, -10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CropRecord crop;
    crop.sowing_day = c.sowing;
    crop.cycle_length = c.cycle;
    crop.max_root_depth = 2.0;
    crop.kc.fill(0.5);
    NeedStationResult r = WaterNeedIndex(s, crop, soil, "s", all);
    EXPECT_EQ(r.csv.find("Inf"), std::string::npos) << r.csv;
  }
  CropRecord crop;
  crop.sowing_day = 166;
  crop.cycle_length = 62;
  crop.max_root_depth = 2.0;
  // The largest double is near 1.8e308, so this KC times a monthly ETo becomes infinite. BH = Pe -
  // NH is then minus infinity, and both cells must read 9999.
  crop.kc.fill(1e308);
  NeedFlags nh{};
  nh[8] = nh[9] = 1;
  s.months[6].eto = 1e10;  // July: NH = 1e308 x 1e10
  NeedStationResult r = WaterNeedIndex(s, crop, soil, "s", nh);
  EXPECT_EQ(r.csv.find("Inf"), std::string::npos) << r.csv;
  EXPECT_NE(r.csv.find("\r\n    9999,    9999,\r\n"), std::string::npos)
      << r.csv;
}

// Lays out the files before the program starts: run configuration, a station, the list naming it,
// crop and soil records, and the choice file that names both records.
TEST(WaterNeedProgram, HeadlessRun) {
  testing::TempDrive drive;
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({15}));
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli",
                        testing::SampleStationRecord("A"));
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,A"});
  CropRecord crop;
  crop.name = "MAIZ";
  crop.sowing_day = 150;
  crop.cycle_length = 120;
  crop.max_root_depth = 1.0;
  crop.kc.fill(0.8);
  WriteCropRecord("c:\\vnd\\sirv24\\maiz.cul", crop);
  SoilRecord soil;
  soil.available_water = 150;
  // 999 sends the run through the estimated reserve instead of a stored percentage.
  soil.initial_moisture = 999;
  soil.depth = 1.2;
  WriteSoilRecord("c:\\vnd\\sirv24\\franarc.sue", soil);
  WriteChoiceFile(
      {"c:\\vnd\\sirv24\\maiz.cul", "c:\\vnd\\sirv24\\franarc.sue"});
  // The environment points drive C at the temporary folder, so the program and the test see the
  // same files.
  auto r = testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/waterneed"},
                               {"SIRVELA_DRIVE_C=" + drive.root(),
                                "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  EXPECT_EQ(r.status, 0) << r.output;
  // The tool's letter A takes the place of the last letter of MEXICO.
  std::string csv = drive.Read("c:\\vnd\\sirv24\\MEXICA.CSV");
  EXPECT_NE(csv.find("14= ISNHT,\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find("14 = ISNH TOTAL EN EL CICLO DEL CULTIVO"),
            std::string::npos);
  std::string log = drive.Read("c:\\vnd\\sirv24\\risnh1.txt");
  EXPECT_NE(log.find("Proceso terminado \r\n"), std::string::npos) << log;
}

TEST(NeedSteps, InitialFraction) {
  // BH = 40 - 0.3 x 120 = 4 a month from January to June: 24 of 100.
  std::vector<MonthEntry> e;
  for (int m = 0; m < 12; ++m)
    e.push_back({kComputedMidMonthDay[m], 40.0, 120.0, kDaysInMonth[m]});
  // Only 999 itself asks for the estimate; 998 is treated as a percentage, divided by 100 and not
  // limited, hence 9.98.
  struct Case {
    double initial_moisture, want;
  } cases[] = {{999, 0.24}, {50, 0.5}, {0, 0}, {100, 1}, {998, 9.98}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial_moisture);
    SoilRecord soil;
    soil.initial_moisture = c.initial_moisture;
    EXPECT_DOUBLE_EQ(InitialFraction(soil, e, 166, 100), c.want);
  }
}

TEST(NeedSteps, NeedAndBalance) {
  auto pt = Points({10, 50, 0}, {0.5, 1.0, 0.25});
  pt[1].exc = 5;  // left over from an earlier balance
  pt[2].def = 7;
  EXPECT_DOUBLE_EQ(NeedAndBalance(&pt), 50 + 100 + 25);
  const double nh[] = {50, 100, 25}, bh[] = {-40, -50, -25};
  for (size_t j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_DOUBLE_EQ(pt[j].nh, nh[j]);
    EXPECT_DOUBLE_EQ(pt[j].bh, bh[j]);
    EXPECT_EQ(pt[j].exc, 0);
    EXPECT_EQ(pt[j].def, 0);
  }
}

// The reserve of a root zone of 100 mm from the balances BH of the points.
TEST(NeedSteps, ReserveAndIndex) {
  // Deficit at sowing: 50 - 60 = -10, and 10 out of 200 is 5 points. Later excess: 50 + 250 passes
  // 100 by 200 and costs 3 points, then 100 - 150 is 50 short out of 100, so 97 drops to 47.
  struct Case {
    const char* what;
    double fraction, snh;
    std::vector<double> bh;
    std::vector<double> rs, exc, def, isnh;
  } cases[] = {
      {"a deficit at sowing", 0.5, 200, {-60}, {0}, {0}, {10}, {95}},
      {"an excess of exactly the capacity",
       1,
       200,
       {100},
       {100},
       {100},
       {0},
       {100}},
      {"an excess over the capacity at sowing",
       1,
       200,
       {100.5},
       {100},
       {100.5},
       {0},
       {97}},
      {"a later excess, then a deficit",
       0.5,
       100,
       {0, 250, -150},
       {50, 100, 0},
       {0, 200, 0},
       {0, 0, 50},
       {100, 97, 47}},
      {"no need to weigh a deficit against",
       0,
       0,
       {-10},
       {0},
       {0},
       {10},
       {100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<NeedPoint> pt(c.bh.size());
    // Only BH is given; EXC and DEF keep their default 0, which ReserveAndIndex relies on for
    // points within range.
    for (size_t j = 0; j < pt.size(); ++j) pt[j].bh = c.bh[j];
    ReserveAndIndex(100, c.fraction, c.snh, &pt);
    for (size_t j = 0; j < pt.size(); ++j) {
      SCOPED_TRACE(j);
      EXPECT_DOUBLE_EQ(pt[j].rs, c.rs[j]);
      EXPECT_DOUBLE_EQ(pt[j].exc, c.exc[j]);
      EXPECT_DOUBLE_EQ(pt[j].def, c.def[j]);
      EXPECT_DOUBLE_EQ(pt[j].isnh, c.isnh[j]);
    }
  }
}

TEST(NeedSteps, RowsInFlagOrder) {
  std::vector<NeedPoint> pt(2);
  // The values follow the field order of NeedPoint and need not agree with one another, as
  // NeedRows does not recalculate them. Day 400 comes out as 35, while 365 is left alone.
  pt[0] = {400, 12.5, 150, 0.85, 127.5, -115, 0, 0, 15, 92.5};
  pt[1] = {365, 0, 0, 0, 0, 0, 0, 0, 0, 80};
  NeedFlags all{};
  all.fill(1);
  NeedFlags no_total = all;
  // Item 13 still prints 80.00 for the last point; item 14 would repeat it at the end of that row.
  no_total[14] = 0;
  struct Case {
    const char* what;
    NeedFlags flags;
    const char* want;
  } cases[] = {
      {"every flag", all,
       "\"EST\",\"FRIJOL\",    35,  12.50, 150.00,   0.85,  127.50, -115.00,"
       "    0.00,    0.00,   15.00,   92.50,\"c:\\s.sue\",\r\n"
       "\"EST\",\"FRIJOL\",   365,   0.00,   0.00,   0.00,    0.00,    0.00,"
       "    0.00,    0.00,    0.00,   80.00,\"c:\\s.sue\",   80.00\r\n"},
      {"no total", no_total,
       "\"EST\",\"FRIJOL\",    35,  12.50, 150.00,   0.85,  127.50, -115.00,"
       "    0.00,    0.00,   15.00,   92.50,\"c:\\s.sue\",\r\n"
       "\"EST\",\"FRIJOL\",   365,   0.00,   0.00,   0.00,    0.00,    0.00,"
       "    0.00,    0.00,    0.00,   80.00,\"c:\\s.sue\",\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NeedRows(pt, "EST", "FRIJOL", "c:\\s.sue", c.flags), c.want);
  }
}

}  // namespace
}  // namespace sirvela::cropclim::waterneed
