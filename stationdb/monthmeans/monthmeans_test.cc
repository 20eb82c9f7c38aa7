/*
 * Checks the window walk, the row built from it and the month and field masks, then runs the whole
 * export twice: in-process through the form and as the built program. The tests of cell text share
 * WindowRecord, whose values follow the month number, so an expected cell can be worked out by
 * hand. The two export runs use a temporary drive and compare the CSV, TXT and page text found
 * there.
 */
#include "stationdb/monthmeans/monthmeans.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "platform/process.h"
#include "platform/ui/application.h"
#include "stationdb/monthmeans/monthmeans_form.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::monthmeans {
namespace {

using platform::ui::Application;
using testing::FlagsOnly;

// tmaxe 31..42, tmed 11..22, tmine -1..-12, ppt 10..120 by month.
StationRecord WindowRecord() {
  // The comma in the name is deliberate input: the identification cell shows a blank in its place,
  // so the name does not look like two columns.
  StationRecord r = testing::SampleStationRecord("PUERTO ANGEL, OAX.");
  for (int m = 1; m <= 12; ++m) {
    r.real[kTmaxe][m] = 30.0 + m;
    r.real[kTmed][m] = 10.0 + m;
    r.real[kTmine][m] = -m;
    r.real[kPpt][m] = 10.0 * m;
  }
  return r;
}

// The lists pin the order as well as the months. From 20 to 15 the first is above the last, so the
// walk is 20 to 12, which is empty, then 1 to 15, cut to the whole year. 10 to 15 does not wrap
// and is only cut at 12.
TEST(MonthMeans, WindowWalk) {
  struct {
    int first, last;
    std::vector<int> want;
  } cases[] = {
      {2, 8, {2, 3, 4, 5, 6, 7, 8}},
      {5, 5, {5}},
      {11, 2, {11, 12, 1, 2}},
      {12, 0, {12}},      // a last month of 0 adds nothing after December
      {13, 2, {1, 2}},    // a first month above 12 adds nothing before January
      {0, 3, {1, 2, 3}},  // hand-edited: months outside 1..12 are left out
      {10, 15, {10, 11, 12}},
      {20, 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      {0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.last));
    MonthWindow window = WindowMonths(c.first, c.last);
    EXPECT_EQ(std::vector<int>(window.begin(), window.end()), c.want);
  }
}

// For 11 to 2 the maximum is December's 42, the mean (21 + 22 + 11 + 12) / 4 = 16.5, the minimum
// -12 and the sum 110 + 120 + 10 + 20 = 260. For 0 to 0 no month is usable, so even the sum is the
// marker and not 0.0.
TEST(MonthMeans, AggregatesOverTheWindow) {
  // Items 10 (max), 13 (mean), 15 (min) and 24 (sum), in item order.
  VariableFlags flags = FlagsOnly({10, 13, 15, 24});
  StationMonthLines s = testing::MonthLinesOf(WindowRecord());
  struct {
    int first, last;
    const char* want;
  } cases[] = {
      {2, 8, "  38.0,  15.0,  -8.0, 350.0,   \r\n"},
      {5, 5, "  35.0,  15.0,  -5.0,  50.0,   \r\n"},
      {11, 2, "  42.0,  16.5, -12.0, 260.0,   \r\n"},
      {0, 0, "  9999,  9999,  9999,  9999,   \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.last));
    EXPECT_EQ(MonthMeansRow(s, "9999", c.first, c.last, flags), c.want);
  }
}

TEST(MonthMeans, OverflowingAggregatesAreTheMarker) {
  // Two values of 1e308 sum past the largest double: the mean (item 13) and
  // the sum (item 24) are written as the marker, never as "Inf"; the maximum
  // (item 10) is a number and is written whole.
  StationRecord r = WindowRecord();
  // Both months must be huge: a single 1e308 added to an ordinary value still gives a finite sum.
  for (int m : {5, 6})
    r.real[kTmed][m] = r.real[kPpt][m] = r.real[kTmaxe][m] = 1e308;
  StationMonthLines s = testing::MonthLinesOf(r);
  EXPECT_EQ(MonthMeansRow(s, "****", 5, 6, FlagsOnly({13, 24})),
            "  ****,  ****,   \r\n");
  std::string max = MonthMeansRow(s, "****", 5, 6, FlagsOnly({10}));
  EXPECT_EQ(max.substr(0, 4), "1000") << max;
  // 1e308 has 309 digits before the point; ".0" adds 2, the cell's comma 1 and the closing blanks
  // with CR LF 5. The cell is neither padded nor cut.
  EXPECT_EQ(max.size(), 309 + 2 + 6u) << max;
}

TEST(MonthMeans, MissingMonthsAndWideCells) {
  StationRecord r = WindowRecord();
  StationRecord all_missing = r;
  // Only the window of the cases is blanked, so a walk that strayed to month 1 or 9 would show a
  // number instead of the marker. kPpt is missing at 9999, the other three series at 99.
  for (int m = 2; m <= 8; ++m) {
    all_missing.real[kTmaxe][m] = 99.0;
    all_missing.real[kTmed][m] = 99.0;
    all_missing.real[kTmine][m] = 99.0;
    all_missing.real[kPpt][m] = 9999.0;
  }
  StationRecord one_missing = r;
  one_missing.real[kTmed][4] = 99.0;  // mean of the other six: 91 / 6
  // Month 8 holds the window's largest kTmaxe and smallest kTmine, so without it the results move
  // to month 7: 37 and -7. The sum loses month 2: 350 - 20 = 330.
  one_missing.real[kTmaxe][8] = 99.0;
  one_missing.real[kTmine][8] = 99.0;
  one_missing.real[kPpt][2] = 9999.0;
  StationRecord wide = r;
  // The window 3 to 8 has six months: 6 x 2000 = 12000.0, seven characters in a cell of six; 6 x
  // 800.5 = 4803.0; 6 x 0.25 = 1.50, printed with two decimals.
  for (int m = 1; m <= 12; ++m) {
    wide.real[kPpt][m] = 2000.0;
    wide.real[kPres][m] = 800.5;
    wide.real[kTmvap][m] = 99.0;  // a value: vapour pressure's code is 9999
    wide.real[kNdlla][m] = 0.25;
  }
  VariableFlags aggregates = FlagsOnly({10, 13, 15, 24});
  struct {
    const char* what;
    const StationRecord& record;
    VariableFlags flags;
    int first, last;
    const char* marker;
    const char* want;
  } cases[] = {
      {"all-missing window", all_missing, aggregates, 2, 8, "9",
       "  9999,  9999,  9999,  9999,   \r\n"},
      {"all-missing window, marker x", all_missing, aggregates, 2, 8, "x",
       "  xxxx,  xxxx,  xxxx,  xxxx,   \r\n"},
      {"missing months are skipped", one_missing, aggregates, 2, 8, "9",
       "  37.0,  15.2,  -7.0, 330.0,   \r\n"},
      {"sum above 9999.9 widens; pressure summed; day counts with 2", wide,
       FlagsOnly({23, 24, 34, 36}), 3, 8, "9",
       "  99.0,12000.0,4803.0,  1.50,   \r\n"},
      {"date and year items write nothing", r,
       FlagsOnly({11, 16, 18, 26, 28, 30, 32}), 2, 8, "9", "   \r\n"},
      {"all flags 0", r, FlagsOnly({}), 2, 8, "9", "   \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(
        MonthMeansRow(testing::MonthLinesOf(c.record),
                      MissingValueMarker(c.marker), c.first, c.last, c.flags),
        c.want);
  }
}

TEST(MonthMeans, IdentificationCells) {
  StationRecord r = WindowRecord();
  // Item 2 writes degrees and minutes as two cells, so 19 stays and only the minutes become the
  // marker; the cell of item 3 is the marker as well.
  r.lat_min = 999;
  EXPECT_EQ(MonthMeansRow(testing::MonthLinesOf(r), "9999", 2, 8,
                          FlagsOnly({1, 2, 3, 10})),
            "\"PUERTO ANGEL  OAX.\",  19,9999,  9999,  38.0,   \r\n");
}

// A station read with only what MonthMeansReadsFor names kept gives the row of
// one read whole, for each item alone, for all of them and for any window.
TEST(MonthMeans, RowReadsOnlyWhatItUses) {
  testing::TempDrive drive;
  // In the values set below, m / 16 is at most 0.75, so the whole part still tells the series:
  // series 4 in month 8 is 5.5, and no two values are equal.
  StationRecord r = testing::SampleStationRecord("X");
  // Every value apart from the others and from what a record starts with.
  for (int s = 0; s < kRealSeriesCount; ++s)
    for (int m = 1; m <= 12; ++m) r.real[s][m] = 1.0 + s + m / 16.0;
  testing::WriteStation(drive, "c:\\x.cli", r);
  TextFile whole_file("c:\\x.cli");
  const StationMonthLines whole = ReadStationMonthLines(whole_file);
  std::vector<VariableFlags> selections = {FlagsOnly({})};
  VariableFlags all = FlagsOnly({});
  // Each item is also selected alone, so a field left out of its mask cannot be hidden by another
  // item that reads it. With none and all, that makes 51 selections per window.
  for (int item = 1; item < 50; ++item) {
    selections.push_back(FlagsOnly({item}));
    all[item] = 1;
  }
  selections.push_back(all);
  const int windows[][2] = {{2, 8}, {5, 5}, {11, 2}, {0, 0}, {13, 2}, {20, 15}};
  for (const auto& [first, last] : windows) {
    for (const VariableFlags& flags : selections) {
      SCOPED_TRACE(std::to_string(first) + " to " + std::to_string(last));
      const MonthMeansReads reads = MonthMeansReadsFor(first, last, flags);
      TextFile file("c:\\x.cli");
      const StationMonthLines part =
          ReadStationMonthLines(file, reads.fields, reads.months);
      EXPECT_EQ(MonthMeansRow(part, "9", first, last, flags),
                MonthMeansRow(whole, "9", first, last, flags));
    }
  }
  // With every item, only the window's months and the aggregated fields.
  const MonthMeansReads reads = MonthMeansReadsFor(11, 2, all);
  // Month m is bit m and bit 0 stays clear: 2048 + 4096 + 2 + 4 = 6150.
  EXPECT_EQ(reads.months, (1 << 11) | (1 << 12) | (1 << 1) | (1 << 2));
  // Of the 40 items from 10 to 49, seven are dates or years without an aggregate; the other 33
  // read one field each, none of them shared.
  EXPECT_EQ(std::popcount(reads.fields), 33);
}

// --- the frame, in-process on the test clock

// The month window changes in the run configuration after the window was
// created: the first page still shows the window read at creation, the second
// the last station's re-read.
TEST(MonthMeansFrame, HeadingShowsTheWindowAsLastRead) {
  platform::RecordingLauncher launcher;
  platform::SetLauncherForTest(&launcher);
  Application* app = &Application::ResetForTest({"monthmeans"});
  testing::TempDrive drive;
  RunConfiguration c = testing::RunConfigWithStates({1, 2});
  c.first_month = 11;
  c.last_month = 2;
  c.variables = FlagsOnly({13});
  c.open_results = 1;
  testing::WriteRunConfig(drive, c);
  for (const char* state : {"ags", "bc"}) {
    std::string station = std::string("c:\\vnd\\sirv24\\") + state + "\\x.cli";
    testing::WriteStation(drive, station, WindowRecord());
    testing::WriteStateList(
        drive,
        std::string("c:\\vnd\\sirv24\\") +
            (state[0] == 'a' ? "Aguascal.li2" : "BAJACAN.li2"),
        {station + ",X"});
  }
  // Creation reads 11 and 2 from the configuration, so the file has to be written before this line
  // and changed only after it.
  auto* form = app->CreateForm<TForm1>();
  c.first_month = 5;
  c.last_month = 5;
  WriteRunConfiguration(c);
  EXPECT_EQ(form->Ltitulo.Caption, "Exporta Promedios Mensuales");
  EXPECT_EQ(form->Caption,
            ":.: Export 4 Sirvela 2.4.0.3 (" + BuildStamp() + " )");
  EXPECT_EQ(MonthMeansTitle(),
            "Export 4  (Sirvela 2.4.0.3 (" + BuildStamp() + " )");
  EXPECT_EQ(app->Run(), 0);
  platform::SetLauncherForTest(nullptr);
  // Both rows use month 5 alone, 10 + 5 = 15.0, because Station re-reads the configuration first:
  // the first CSV already follows the new window while its page heading shows the old one. The
  // output name is the list's name with its last letter replaced by 4.
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca4.CSV"), "  15.0,   \r\n");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\BAJACA4.CSV"), "  15.0,   \r\n");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\bc\\X.TXT"), "  15.0,   \r\n");
  std::string page1 = drive.Read("c:\\vnd\\sirv24\\Aguasca4.HTM");
  EXPECT_NE(page1.find("<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">"
                       "\r\n<p align=\"center\">||"),
            std::string::npos);
  EXPECT_NE(page1.find("\r\n<p><font \r\n color=\"#0000FF\" size=\"5\"><b>"
                       "DATOS PROMEDIOS MENSUALES DEL MES 11 AL 2 DE LAS "
                       "SIRVELA CLIMATOLOGICAS (EXP4)</b></font></p>\r\n"
                       "<font color=\"#0000FF\" size=\"5\"><b>PARA EL ESTADO "
                       "DE Aguascal </b></font><h2 <br></h2>\r\n"),
            std::string::npos);
  EXPECT_NE(
      drive.Read("c:\\vnd\\sirv24\\BAJACA4.HTM").find("DEL MES 5 AL 5 DE LAS"),
      std::string::npos);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\REXPM.HTM");
}

