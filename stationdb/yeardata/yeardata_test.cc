/*
 * Checks the annual export from single rows up to the built program. The row tests format records
 * made in memory and compare the whole text, and one test feeds the reader a file with spoilt
 * month lines. The frame tests drive the form on the test clock through missing, wrong and
 * malformed input, looking at labels, gauge, exit status and the files left behind. The last tests
 * run the program as a child process.
 */
#include "stationdb/yeardata/yeardata.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/ui/application.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/yeardata/yeardata_form.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::yeardata {
namespace {

using platform::ui::Application;

// Builds what ReadStationAnnual would return, without a file. The coordinates are derived after
// the test has changed the record, so a change to the minutes reaches the decimal value too.
StationAnnual Annual(const StationRecord& r) {
  StationAnnual s;
  s.record = r;
  s.lat_decimal = DecimalLatitude(r);
  s.lon_decimal = DecimalLongitude(r);
  return s;
}

// The braces set all flags to zero first. Items are given by number, and their order here has no
// effect: {7, 1} and {1, 7} select the same row.
VariableFlags Only(std::initializer_list<int> items) {
  VariableFlags f{};
  for (int k : items) f[k] = 1;
  return f;
}

// Each case selects a few items, so the expected row stays short enough to read in full. Between
// them the cases cover the marker, the order of the closing texts and the comma in a name.
TEST(YearDataRow, EdgeCases) {
  StationRecord r = testing::SampleStationRecord("LA PAZ, B.C.S.");
  r.organisation = "ORG. CNA";
  StationRecord lat999 = r;
  // Missing minutes affect two items: the minutes cell shows the marker, and so does the decimal
  // latitude worked out from it.
  lat999.lat_min = 999;
  StationRecord codes = r;
  codes.real[kTmini][13] = 99.0;
  // Vapour pressure of 99 is printed as "99.0" here, because this export compares it with 999;
  // tmini at 99 does become the marker.
  codes.real[kTmvap][13] = 99.0;
  // Only the year of this date is missing, so the day and month are still printed and the marker
  // fills the year cell alone.
  codes.integer[kFtmaxeYear][13] = 999;
  StationRecord tmvap999 = r;
  tmvap999.real[kTmvap][13] = 999.0;
  // A negative value beside two missing ones shows that the marker is decided cell by cell.
  tmvap999.real[kTmini][13] = -2.5;
  tmvap999.real[kTmine][13] = 99.0;
  struct Case {
    const char* what;
    StationRecord record;
    VariableFlags flags;
    std::string marker;
    std::string want;
  } cases[] = {
      {"only 01", r, Only({1}), "9999", "\"\",\"LA PAZ  B.C.S.\",   \r\n"},
      {"no flag", r, Only({}), "9999", "\"\",   \r\n"},
      {"07 and 01", r, Only({7, 1}), "9999",
       "\"\",\"ORG. CNA\",\"LA PAZ  B.C.S.\",   \r\n"},
      {"minutes 999", lat999, Only({2, 3}), "9999",
       "  19,9999,  9999,\"\",   \r\n"},
      {"coordinates", r, Only({2, 3, 4, 5, 6, 8, 9}), "9999",
       "  19,  30, 19.50,  99,  15, 99.25,  2250,  1951,  2010,\"\",   \r\n"},
      {"marker in a date cell", codes, Only({11}), "9999",
       "  6,  3,9999,\"\",   \r\n"},
      {"tmini and tmvap codes", codes, Only({17, 23}), "****",
       "  ****,  99.0,\"\",   \r\n"},
      {"tmvap 999 and tmini alone", tmvap999, Only({15, 17, 23}), "9999",
       "  9999,  -2.5,  9999,\"\",   \r\n"},
      {"day counts and dates", r, Only({26, 28, 36}), "9999",
       "  5,1985,  8,  6,1995,  0.25,\"\",   \r\n"},
  };
  // One buffer for every case, as across a state's stations.
  std::string row = "left over";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row still holds the previous case's text at this point, and on the first pass "left
    // over", so a row that was not cleared would fail the comparison.
    YearDataRow(Annual(c.record), c.marker, c.flags, &row);
    EXPECT_EQ(row, c.want);
  }
}

