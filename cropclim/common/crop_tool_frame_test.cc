/*
 * Runs the shared window and its tool base end to end with a small fake tool on a temporary drive.
 * The tests write the configuration, choice file, lists and stations, create the form and let the
 * application run its timers. They then compare the saved log line by line, along with the CSV and
 * page texts, the exit status and the calls made to the launcher. The last test checks the
 * configuration reader on its own.
 */
#include "cropclim/common/crop_tool_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cropclim/common/choice_file.h"
#include "platform/io_error.h"
#include "platform/process.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"
#include "testing/station_kit.h"

namespace sirvela::cropclim {
namespace {

using platform::ui::Application;

// A tool that writes the first line of each station file as its row.
CropToolTexts FakeTexts() {
  CropToolTexts t;
  t.caption = "fake";
  t.title_label = "Fake";
  t.label1_on_create = ":";
  // Sends the count to Label2, so Label1 still shows ":" until a state starts and puts its name
  // there.
  t.count_in_label2 = true;
  t.first_log_line = "Inicia fake ";
  t.state_name_in_label1 = true;
  t.log_path = "c:\\vnd\\sirv24\\rfake.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESFAKE.HTM";
  return t;
}

CropToolData FakeData() {
  CropToolData t;
  t.config = {3, 5, 49, 0};
  // This letter ends the output names: the list Aguascal.li2 gives AguascaF.CSV.
  t.letter = 'F';
  t.page_title = "FAKE PARA ";
  t.page_heading = "FAKE";
  t.mso_paragraph_close = true;
  return t;
}

// Puts a trace of each input into the CSV: the header carries the marker from the configuration,
// and a row carries the station's first line and the crop name. A wrong value from any of the
// three readers therefore shows in the file comparison.
class FakeCalc : public CropTool {
 public:
  explicit FakeCalc(CropToolData data = FakeData()) : CropTool(data) {}

 protected:
  std::string CsvHeader() const override {
    return "HEADER " + run().config.marker + "\r\n";
  }
  void ReadStation(stationdb::TextFile& f) override {
    // Kept in a member because StationRows is not given the station file.
    first_line_ = f.ReadLn();
  }
  std::string StationRows(stationdb::BatchReport&) override {
    return first_line_ + "," + run().crop.name + "\r\n";
  }
  std::string CsvLegend() const override { return "LEGEND\r\n"; }

 private:
  std::string first_line_;
};

class FakeTool : public CropToolForm {
 public:
  // The default arguments let CreateForm<FakeTool>() build the usual fake, while derived forms
  // pass their own texts and tool.
  explicit FakeTool(
      CropToolTexts texts = FakeTexts(),
      std::unique_ptr<CropTool> tool = std::make_unique<FakeCalc>())
      : CropToolForm(std::move(texts), std::move(tool)) {}
};

// The variant that also needs a soil record and shows the state count in Label1, which covers the
// branches the plain fake leaves out.
class SoilTool : public FakeTool {
 public:
  // The two helpers are static because they run while the base class is still being built, before
  // the object's own part exists.
  SoilTool() : FakeTool(SoilTexts(), std::make_unique<FakeCalc>(SoilData())) {}
  static CropToolTexts SoilTexts() {
    CropToolTexts t = FakeTexts();
    t.count_in_label2 = false;
    t.label1_on_create = "Calcula ";
    return t;
  }
  static CropToolData SoilData() {
    CropToolData t = FakeData();
    t.reads_soil_record = true;
    return t;
  }
};

// Spelled out again rather than taken from kCropToolCreditLine, so a change to that constant fails
// the log comparisons.
const char kCredit[] =
    "Sirvela 2.4: herramientas de clima para cultivos del proyecto Sirvela";

// The percentages logged after each of the 33 entries of the batch order. For k up to 32, 3 * k is
// the whole part of 100 * k / 33: entry 32 gives 96.97, so 96.
std::vector<std::string> ProgressLines() {
  std::vector<std::string> lines;
  for (int k = 1; k <= 32; ++k)
    lines.push_back(std::to_string(3 * k) + "% Hecho");
  // Added by hand because 3 * 33 would give 99.
  lines.push_back("100% Hecho");
  return lines;
}

class CropToolFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLauncherForTest(&launcher);
    // The name given here is the prefix of the error lines expected on standard error, "fake:
    // error: ...".
    app = &Application::ResetForTest({"fake"});
  }
  // The launcher is a member of the fixture, so its pointer has to be withdrawn before the fixture
  // is destroyed.
  void TearDown() override { platform::SetLauncherForTest(nullptr); }

