/*
 * Checks the row block first as plain text, then through the form and the built program.
 * EdgeRecord supplies missing days, years and values next to ordinary ones, so that the three row
 * kinds each show both a marker and a number. The form and program tests write a configuration, a
 * state list and station files to a temporary drive, run the export and compare the files it
 * leaves.
 */
#include "stationdb/monthrows/monthrows.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/ui/application.h"
#include "stationdb/monthrows/monthrows_form.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::monthrows {
namespace {

using platform::ui::Application;
using testing::FlagsOnly;

// The arrays have an unused place 0, so the index is the month. February has day 0, which is a
// value and prints as 00, beside the missing year 999; April has the missing day 99 beside a known
// year. In rainy, 99.0 is missing but March's 0 is a real count, and 4.37 and 10.04 show the
// rounding to 4.4 and 10.0.
StationRecord EdgeRecord() {
  StationRecord r = testing::SampleStationRecord("SAN JUAN, GRO.");
  const int days[13] = {0, 5, 0, 12, 99, 6, 7, 8, 9, 10, 11, 12, 13};
  const int years[13] = {0,    1985, 999,  1963, 1964, 1965, 1966,
                         1967, 1968, 1969, 1970, 1971, 1972};
  const double rainy[13] = {0, 4.37, 99.0, 0, 1.5, 2, 3, 4, 5, 6, 7, 8, 10.04};
  for (int m = 1; m <= 12; ++m) {
    r.integer[kFtmaxeDay][m] = days[m];
    r.integer[kFtmaxeYear][m] = years[m];
    r.real[kNdlla][m] = rainy[m];
    r.real[kHrm][m] = 50.0 + m;
  }
  r.integer[kPptmaxYear][1] = 999;
  r.real[kHrm][3] = 999.0;
  return r;
}

// The marker takes the width of its row kind: it stands unpadded in a date cell, right-aligned in
// 6 in a value cell and in 8 in a year cell. Selecting identification items alone gives no row,
// because their cells are written only as the start of a monthly item's row.
TEST(MonthRowsBlock, RowKindsAndPrefixes) {
  StationRecord r = EdgeRecord();
  struct {
    const char* what;
    VariableFlags flags;
    std::string want;
  } cases[] = {
      {"only identification items: the closing line alone",
       FlagsOnly({1, 2, 3, 4, 5, 6, 7, 8, 9}), "   \r\n"},
      {"nothing selected", FlagsOnly({}), "   \r\n"},
      {"date row: 05, 00, 12, marker, years whole", FlagsOnly({11}),
       "11,051985,00xxxx,121963,xxxx1964,061965,071966,081967,091968,101969,"
       "111970,121971,131972, \r\n   \r\n"},
      {"year row", FlagsOnly({26}),
       "26,    xxxx,    1982,    1983,    1984,    1985,    1986,    1987,"
       "    1988,    1989,    1990,    1991,    1992, \r\n   \r\n"},
      {"value rows with one decimal, marker in 6", FlagsOnly({21, 36}),
       "21,  51.0,  52.0,  xxxx,  54.0,  55.0,  56.0,  57.0,  58.0,  59.0,"
       "  60.0,  61.0,  62.0, \r\n"
       "36,   4.4,  xxxx,   0.0,   1.5,   2.0,   3.0,   4.0,   5.0,   6.0,"
       "   7.0,   8.0,  10.0, \r\n   \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MonthRowsBlock(testing::MonthLinesOf(r), "xxxx", c.flags).bytes(),
              c.want);
  }
}

// Item 17 is selected before 15 on purpose: the rows must follow the item table and not the order
// of selection. The two January values differ, so swapped fields would show as well.
TEST(MonthRowsBlock, PrefixOpensEveryRowAndTheItemOrderHolds) {
  StationRecord r = EdgeRecord();
  r.real[kTmini][1] = -4.0;
  r.real[kTmine][1] = -2.0;
  std::string text = MonthRowsBlock(testing::MonthLinesOf(r), "9999",
                                    FlagsOnly({1, 4, 17, 15}))
                         .bytes();
  // Two rows (15, then 17) and the closing line.
  std::string row15 = "\"SAN JUAN  GRO.\",  99,  15,15,  -2.0,";
  std::string row17 = "\"SAN JUAN  GRO.\",  99,  15,17,  -4.0,";
  EXPECT_EQ(text.substr(0, row15.size()), row15);
  // The first CR LF ends row 15, so the second row starts two bytes after it.
  EXPECT_EQ(text.substr(text.find("\r\n") + 2, row17.size()), row17);
  // The last 8 bytes are the end of row 17, a blank and CR LF, and then the closing line of three
  // blanks and CR LF.
  EXPECT_EQ(text.substr(text.size() - 8), " \r\n   \r\n");
}

// --- the frame, in-process on the test clock

TEST(MonthRowsFrame, StateRunPageAndTexts) {
  platform::RecordingLauncher launcher;
  platform::SetLauncherForTest(&launcher);
  Application* app = &Application::ResetForTest({"monthrows"});
  testing::TempDrive drive;
  RunConfiguration c = testing::RunConfigWithStates({1});
  c.variables = FlagsOnly({2, 26});
  testing::WriteRunConfig(drive, c);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x01.cli",
                        testing::SampleStationRecord());
  // The second station has no file. It must add nothing, not even a closing line, so the CSV below
  // equals the block of the first station alone.
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\Aguascal.li2",
                          {"c:\\vnd\\sirv24\\ags\\x01.cli,A",
                           "c:\\vnd\\sirv24\\ags\\none.cli,GONE"});
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(form->Ltitulo.Caption, "Exporta Datos Mensuales en Hileras");
  EXPECT_EQ(form->Caption,
            ":.: Export 3 Sirvela 2.4.0.3 (" + BuildStamp() + " )");
  EXPECT_EQ(MonthRowsTitle(),
            "Export 3  (Sirvela 2.4.0.3 " + BuildStamp() + " )");
  EXPECT_EQ(app->Run(), 0);
  // The launcher is a local object, so the platform is made to drop its pointer before the test
  // can end; the recorded calls stay readable.
  platform::SetLauncherForTest(nullptr);
  // Item 2 adds two prefix cells, degrees 19 and minutes 30, before the item code 26. The same
  // text is expected in the CSV, in the TXT and inside the page.
  std::string block =
      "  19,  30,26,    1981,    1982,    1983,    1984,    1985,    1986,"
      "    1987,    1988,    1989,    1990,    1991,    1992, \r\n   \r\n";
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca3.CSV"), block);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\ags\\X01.TXT"), block);
  std::string page = drive.Read("c:\\vnd\\sirv24\\Aguasca3.HTM");
  EXPECT_NE(page.find(" content=\"text/html; charset=iso-8859-1\">\r\n"
                      "<meta name=\"GENERATOR\""),
            std::string::npos);
  EXPECT_NE(page.find("<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">"
                      "\r\n<p align=\"center\">||<a href=\"inicio.htm\">"),
            std::string::npos);
  EXPECT_NE(page.find(" color=\"#0000FF\" size=\"5\"><b>EXPORTAR DATOS "
                      "MENSUALES EN HILERAS DE LAS SIRVELA CLIMATOLOGICAS "
                      "(EXP3)</b></font></p>\r\n<font color=\"#0000FF\" "
                      "size=\"5\"><b>PARA EL ESTADO DE Aguascal </b></font>"
                      "<h2 <br></h2>\r\n"),
            std::string::npos);
  // The captions after the block name the selected items, the identification item 2 included
  // although it has no row of its own.
  EXPECT_NE(page.find("<pre>\r\n" + block +
                      "Las variables procesadas corresponden a \r\n"
                      "LATITUD (GRA,MIN)\r\nFECHA DE PPT MAXIMA\r\n</pre>"),
            std::string::npos);
  EXPECT_TRUE(launcher.calls.empty());
}