TEST(YearDataRow, ReaderSkipsMonthLinesAsText) {
  testing::TempDrive drive;
  std::string text = StationFileText(testing::SampleStationRecord());
  // Junk in a month line does not matter to yeardata: those lines are dropped.
  size_t line8 = 0;
  for (int i = 0; i < 7; ++i) line8 = text.find("\r\n", line8) + 2;
  // Five characters replace five, so the line keeps its length and the file its number of lines.
  text.replace(line8, 5, "junk!");
  drive.Write("c:\\s.cli", text);
  TextFile file("c:\\s.cli");
  StationAnnual s = ReadStationAnnual(file);
  EXPECT_EQ(s.record.extreme_month[7], 9);
  EXPECT_DOUBLE_EQ(s.lon_decimal, 99.25);
  EXPECT_DOUBLE_EQ(s.record.real[kTmini][13], -6.75);
}

// --- the frame, driven in-process on the test clock

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The launcher lives in the fixture, so TearDown unsets it before the fixture goes.
    platform::SetLauncherForTest(&launcher);
    app = &Application::ResetForTest({"yeardata"});
  }
  void TearDown() override { platform::SetLauncherForTest(nullptr); }

  // Here k is the state number used in the run configuration, which starts at 1, while kBatchOrder
  // starts at 0. The station folder takes its name from the list, and the "x0" prefix keeps
  // two-digit names for up to nine stations.
  void WriteState(int k, int stations) {
    std::string stem = StateNameFromListPath(kBatchOrder[k - 1].list_path);
    std::vector<std::string> lines;
    for (int i = 1; i <= stations; ++i) {
      std::string path =
          "c:\\vnd\\sirv24\\" + stem + "\\x0" + std::to_string(i) + ".cli";
      testing::WriteStation(
          drive, path,
          testing::SampleStationRecord("EST " + std::to_string(i)));
      lines.push_back(path + ",EST " + std::to_string(i));
    }
    testing::WriteStateList(drive, kBatchOrder[k - 1].list_path, lines);
  }

  testing::TempDrive drive;
  platform::RecordingLauncher launcher;
  Application* app = nullptr;
};

class GaugeWatch : public TForm1 {
 public:
  // Notes the gauge before the base class handles the new state, so each entry shows the progress
  // made by the states already finished.
  void StateStarted(const StateRun& run) override {
    seen.push_back(Gauge1.Progress);
    TForm1::StateStarted(run);
  }
  std::vector<int> seen;
};

// The missing list is placed in the middle, so the test can see that the state after it is still
// processed.
TEST_F(FrameTest, ThreeStatesGaugeAndMissingList) {
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({1, 14, 25}));
  WriteState(1, 2);
  WriteState(25, 1);  // JALISCO (14) has no list
  auto* form = app->CreateForm<GaugeWatch>();
  EXPECT_EQ(form->Label1.Caption, "Se procesaran 3 Estados");
  // The run goes on past the missing list; headless the red label is one
  // line on standard error and the run ends with status 1.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app->Run(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "yeardata: error: ERROR: No existe el Archivo Lista = "
            "c:\\vnd\\sirv24\\JALISCO.li2\n");
  // With three states the gauge reads 0, 100 / 3 = 33 and 200 / 3 = 66, cut to whole numbers. The
  // 66 shows that a state without a list counts as done.
  EXPECT_EQ(form->seen, (std::vector<int>{0, 33, 66}));
  EXPECT_EQ(form->Gauge1.Progress, 100);
  EXPECT_EQ(form->Label3.Caption,
            "ERROR: No existe el Archivo Lista = c:\\vnd\\sirv24\\JALISCO.li2");
  EXPECT_EQ(form->Label2.Caption, "SLP");
  // This program does not ask for the second timer, so it ends at the moment the run does.
  EXPECT_EQ(app->NowMs(), 2000);
  std::string row1 = drive.Read("c:\\vnd\\sirv24\\Aguascal\\X01.TXT");
  // The last 13 characters are the quoted name (7), its comma, three blanks and CR LF.
  EXPECT_EQ(row1.substr(row1.size() - 13), "\"EST 1\",   \r\n");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca1.CSV"),
            row1 + drive.Read("c:\\vnd\\sirv24\\Aguascal\\X02.TXT"));
  EXPECT_TRUE(drive.Exists("c:\\vnd\\sirv24\\SL1.HTM"));
  // Without a list the state gets no CSV at all, not an empty one.
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\JALISC1.CSV"));
  EXPECT_TRUE(launcher.calls.empty());
}

