/*
 * Checks the normals report at three levels. The first tests compare exact lines and rows
 * formatted from records built in memory, where column widths and blank cells matter most. The
 * frame tests then run the form in-process on the test clock and compare the files, labels and
 * page it leaves with a report formatted directly. The last test starts the built program as a
 * child process on a small installation in a temporary drive.
 */
#include "stationdb/stationsheet/stationsheet.h"

#include <gtest/gtest.h>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/ui/application.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/stationsheet/stationsheet_form.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::stationsheet {
namespace {

using platform::ui::Application;

// Line `n` (1-based) of a CR LF text, without its line end.
std::string LineOf(const std::string& text, int n) {
  size_t start = 0;
  // Each pass moves past one CR LF, so after n - 1 passes start is at line n. The text must hold
  // that many lines: a failed find returns npos, and npos + 2 wraps round to 1.
  for (int i = 1; i < n; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(start, text.find("\r\n", start) - start);
}

// Counts line ends, not lines, so text after the last CR LF would not be counted. Searching again
// from p + 2 keeps the same CR LF from being found twice.
int LineCount(const std::string& text) {
  int n = 0;
  for (size_t p = text.find("\r\n"); p != std::string::npos;
       p = text.find("\r\n", p + 2))
    ++n;
  return n;
}

TEST(NormalsReport, StationAndCoordinateLines) {
  StationRecord r = testing::SampleStationRecord("TACUBAYA, D.F.");
  r.lat_deg = 19;
  r.lat_min = 5;
  r.lon_deg = 99;
  r.lon_min = 8;
  struct Case {
    const char* what;
    void (*change)(StationRecord*);
    int line;
    std::string want;
  } cases[] = {
      {"station", [](StationRecord*) {}, 5,
       "     ,    ,    ,      ESTACION     : ,TACUBAYA, D.F."},
      {"observatory", [](StationRecord* s) { s->key = "OBS 15076"; }, 5,
       "     ,    ,    ,      OBSERVATORIO : ,TACUBAYA, D.F."},
      {"obs in lower case", [](StationRecord* s) { s->key = "obs 15076"; }, 5,
       "     ,    ,    ,      ESTACION     : ,TACUBAYA, D.F."},
      {"19/05/099/08", [](StationRecord*) {}, 6,
       "     ,     ,  LATITUD (N) ,19,-,05        ,LONGITUD (W) ,099,-,08"
       "         ,ALTITUD   ,   2250,    ,MSNM"},
      {"longitude 101, minutes 30 and 0",
       [](StationRecord* s) {
         // Longitude degrees are filled with zeros to three digits, so 99 reads "099" while 101
         // stays as it is. Minutes of 0 are a real value and read "00"; the code for missing
         // minutes is 999.
         s->lon_deg = 101;
         s->lat_min = 30;
         s->lon_min = 0;
       },
       6,
       "     ,     ,  LATITUD (N) ,19,-,30        ,LONGITUD (W) ,101,-,00"
       "         ,ALTITUD   ,   2250,    ,MSNM"},
      {"latitude minutes missing", [](StationRecord* s) { s->lat_min = 999; },
       6,
       "     ,     ,  LATITUD (N) ,19,-,          ,LONGITUD (W) ,099,-,08"
       "         ,ALTITUD   ,   2250,    ,MSNM"},
      {"every part missing",
       [](StationRecord* s) {
         // Degrees and minutes use 999 as their missing code and the altitude uses 9999. Each
         // missing part turns into blanks of its own cell's width, so the commas stay in the same
         // columns.
         s->lat_deg = s->lon_deg = s->lon_min = s->lat_min = 999;
         s->altitude = 9999;
       },
       6,
       "     ,     ,  LATITUD (N) ,  ,-,          ,LONGITUD (W) ,   ,-,  "
       "         ,ALTITUD   ,       ,    ,MSNM"},
      {"period", [](StationRecord*) {}, 7,
       "   ,    ,     ,   PERIODO, GENERAL, DE DATOS, DESDE,    1951,    A ,"
       "   2010,  "},
      {"period missing",
       [](StationRecord* s) { s->first_year = s->last_year = 9999; }, 7,
       "   ,    ,     ,   PERIODO, GENERAL, DE DATOS, DESDE,        ,    A ,"
       "       ,  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case changes its own copy, so no change carries over into the next case.
    StationRecord s = r;
    c.change(&s);
    EXPECT_EQ(LineOf(NormalsReportText(s), c.line), c.want);
  }
}

TEST(NormalsReport, FrameLinesAndLength) {
  std::string report =
      NormalsReportText(testing::SampleStationRecord("EL TEST"));
  EXPECT_EQ(LineCount(report), 65);  // 7 + 3 + 49 + 1 + 5 lines, all CR LF
  // Three lines of five blanks, each 7 characters with its CR LF, make up the 21 characters.
  EXPECT_EQ(report.substr(0, 21), "     \r\n     \r\n     \r\n");
  EXPECT_EQ(LineOf(report, 4),
            "     ,    ,    ,      , SIRVELA,  CLIMATOLOGICAS");
  const std::string rule =
      "-----------------------------,------,-------,--------,--------,--------"
      ",--------,--------,--------,---- ---,--------,--------,--------,-------"
      "-,-------------";
  EXPECT_EQ(LineOf(report, 8), rule);
  // The byte \xA5 fills one column, like any other character. The label cell checked below is 29
  // characters and a comma, which is why those lines compare their first 30 characters.
  EXPECT_EQ(LineOf(report, 9),
            "PARAMETROS                   ,  A\xA5"
            "OS,    ENE,     FEB,     MAR,     ABR,     MAY,     JUN,     JUL,"
            "     AGO,     SEP,     OCT,     NOV,     DIC,        ANUAL");
  EXPECT_EQ(LineOf(report, 10), rule);
  EXPECT_EQ(LineOf(report, 11), "---TEMPERATURAS----------,");
  EXPECT_EQ(LineOf(report, 13).substr(0, 30),
            "  - FECHA (DIA/A\xA5"
            "O)          ,");
  EXPECT_EQ(LineOf(report, 30).substr(0, 30),
            "  - FECHA (A\xA5"
            "O)              ,");
  EXPECT_EQ(LineOf(report, 43), "FENOMENOS ESPECIALES     ,");
  EXPECT_EQ(LineOf(report, 56), "--VARIABLES ESTIMADAS----,");
  EXPECT_EQ(LineOf(report, 59).substr(0, 30), " PRECIPITACION EFECTIVA      ,");
  EXPECT_EQ(LineOf(report, 60), rule);
  // The 37 characters are the CR LF that ends the last rule and five lines of 7 characters each: 2
  // + 5 * 7.
  EXPECT_EQ(report.substr(report.size() - 37),
            "\r\n     \r\n     \r\n     \r\n     \r\n     \r\n");
}

// The missing code and the number of decimals are passed in for each row, because the series do
// not share them: vapour pressure is blank at 99, evaporation at 9999. The kEv series stays as the
// preset left it, which must be missing in every cell, years of record included.
TEST(NormalsReport, ValueRowsLeaveMissingCellsBlank) {
  StationRecord r;
  PresetStationRecord(&r);
  // Months run from 1 to 12 and index 13 holds the annual value, so index 0 is not set here.
  for (int m = 1; m <= 12; ++m) {
    r.real[kTmvap][m] = 9.5;
    r.real[kVisd][m] = 10.0;
    r.real[kNdlla][m] = 4.37;
    r.real[kRg][m] = 450.0;
  }
  r.real[kTmvap][3] = 99.0;  // the report's own code for vapour pressure
  // The annual cell is tested against the same code as the months, but is blanked in width 12
  // instead of 8.
  r.real[kTmvap][13] = 99.0;
  r.real[kVisd][13] = 10.0;
  r.real[kNdlla][13] = 52.44;
  r.real[kRg][13] = 450.0;
  r.years[kTmvap] = 42;
  r.years[kVisd] = 7;
  r.years[kNdlla] = 130;
  r.years[kRg] = 0;  // not read from the file; only 999 leaves it blank
  struct Case {
    const char* what;
    int series, code, decimals;
    std::string want;
  } cases[] = {
      {"tmvap, March and the year missing", kTmvap, 99, 1,
       "    42,     9.5,     9.5,        ,     9.5,     9.5,     9.5,     9.5,"
       "     9.5,     9.5,     9.5,     9.5,     9.5,            ,\r\n"},
      {"visibility without decimals", kVisd, 99, 0,
       "     7,      10,      10,      10,      10,      10,      10,      10,"
       "      10,      10,      10,      10,      10,          10,\r\n"},
      {"day counts with two decimals", kNdlla, 99, 2,
       "   130,    4.37,    4.37,    4.37,    4.37,    4.37,    4.37,    4.37,"
       "    4.37,    4.37,    4.37,    4.37,    4.37,       52.44,\r\n"},
      {"all missing, years of record 999", kEv, 9999, 1,
       "      ,        ,        ,        ,        ,        ,        ,        ,"
       "        ,        ,        ,        ,        ,            ,\r\n"},
      {"radiation", kRg, 9999, 1,
       "     0,   450.0,   450.0,   450.0,   450.0,   450.0,   450.0,   450.0,"
       "   450.0,   450.0,   450.0,   450.0,   450.0,       450.0,\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh string for each case, so the comparison covers exactly one row.
    std::string out;
    WriteValueRow(&out, "", c.code, c.decimals, r, c.series);
    EXPECT_EQ(out, c.want);
  }
}

// The station file does not supply years of record for these three series. After a read they must
// still hold the preset's 999, which shows as a blank cell.
TEST(NormalsReport, RgEtoPeRowsStartBlankAfterARead) {
  testing::TempDrive drive;
  testing::WriteStation(drive, "c:\\s.cli", testing::SampleStationRecord());
  StationRecord r;
  PresetStationRecord(&r);
  ReadStationClimateFile("c:\\s.cli", &r);
  std::string report = NormalsReportText(r);
  for (int line : {57, 58, 59}) {
    SCOPED_TRACE(line);
    // Position 30 is just past the label and its comma; the next 7 characters are the years of
    // record in width 6 and a comma.
    EXPECT_EQ(LineOf(report, line).substr(30, 7), "      ,");
  }
  EXPECT_EQ(LineOf(report, 12).substr(30, 7), "    40,");  // tmaxe read
}

TEST(NormalsReport, DateRows) {
  StationRecord r;
  PresetStationRecord(&r);
  for (int m = 1; m <= 12; ++m) {
    // January gets a one-digit day so that the leading zero is seen: 7 reads "07/1985", while 12
    // reads "12/1985".
    r.integer[kFtmaxeDay][m] = m == 1 ? 7 : 12;
    r.integer[kFtmaxeYear][m] = 1985;
    r.integer[kPptmaxYear][m] = 1990 + m;
  }
  // The missing codes differ within one date: 99 for the day and 999 for the year.
  r.integer[kFtmaxeDay][2] = 99;  // February missing
  r.integer[kFtmaxeYear][2] = 999;
  r.integer[kFtmaxeDay][13] = 7;
  r.integer[kFtmaxeYear][13] = 1985;
  // The annual date takes its day and year from index 13 but its month from extreme_month, so 7, 3
  // and 1985 give "07/03/1985".
  r.extreme_month[kMonthTmaxe] = 3;
  r.integer[kPptmaxYear][5] = 999;
  r.integer[kPptmaxYear][13] = 1997;
  // A year row has no day, so its annual cell is month and year alone: 11 and 1997 give "11/1997".
  r.extreme_month[kMonthPptmax] = 11;
  std::string day_year, year;
  WriteDayYearRow(&day_year, "", r, kFtmaxeDay, kFtmaxeYear, kMonthTmaxe);
  EXPECT_EQ(day_year,
            "         ,07/1985,    /  ,  12/1985,  12/1985,  12/1985,  12/1985,"
            "  12/1985,  12/1985,  12/1985,  12/1985,  12/1985,  12/1985,  "
            "07/03/1985\r\n");
  WriteYearRow(&year, "", r, kPptmaxYear, kMonthPptmax);
  EXPECT_EQ(year,
            "      ,    1991,    1992,    1993,    1994,        ,    1996,"
            "    1997,    1998,    1999,    2000,    2001,    2002,"
            "       11/1997\r\n");
  // Everything missing: blanks, and no value of an earlier station.
  StationRecord preset;
  // This record is preset and never filled, so each cell must fall back to blanks.
  PresetStationRecord(&preset);
  std::string empty;
  WriteDayYearRow(&empty, "", preset, kMax1hDay, kMax1hYear, kMonthMax1h);
  std::string want = "         ,";
  // A missing date keeps its slash, with two blanks on either side. The year's blank is two wide,
  // not four, so such a cell is shorter than a filled one. The comma and the two blanks after it
  // lead into the next cell.
  for (int m = 1; m <= 12; ++m) want += "  /  ,  ";
  EXPECT_EQ(empty, want + "  /  /  \r\n");
  // Cleared so that the second expectation covers the year row alone.
  empty.clear();
  WriteYearRow(&empty, "", preset, kMinYear, kMonthMin);
  EXPECT_EQ(empty,
            "      ,        ,        ,        ,        ,        ,        ,"
            "        ,        ,        ,        ,        ,        ,"
            "         /  \r\n");
}

// --- the frame, driven in-process on the test clock

// The report of a station file as read after a preset.
std::string ReportOf(const std::string& station_path) {
  // Uses the same preset, reader and formatter as the program. The frame tests therefore show
  // which text reaches which file, and leave the layout itself to the tests above.
  StationRecord r;
  PresetStationRecord(&r);
  ReadStationClimateFile(station_path, &r);
  return NormalsReportText(r);
}

class SheetFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The launcher is a member of the fixture, so TearDown must unset it before the fixture is
    // destroyed; otherwise the platform would keep a pointer to a dead object.
    platform::SetLauncherForTest(&launcher);
    // A newly reset application lets a test compare NowMs with an absolute time.
    app = &Application::ResetForTest({"stationsheet"});
  }
  void TearDown() override { platform::SetLauncherForTest(nullptr); }

  testing::TempDrive drive;
  platform::RecordingLauncher launcher;
  Application* app = nullptr;
};

// Runs three states of which the second has no list, and checks that the other two are still
// finished. Along the way it covers the lower-case list names, the output names, the delayed end
// and the opening of the index page.
TEST_F(SheetFrameTest, OwnListNamesOutputsAndTimer2) {
  RunConfiguration c = testing::RunConfigWithStates({1, 14, 22});
  // With this flag at 1 the index page is opened after the run; the launcher records the call
  // instead of starting anything.
  c.open_results = 1;
  testing::WriteRunConfig(drive, c);
  StationRecord a = testing::SampleStationRecord("AGUASCALIENTES");
  StationRecord b = testing::SampleStationRecord("CHETUMAL");
  b.key = "OBS";
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x01.cli", a);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x02.cli", b);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\qroo\\x03.cli", b);
  // The lists are found by their lower-case names whatever case they have.
  testing::WriteStateList(
      drive, "c:\\vnd\\sirv24\\Aguascal.li2",
      {"c:\\vnd\\sirv24\\ags\\x01.cli,A", "c:\\vnd\\sirv24\\ags\\none.cli,GONE",
       "c:\\vnd\\sirv24\\ags\\x02.cli,B"});
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\qroo.li2",
                          {"c:\\vnd\\sirv24\\qroo\\x03.cli,C"});
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(form->Caption.substr(0, 39),
            ":.: Imprime Reportes Sirvela 2.4.0.3 (F");
  EXPECT_EQ(form->Ltitulo.Caption, "Genera Reportes");
  EXPECT_EQ(form->Label1.Caption, "Se procesaran 3 Estados");
  // One missing list is enough for status 1, though the run goes on to the states after it.
  EXPECT_EQ(app->Run(), 1);  // jalisco.li2 is missing
  // Timer1 at 2000 ms, the end through Timer2 2000 ms after the run.
  EXPECT_EQ(app->NowMs(), 4000);
  EXPECT_EQ(form->Label3.Caption,
            "ERROR: No existe el Archivo Lista = jalisco.li2");
  // Label2 keeps the last state started, while Label3 still shows the error of the state before
  // it.
  EXPECT_EQ(form->Label2.Caption, "QUINTANA ROO");
  EXPECT_EQ(form->Gauge1.Progress, 100);

