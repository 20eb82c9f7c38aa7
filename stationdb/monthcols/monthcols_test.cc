/*
 * Checks the monthly column export at three levels: the row text built in memory, the form run
 * in-process with a recording launcher, and the built program started as a separate process. The
 * last two first write a configuration, state lists and station files to a temporary drive, since
 * the form reads its configuration when created. They then compare the output files left there.
 */
#include "stationdb/monthcols/monthcols.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/ui/application.h"
#include "stationdb/core/result_page.h"
#include "stationdb/monthcols/monthcols_form.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::monthcols {
namespace {

using platform::ui::Application;
using testing::FlagsOnly;

// The first `n` rows of the text.
std::string Rows(const std::string& text, int n) {
  // The text must hold at least n row ends: a failed find gives npos, and adding 2 wraps it to 1.
  size_t at = 0;
  for (int i = 0; i < n; ++i) at = text.find("\r\n", at) + 2;
  return text.substr(0, at);
}

// With no item chosen a row still carries its month and the three-blank end, so twelve rows
// remain.
TEST(MonthColsRows, AllFlagsZeroWritesTheMonthNumbersAlone) {
  CellText rows =
      MonthColsRows(testing::MonthLinesOf(testing::SampleStationRecord()),
                    "9999", FlagsOnly({}));
  EXPECT_EQ(rows.bytes(),
            "     1,   \r\n     2,   \r\n     3,   \r\n     4,   \r\n"
            "     5,   \r\n     6,   \r\n     7,   \r\n     8,   \r\n"
            "     9,   \r\n    10,   \r\n    11,   \r\n    12,   \r\n");
}

TEST(MonthColsRows, CellsAndMarkers) {
  StationRecord r = testing::SampleStationRecord("EL ORO, MEX.");
  r.lat_min = 999;
  r.altitude = 9999;
  // The missing code differs by field: 99 for kTmaxe here, 999 for kHrm and 9999 for kPpt below.
  r.real[kTmaxe][1] = 99.0;
  r.integer[kFtmaxeDay][1] = 99;
  r.integer[kFtmaxeYear][1] = 999;
  r.integer[kPptmaxYear][1] = 999;
  r.real[kNdlla][1] = 99.0;
  r.real[kTmvap][1] = 99.0;  // a value here: vapour pressure's code is 9999
  r.real[kPpt][1] = 9999.0;
  r.real[kHrm][1] = 999.0;
  r.integer[kFtmaxeDay][2] = 5;
  // Four digits for a three-wide cell: the year must be printed whole, not cut.
  r.integer[kFtmaxeYear][2] = 1985;
  r.real[kNdlla][2] = 4.37;
  r.real[kTmed][2] = 99.0;
  // The code is matched exactly: 99.0 in month 2 prints the marker, while 99.5 here prints as a
  // value.
  r.real[kTmed][3] = 99.5;
  r.real[kTmine][3] = -5.5;
  r.real[kTmini][1] = -6.7;
  r.real[kTmini][2] = -5.6;
  r.real[kTmini][3] = -3.3;
  struct {
    const char* what;
    VariableFlags flags;
    // How many of the twelve rows the case compares, counted from January.
    int rows;
    std::string want;
  } cases[] = {
      {"markers in every width",
       FlagsOnly({2, 3, 6, 10, 11, 21, 23, 24, 26, 36}), 1,
       "  19,xxxx,  xxxx,  xxxx,     1,  xxxx,xxxx,xxxx,  xxxx,  99.0,  xxxx,"
       "xxxx,  xxxx,   \r\n"},
      {"day 5, year whole, rainy days with two decimals", FlagsOnly({11, 36}),
       2, "     1,xxxx,xxxx,  xxxx,   \r\n     2,  5,1985,  4.37,   \r\n"},
      {"99.0 is the marker, 99.5 a value; tmine then tmini",
       FlagsOnly({13, 15, 17}), 3,
       "     1,  11.3,  -5.5,  -6.7,   \r\n"
       "     2,  xxxx,  -4.4,  -5.6,   \r\n"
       "     3,  99.5,  -5.5,  -3.3,   \r\n"},
      {"name and organisation", FlagsOnly({1, 7, 9}), 1,
       "\"EL ORO  MEX.\",\"ORG. CNA\",  2010,     1,   \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text =
        MonthColsRows(testing::MonthLinesOf(r), "xxxx", c.flags).bytes();
    EXPECT_EQ(Rows(text, c.rows), c.want);
  }
}

TEST(MonthColsRows, OneCellPerWrite) {
  VariableFlags all{};
  all.fill(1);
  CellText rows = MonthColsRows(
      testing::MonthLinesOf(testing::SampleStationRecord()), "9999", all);
  // Per row: 11 identification cells, the month, 33 values, 5 dates of two
  // cells, 2 years and the row end.
  EXPECT_EQ(rows.cell_count(), 12u * (11 + 1 + 33 + 10 + 2 + 1));
}

// --- the frame, in-process on the test clock

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the form exists, so opening the index page is recorded and can be checked
    // after the run.
    platform::SetLauncherForTest(&launcher);
    app = &Application::ResetForTest({"monthcols"});
  }
  // Drops the pointer to the launcher before the fixture that owns it is destroyed.
  void TearDown() override { platform::SetLauncherForTest(nullptr); }

  testing::TempDrive drive;
  platform::RecordingLauncher launcher;
  Application* app = nullptr;
};