// --- the built program end to end

TEST(MonthRowsProgram, HeadlessRunOnASmallInstallation) {
  testing::TempDrive drive;
  RunConfiguration c = testing::RunConfigWithStates({15});
  c.separator_char = '-';
  c.variables = FlagsOnly({1, 11, 36});
  c.open_results = 1;  // headless: nothing is opened, the run still ends
  testing::WriteRunConfig(drive, c);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli",
                        EdgeRecord());
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,SAN JUAN"});
  auto result =
      testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/monthrows"},
                          {"SIRVELA_DRIVE_C=" + drive.root(),
                           "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  EXPECT_EQ(result.status, 0) << result.output;
  // With - as the separator character the marker is ----, so February reads 00---- and April
  // ----1964. Item 1 only opens the rows; items 11 and 36 give one row each, and the three blanks
  // close the block.
  std::string want = testing::CrLf({
      "\"SAN JUAN  GRO.\",11,051985,00----,121963,----1964,061965,071966,"
      "081967,091968,101969,111970,121971,131972, ",
      "\"SAN JUAN  GRO.\",36,   4.4,  ----,   0.0,   1.5,   2.0,   3.0,"
      "   4.0,   5.0,   6.0,   7.0,   8.0,  10.0, ",
      "   ",
  });
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\MEXIC3.CSV"), want);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\mexico\\X01.TXT"), want);
  EXPECT_TRUE(drive.Exists("c:\\vnd\\sirv24\\MEXIC3.HTM"));
}

}  // namespace
}  // namespace sirvela::stationdb::monthrows
