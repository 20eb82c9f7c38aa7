/*
 * Checks the growing-period calculations from three sides: formulas and crop cycles called
 * directly, whole CSV rows built from a station and a crop record, and single column groups
 * written alone. Many expected values are text with the row's own widths and decimals, so a change
 * of rounding or padding fails as well as a wrong number. The row fixture holds a complete
 * station, which its tests then spoil step by step to show which groups turn into the marker. A
 * temperature of 99 and a precipitation of 9999 stand for missing data.
 */
#include "cropclim/growperiod/growing.h"

#include <gtest/gtest.h>

#include <string>

#include "stationdb/climate/calendar.h"
#include "stationdb/core/text.h"
#include "testing/station_kit.h"

namespace sirvela::cropclim::growperiod {
namespace {

using stationdb::kDaysInMonth;
using stationdb::RealText;

// A year with the same value in all twelve months, which keeps the expected sums and means simple
// enough to work out by hand.
MonthlySeries Same(double v) {
  MonthlySeries s;
  s.fill(v);
  return s;
}

TEST(GrowingFormulas, FrostChillAndMoisture) {
  // The frost-free period is passed on unrounded to the two frost-day formulas, as they take days
  // and not a temperature.
  double plh = FrostFreePeriod(10);
  EXPECT_EQ(RealText(plh, 6, 0), "   248");
  EXPECT_EQ(RealText(FirstFrostDay(plh), 6, 0), "   317");
  EXPECT_EQ(RealText(LastFrostDay(plh), 6, 0), "    69");

  MonthlySeries tmed = Same(15);
  // Index 0 is January, so these are November to February. The other months stay at 15, and an
  // estimate that took one of them in would miss the expected value.
  tmed[10] = 8, tmed[11] = 6, tmed[0] = 5, tmed[1] = 7;
  EXPECT_EQ(RealText(DaMotaWinterChillUnits(tmed), 6, 1), " 299.7");
  EXPECT_EQ(RealText(WeinbergerChillUnits(tmed), 6, 1), "1436.1");

  // The cases pin both ends of the range: 100 gives a period of 0, and the step from 3250 to 3251
  // jumps from 357 to a full year of 365, which 4000 does not exceed.
  struct Case {
    double ppt;
    const char* pc_h2;
    const char* r1;
  } cases[] = {{100, "     0", " -14.8"},
               {800, "   136", " 137.9"},
               {3250, "   357", " 386.5"},
               {3251, "   365", " 395.6"},
               {4000, "   365", " 395.6"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ppt);
    // R1 takes the unrounded period: for 800 that is 135.8021, although the cell shows 136.
    double pc = MoistureGrowingPeriod(c.ppt);
    EXPECT_EQ(RealText(pc, 6, 0), c.pc_h2);
    EXPECT_EQ(RealText(ComputeR1(pc), 6, 1), c.r1);
  }
}

TEST(CropCycle, SharesSumsAndWindows) {
  const MonthlySeries sixty = Same(60);
  // The sowing day counts as day one, so the last day is 80 + 150 - 1 = 229, which is 17 August.
  // March keeps 31 - 20 = 11 days.
  CropCycle spring = MakeCropCycle(80, 150);  // 21 March to 17 August
  ASSERT_TRUE(spring.valid);
  EXPECT_FALSE(spring.crosses_year);
  EXPECT_EQ(spring.days[2], 11);
  EXPECT_EQ(spring.days[7], 17);
  // Part months count by their share of days: 60 x 11 / 31 + 4 x 60 + 60 x 17 / 31 = 21.29 + 240 +
  // 32.90 = 294.19.
  EXPECT_EQ(RealText(CyclePrecipitation(spring, sixty), 6, 1), " 294.2");

  // Day 300 + 100 - 1 = 399 is past the year end and wraps to day 34, 3 February. The days array
  // stays indexed by calendar month, so October and February are filled from opposite ends of the
  // cycle.
  CropCycle winter = MakeCropCycle(300, 100);  // 27 October to 3 February
  ASSERT_TRUE(winter.crosses_year);
  EXPECT_EQ(winter.days[9], 5);
  EXPECT_EQ(winter.days[1], 3);
  // 60 x 5 / 31 for October, three full months and 60 x 3 / 28 for February: 9.68 + 180 + 6.43 =
  // 196.1.
  EXPECT_EQ(RealText(CyclePrecipitation(winter, sixty), 6, 1), " 196.1");

  EXPECT_DOUBLE_EQ(CycleDegreeDays(spring, 10, Same(20)), 1500);
  EXPECT_DOUBLE_EQ(CycleDegreeDays(winter, 10, Same(20)), 1000);
  // A month colder than the base is subtracted, not cut off at zero: the sum here is 535, where a
  // cut-off would give 690.
  MonthlySeries cold = Same(20);
  cold[11] = 5;  // December below the base lowers the sum by 31 x 5 + 31 x 10
  EXPECT_DOUBLE_EQ(CycleDegreeDays(winter, 10, cold), 1000 - 31 * 15);

  // The window is as long as the number of calendar months the cycle touches, and is sought over
  // the whole year, not just within the cycle. With equal months all windows tie, and the one with
  // the lowest first month is kept.
  IndexWindow w = BestIndexWindow(spring, Same(7));
  EXPECT_DOUBLE_EQ(w.best, 7);
  EXPECT_EQ(w.first_month, 1);
  EXPECT_EQ(w.last_month, 6);  // March to August: six months
  EXPECT_DOUBLE_EQ(CycleWeightedMean(spring, 150, Same(7)), 7);
  // The windows starting in October, November and December each hold the three months of 8 and tie
  // at 28 / 5 = 5.6. October is expected because it is the first of them.
  MonthlySeries peak = Same(2);
  peak[11] = 8, peak[0] = 8, peak[1] = 8;
  w = BestIndexWindow(winter, peak);  // five months, across the year end
  EXPECT_EQ(w.first_month, 10);
  EXPECT_EQ(w.last_month, 2);
  EXPECT_DOUBLE_EQ(w.best, (2 + 2 + 8 + 8 + 8) / 5.0);
  // Scores of 0 in all months give no window at all, so callers must look at found before using
  // the months.
  EXPECT_FALSE(BestIndexWindow(spring, Same(0)).found);

  // A cycle inside one month counts only its own days.
  CropCycle january = MakeCropCycle(1, 30);
  EXPECT_EQ(january.days[0], 30);
  EXPECT_EQ(january.days[1], 0);
  // 30 of January's 31 days: 60 x 30 / 31 = 58.06.
  EXPECT_EQ(RealText(CyclePrecipitation(january, sixty), 6, 1), "  58.1");
  EXPECT_EQ(BestIndexWindow(january, Same(1)).last_month, 1);
  // Sowing day or cycle out of range.
  EXPECT_FALSE(MakeCropCycle(0, 150).valid);
  EXPECT_FALSE(MakeCropCycle(366, 150).valid);
  EXPECT_FALSE(MakeCropCycle(80, 0).valid);
  // A whole year from 21 March ends on 20 March.
  CropCycle year = MakeCropCycle(80, 365);
  // The cycle starts and ends in March, so that one slot has to hold 11 + 20 days. If one part
  // replaced the other, the total would be 345 or 354.
  double total = 0;
  for (double d : year.days) total += d;
  EXPECT_EQ(total, 365);
}

// A station and a crop with complete data, whose row is written anew at each call of Row(). Tests
// change s or crop between calls, and the changes add up within a test.
class GrowingRow : public ::testing::Test {
 protected:
  void SetUp() override {
    s.record = testing::SampleStationRecord();
    // 8 + 62 characters give the 70-character name that head expects between its quotes.
    s.name = "ESTACION" + std::string(62, ' ');
    auto& r = s.record.real;
    for (int m = 1; m <= 12; ++m) {
      r[stationdb::kTmax][m] = 30;
      r[stationdb::kTmin][m] = 18;
      r[stationdb::kTmed][m] = 24;
      r[stationdb::kPpt][m] = 60;
    }
    // Months sit at 1 to 12 and the annual value at 13. The annual tmin of 10 differs from the
    // monthly 18 on purpose in effect: the frost columns show which one was read.
    r[stationdb::kTmin][13] = 10;
    r[stationdb::kTmed][13] = 24;
    r[stationdb::kPpt][13] = 800;
    crop = NewCropRecord();  // sown day 80 for 150 days, lower threshold 6
    // With tmed 24 the cycle collects (24 - 10) x 150 = 2100 degree days, above the 1000 required,
    // while its 294.2 of precipitation falls short of 300. The row thus shows one requirement met
    // and one not.
    crop.base_temperature = 10;
    crop.required_degree_days = 1000;
    crop.required_precipitation = 300;
  }
  std::string Row() { return WriteGrowingPeriodRow(s, crop, "****"); }
  StationMonths s;
  CropRecord crop;
  const std::string head = "\"ESTACION" + std::string(62, ' ') + "\",\"MAIZ\",";
};

// Warm winters give negative chill units, and these are written as they come: 485.1 - 28.52 x 24 =
// -199.4.
TEST_F(GrowingRow, AllGroups) {
  EXPECT_EQ(Row(), head +
                       "   248,   317,    69,-199.4,     0,-880.7,     0,     "
                       "1,   365,   136, 137.9,"
                       " 294.2, 300.0,     0,2100.0,1000.0,     1, 100.0, "
                       "100.0,     1,     6,   \r\n");
}

TEST_F(GrowingRow, MissingInputsGiveMarkerGroups) {
  auto& r = s.record.real;
  r[stationdb::kTmin][13] = 99;
  r[stationdb::kTmed][13] = 20;  // the tmin used is 12.5074
  // One missing tmax month blanks just the four temperature index columns; the degree days use
  // tmed and stay.
  r[stationdb::kTmax][4] = 99;
  EXPECT_EQ(Row(), head +
                       "   290,   338,    48,-199.4,     0,-880.7,     0,     "
                       "1,   365,   136, 137.9,"
                       " 294.2, 300.0,     0,2100.0,1000.0,     1,  ****,  "
                       "****,  ****,  ****,   \r\n");
  // Without the annual tmed there is nothing left to estimate tmin from, so the frost columns are
  // marked as well.
  r[stationdb::kTmed][13] = 99;
  // November lies outside the cycle, yet the degree days are marked too, along with the chill and
  // season columns.
  r[stationdb::kTmed][11] = 99;
  r[stationdb::kPpt][13] = 9999;
  // The annual value feeds the moisture columns and the monthly ones the cycle sum, so both have
  // to be missing to blank the two groups.
  r[stationdb::kPpt][7] = 9999;
  EXPECT_EQ(Row(), head +
                       "  ****,  ****,  ****,  ****,  ****,  ****,  ****,  "
                       "****,  ****,  ****,  ****,"
                       "  ****,  ****,  ****,  ****,  ****,  ****,  ****,  "
                       "****,  ****,  ****,   \r\n");
}

TEST_F(GrowingRow, UndefinedCycleAndIndexWindow) {
  // Only the groups that depend on the cycle turn into markers; the station's own columns stay.
  crop.sowing_day = 0;  // what the editor stores for an invalid date
  EXPECT_EQ(Row(), head +
                       "   248,   317,    69,-199.4,     0,-880.7,     0,     "
                       "1,   365,   136, 137.9,"
                       "  ****,  ****,  ****,  ****,  ****,  ****,  ****,  "
                       "****,  ****,  ****,   \r\n");
  crop.sowing_day = 80;
  crop.ctmax.fill(30);  // every month scores 0
  crop.ctmin.fill(18);
  // A score of 0 is a result, not missing data: both indices are written as 0.0, and just the two
  // month columns, for which no window was found, get the marker.
  EXPECT_EQ(Row(), head +
                       "   248,   317,    69,-199.4,     0,-880.7,     0,     "
                       "1,   365,   136, 137.9,"
                       " 294.2, 300.0,     0,2100.0,1000.0,     1,   0.0,   "
                       "0.0,  ****,  ****,   \r\n");
}

// Legend lines have a fixed length of 84 characters with the line end counted, so line n starts at
// (n - 1) x 84. A text of another length would shift all the lines after it.
TEST(GrowingLegend, HeaderAndPaddedLines) {
  EXPECT_EQ(GrowingPeriodHeader().substr(0, 81),
            "\"Estacion(localidad)" + std::string(51, ' ') + "\",Cultivo,");
  std::string legend = GrowingPeriodLegend();
  EXPECT_EQ(legend.size(), 22u * 84);
  EXPECT_EQ(legend.substr(0, 84), "01,=,\"Estacion(localidad)" +
                                      std::string(51, ' ') + "\"     \r\n");
  EXPECT_EQ(legend.substr(84, 84), "02,=,plh=Periodo libre de heladas" +
                                       std::string(49, ' ') + "\r\n");
  EXPECT_EQ(legend.substr(17 * 84, 84),
            "18,=,Sat,   Satisface los requerimientos de Grados Dias de "
            "desarrollo (0=NO, 1=SI)\r\n");
  EXPECT_EQ(legend.substr(21 * 84), "22,=,itf" + std::string(74, ' ') + "\r\n");
}

// One column group written alone, with "*" as the missing-value marker.
template <typename Step>
std::string Cells(Step step) {
  // RowCells writes through the pointer, so out must exist before cells and is read after step has
  // finished.
  std::string out;
  RowCells cells(&out, "*");
  step(cells);
  return out;
}

// The fallback is tried when the annual tmin is 99, and the group is blanked when tmed is 99 as
// well.
TEST(GrowingRowSteps, FrostCells) {
  struct Case {
    double annual_tmin, annual_tmed;
    const char* want;
  } cases[] = {
      {10, 24, "   248,   317,    69,"},
      {10, 99, "   248,   317,    69,"},  // tmed is only the fallback
      // 1.1688 x 20 - 10.8686 = 12.5074: plh 290.26, ph 338.19, uh 47.63.
      {99, 20, "   290,   338,    48,"},
      {99, 99, "     *,     *,     *,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.annual_tmin << " " << c.annual_tmed);
    EXPECT_EQ(Cells([&](RowCells& cells) {
                FrostCells(c.annual_tmin, c.annual_tmed, cells);
              }),
              c.want);
  }
}

TEST(GrowingRowSteps, ChillCells) {
  // November 8, December 6, January 5, February 7: Da Mota 485.1 - 28.52 x
  // 6.5 = 299.72, Weinberger 2124.85 - 125.23 x 5.5 = 1436.085.
  MonthlySeries tmed = Same(15);
  tmed[10] = 8, tmed[11] = 6, tmed[0] = 5, tmed[1] = 7;
  // The requirement is compared with each estimate separately, and reaching it exactly counts as
  // met. The exact cases call the formulas, because the printed 299.7 is rounded and would not be
  // equal.
  struct Case {
    const char* what;
    int missing_month;  // 0-based; -1 for none
    double required;
    const char* want;
  } cases[] = {
      {"850 required", -1, 850, " 299.7,     0,1436.1,     1,"},
      {"exactly the Da Mota units", -1, DaMotaWinterChillUnits(tmed),
       " 299.7,     1,1436.1,     1,"},
      {"exactly the Weinberger units", -1, WeinbergerChillUnits(tmed),
       " 299.7,     0,1436.1,     1,"},
      {"more than Weinberger's", -1, 1500, " 299.7,     0,1436.1,     0,"},
      {"March missing: not used", 2, 850, " 299.7,     0,1436.1,     1,"},
      {"November missing", 10, 850, "     *,     *,     *,     *,"},
      {"December missing", 11, 850, "     *,     *,     *,     *,"},
      {"January missing", 0, 850, "     *,     *,     *,     *,"},
      {"February missing", 1, 850, "     *,     *,     *,     *,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case keeps a missing month from carrying over to the next one.
    MonthlySeries t = tmed;
    if (c.missing_month >= 0) t[c.missing_month] = 99;
    EXPECT_EQ(Cells([&](RowCells& cells) { ChillCells(t, c.required, cells); }),
              c.want);
  }
}

TEST(GrowingRowSteps, SeasonAndMoistureCells) {
  // Threshold 10: March 8, April 12, October 11, November 9 give the season
  // from 75 + 30 / 4 x 2 = 90 to 289 + 30 / 2 = 304.
  MonthlySeries tmed = {5, 6, 8, 12, 15, 18, 20, 20, 16, 11, 9, 6};
  EXPECT_EQ(
      Cells([&](RowCells& cells) { TemperatureSeasonCells(tmed, 10, cells); }),
      "    90,   304,");
  // No month falls below the threshold, so the season is the whole year, day 1 to day 365.
  EXPECT_EQ(Cells([&](RowCells& cells) {
              TemperatureSeasonCells(Same(20), 6, cells);
            }),
            "     1,   365,");
  tmed[6] = 99;  // a month that stays above the threshold still counts
  EXPECT_EQ(
      Cells([&](RowCells& cells) { TemperatureSeasonCells(tmed, 10, cells); }),
      "     *,     *,");
  EXPECT_EQ(Cells([](RowCells& cells) { MoistureCells(800, cells); }),
            "   136, 137.9,");
  EXPECT_EQ(Cells([](RowCells& cells) { MoistureCells(9999, cells); }),
            "     *,     *,");
}

TEST(GrowingRowSteps, CycleSumCells) {
  const CropCycle spring = MakeCropCycle(80, 150);  // 21 March to 17 August
  const CropCycle invalid = MakeCropCycle(0, 150);
  // 2 mm a day in every month: 300 mm over the 150 days, exactly.
  MonthlySeries two_a_day;
  // A month's share of days cancels its length, which gives 2 x 150 without a remainder. Same(60)
  // could not test the equal case so simply.
  for (int m = 0; m < 12; ++m) two_a_day[m] = 2.0 * kDaysInMonth[m];
  MonthlySeries december_missing = Same(60);
  december_missing[11] = 9999;  // outside the cycle, still missing data
  // The cells are already written while this table is being filled; the loop below just compares
  // the strings.
  struct Case {
    const char* what;
    std::string got, want;
  } cases[] = {
      {"precipitation short of the need", Cells([&](RowCells& c) {
         CyclePrecipitationCells(spring, Same(60), 300, c);
       }),
       " 294.2, 300.0,     0,"},
      {"precipitation exactly the need", Cells([&](RowCells& c) {
         CyclePrecipitationCells(spring, two_a_day, 300, c);
       }),
       " 300.0, 300.0,     1,"},
      {"precipitation missing in a month", Cells([&](RowCells& c) {
         CyclePrecipitationCells(spring, december_missing, 300, c);
       }),
       "     *,     *,     *,"},
      {"precipitation, no valid cycle", Cells([&](RowCells& c) {
         CyclePrecipitationCells(invalid, Same(60), 300, c);
       }),
       "     *,     *,     *,"},
      // (20 - 10) x 150 days.
      {"degree days exactly the need", Cells([&](RowCells& c) {
         CycleDegreeDayCells(spring, Same(20), 10, 1500, c);
       }),
       "1500.0,1500.0,     1,"},
      {"degree days short of the need", Cells([&](RowCells& c) {
         // A tenth of a degree day more than the sum is enough to fail the requirement.
         CycleDegreeDayCells(spring, Same(20), 10, 1500.1, c);
       }),
       "1500.0,1500.1,     0,"},
      {"degree days, tmed missing", Cells([&](RowCells& c) {
         MonthlySeries t = Same(20);
         // January is outside the cycle, but a gap in any month blanks the group, as for
         // precipitation.
         t[0] = 99;
         CycleDegreeDayCells(spring, t, 10, 1000, c);
       }),
       "     *,     *,     *,"},
      {"degree days, no valid cycle", Cells([&](RowCells& c) {
         CycleDegreeDayCells(invalid, Same(20), 10, 1000, c);
       }),
       "     *,     *,     *,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.got, c.want);
  }
}

TEST(GrowingRowSteps, TemperatureIndexCells) {
  const CropCycle spring = MakeCropCycle(80, 150);
  CropRecord crop = NewCropRecord();
  // Keeps the record's length equal to the 150 days that spring was made with, since the step is
  // given both.
  crop.cycle_length = 150;
  // tmax 30 and tmin 18 rate 10 for this crop in every month: the indices are
  // 100 and the best six-month window starts in January.
  EXPECT_EQ(Cells([&](RowCells& c) {
              TemperatureIndexCells(spring, crop, Same(30), Same(18), c);
            }),
            " 100.0, 100.0,     1,     6,");
  // December and January are outside the spring cycle. They still matter because the best window
  // may lie anywhere in the year.
  struct Case {
    const char* what;
    int tmax_missing, tmin_missing;  // 0-based month, -1 for none
    bool valid_cycle;
  } markers[] = {
      {"tmax missing in December", 11, -1, true},
      {"tmin missing in January", -1, 0, true},
      {"no valid cycle", -1, -1, false},
  };
  for (const Case& c : markers) {
    SCOPED_TRACE(c.what);
    MonthlySeries tmax = Same(30), tmin = Same(18);
    if (c.tmax_missing >= 0) tmax[c.tmax_missing] = 99;
    if (c.tmin_missing >= 0) tmin[c.tmin_missing] = 99;
    const CropCycle cycle = c.valid_cycle ? spring : MakeCropCycle(0, 150);
    EXPECT_EQ(Cells([&](RowCells& cells) {
                TemperatureIndexCells(cycle, crop, tmax, tmin, cells);
              }),
              "     *,     *,     *,     *,");
  }
}

}  // namespace
}  // namespace sirvela::cropclim::growperiod
