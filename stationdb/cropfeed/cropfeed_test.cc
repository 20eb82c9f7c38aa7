/*
 * Checks the crop-model export at three depths. The ClimateBlock tests call the block and path
 * functions directly and compare exact text, column by column. The frame tests run the form
 * in-process against a temporary drive and a recording launcher, then compare the CSV, the station
 * TXT, the crop-model copy and the HTML page with each other. The last test starts the built
 * program as a separate process on a small installation.
 */
#include "stationdb/cropfeed/cropfeed.h"

#include <gtest/gtest.h>

#include "platform/process.h"
#include "platform/ui/application.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/cropfeed/cropfeed_form.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::cropfeed {
namespace {

using platform::ui::Application;

// Cuts the text at each CR LF and drops the separators. A tail without CR LF is not returned as a
// line; it fails the expectation below instead, because start then stops short of the end. Empty
// text passes and gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos;
       end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, text.size()) << "text does not end with CR LF";
  return lines;
}

// Every month the same plain values; February carries the missing codes.
StationMonthLines BlockStation() {
  // The values differ from column to column, so a swapped pair shows up in the expected line. The
  // exceptions are kept to February, which leaves January as the plain case.
  StationMonthLines s;
  s.record = testing::SampleStationRecord("SAN JUAN, EL ALTO");
  StationRecord& r = s.record;
  for (int m = 1; m <= 12; ++m) {
    r.real[kTmax][m] = 21.4;
    r.real[kTmin][m] = 1.5;
    r.real[kTmed][m] = 11.3;
    r.real[kHrm][m] = 56.0;
    // Two decimals on purpose: the column prints one, so 4.37 must come out as 4.4.
    r.real[kNdlla][m] = 4.37;
    r.real[kEv][m] = 110.2;
    r.real[kPpt][m] = 8.4;
    r.real[kHbs][m] = 220.5;
    r.real[kNdd][m] = 10.0;
    r.real[kNdmn][m] = 8.0;
    r.real[kNdn][m] = 5.0;
    r.real[kRg][m] = 450.0;
    r.real[kPe][m] = 5.0;
    r.real[kEto][m] = 110.0;
  }
  // Only sunshine and radiation are rewritten to 999.0. Precipitation gets the same 9999.0 to
  // prove that the replacement does not spread to other columns.
  r.real[kHbs][2] = 9999.0;
  r.real[kRg][2] = 9999.0;
  r.real[kPpt][2] = 9999.0;
  r.real[kTmax][2] = 99.0;
  s.lat_decimal = 19.5;
  s.lon_decimal = 99.25;
  return s;
}

// Covers the seven header lines, then January as a plain month and February as the month with
// replaced values, and last the width and day count of all twelve.
TEST(ClimateBlock, NineteenLinesOf116CharacterMonths) {
  StationMonthLines s = BlockStation();
  std::vector<std::string> lines = Lines(ClimateBlockText(&s));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "VNDA_26_CLI");
  EXPECT_EQ(lines[1], "SAN JUAN, EL ALTO");
  EXPECT_EQ(lines[2], "SAN JUAN, EL ALTO");
  EXPECT_EQ(lines[3], " 19.5000");
  EXPECT_EQ(lines[4], " 99.2500");
  EXPECT_EQ(lines[5], " 2250");
  EXPECT_EQ(lines[6], "   12 1951");
  // days  tmax   tmin   tmed   hrm    99     ndlla  ev      ppt     hbs
  // ndd   ndmn   ndn    Rg     Pe      Eto
  EXPECT_EQ(lines[7],
            "     31   21.4    1.5   11.3   56.0     99    4.4   110.2     8.4"
            "  220.5   10.0    8.0    5.0  450.0     5.0   110.0");
  // February: 28 days; sunshine and radiation 9999 become 999.0, while the
  // precipitation and the temperature keep their codes.
  EXPECT_EQ(lines[8],
            "     28   99.0    1.5   11.3   56.0     99    4.4   110.2  9999.0"
            "  999.0   10.0    8.0    5.0  999.0     5.0   110.0");
  // February is fixed at 28, as the block has no leap years.
  const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  for (int m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    // Twelve columns of 7 and four of 8 give 84 + 32 = 116. Seven header lines come first, so
    // month m is at index 6 + m and January at 7.
    EXPECT_EQ(lines[6 + m].size(), 116u);
    EXPECT_EQ(lines[6 + m].substr(0, 7), "     " + std::to_string(days[m - 1]));
  }
  // The replacement stays in the record.
  EXPECT_EQ(s.record.real[kHbs][2], 999.0);
  EXPECT_EQ(s.record.real[kRg][2], 999.0);
  EXPECT_EQ(s.record.real[kPpt][2], 9999.0);
}