TEST_F(FrameTest, NoStateSelectedAndOpenResultsFlag) {
  // Only the value 1 opens the index page; 2 is not taken as a yes.
  for (int flag : {0, 1, 2}) {
    SCOPED_TRACE(flag);
    launcher.calls.clear();
    // Each pass runs the application to its end, so the next needs a new one.
    app = &Application::ResetForTest({"yeardata"});
    RunConfiguration c = testing::RunConfigWithStates({});
    c.open_results = flag;
    testing::WriteRunConfig(drive, c);
    auto* form = app->CreateForm<TForm1>();
    EXPECT_EQ(form->Label1.Caption, "Se procesaran 0 Estados");
    EXPECT_EQ(app->Run(), 0);
    // With no state to process the gauge never moves, and the run still counts as a success.
    EXPECT_EQ(form->Gauge1.Progress, 0);
    if (flag == 1) {
      ASSERT_EQ(launcher.calls.size(), 1u);
      EXPECT_EQ(launcher.calls[0].what, "open");
      EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\REXAN.HTM");
    } else {
      EXPECT_TRUE(launcher.calls.empty());
    }
  }
}

TEST_F(FrameTest, MissingRunConfigurationShowsError21AndEnds) {
  ::testing::internal::CaptureStderr();
  try {
    // The halt comes out of the form's creation, so Run is never reached; getting past this line
    // is a failure.
    app->CreateForm<TForm1>();
    ADD_FAILURE() << "did not end";
  } catch (const platform::ui::HaltRequested& h) {
    EXPECT_EQ(h.code, 1);
  }
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Error 21: Faltan archivos importantes para el "
                     "funcionamiento del programa"),
            std::string::npos);
}

// The list's first line must be checked before any output is opened for writing, or a bad list
// would wipe the results of an earlier run.
TEST_F(FrameTest, WrongMagicKeepsTheEarlierOutputs) {
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({1}));
  testing::WriteStateList(drive, kBatchOrder[0].list_path, {},
                          "LISTA_VAND_SIRV2");
  drive.Write("c:\\vnd\\sirv24\\Aguasca1.CSV", "earlier run\r\n");
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(app->Run(), 1);
  EXPECT_EQ(form->Label3.Caption,
            "ERROR: en el archivo Lista = c:\\vnd\\sirv24\\Aguascal.li2");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca1.CSV"), "earlier run\r\n");
}

TEST_F(FrameTest, MalformedStationEndsTheRunAndKeepsWhatWasWritten) {
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({1}));
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x01.cli",
                        testing::SampleStationRecord());
  drive.Write("c:\\vnd\\sirv24\\ags\\x02.cli",
              "VAND_SIRV1\r\nN\r\nK\r\nO\r\n  19.5  30\r\n");
  testing::WriteStateList(
      drive, kBatchOrder[0].list_path,
      {"c:\\vnd\\sirv24\\ags\\x01.cli,A", "c:\\vnd\\sirv24\\ags\\x02.cli,B"});
  app->CreateForm<TForm1>();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app->Run(), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  // The message names the file in capitals although the list gives it in lower case.
  EXPECT_NE(err.find("C:\\VND\\SIRV24\\AGS\\X02.CLI"), std::string::npos)
      << err;
  // The first station was finished before the failure, so its row stays in both files.
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca1.CSV"),
            drive.Read("c:\\vnd\\sirv24\\ags\\X01.TXT"));
  std::string page = drive.Read("c:\\vnd\\sirv24\\Aguasca1.HTM");
  // The page stops right after the opening pre tag: even the finished station's row, already in
  // the CSV, is not in it.
  EXPECT_EQ(page.substr(page.size() - 7), "<pre>\r\n");  // no footer
}