  std::string r1 = ReportOf("c:\\vnd\\sirv24\\ags\\x01.cli");
  std::string r2 = ReportOf("c:\\vnd\\sirv24\\ags\\x02.cli");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\ags\\X01.TXT"), r1);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\ags\\X02.TXT"), r2);
  // Reports follow in list order, and none.cli, which is listed but does not exist, leaves no gap
  // between them.
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\aguascag.csv"), r1 + r2);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\qrog.csv"), r2);
  // The letter g takes the place of the last letter of the list's name: "qroo" gives "qrog".
  // Comparing the whole listing also proves that the state without a list left no output behind.
  EXPECT_EQ(platform::ListFiles("c:\\vnd\\sirv24", "*g.*"),
            (std::vector<std::string>{"aguascag.csv", "aguascag.htm",
                                      "qrog.csv", "qrog.htm"}));

  std::string page = drive.Read("c:\\vnd\\sirv24\\qrog.htm");
  EXPECT_NE(page.find("<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">\r\n"
                      "<p align=\"center\">||<a href=\"inicio.htm\">"),
            std::string::npos);
  // The page repeats the CSV text unchanged between the pre tags.
  EXPECT_NE(page.find("<p><font \r\n color=\"#0000FF\" size=\"5\"><b>SIRVELA "
                      "CLIMATOLOGICAS (REPORTE)</b></font></p>\r\n<font "
                      "color=\"#0000FF\" size=\"5\"><b>PARA EL ESTADO DE "
                      "QUINTANA ROO </b></font><h2 <br></h2>\r\n<pre>\r\n" +
                      r2 + "</pre>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("Resultados en Excel  :  <a href='qrog.csv'\r\n><font "
                      "color=\"#000099\" size=\"3\">\r\nqrog.csv</font></a>"),
            std::string::npos);
  EXPECT_NE(
      page.find("  <p align=\"center\"><font size=\"3\">||</font><font\r\n"
                "  color=\"#000099\" size=\"3\"> </font><a "
                "href=\"index.htm\"><font\r\n"),
      std::string::npos);
  // The page settings turn the list of variables off, so its heading must not appear.
  EXPECT_EQ(page.find("Las variables procesadas"), std::string::npos);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\rerepor.htm");
}