  // Names a crop and a soil record but writes just the crop record, which is enough for a tool
  // that does not read soil. The new record's name is the "MAIZ" seen in the expected rows.
  void WriteChoice() {
    drive.Write(
        "c:\\vnd\\sirv24\\conf1b.txt",
        "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
    WriteCropRecord("c:\\vnd\\sirv24\\maiz.cul", NewCropRecord());
  }
  // Splits the saved log at CR LF. Text after the last line end is not returned, but it leaves
  // start short of the size and fails the check below.
  std::vector<std::string> Log() const {
    std::string text = drive.Read("c:\\vnd\\sirv24\\rfake.txt");
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos;
         start = end + 2)
      lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "log lines end with CR LF";
    return lines;
  }

  testing::TempDrive drive;
  platform::RecordingLauncher launcher;
  Application* app = nullptr;
};

TEST_F(CropToolFrameTest, MissingRunConfigurationEndsAtOnceWithoutFiles) {
  // Some other file is on the drive, but conf01.txt is not.
  drive.Write("c:\\vnd\\sirv24\\x.txt", "");
  ::testing::internal::CaptureStderr();
  try {
    app->CreateForm<FakeTool>();
    // Reached only if CreateForm returns, which would mean that FormCreate went on without its
    // configuration.
    ADD_FAILURE() << "did not end";
  } catch (const platform::ui::HaltRequested& h) {
    EXPECT_EQ(h.code, 1);
  }
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "Error 21: Faltan archivos"),
            std::string::npos);
  // The form can still be looked at after the halt, so the text left in Label2 can be checked.
  auto* form = static_cast<FakeTool*>(app->MainForm());
  EXPECT_EQ(form->Label2.Caption,
            "Error 21: Faltan archivos importantes para el funcionamiento del "
            "programa");
  EXPECT_FALSE(form->Visible());
  // The log is saved by Timer1Timer, which had no chance to run.
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\rfake.txt"));
}

TEST_F(CropToolFrameTest,
       NoStateSelectedLogsAllProgressAndEndsAfterFourSeconds) {
  // No state is selected, yet the open-results flag is set, so the index page must open even after
  // a run without results.
  auto config = testing::RunConfigWithStates({});
  config.open_results = 1;
  testing::WriteRunConfig(drive, config);
  WriteChoice();
  auto* form = app->CreateForm<FakeTool>();
  EXPECT_EQ(form->Label1.Caption, ":");
  EXPECT_EQ(form->Label2.Caption, "Se procesaran 0 Estados");
  EXPECT_EQ(app->Run(), 0);
  // 2000 ms until Timer1 starts the batch and 2000 ms more until Timer2 ends the process; the
  // batch itself adds nothing to this clock.
  EXPECT_EQ(app->NowMs(), 4000);
  std::vector<std::string> want = {"Inicia fake ", kCredit,
                                   "Buscando datos del cultivo en el archivo "
                                   "c:\\vnd\\sirv24\\maiz.cul"};
  // Entries that are not selected still report progress, so all 33 lines are expected.
  for (const auto& line : ProgressLines()) want.push_back(line);
  EXPECT_EQ(Log(), want);
  EXPECT_EQ(form->Gauge1.Progress, 100);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\RESFAKE.HTM");
}

