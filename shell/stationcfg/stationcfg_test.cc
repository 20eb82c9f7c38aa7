#include <gtest/gtest.h>

#include "platform/system_text.h"
#include "shell/common/dialog_kit.h"
#include "shell/stationcfg/stationcfg_form.h"
#include "stationdb/climate/formulas.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"
#include "testing/test_drive.h"

namespace sirvela::shell::stationcfg {
namespace {

namespace sd = stationdb;
using platform::ui::Application;
constexpr char kSettings[] = "c:\\vnd\\sirv24\\conf05a.txt";

TEST(DegreesToDMS, CarriesRoundedSeconds) {
  struct Case {
    double x;
    int d, m, s;
  } cases[] = {{19.5, 19, 30, 0},
               {359.9999, 360, 0, 0},
               {360, 360, 0, 0},
               {725, 5, 0, 0},
               {-30.25, 329, 45, 0},
               {0, 0, 0, 0},
               {19.25 + 1 / 7200.0, 19, 15, 0}};  // half a second: to even
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    DegreesMinutesSeconds dms = DegreesToDMS(c.x);
    EXPECT_EQ(dms.degrees, c.d);
    EXPECT_EQ(dms.minutes, c.m);
    EXPECT_EQ(dms.seconds, c.s);
  }
}

class StationCfgTest : public ::testing::Test {
 protected:
  // A sample station at 19 deg 30 min, 99 deg 10 min, 2240 m, with every
  // month alike except that month 4 lacks its precipitation.
  void WriteSample() {
    drive_.Write("c:\\vnd\\sirv24\\MEXICO\\orden.txt", "");
    sd::StationRecord r;
    sd::PresetStationRecord(&r);
    r.name = "ESTACION MUESTRA";
    r.lat_deg = 19, r.lat_min = 30, r.lon_deg = 99, r.lon_min = 10;
    r.altitude = 2240;
    r.first_year = 1951, r.last_year = 2010;
    for (int m = 1; m <= 12; ++m) {
      r.real[sd::kTmed][m] = 20;
      r.real[sd::kHrm][m] = 60;
      r.real[sd::kEv][m] = 150;
      r.real[sd::kPpt][m] = m == 4 ? 9999 : 100;
      r.real[sd::kHbs][m] = 200;
      r.real[sd::kNdlla][m] = 8;
      r.real[sd::kNdd][m] = 10;
      r.real[sd::kNdmn][m] = 10;
      r.real[sd::kNdn][m] = 8;
      r.real[sd::kRg][m] = 400;
      r.real[sd::kEto][m] = 130;
      r.real[sd::kPe][m] = 9999;
    }
    sd::WriteStationClimateFile(kSampleStationPath, r);
  }
  TForm1* Open() {
    Application::ResetForTest({"stationcfg"});
    SetRandomDrawsForTest({95});
    return Application::Instance().CreateForm<TForm1>();
  }
  testing::TempDrive drive_;
};

TEST_F(StationCfgTest, PreviewTableRowsWithPanEto) {
  WriteSample();
  drive_.Write(kSettings,
               testing::CrLf({"5", "1", "3", "0", "0.80", "0.22", "0.54"}));
  TForm1* f = Open();
  EXPECT_EQ(f->EEstacion.Text, "ESTACION MUESTRA");
  EXPECT_EQ(f->ELatg.Text + "/" + f->ELatm.Text + "/" + f->ELats.Text,
            "19/30/0");
  EXPECT_EQ(f->ELong.Text + "/" + f->ELonm.Text + "/" + f->ELons.Text,
            "99/10/0");
  EXPECT_EQ(f->EAltitud.Text, "2240");
  EXPECT_EQ(f->EPeriodo.Text, "12");
  EXPECT_TRUE(f->ECoef.Enabled);
  EXPECT_FALSE(f->EEstacion.Enabled);
  EXPECT_EQ(f->Label1.Caption,
            "Archivo de Clima = C:\\vnd\\sirv24\\MEXICO\\MERIVANO.CLI");
  const auto& lines = f->Memo1.Lines;
  ASSERT_EQ(lines.Count(), 13);
  EXPECT_EQ(lines[0],
            "OBS*LP*TMED*HR*VV*EV***PPT**HBS NDD NDMN NDN **RG****PE****ETO");
  const std::string blank(9, ' ');  // two blanks and seven for a missing value
  // Columns: TMED HR VV EV PPT HBS NDD NDMN NDN RG PE ETO; ETO = 0.8 x 150.
  EXPECT_EQ(lines[1], "   1  31   20.0   60.0" + blank +
                          "  150.0  100.0  200.0   10.0   10.0    8.0  400.0" +
                          blank + "  120.0");
  EXPECT_EQ(lines[4], "   4  30   20.0   60.0" + blank + "  150.0" + blank +
                          "  200.0   10.0   10.0    8.0  400.0" + blank +
                          "  120.0");
  EXPECT_EQ(lines[10].substr(0, 7), " 10  31");
  EXPECT_EQ(lines[12].substr(0, 7), " 12  31");
}

// The preview is read as a table: a fixed-pitch font keeps each value under
// its heading.
TEST_F(StationCfgTest, PreviewIsInAFixedPitchFont) {
  TForm1* f = Open();
  EXPECT_EQ(f->Memo1.FontName, "Courier New");
}

TEST_F(StationCfgTest, StoredThornthwaiteOpensAsTurcAndSavesOne) {
  WriteSample();
  drive_.Write(kSettings,
               testing::CrLf({"1", "1", "0", "0", "0.83", "0.22", "0.54"}));
  TForm1* f = Open();
  EXPECT_EQ(f->RGmeto2.ItemIndex(), 1);
  EXPECT_FALSE(f->ECoef.Enabled);
  std::string turc = sd::RealText(sd::EtoTurc(31, 20, 60, 400), 5, 1);
  EXPECT_EQ(f->Memo1.Lines[1].substr(f->Memo1.Lines[1].size() - 7),
            "  " + turc);
  // Pe method 2 takes the Turc values of the table as its ETo.
  f->RGMetPe.SetItemIndex(2);
  std::string pe = sd::RealText(
      sd::PeOgroskyMockus(sd::EtoTurc(31, 20, 60, 400), 100), 5, 1);
  // A present value takes two blanks and five characters, a missing one two
  // blanks and seven: ETO is the last 7 characters and PE the 7 before.
  EXPECT_EQ(f->Memo1.Lines[1].substr(f->Memo1.Lines[1].size() - 14, 7),
            "  " + pe);
  EXPECT_EQ(f->Memo1.Lines[4].substr(f->Memo1.Lines[4].size() - 16, 9),
            std::string(9, ' '));  // no precipitation, no Pe
  f->BGuardar.OnClick();
  EXPECT_EQ(drive_.Read(kSettings),
            testing::CrLf({"2", "1", "1", "0", "0.83", "0.22", "0.54"}));
}

TEST_F(StationCfgTest, PanFactorAndCoefficientsAreValidatedSilently) {
  WriteSample();
  TForm1* f = Open();  // no settings file: the defaults
  EXPECT_EQ(f->ECoef.Text, "0.83");
  for (const char* typed : {"abc", "150", "0.4"}) {
    SCOPED_TRACE(typed);
    f->ECoef.Text = typed;
    f->RGmeto2.SetItemIndex(0);
    f->RGmeto2.SetItemIndex(3);
    EXPECT_EQ(f->ECoef.Text, "0.8");
    EXPECT_TRUE(f->Memo1.Lines[1].ends_with("  120.0"));
  }
  // Black leaves A and B disabled with their last values; the save still
  // validates and writes them.
  f->ECoefAPres.Text = "5";
  f->ECoefBPres.Text = "0.5";
  f->RGMetRg.SetItemIndex(3);
  EXPECT_FALSE(f->ECoefAPres.Enabled);
  EXPECT_EQ(f->ECoefAPres.Text, "5");
  f->RGMetPe.SetItemIndex(5);
  f->BGuardar.OnClick();
  EXPECT_EQ(f->ECoefAPres.Text, "0.22");
  EXPECT_EQ(drive_.Read(kSettings),
            testing::CrLf({"5", "3", "3", "0", "0.80", "0.22", "0.50"}));
}

TEST_F(StationCfgTest, RgColumnShowsAfterTheRebuild) {
  WriteSample();
  TForm1* f = Open();
  std::string before = f->Memo1.Lines[1];
  f->RGMetRg.SetItemIndex(0);  // Prescott
  EXPECT_TRUE(f->ECoefAPres.Enabled);
  EXPECT_EQ(f->Memo1.Lines[1], before);
  double lat = 19.5;
  double ra = sd::ExtraterrestrialRadiation(15, lat);
  double rg = ra * (0.22 + 0.54 * (200.0 / 31) / sd::DayLength(15, lat));
  Application::Instance().AdvanceClock(60000);  // the minute's rebuild
  // RG comes before a missing PE (9 characters) and ETO (7).
  auto rg_cell = [f] {
    const std::string& line = f->Memo1.Lines[1];
    return line.substr(line.size() - 21, 5);
  };
  EXPECT_EQ(rg_cell(), sd::RealText(rg, 5, 1));
  f->RGMetRg.SetItemIndex(2);
  EXPECT_TRUE(f->RGReddy.Enabled);
  EXPECT_FALSE(f->ECoefAPres.Enabled);
  f->Bactualiza.OnClick();
  EXPECT_NE(rg_cell(), sd::RealText(rg, 5, 1));
}

// Settings that cannot be read open an empty form after the error; a save
// asks before replacing the file with the window's values, and only Yes does.
TEST_F(StationCfgTest, SettingsThatCouldNotBeReadAreReplacedOnlyAfterYes) {
  const std::string question =
      std::string(kSettings) +
      ": no se pudo leer al abrir la ventana, que no muestra sus datos. "
      "\xBFReemplazarlo con los datos de la ventana? Con No queda como "
      "est\xE1.\n";
  std::string with_nul =
      testing::CrLf({"5", "1", "3", "0", "0.80", "0.22", "0.54"});
  with_nul[with_nul.find("0.22") + 1] = '\0';
  for (const std::string& settings :
       {testing::CrLf({"5", "1", "3", "0", "0,80", "0.22", "0.54"}),
        with_nul}) {
    WriteSample();
    drive_.Write(kSettings, settings);
    Application& app = Application::ResetForTest({"stationcfg"});
    SetRandomDrawsForTest({95});
    ::testing::internal::CaptureStderr();
    EXPECT_THROW(app.CreateForm<TForm1>(), platform::ui::HaltRequested);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(kSettings),
              std::string::npos);
    auto* f = static_cast<TForm1*>(app.MainForm());
    f->RGMetPe.SetItemIndex(1);
    f->RGMetRg.SetItemIndex(0);
    f->RGmeto2.SetItemIndex(3);
    f->RGReddy.SetItemIndex(1);
    // Headless nobody answers: No.
    for (int save = 0; save < 2; ++save) {
      ::testing::internal::CaptureStderr();
      f->BGuardar.OnClick();
      EXPECT_EQ(
          platform::FromSystemText(::testing::internal::GetCapturedStderr()),
          question);
      EXPECT_EQ(drive_.Read(kSettings), settings);
    }
    app.SetYesNoAnswerForTest(platform::ui::kIdYes);
    ::testing::internal::CaptureStderr();
    f->BGuardar.OnClick();
    ::testing::internal::GetCapturedStderr();
    // The empty coefficient fields are saved as their replacements.
    EXPECT_EQ(drive_.Read(kSettings),
              testing::CrLf({"1", "0", "3", "1", "0.80", "0.22", "0.54"}));
    // Asked once: the next save writes at once.
    drive_.Remove(kSettings);
    ::testing::internal::CaptureStderr();
    f->BGuardar.OnClick();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(drive_.Exists(kSettings));
  }
}

TEST_F(StationCfgTest, WithoutSampleTheTableIsEmpty) {
  TForm1* f = Open();
  EXPECT_EQ(f->EEstacion.Text, "JARAL DE BERRIO, SAN FELIPE, GTO.");
  EXPECT_EQ(f->ELatg.Text, "0");
  EXPECT_EQ(f->Memo1.Lines.Count(), 1);
  f->RGMetPe.SetItemIndex(0);
  EXPECT_EQ(f->Memo1.Lines.Count(), 1);
}

}  // namespace
}  // namespace sirvela::shell::stationcfg
