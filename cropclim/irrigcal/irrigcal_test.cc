/*
 * Checks the irrigation calendar from its single steps up to the finished program. The step tests
 * set points or series by hand; the station tests build a crop, a climate and a soil with the
 * helpers here and pass them to IrrigationCalendar. The program test writes input files to a
 * temporary drive and runs the binary. Expected texts include the padding and the \r\n line ends.
 */
#include "cropclim/irrigcal/irrigcal.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "cropclim/common/choice_file.h"
#include "stationdb/climate/calendar.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"
#include "testing/station_kit.h"

namespace sirvela::cropclim::irrigcal {
namespace {

using stationdb::kComputedMidMonthDay;
using stationdb::kDaysInMonth;

// The size test must come first: with a suffix longer than the text the unsigned difference would
// wrap and compare would throw out_of_range.
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

TEST(WaterBalanceShared, CycleMarksAndCrossing) {
  // Entry 0 stays 0; the eleven marks after it lie a tenth of the cycle apart with the fraction
  // dropped: 100 + 12.5 = 112.5 gives 112, and the last is 100 + 125 = 225.
  EXPECT_EQ(CycleMarks(100, 125),
            (std::array<int, 12>{0, 100, 112, 125, 137, 150, 162, 175, 187, 200,
                                 212, 225}));
  std::array<MonthEntry, 12> months{};
  for (int m = 0; m < 12; ++m)
    months[m] = {kComputedMidMonthDay[m], 10.0 + m, 100.0 + m, kDaysInMonth[m]};
  // 300 + 150 = 450 runs past day 365, so the list starts at the mid-month day before sowing, 288,
  // and the months of the next year have 365 added: 74 becomes 439.
  auto crossing = CycleEntries(months, 300, 150);
  ASSERT_EQ(crossing.size(), 12u);
  EXPECT_EQ(crossing.front().day, 288);
  EXPECT_EQ(crossing[5].day, 74 + 365);
  EXPECT_EQ(crossing.back().day, 258 + 365);
  EXPECT_EQ(CycleEntries(months, 100, 100).front().day, 16);
  EXPECT_TRUE(CycleEntries(months, 10, 360)
                  .empty());  // crossing, sown before 16 January
}

TEST(Irrigations, WorkedExamples) {
  // In the first case the water falls from 100 on day 110 to 40 on day 140, 2 a day, and meets 60
  // on day 130; the depth is 100 - 60 = 40. In the second the line runs from day 110 to day 170, 1
  // a day, and gives day 150; a line from day 140 would give 155. The third is the first without
  // its last point and yields no event.
  struct Case {
    const char* what;
    std::vector<double> x, w, t, c;
    std::vector<Irrigation> want;
  } cases[] = {
      {"one event on day 130",
       {100, 110, 140, 170},
       {200, 100, 40, 30},
       {0, 60, 60, 60},
       {0, 100, 100, 100},
       {{130, 40}}},
      {"line from the point of day 110",
       {100, 110, 140, 170},
       {200, 100, 80, 40},
       {0, 60, 60, 60},
       {0, 100, 100, 100},
       {{150, 40}}},
      {"three points: none",
       {100, 110, 140},
       {200, 100, 40},
       {0, 60, 60},
       {0, 100, 100},
       {}},
      {"a level at the threshold is not above it",
       {100, 110, 140},
       {200, 60, 40},
       {0, 60, 60},
       {0, 100, 100},
       {{110, 40}}},
      {"first point dry: depth 0 at sowing",
       {100, 110},
       {0, 80},
       {0, 60},
       {0, 100},
       {{100, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Water equal to the threshold counts as having reached it, so the fourth case has its event
    // on day 110 itself. In the fifth, threshold and target are both 0 at sowing, and the event is
    // still listed.
    auto got = FindIrrigations(c.x, c.w, c.t, c.c);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].day, c.want[i].day, 1e-9);
      EXPECT_NEAR(got[i].depth, c.want[i].depth, 1e-9);
    }
  }
  Point meet;
  EXPECT_FALSE(
      LineIntersection({1, 1}, {1, 5}, {0, 0}, {2, 2}, &meet));  // vertical
  EXPECT_FALSE(
      LineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 2}, &meet));  // parallel
}