// --- the built program end to end

TEST(YearDataProgram, HeadlessRunOnASmallInstallation) {
  testing::TempDrive drive;
  RunConfiguration c = testing::RunConfigWithStates({15, 33});
  // The marker is made from this character, and appears below as four dashes set to the right in a
  // cell of width 6.
  c.separator_char = "-";
  testing::WriteRunConfig(drive, c);
  StationRecord a = testing::SampleStationRecord("TOLUCA");
  StationRecord b = testing::SampleStationRecord("TACUBAYA, D.F.");
  b.real[kHrm][13] = 999;
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli", a);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\observat\\x02.cli", b);
  // The second entry names a file that does not exist. Unlike a missing list this is no error: the
  // status stays 0 and the state CSV equals the single station's TXT.
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,TOLUCA",
                           "c:\\vnd\\sirv24\\mexico\\none.cli,X"});
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\OBSERVAT.li2",
                          {"c:\\vnd\\sirv24\\observat\\x02.cli,TACUBAYA"});
  auto result =
      testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/yeardata"},
                          {"SIRVELA_DRIVE_C=" + drive.root(),
                           "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  EXPECT_EQ(result.status, 0) << result.output;
  std::string csv = drive.Read("c:\\vnd\\sirv24\\OBSERVA1.CSV");
  EXPECT_NE(csv.find("  ----,"),
            std::string::npos);  // hrm 999 written as the marker
  // The tail of 36 characters is the empty cell (3), the organisation (11), the name (17), three
  // blanks and CR LF.
  EXPECT_EQ(csv.substr(csv.size() - 36),
            "\"\",\"ORG. CNA\",\"TACUBAYA  D.F.\",   \r\n");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\observat\\X02.TXT"), csv);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\MEXIC1.CSV"),
            drive.Read("c:\\vnd\\sirv24\\mexico\\X01.TXT"));
  std::string page = drive.Read("c:\\vnd\\sirv24\\MEXIC1.HTM");
  // The rows and the list of variables share one pre block, with nothing between them.
  EXPECT_NE(
      page.find(
          "<pre>\r\n" + drive.Read("c:\\vnd\\sirv24\\MEXIC1.CSV") +
          "Las variables procesadas corresponden a \r\nLATITUD (GRA,MIN)\r\n"),
      std::string::npos);
  EXPECT_NE(page.find("PARA EL ESTADO DE MEXICO </b>"), std::string::npos);
}

// A damaged run configuration ends the run with one line on standard error,
// in Spanish (UTF-8 there), the file's name first.
TEST(YearDataProgram, ADamagedRunConfigurationIsNamedFirstInSpanish) {
  struct Case {
    const char* line10;  // the open-results flag
    bool cut_after;      // the file ends after line 10
    std::string reason;
  } cases[] = {
      {"abc", false,
       "formato num\u00E9rico no v\u00E1lido (se esperaba un entero): 'abc'"},
      {"99999999999999999999", false,
       "n\u00FAmero fuera de rango (se esperaba un entero): "
       "'99999999999999999999'"},
      {"1", true, "fin de archivo inesperado (se esperaba un entero)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line10);
    testing::TempDrive drive;
    testing::WriteRunConfig(drive, testing::RunConfigWithStates({1}));
    const std::string path = "c:\\vnd\\sirv24\\conf01.txt";
    std::string conf = drive.Read(path);
    size_t start = 0;
    for (int line = 1; line < 10; ++line) start = conf.find("\r\n", start) + 2;
    const size_t end = conf.find("\r\n", start) + 2;
    conf = conf.substr(0, start) + c.line10 + "\r\n" +
           (c.cut_after ? "" : conf.substr(end));
    drive.Write(path, conf);
    auto result =
        testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/yeardata"},
                            {"SIRVELA_DRIVE_C=" + drive.root(),
                             "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
    EXPECT_EQ(result.status, 1);
    // Compares the whole output, so a second message or a stray line would fail the test as well.
    EXPECT_EQ(result.output,
              "yeardata: error: " + path + ": " + c.reason + "\n");
  }
}

}  // namespace
}  // namespace sirvela::stationdb::yeardata