// Number text is padded to its width but never cut, so a wide value pushes the rest of its line to
// the right.
TEST(ClimateBlock, MissingCoordinatesAndWideValues) {
  StationMonthLines s = BlockStation();
  s.lat_decimal = 999.0;
  s.record.altitude = 9999;
  s.record.first_year = 9999;
  s.record.real[kEv][1] = 1234567.8;  // wider than its 8: written whole
  std::vector<std::string> lines = Lines(ClimateBlockText(&s));
  // 999.0 with four decimals is exactly 8 characters, so no leading blank is left.
  EXPECT_EQ(lines[3], "999.0000");
  EXPECT_EQ(lines[5], " 9999");
  EXPECT_EQ(lines[6], "   12 9999");
  EXPECT_EQ(lines[7].size(), 117u);
  // Six columns of 7 come before position 42. The 16 characters are the 7 of "    4.4" and the 9
  // of the wide value, with no blank between them.
  EXPECT_EQ(lines[7].substr(42, 16), "    4.41234567.8");
}

// Goes through a written station file instead of a record filled in memory, so the reader and the
// block are tested together.
TEST(ClimateBlock, ReadsTheStationFileLines) {
  testing::TempDrive drive;
  StationRecord r = testing::SampleStationRecord("TOLUCA");
  r.lat_min = 999;
  r.real[kNdlla][1] = 4.37;
  r.real[kNdd][1] = 10.0;
  r.real[kNdmn][1] = 8.0;
  r.real[kNdn][1] = 5.0;
  testing::WriteStation(drive, "c:\\s.cli", r);
  TextFile file("c:\\s.cli");
  StationMonthLines s = ReadStationMonthLines(file);
  std::vector<std::string> lines = Lines(ClimateBlockText(&s));
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[3], "999.0000");
  // January: tmax 21.0, tmin 1.5, tmed 11.3, hrm 56.0, ndlla 4.37, ev 110.2,
  // ppt 8.4, hbs 220.5, ndd 10.0, ndmn 8.0, ndn 5.0, Rg 450.0, Pe 5.04, Eto
  // 110.0.
  EXPECT_EQ(lines[7],
            "     31   21.0    1.5   11.3   56.0     99    4.4   110.2     8.4"
            "  220.5   10.0    8.0    5.0  450.0     5.0   110.0");
}

// The folder is dropped first and the name is then cut at its first dot, so A.B.CLI gives A. A
// path without a backslash is used whole, and a name without a dot is kept whole.
TEST(ClimateBlock, CropModelFileName) {
  struct Case {
    const char* station;
    const char* want;
  } cases[] = {
      {"C:\\VND\\SIRV24\\MEXICO\\X01.CLI", "c:\\vnd\\vnda29\\X01.cli"},
      {"C:\\VND\\SIRV24\\MEXICO\\A.B.CLI", "c:\\vnd\\vnda29\\A.cli"},
      {"X02.CLI", "c:\\vnd\\vnda29\\X02.cli"},
      {"C:\\VND\\SIRV24\\NODOT", "c:\\vnd\\vnda29\\NODOT.cli"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.station);
    EXPECT_EQ(CropModelFilePath(c.station), c.want);
  }
}

// --- the frame, driven in-process on the test clock

class CropFeedFrameTest : public ::testing::Test {
 protected:
  // The launcher is in place before the application is built, so anything the run opens is
  // recorded instead of started.
  void SetUp() override {
    platform::SetLauncherForTest(&launcher);
    app = &Application::ResetForTest({"cropfeed"});
  }
  // The launcher is a member of the fixture, so the global pointer to it is cleared before the
  // fixture is destroyed.
  void TearDown() override { platform::SetLauncherForTest(nullptr); }

  void WriteAguascalientes() {
    testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x01.cli",
                          testing::SampleStationRecord("UNO"));
    testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x02.cli",
                          testing::SampleStationRecord("DOS"));
    // The middle entry names a file that is not written. The export must pass over it and still
    // reach the third station.
    testing::WriteStateList(drive, kBatchOrder[0].list_path,
                            {"c:\\vnd\\sirv24\\ags\\x01.cli,UNO",
                             "c:\\vnd\\sirv24\\ags\\none.cli,GONE",
                             "c:\\vnd\\sirv24\\ags\\x02.cli,DOS"});
  }

  testing::TempDrive drive;
  platform::RecordingLauncher launcher;
  Application* app = nullptr;
};