// While the refill target still ramps up, a crossing can sit at or above the
// refill level: no positive depth exists there. The search must record no
// event for it and finish.
TEST(Irrigations, CrossingWithoutPositiveDepthDoesNotHang) {
  auto start = std::chrono::steady_clock::now();
  // The target is 20 and 40 on days 110 and 140, under the threshold of 60, and passes 60 only on
  // its way to 100 on day 170. Until then a refill would have no positive depth.
  auto got = FindIrrigations({100, 110, 140, 170}, {50, 30, 10, 5},
                             {0, 60, 60, 60}, {0, 20, 40, 100});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  for (const auto& e : got) EXPECT_GT(e.depth, 0);
  EXPECT_LE(got.size(), kMaxIrrigations);
}

// Pe is 10 in January and rises by 10 a month to 120, so an interpolated value tells which two
// months it lies between.
std::vector<MonthEntry> Months() {
  std::vector<MonthEntry> e;
  for (int m = 0; m < 12; ++m)
    e.push_back(
        {kComputedMidMonthDay[m], 10.0 * (m + 1), 100.0 + m, kDaysInMonth[m]});
  return e;
}

TEST(IrrigPoints, SowingAndHarvestDays) {
  std::vector<IrrigPoint> pt;
  // The harvest, 105 + 60 = 165, is 29 of the 30 days from May (day 136, Pe 50) to June (day 166,
  // Pe 60), which gives 59.67.
  ASSERT_TRUE(BuildIrrigPoints(Months(), 105, 60,
                               &pt));  // sown on April's mid-month day
  ASSERT_EQ(pt.size(), 3u);            // April's day is not repeated as point 2
  EXPECT_EQ(pt[0].day, 105);
  EXPECT_DOUBLE_EQ(pt[0].pe, 40);
  EXPECT_EQ(pt[1].day, 136);
  EXPECT_EQ(pt[2].day, 165);  // H = 165, interpolated between May and June
  EXPECT_NEAR(pt[2].pe, 50 + 10 * (165 - 136) / 30.0, 1e-12);

  // Before the first entry the line starts at day 0: day 8 is halfway from 120 there to 10 on day
  // 16, so Pe is 65.
  ASSERT_TRUE(BuildIrrigPoints(Months(), 8, 30, &pt));  // before 16 January
  EXPECT_NEAR(pt[0].pe, 120 + (10 - 120) * 8 / 16.0,
              1e-12);  // day 0 holds December's

  auto crossing = CycleEntries(
      [] {
        std::array<MonthEntry, 12> a{};
        auto v = Months();
        std::copy(v.begin(), v.end(), a.begin());
        return a;
      }(),
      300, 150);
  ASSERT_TRUE(BuildIrrigPoints(crossing, 300, 150, &pt));
  EXPECT_EQ(pt.front().day, 300);
  EXPECT_EQ(pt.back().day, 450);
  EXPECT_NEAR(pt.back().pe, 30 + (40 - 30) * (450 - 439) / 31.0, 1e-12);
  // The harvest would be on day 355 + 8 = 363, and the list has no entry after it to interpolate
  // towards.
  EXPECT_FALSE(
      BuildIrrigPoints(Months(), 355, 8, &pt));  // harvest after the last entry
}

// Harvest falls on day 150 + 120 = 270 and the roots are full on day 210. Tests that need other
// values change their own copy.
CropRecord TestCrop() {
  CropRecord c;
  c.name = "MAIZ, TEMPORAL";
  c.sowing_day = 150;
  c.cycle_length = 120;
  c.max_root_depth = 1.0;
  c.days_to_max_root_depth = 60;
  for (int k = 0; k <= 10; ++k) {
    c.kc[k] = 0.4 + 0.07 * k;
    c.p[k] = 0.5;
  }
  return c;
}