// A list that exists but starts with the wrong magic line gets a different message from a missing
// one. Both messages name the list without its folder, and no CSV is made for the state.
TEST_F(SheetFrameTest, WrongListMagicNamesTheListAlone) {
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({33}));
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\observat.li2", {},
                          "lista_vand_sirv1");
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(app->Run(), 1);
  EXPECT_EQ(form->Label2.Caption, "(OBSERVATORIOS)");
  EXPECT_EQ(form->Label3.Caption, "ERROR: en el archivo Lista = observat.li2");
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\observag.csv"));
}

// --- the built program end to end, started hidden as the menu starts it

TEST(StationSheetProgram, HeadlessHiddenRunOnASmallInstallation) {
  // The run happens in another process, so everything it needs is written to the temporary drive
  // first and the results are read back from there.
  testing::TempDrive drive;
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({9}));
  StationRecord a = testing::SampleStationRecord("TACUBAYA, D.F.");
  // A full stop after OBS still counts as an observatory.
  a.key = "OBS. 09048";
  // Index 7 is July, and 9999 is the missing code for precipitation.
  a.real[kPpt][7] = 9999;
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\distrito\\x01.cli", a);
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\DISTRITO.li2",
                          {"c:\\vnd\\sirv24\\distrito\\x01.cli,TACUBAYA"});
  // The environment points the program's drive C at the temporary folder, and runs it without a
  // display, with fast timers and a hidden window.
  auto result = testing::RunProgram(
      {std::string(SIRVELA_BIN_DIR) + "/stationsheet"},
      {"SIRVELA_DRIVE_C=" + drive.root(), "SIRVELA_HEADLESS=1",
       "SIRVELA_FAST_TIMERS=1", "SIRVELA_SHOW=hidden"});
  EXPECT_EQ(result.status, 0) << result.output;
  std::string csv = drive.Read("c:\\vnd\\sirv24\\distritg.csv");
  EXPECT_EQ(LineOf(csv, 5),
            "     ,    ,    ,      OBSERVATORIO : ,TACUBAYA, D.F.");
  // July's precipitation is the seventh month cell of the TOTAL row.
  std::string total = LineOf(csv, 28);
  EXPECT_EQ(total.substr(0, 30), " TOTAL                       ,");
  // The offset passes the 30-character label, the 7-character years cell and six month cells of 8
  // characters and a comma: 30 + 7 + 54 = 91. July's cell starts there.
  EXPECT_EQ(total.substr(30 + 7 + 6 * 9, 9), "        ,");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\distrito\\X01.TXT"), csv);
  EXPECT_TRUE(drive.Exists("c:\\vnd\\sirv24\\distritg.htm"));
  EXPECT_EQ(result.output.find("ERROR"), std::string::npos);
}

}  // namespace
}  // namespace sirvela::stationdb::stationsheet