TEST_F(FrameTest, StateRunPageAndTexts) {
  RunConfiguration c = testing::RunConfigWithStates({1});
  c.variables = FlagsOnly({2});
  c.open_results = 1;
  testing::WriteRunConfig(drive, c);
  StationRecord r = testing::SampleStationRecord();
  r.lat_min = 999;
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x01.cli", r);
  // The first entry names a file that does not exist; the run must pass over it and still reach
  // x01.cli.
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\Aguascal.li2",
                          {"c:\\vnd\\sirv24\\ags\\none.cli,GONE",
                           "c:\\vnd\\sirv24\\ags\\x01.cli,A"});
  // Left from an earlier run, so appending instead of replacing would fail the CSV comparison.
  drive.Write("c:\\vnd\\sirv24\\Aguasca2.CSV", "earlier run\r\n");
  // CreateForm also runs FormCreate, so the captions can be checked before Run starts.
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(form->Ltitulo.Caption, "Exporta Datos Mensuales en Columnas");
  EXPECT_EQ(form->Caption, ":.: Export 2 Sirvela 2.4.0.3 (" + BuildStamp());
  EXPECT_EQ(MonthColsTitle(),
            ":.: Export 2  (Sirvela 2.4.0.3 " + BuildStamp() + " )");
  EXPECT_EQ(app->Run(), 0);
  std::string rows;
  // The month is right-aligned in six places: five blanks before 9, four before 10.
  for (int m = 1; m <= 12; ++m)
    rows += "  19,9999," + std::string(m < 10 ? "     " : "    ") +
            std::to_string(m) + ",   \r\n";
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca2.CSV"), rows);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\ags\\X01.TXT"), rows);
  std::string page = drive.Read("c:\\vnd\\sirv24\\Aguasca2.HTM");
  std::string head =
      "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\"\r\n"
      " content=\"text/html; charset=iso-8859-1\">\r\n"
      "<p align=\"center\">||<a href=\"inicio.htm\">Inicio</a>||\r\n";
  EXPECT_EQ(page.substr(0, head.size()), head);
  // The state line shows the whole list path less ".li2", the value NamesOf puts in page_state.
  EXPECT_NE(page.find("(EXP2)</b></font></p>\r\n<font color=\"#0000FF\" "
                      "size=\"5\"><b>PARA EL ESTADO DE "
                      "c:\\vnd\\sirv24\\Aguascal </b></font><h2 "
                      "align=\"left\"><br></h2>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<pre>\r\n" + rows +
                      "Las variables procesadas corresponden a \r\n"
                      "LATITUD (GRA,MIN)\r\n</pre>\r\n"),
            std::string::npos);
  // Stops the test here when nothing was opened, before calls[0] is read.
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\REXMC.HTM");
}

// --- the built program end to end

TEST(MonthColsProgram, HeadlessRunOnASmallInstallation) {
  testing::TempDrive drive;
  // State 33 is the highest one, so the upper bound of the state loops is covered too.
  RunConfiguration c = testing::RunConfigWithStates({15, 33});
  // The marker becomes this character four times, seen as "----" in row 7.
  c.separator_char = "-";
  c.variables = FlagsOnly({1, 13, 24});
  testing::WriteRunConfig(drive, c);
  // The comma in the name comes out as a blank, so the cell stays one CSV column.
  StationRecord a = testing::SampleStationRecord("TOLUCA, MEX.");
  for (int m = 1; m <= 12; ++m) {
    a.real[kTmed][m] = 10.0 + m * 0.5;
    a.real[kPpt][m] = 100.0 * m;
  }
  // July gets the missing code, so one row tests the marker among plain values.
  a.real[kPpt][7] = 9999.0;
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli", a);
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,TOLUCA"});
  // An empty list still gives a page, with no rows in its CSV.
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\OBSERVAT.li2", {});
  // The program runs in its own process, so the environment has to tell it where the temporary
  // drive is.
  auto result =
      testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/monthcols"},
                          {"SIRVELA_DRIVE_C=" + drive.root(),
                           "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  EXPECT_EQ(result.status, 0) << result.output;
  std::string want = testing::CrLf({
      "\"TOLUCA  MEX.\",     1,  10.5, 100.0,   ",
      "\"TOLUCA  MEX.\",     2,  11.0, 200.0,   ",
      "\"TOLUCA  MEX.\",     3,  11.5, 300.0,   ",
      "\"TOLUCA  MEX.\",     4,  12.0, 400.0,   ",
      "\"TOLUCA  MEX.\",     5,  12.5, 500.0,   ",
      "\"TOLUCA  MEX.\",     6,  13.0, 600.0,   ",
      "\"TOLUCA  MEX.\",     7,  13.5,  ----,   ",
      "\"TOLUCA  MEX.\",     8,  14.0, 800.0,   ",
      "\"TOLUCA  MEX.\",     9,  14.5, 900.0,   ",
      "\"TOLUCA  MEX.\",    10,  15.0,1000.0,   ",
      "\"TOLUCA  MEX.\",    11,  15.5,1100.0,   ",
      "\"TOLUCA  MEX.\",    12,  16.0,1200.0,   ",
  });
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\MEXIC2.CSV"), want);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\mexico\\X01.TXT"), want);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\OBSERVA2.CSV"), "");
  EXPECT_TRUE(drive.Exists("c:\\vnd\\sirv24\\OBSERVA2.HTM"));
}

}  // namespace
}  // namespace sirvela::stationdb::monthcols