// --- the built program end to end

TEST(MonthMeansProgram, HeadlessRunOnASmallInstallation) {
  testing::TempDrive drive;
  RunConfiguration c = testing::RunConfigWithStates({15});
  c.separator_char = "-";
  c.first_month = 11;
  c.last_month = 2;
  c.variables = FlagsOnly({1, 11, 13, 24, 34});
  testing::WriteRunConfig(drive, c);
  StationRecord r = WindowRecord();
  // With December missing the mean skips one month, while pressure, missing all year, leaves its
  // cell as the marker, four times the separator character.
  r.real[kTmed][12] = 99.0;
  for (int m = 1; m <= 12; ++m) r.real[kPres][m] = 9999.0;
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli", r);
  // none.cli is listed but never written: Station returns before any output, so the CSV holds one
  // row and the exit status stays 0.
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,PUERTO",
                           "c:\\vnd\\sirv24\\mexico\\none.cli,GONE"});
  auto result =
      testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/monthmeans"},
                          {"SIRVELA_DRIVE_C=" + drive.root(),
                           "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  EXPECT_EQ(result.status, 0) << result.output;
  // tmed over November, January and February: (21 + 11 + 12) / 3.
  std::string want = "\"PUERTO ANGEL  OAX.\",  14.7, 260.0,  ----,   \r\n";
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\MEXIC4.CSV"), want);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\mexico\\X01.TXT"), want);
  std::string page = drive.Read("c:\\vnd\\sirv24\\MEXIC4.HTM");
  EXPECT_NE(page.find("DEL MES 11 AL 2 DE LAS"), std::string::npos);
  // The date item has no cell but keeps its caption in the list.
  EXPECT_NE(page.find("Las variables procesadas corresponden a \r\n"
                      "FECHA DE TEMP. MAX. EXTREMA\r\n"
                      "TEMP. MED. (AMBIENTE)      \r\n"
                      "PRECIPITACION (PPT) TOTAL\r\n"
                      "PRESION MEDIA \r\n</pre>"),
            std::string::npos);
}

}  // namespace
}  // namespace sirvela::stationdb::monthmeans