// Each case takes away one file more to the end of the loading order: choice file, crop record,
// soil record. The tail holds the log lines after the two opening ones, and its last line is the
// error.
TEST_F(CropToolFrameTest, MissingChoiceOrRecordLogsOneErrorAndStops) {
  struct Case {
    const char* what;
    bool choice, crop, soil_tool;
    std::vector<std::string> tail;
  } cases[] = {
      {"no choice file",
       false,
       false,
       false,
       {"ERROR:Falta el archivo de configuracion conf1b.txt "}},
      {"no crop record",
       true,
       false,
       false,
       {"Buscando datos del cultivo en el archivo c:\\vnd\\sirv24\\maiz.cul",
        "ERROR:Falta el archivo de Cultivo c:\\vnd\\sirv24\\maiz.cul"}},
      {"no soil record",
       true,
       true,
       true,
       {"Buscando datos del cultivo en el archivo c:\\vnd\\sirv24\\maiz.cul",
        "ERROR:Falta el archivo de Cultivo c:\\vnd\\sirv24\\franarc.sue"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new drive for each case, so that files written for an earlier case cannot hide a missing
    // one.
    testing::TempDrive fresh;
    app = &Application::ResetForTest({"fake"});
    launcher.calls.clear();
    testing::WriteRunConfig(fresh, testing::RunConfigWithStates({1}));
    // State 1 is selected and has a list, so a batch that wrongly went on would create the CSV
    // whose absence is checked at the end of the loop.
    testing::WriteStateList(fresh, stationdb::kBatchOrder[0].list_path, {});
    if (c.choice)
      fresh.Write(
          "c:\\vnd\\sirv24\\conf1b.txt",
          "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
    if (c.crop) WriteCropRecord("c:\\vnd\\sirv24\\maiz.cul", NewCropRecord());
    if (c.soil_tool) {
      auto* form = app->CreateForm<SoilTool>();
      // This tool counts in Label1, where the count has replaced the "Calcula " set at the start
      // of FormCreate.
      EXPECT_EQ(form->Label1.Caption, "Se procesaran 1 Estados");
    } else {
      app->CreateForm<FakeTool>();
    }
    // Headless the error line is also one line on standard error, and the
    // run that computed nothing ends with status 1.
    ::testing::internal::CaptureStderr();
    // Timer2 asks for status 0, but the reported error turns the result into 1.
    EXPECT_EQ(app->Run(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "fake: error: " + c.tail.back() + "\n");
    std::vector<std::string> want = {"Inicia fake ", kCredit};
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    std::string text = fresh.Read("c:\\vnd\\sirv24\\rfake.txt");
    std::string want_text;
    // The whole text is compared here, so the CR LF after the last line counts too.
    for (const auto& line : want) want_text += line + "\r\n";
    EXPECT_EQ(text, want_text);
    EXPECT_TRUE(launcher.calls.empty());
    EXPECT_FALSE(fresh.Exists("c:\\vnd\\sirv24\\AguascaF.CSV"));
  }
}

// A tool whose reader fails on the second station.
class FailingCalc : public FakeCalc {
 protected:
  void ReadStation(stationdb::TextFile& f) override {
    FakeCalc::ReadStation(f);
    // The search is for capitals because station paths arrive in upper case, though the list below
    // gives them in lower case. The file has been opened and its first line read when the error is
    // thrown.
    if (f.path().find("X02") != std::string::npos)
      platform::ThrowIoError(f.path(), "damaged");
  }
};

class FailingTool : public FakeTool {
 public:
  FailingTool() : FakeTool(FakeTexts(), std::make_unique<FailingCalc>()) {}
};

// Station one completes and station two throws, so the log must hold the finished station, the
// start of the failed one and the error text as its last line.
TEST_F(CropToolFrameTest, RunStoppedByAnErrorKeepsItsLogUpToTheError) {
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({1}));
  WriteChoice();
  drive.Write("c:\\vnd\\sirv24\\ags\\x01.cli", "station one\r\n");
  drive.Write("c:\\vnd\\sirv24\\ags\\x02.cli", "station two\r\n");
  testing::WriteStateList(drive, stationdb::kBatchOrder[0].list_path,
                          {"c:\\vnd\\sirv24\\ags\\x01.cli,UNO",
                           "c:\\vnd\\sirv24\\ags\\x02.cli,DOS"});
  app->CreateForm<FailingTool>();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app->Run(), 1);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "fake: error: C:\\VND\\SIRV24\\AGS\\X02.CLI: damaged\n");
  std::vector<std::string> log = Log();
  // Stops the test on a short log, since end() - 4 below would otherwise point before its
  // beginning.
  ASSERT_GE(log.size(), 4u);
  std::vector<std::string> tail(log.end() - 4, log.end());
  EXPECT_EQ(tail,
            (std::vector<std::string>{
                "Proceso terminado ",
                "Procesando el archivo de clima "
                "C:\\VND\\SIRV24\\AGS\\X02.CLI",
                "SI Existe el archivo de Clima C:\\VND\\SIRV24\\AGS\\X02.CLI",
                "C:\\VND\\SIRV24\\AGS\\X02.CLI: damaged"}));
}

TEST_F(CropToolFrameTest, StatesListsAndStations) {
  // Three selected states for three situations: a list with stations, a list with none and no list
  // at all.
  auto config = testing::RunConfigWithStates({1, 2, 14});
  // The fake takes its marker from the separator's line, so this character gives the "----" in the
  // CSV headers.
  config.separator_char = "-";
  config.open_results = 0;
  testing::WriteRunConfig(drive, config);
  WriteChoice();
  drive.Write("c:\\vnd\\sirv24\\ags\\x01.cli", "station one\r\n");
  // Aguascalientes: a station listed twice and one missing.
  testing::WriteStateList(
      drive, stationdb::kBatchOrder[0].list_path,
      {"c:\\vnd\\sirv24\\ags\\x01.cli,UNO", "c:\\vnd\\sirv24\\ags\\x02.cli,DOS",
       "c:\\vnd\\sirv24\\ags\\x01.cli,UNO"});
  // Baja California: only its two header lines.
  drive.Write("c:\\vnd\\sirv24\\BAJACAN.li2",
              "LISTA_VAND_SIRV1\r\nsegunda\r\n");
  // Jalisco (14) has no list.
  auto* form = app->CreateForm<FakeTool>();
  EXPECT_EQ(form->Label2.Caption, "Se procesaran 3 Estados");
  EXPECT_EQ(app->Run(), 1);  // Jalisco's list is missing
  EXPECT_TRUE(launcher.calls.empty());
  // The name is set as a state starts, before its list is looked for, so the last selected state
  // stays in the label even though its list is missing.
  EXPECT_EQ(form->Label1.Caption, "JALISCO");

  // X02 has no "Proceso terminado " because a missing station returns early. The list with just
  // its header lines still leads to one station call with an empty path, which is logged as
  // missing.
  std::vector<std::string> want = {
      "Inicia fake ",
      kCredit,
      "Buscando datos del cultivo en el archivo c:\\vnd\\sirv24\\maiz.cul",
      "Inicia Proceso para el archivo lista c:\\vnd\\sirv24\\Aguascal.li2",
      "SI Existe el archivo Lista c:\\vnd\\sirv24\\Aguascal.li2",
      "resultados en el archivo c:\\vnd\\sirv24\\AguascaF.CSV",
      "Procesando el archivo de clima C:\\VND\\SIRV24\\AGS\\X01.CLI",
      "SI Existe el archivo de Clima C:\\VND\\SIRV24\\AGS\\X01.CLI",
      "Proceso terminado ",
      "Procesando el archivo de clima C:\\VND\\SIRV24\\AGS\\X02.CLI",
      "Error: No existe el archivo de clima C:\\VND\\SIRV24\\AGS\\X02.CLI",
      "Procesando el archivo de clima C:\\VND\\SIRV24\\AGS\\X01.CLI",
      "SI Existe el archivo de Clima C:\\VND\\SIRV24\\AGS\\X01.CLI",
      "Proceso terminado ",
      "3% Hecho",
      "Inicia Proceso para el archivo lista c:\\vnd\\sirv24\\BAJACAN.li2",
      "SI Existe el archivo Lista c:\\vnd\\sirv24\\BAJACAN.li2",
      "resultados en el archivo c:\\vnd\\sirv24\\BAJACAF.CSV",
      "Procesando el archivo de clima ",
      "Error: No existe el archivo de clima ",
      "6% Hecho",
  };
  std::vector<std::string> progress = ProgressLines();
  // Entry k has its line at index k - 1. Entries 3 to 13 are not selected and add nothing but
  // progress.
  for (int k = 3; k <= 13; ++k) want.push_back(progress[k - 1]);
  want.push_back(
      "Inicia Proceso para el archivo lista c:\\vnd\\sirv24\\JALISCO.li2");
  want.push_back("NO Existe el archivo Lista c:\\vnd\\sirv24\\JALISCO.li2");
  // Starts at 14 again because the entry with the missing list reports its progress too, right
  // after the error.
  for (int k = 14; k <= 33; ++k) want.push_back(progress[k - 1]);
  EXPECT_EQ(Log(), want);

  // The station listed twice gives two rows, the missing one gives none, and the legend follows
  // the last station.
  EXPECT_EQ(
      drive.Read("c:\\vnd\\sirv24\\AguascaF.CSV"),
      "HEADER ----\r\nstation one,MAIZ\r\nstation one,MAIZ\r\nLEGEND\r\n");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\BAJACAF.CSV"),
            "HEADER ----\r\nLEGEND\r\n");
  // Without a list neither the CSV nor the page is created.
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\JALISCF.CSV"));
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\JALISCF.HTM"));

  std::string page = drive.Read("c:\\vnd\\sirv24\\BAJACAF.HTM");
  // page_title_names_list is off in the fake, so the title uses the state name and not the list
  // path.
  EXPECT_NE(page.find("<title>FAKE PARA BAJACAN</title>\r\n"),
            std::string::npos);
  EXPECT_NE(
      page.find(
          "<p <font color=\"#0000FF\" size=\"5\"><b>FAKE </b></font></p>\r\n"
          "<font color=\"#0000FF\" size=\"5\"><b>PARA EL ESTADO DE BAJACAN "),
      std::string::npos);
  // The page repeats the text of the CSV, legend included, so it must be built after the legend is
  // appended.
  EXPECT_NE(page.find("<pre>\r\nHEADER ----\r\nLEGEND\r\n</pre>\r\n"),
            std::string::npos);
  // The closing tag is there because the fake sets mso_paragraph_close.
  EXPECT_NE(page.find("  <p class=\"MsoNormal\">\r\n</p>\r\n"),
            std::string::npos);
  EXPECT_NE(page.find("<a href='c:\\vnd\\sirv24\\BAJACAF.CSV'"),
            std::string::npos);
}