// Pe 5 and ETo 150 every month.
BalanceStation DryStation() {
  BalanceStation s;
  s.name = stationdb::PadRight("LA ESTACION", 70);
  for (int m = 0; m < 12; ++m)
    s.months[m] = {kComputedMidMonthDay[m], 5.0, 150.0, kDaysInMonth[m]};
  return s;
}

// HA 150 mm/m, full at sowing.
SoilRecord FullSoil() {
  SoilRecord soil;
  soil.available_water = 150;
  soil.initial_moisture = 100;
  return soil;
}

TEST(IrrigationCalendar, RowsCalendarAndFlag12) {
  BalanceStation s = DryStation();
  SoilRecord soil = FullSoil();
  IrrigFlags flags{};
  flags[4] = flags[9] = flags[12] = 1;
  IrrigStationResult r = IrrigationCalendar(
      s, TestCrop(), soil, "c:\\vnd\\sirv24\\franarc.sue", flags);
  EXPECT_TRUE(r.log.empty());
  // Points: sowing 150, 166, 196, 228, 258, harvest 270.
  std::string want_rows =
      "   150,    150.00,\r\n"
      "   166,     81.00,\r\n";
  // Day 166 has Kc 0.47 + 0.07 x 4 / 12 = 0.4933, so the store goes from 150 to 150 + 5 - 150 x
  // 0.4933 = 81.
  EXPECT_EQ(r.csv.substr(0, want_rows.size()), want_rows);
  EXPECT_NE(r.csv.find("Calendario de riego\r\n   mes,   dia,      Lamina\r\n"),
            std::string::npos);
  EXPECT_NE(r.csv.find(" Total,      ,      "), std::string::npos);

  flags[12] = 0;
  IrrigStationResult off = IrrigationCalendar(s, TestCrop(), soil, "x", flags);
  EXPECT_TRUE(EndsWith(off.csv,
                       "Calendario de riego\r\n   mes,   dia,      Lamina\r\n"))
      << off.csv;

  BalanceStation wet = s;
  // Pe 400 exceeds the most the crop can use, 150 x 1.1 = 165, so the store stays full and does
  // not fall to the threshold.
  for (auto& m : wet.months) m.pe = 400;
  IrrigStationResult none =
      IrrigationCalendar(wet, TestCrop(), soil, "x", flags);
  EXPECT_TRUE(EndsWith(none.csv,
                       "\r\nCon los datos de Clima, Suelo y Cultivo\r\nNo  se  "
                       "requiere de  riego o faltan \r\n"
                       "datos para calcular. Revise sus datos.\r\n"))
      << none.csv;
  EXPECT_EQ(none.log.size(), 2u);

  BalanceStation gap = s;
  // 9999 marks July's ETo as missing. One such month inside the cycle stops the station: no rows
  // at all, just the two log lines.
  gap.months[6].eto = 9999;
  IrrigStationResult missing =
      IrrigationCalendar(gap, TestCrop(), soil, "x", flags);
  EXPECT_EQ(missing.csv, "");
  EXPECT_EQ(missing.log, (std::vector<std::string>{
                             "Existen datos climaticos faltantes",
                             "No procede el calculo del CALENDARIO DE RIEGO"}));
}