TEST_F(CropFeedFrameTest, BlocksToCsvTxtAndTheCropModelFolder) {
  RunConfiguration c = testing::RunConfigWithStates({1});
  c.open_results = 1;
  testing::WriteRunConfig(drive, c);
  WriteAguascalientes();
  // Besides giving the copy something to replace, this file makes the crop model's folder exist.
  drive.Write("c:\\vnd\\vnda29\\X01.cli", "an earlier run\r\n");
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(form->Ltitulo.name(), "LTitulo");
  EXPECT_EQ(form->Ltitulo.Caption, "Exporta datos al Programa Vandro");
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(app->NowMs(), 2000);  // ends at once after the run

  std::string b1 = drive.Read("c:\\vnd\\sirv24\\ags\\X01.TXT");
  std::string b2 = drive.Read("c:\\vnd\\sirv24\\ags\\X02.TXT");
  EXPECT_EQ(Lines(b1).size(), 19u);
  EXPECT_EQ(Lines(b1)[1], "UNO");
  EXPECT_EQ(Lines(b2)[1], "DOS");
  // The CSV is the stations' blocks in list order with nothing between them, since each block is
  // appended from the same bytes as its TXT.
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca5.CSV"), b1 + b2);
  // The copy replaces the file of an earlier run.
  EXPECT_EQ(drive.Read("c:\\vnd\\vnda29\\X01.cli"), b1);
  EXPECT_EQ(drive.Read("c:\\vnd\\vnda29\\X02.cli"), b2);
  EXPECT_FALSE(drive.Exists("c:\\vnd\\vnda29\\NONE.cli"));

  std::string page = drive.Read("c:\\vnd\\sirv24\\Aguasca5.HTM");
  EXPECT_NE(page.find("<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">\r\n"
                      "<p align=\"center\">||"),
            std::string::npos);
  EXPECT_NE(page.find(" color=\"#0000FF\" size=\"5\"><b>DATOS EXPORTADOS A "
                      "VANDRO 2.9 DE LAS SIRVELA CLIMATOLOGICAS "
                      "(EXP5)</b></font></p>\r\n<font color=\"#0000FF\" "
                      "size=\"5\"><b>PARA EL ESTADO DE Aguascal </b>"),
            std::string::npos);
  EXPECT_NE(page.find("<pre>\r\n" + b1 + b2 +
                      "Las variables procesadas corresponden a \r\n"),
            std::string::npos);
  // With open_results set, the run opens the index page once, not once per station.
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\REXVND.HTM");
}

TEST_F(CropFeedFrameTest, MissingFolderIsSilentAndFlagsOnlyTouchThePage) {
  RunConfiguration c = testing::RunConfigWithStates({1});
  // Turning every variable off must leave the blocks whole and only empty the page's closing list
  // of variables.
  c.variables.fill(0);
  testing::WriteRunConfig(drive, c);
  WriteAguascalientes();  // no c:\vnd\vnda29 folder
  auto* form = app->CreateForm<TForm1>();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  // A copy that fails because the folder is absent must leave no message on the form and none on
  // stderr, while the TXT and CSV are still written.
  EXPECT_EQ(form->Label3.Caption, "");
  std::string b1 = drive.Read("c:\\vnd\\sirv24\\ags\\X01.TXT");
  EXPECT_EQ(Lines(b1).size(), 19u);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\Aguasca5.CSV"),
            b1 + drive.Read("c:\\vnd\\sirv24\\ags\\X02.TXT"));
  EXPECT_FALSE(drive.Exists("c:\\vnd\\vnda29\\X01.cli"));
  std::string page = drive.Read("c:\\vnd\\sirv24\\Aguasca5.HTM");
  EXPECT_NE(page.find("Las variables procesadas corresponden a \r\n</pre>\r\n"),
            std::string::npos);
}

// --- the built program end to end

TEST(CropFeedProgram, HeadlessRunOnASmallInstallation) {
  testing::TempDrive drive;
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({15, 33}));
  StationRecord a = testing::SampleStationRecord("TOLUCA");
  a.real[kHbs][6] = 9999;
  StationRecord b = testing::SampleStationRecord("TACUBAYA, D.F.");
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli", a);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\observat\\x02.cli", b);
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,TOLUCA"});
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\OBSERVAT.li2",
                          {"c:\\vnd\\sirv24\\observat\\x02.cli,TACUBAYA"});
  drive.Write("c:\\vnd\\vnda29\\readme.txt", "crop model folder\r\n");
  // The second run starts with the first one's output in place. The 19 lines expected below show
  // that the CSV is rewritten, not added to.
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    auto result =
        testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/cropfeed"},
                            {"SIRVELA_DRIVE_C=" + drive.root(),
                             "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
    EXPECT_EQ(result.status, 0) << result.output;
  }
  std::string csv = drive.Read("c:\\vnd\\sirv24\\MEXIC5.CSV");
  std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[6], "   12 1951");
  // June is at index 6 + 6 = 12. Seven columns of 7 and two of 8 come before sunshine, so it
  // starts at 49 + 16 = 65.
  EXPECT_EQ(lines[12].substr(65, 7), "  999.0");  // June's sunshine
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\mexico\\X01.TXT"), csv);
  EXPECT_EQ(drive.Read("c:\\vnd\\vnda29\\X01.cli"), csv);
  EXPECT_EQ(Lines(drive.Read("c:\\vnd\\vnda29\\X02.cli"))[1], "TACUBAYA, D.F.");
  // This state has a single station, so its CSV and that station's copy must be the same bytes.
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\OBSERVA5.CSV"),
            drive.Read("c:\\vnd\\vnda29\\X02.cli"));
}

}  // namespace
}  // namespace sirvela::stationdb::cropfeed