// Reads one configuration file with four different line sets. Later values such as the state flags
// come out right only if the reader has kept count of the lines it skipped.
TEST(CropToolConfig, ReadsItsLinesInOrder) {
  testing::TempDrive drive;
  auto c = testing::RunConfigWithStates({2, 33});
  c.missing_char = "*";
  c.separator_char = "";  // written as one blank
  // Clears the flags first, so the 1 at index 7 and the 0 at index 8 show that storage starts at
  // index 1 without a shift.
  c.variables.fill(0);
  c.variables[7] = 1;
  c.water_flags[14] = 1;
  c.irrigation_flags[1] = 1;
  c.open_results = 2;
  c.states[5] = 2;  // not a selection
  testing::WriteRunConfig(drive, c);
  CropToolConfig t = ReadCropToolConfig({3, 5, 49, 0});
  EXPECT_EQ(t.marker, "    ");
  EXPECT_EQ(t.flags[7], 1);
  EXPECT_EQ(t.flags[8], 0);
  EXPECT_EQ(t.open_results, 2);
  EXPECT_EQ(t.states[2], 1);
  // The reader keeps the number as written; whether it counts as selected is decided later, by
  // FlagSet.
  EXPECT_EQ(t.states[5], 2);
  EXPECT_EQ(t.states[33], 1);
  EXPECT_EQ(ReadCropToolConfig({2, 0, 0, 0}).marker, "****");
  EXPECT_EQ(ReadCropToolConfig({0, 7, 14, 0}).flags[14], 1);
  CropToolConfig irrigation = ReadCropToolConfig({0, 8, 12, 2});
  EXPECT_EQ(irrigation.flags[1], 1);
  EXPECT_EQ(irrigation.states[33], 1);
}

}  // namespace
}  // namespace sirvela::cropclim