// A record edited by hand may hold any 32-bit number: the cycle arithmetic
// never overflows (the sanitizer build checks it), and a calendar whose events
// fall outside the days of a year is reported as one that cannot be
// calculated, never as a row of month 0, day 0.
TEST(IrrigationCalendar, ExtremeCropRecords) {
  BalanceStation s = DryStation();
  SoilRecord soil = FullSoil();
  IrrigFlags flags{};
  flags.fill(1);
  const std::string cannot =
      "Con los datos de Clima, Suelo y Cultivo\r\nNo  se  requiere de  riego "
      "o faltan \r\ndatos para calcular. Revise sus datos.\r\n";
  struct Case {
    const char* what;
    int sowing, cycle, roots;
    double kc;
  } cases[] = {
      {"largest sowing day and cycle", INT_MAX, INT_MAX, INT_MAX, 0.5},
      {"smallest sowing day", INT_MIN, 100, 60, 0.5},
      {"smallest cycle", 150, INT_MIN, INT_MIN, 0.5},
      {"sowing day 0", 0, 100, 60, 0.5},
      {"roots never full", 150, 120, INT_MAX, 0.5},
      {"huge Kc", 150, 120, 60, 1e308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CropRecord crop = TestCrop();
    crop.sowing_day = c.sowing;
    crop.cycle_length = c.cycle;
    crop.days_to_max_root_depth = c.roots;
    // With 1e308 the product with an ETo of 150 exceeds the range of a double and becomes
    // infinite; the checks below want no trace of that in the text.
    crop.kc.fill(c.kc);
    IrrigStationResult r = IrrigationCalendar(s, crop, soil, "x", flags);
    EXPECT_EQ(r.csv.find("     0,     0,"), std::string::npos) << r.csv;
    EXPECT_EQ(r.csv.find("Inf"), std::string::npos) << r.csv;
    EXPECT_EQ(r.csv.find("Nan"), std::string::npos) << r.csv;
  }
  // Sown on day 0 with a dry soil: the first event falls on day 0.
  soil.initial_moisture = 0;
  CropRecord crop = TestCrop();
  crop.sowing_day = 0;
  IrrigStationResult r = IrrigationCalendar(s, crop, soil, "x", flags);
  EXPECT_TRUE(EndsWith(r.csv, cannot)) << r.csv;
  EXPECT_EQ(r.log.size(), 2u);
}

TEST(IrrigationCalendar, HeaderAndLegend) {
  IrrigFlags flags{};
  flags[3] = flags[4] = flags[12] = 1;
  // The number is the flag and not the position: the soil path, 03, is the last cell of a row and
  // so follows 04 here. The legend puts 12 before 03.
  EXPECT_EQ(IrrigHeader(flags),
            "04=DJUL, 03= ARCHIVO DE SUELO,  12= MES,DIA,LAMINA,Y LAMINA "
            "TOTAL,,\r\n");
  std::string legend = IrrigLegend(flags);
  EXPECT_EQ(legend.size(), 3u * 68);
  EXPECT_EQ(legend.substr(0, 16), "04 = DIA JULIANO");
  EXPECT_EQ(legend.substr(68, 34), "12 = MES,DIA,LAMINA,Y LAMINA TOTAL");
  EXPECT_EQ(legend.substr(136, 21), "03 = ARCHIVO DE SUELO");
}

TEST(IrrigCalProgram, HeadlessRun) {
  // The program is a separate process, so its input files must be in place before RunProgram
  // starts it; SIRVELA_DRIVE_C tells it which directory stands for drive c.
  testing::TempDrive drive;
  stationdb::RunConfiguration c = testing::RunConfigWithStates({15});
  testing::WriteRunConfig(drive, c);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli",
                        testing::SampleStationRecord("A"));
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,A"});
  WriteCropRecord("c:\\vnd\\sirv24\\maiz.cul", TestCrop());
  SoilRecord soil;
  soil.available_water = 150;
  soil.initial_moisture = 80;
  soil.depth = 1.2;
  WriteSoilRecord("c:\\vnd\\sirv24\\franarc.sue", soil);
  WriteChoiceFile(
      {"c:\\vnd\\sirv24\\maiz.cul", "c:\\vnd\\sirv24\\franarc.sue"});
  auto r = testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/irrigcal"},
                               {"SIRVELA_DRIVE_C=" + drive.root(),
                                "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  EXPECT_EQ(r.status, 0) << r.output;
  std::string csv = drive.Read("c:\\vnd\\sirv24\\MEXICB.CSV");
  EXPECT_EQ(csv.substr(0, 27),
            "\"01=  Estaci\xA2"
            "n (Loacalidad)");
  EXPECT_NE(csv.find("Calendario de riego"), std::string::npos) << csv;
  std::string log = drive.Read("c:\\vnd\\sirv24\\rriego1.txt");
  // The 53 characters are the 51 of first_log_line, final space included, and \r\n, so nothing may
  // be logged before it.
  EXPECT_EQ(log.substr(0, 53),
            "Inicia CALCULO DEL Calendario de Riego de Cultivos \r\n");
  EXPECT_NE(log.find("Proceso terminado \r\n"), std::string::npos);
  EXPECT_NE(drive.Read("c:\\vnd\\sirv24\\MEXICB.HTM")
                .find("<title>CALCULO DEL Calendario de Riego de "
                      "Cultivos PARA c:\\vnd\\sirv24\\MEXICO</title>"),
            std::string::npos);
}

std::vector<IrrigPoint> PointsOn(std::vector<int> days) {
  std::vector<IrrigPoint> pt;
  for (int d : days) {
    IrrigPoint p;
    p.day = d;
    pt.push_back(p);
  }
  return pt;
}

TEST(IrrigSteps, CoefficientsBetweenTheCycleMarks) {
  // A = 150, B = 120: marks every 12 days from 150 to 270; Kc 0.4 + 0.07 k
  // and P 0.3 + 0.02 k at mark k + 1.
  CropRecord crop = TestCrop();
  for (int k = 0; k <= 10; ++k) crop.p[k] = 0.3 + 0.02 * k;
  // Day 166 is 4 days past the mark at 162, whose Kc is 0.47. Day 258 is exactly the mark 150 + 9
  // x 12, so it takes Kc[9] = 0.4 + 0.63 = 1.03 with nothing to interpolate.
  auto pt = PointsOn({150, 166, 196, 228, 258, 270});
  AssignIrrigCoefficients(crop, &pt);
  struct Want {
    double kc, p;
  } want[] = {
      {0.4, 0.3},                                      // sowing: Kc[0], P[0]
      {0.47 + 0.07 * 4 / 12, 0.32 + 0.02 * 4 / 12},    // 162..174
      {0.61 + 0.07 * 10 / 12, 0.36 + 0.02 * 10 / 12},  // 186..198
      {0.82 + 0.07 * 6 / 12, 0.42 + 0.02 * 6 / 12},    // 222..234
      {1.03, 0.48},                                    // on mark 10
      {1.1, 0.5},                                      // harvest: Kc[10], P[10]
  };
  for (size_t j = 0; j < pt.size(); ++j) {
    SCOPED_TRACE(pt[j].day);
    EXPECT_NEAR(pt[j].kc, want[j].kc, 1e-12);
    EXPECT_NEAR(pt[j].p, want[j].p, 1e-12);
  }
}

TEST(IrrigSteps, WaterBalanceThresholdsAndRefill) {
  struct Case {
    const char* what;
    double fraction;
    std::vector<double> want;
  } cases[] = {
      // 50, + 80 - 100 x 0.5, + 100 - 50 x 1 capped at 100, + 0 - 120 x 0.5.
      {"half full", 0.5, {50, 80, 100, 40}},
      {"the sowing store is not capped", 1.5, {150, 100, 100, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto pt = PointsOn({150, 166, 196, 228});
    // The sowing point gets no Pe or ETo, as its store comes from the fraction alone. In the
    // second case 150 + 80 - 50 = 180 is cut to 100, then 100 + 100 - 50 is cut again, and 100 -
    // 60 leaves 40.
    pt[1].pe = 80, pt[1].eto = 100, pt[1].kc = 0.5;
    pt[2].pe = 100, pt[2].eto = 50, pt[2].kc = 1;
    pt[3].pe = 0, pt[3].eto = 120, pt[3].kc = 0.5;
    IrrigWaterBalance(100, c.fraction, &pt);
    for (size_t j = 0; j < pt.size(); ++j)
      EXPECT_DOUBLE_EQ(pt[j].wf, c.want[j]);
  }

  // HA x D = 150, roots full 60 days after sowing on day 150 (day 210).
  auto pt = PointsOn({150, 166, 196, 210, 228});
  for (auto& p : pt) p.p = 0.5;
  pt[0].p = 0.3;
  pt[4].p = 0.2;
  // The first 150 is the capacity in mm, the second the sowing day. TH at sowing is 0 although P
  // is 0.3 there, while the last point gives 150 x (1 - 0.2) = 120. CAP is 150 x 16 / 60 = 40 on
  // day 166 and stays at 150 from day 210 on.
  ThresholdsAndRefillTargets(150, 150, 60, &pt);
  const double th[] = {0, 75, 75, 75, 120};
  const double cap[] = {0, 150 * 16 / 60.0, 150 * 46 / 60.0, 150, 150};
  for (size_t j = 0; j < pt.size(); ++j) {
    SCOPED_TRACE(pt[j].day);
    EXPECT_DOUBLE_EQ(pt[j].th, th[j]);
    EXPECT_DOUBLE_EQ(pt[j].cap, cap[j]);
  }
}

TEST(IrrigSteps, RowsInFlagOrder) {
  // A day beyond 365 is printed as a day of the next year, 400 as 35, while 365 itself is left
  // alone.
  auto pt = PointsOn({400, 365});
  pt[0].pe = 12.5, pt[0].eto = 150, pt[0].kc = 0.85, pt[0].p = 0.5;
  pt[0].wf = 80, pt[0].th = 75, pt[0].cap = 150;
  IrrigFlags all{};
  all.fill(1);
  IrrigFlags day_and_soil{};
  day_and_soil[3] = day_and_soil[4] = 1;
  struct Case {
    const char* what;
    IrrigFlags flags;
    const char* want;
  } cases[] = {
      {"every flag", all,
       "\"EST\",\"MAIZ\",    35,   12.50,  150.00,  0.85,  0.50,     80.00,"
       "     75.00,    150.00,c:\\s.sue\r\n"
       "\"EST\",\"MAIZ\",   365,    0.00,    0.00,  0.00,  0.00,      0.00,"
       "      0.00,      0.00,c:\\s.sue\r\n"},
      {"day and soil: the path comes last, with no comma", day_and_soil,
       "    35,c:\\s.sue\r\n   365,c:\\s.sue\r\n"},
      {"no flag", IrrigFlags{}, "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IrrigRows(pt, "EST", "MAIZ", "c:\\s.sue", c.flags), c.want);
  }
}

TEST(IrrigSteps, CalendarLines) {
  const std::string head =
      "Calendario de riego\r\n   mes,   dia,      Lamina\r\n";
  const std::string cannot =
      "Con los datos de Clima, Suelo y Cultivo\r\nNo  se  requiere de  riego "
      "o faltan \r\ndatos para calcular. Revise sus datos.\r\n";
  struct Case {
    const char* what;
    std::vector<Irrigation> events;
    bool listed;
    bool dated;
    std::string want;
  } cases[] = {
      // Day 130 is 10 May, 400 - 365 = 35 is 4 February, 730 - 365 is 31
      // December.
      {"three events",
       {{130.7, 40}, {400.2, 12.5}, {730.9, 7.25}},
       true,
       true,
       head + "     5,    10,       40.00,\r\n"
              "     2,     4,       12.50,\r\n"
              "    12,    31,        7.25,\r\n"
              " Total,      ,      59.75,\r\n"},
      {"the last day of the year",
       {{365.5, 10}},
       true,
       true,
       head + "    12,    31,       10.00,\r\n Total,      ,      10.00,\r\n"},
      {"flag 12 off", {{130.7, 40}}, false, true, head},
      {"no event", {}, true, false, cannot},
      {"an event past the second year",
       {{130, 40}, {731, 5}},
       true,
       false,
       cannot},
      {"an event before the first day", {{0.9, 5}}, true, false, cannot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "rows\r\n";
    // 731 - 365 = 366 and the whole part of 0.9 is 0, neither of them a day of the year. One such
    // event drops the calendar entirely: the heading and the datable event of day 130 are not
    // written either. Text already in `out` must survive in each case.
    EXPECT_EQ(CalendarLines(c.events, c.listed, &out), c.dated);
    EXPECT_EQ(out, "rows\r\n" + c.want);
  }
}

}  // namespace
}  // namespace sirvela::cropclim::irrigcal
