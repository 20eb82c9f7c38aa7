/*
 * Checks the aridity program at three levels: the formulas and row text on a station worked out by
 * hand, the form run inside the test process, and the built program run as a separate process. The
 * form and program tests write a configuration, state lists and stations to a temporary drive,
 * then read back the CSV. The form test also replaces the launcher, so that opening the results is
 * recorded and not performed.
 */
#include "cropclim/aridez/aridez.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "cropclim/aridez/aridez_form.h"
#include "platform/process.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/state_lists.h"
#include "testing/station_kit.h"

namespace sirvela::cropclim::aridez {
namespace {

namespace sd = stationdb;
using aridez::TForm1;
using platform::ui::Application;

// A station whose indices are worked out by hand: T 15, P 820, e 12; the
// warmest month June (20.0, tmax 27.0); the coldest 12.0 in January and
// December, so December (tmin 3.0).
AridityStation HandStation() {
  AridityStation s;
  // The semicolon is there to show that the row replaces it with a blank.
  s.name = "EL SALTO; JAL.";
  s.latitude = 19.5;
  s.longitude = 99.25;
  s.tmed = {12, 13, 15, 17, 19, 20, 19, 18, 17, 15, 13, 12};
  for (int m = 0; m < 12; ++m) {
    s.tmax[m] = s.tmed[m] + 7;
    s.tmin[m] = s.tmed[m] - 9;
  }
  s.annual_tmed = 15;
  s.annual_tmvap = 12;
  s.annual_ppt = 820;
  return s;
}

AridityFlags All() {
  AridityFlags f;
  f.fill(1);
  return f;
}

TEST(Aridity, SeriesHelpersTieToTheLaterMonth) {
  // The greatest value, 9, stands in months 2 and 4, and the least, 0.5, in months 7 and 8; the
  // later of each pair is expected.
  Months v = {5, 9, 1, 9, 3, 1, 0.5, 0.5, 2, 2, 2, 2};
  EXPECT_EQ(IndexOfMax(v), 4);
  EXPECT_EQ(IndexOfMin(v), 8);
  EXPECT_TRUE(AnyMonthEquals(v, 0.5));
  EXPECT_FALSE(AnyMonthEquals(v, 99));
}

// E = 100 x mean Ra at 68 degrees / mean Ra here, over the mid-month days,
// with Ra from the formula library (no sunshine in the polar night).
TEST(Aridity, RadiationRatio) {
  struct Case {
    double latitude, want;
  } cases[] = {{0, 47.6459186}, {19.5, 50.5102284}, {32.5, 55.9688584}};
  // The ratio grows with latitude in these cases, since the radiation here is the divisor and
  // falls on the way from the equator.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latitude);
    EXPECT_NEAR(RadiationRatio(c.latitude), c.want, 1e-6);
  }
}

TEST(Aridity, RowsByHand) {
  AridityStation s = HandStation();
  const std::string path = "C:\\VND\\SIRV24\\JALISCO\\X01.CLI";
  // The annual indices follow from T, P and e: IL = 820 / 15 = 54.67, IM = 820 / 25 = 32.80, IDR =
  // 1500 / 820 = 1.83 and IY = 820 / 12 = 68.33. IE fills its six characters, and ICVP needs
  // seven, so its cell grows instead of being cut.
  EXPECT_EQ(
      AridityRow(s, path, "9999", All()),
      " 19.50, 99.25,  15.0, 820.0, 54.67, 32.80,  1.83,113.89, 68.33,1035.46,"
      "\"C:\\VND\\SIRV24\\JALISCO\\X01.CLI\",\"EL SALTO  JAL.\",   \r\n");

  AridityStation one99 = s;
  // A single missing month blanks IE and ICVP only, because the other columns use annual values.
  // The four-character marker must be padded to the width of six.
  one99.tmed[3] = 99;
  one99.longitude = 999;
  EXPECT_EQ(AridityRow(one99, "p", "****", All()),
            " 19.50,  ****,  15.0, 820.0, 54.67, 32.80,  1.83,  ****, 68.33,  "
            "****,\"p\",\"EL SALTO  JAL.\",   \r\n");

  // With every flag off, the coordinates, path and name still remain, as no flag governs them.
  AridityFlags none{};
  EXPECT_EQ(AridityRow(s, "p", "9999", none),
            " 19.50, 99.25,\"p\",\"EL SALTO  JAL.\",   \r\n");
  EXPECT_EQ(
      AridityHeaderLine(none),
      "Lat   ,Lon   ,\"Archivo                     \",\"     Localidad\"\r\n");
  EXPECT_EQ(AridityLegend(none), "");
  // The sum counts the coordinate titles (14), the eight index cells in order, the two quoted text
  // cells with their comma (47) and the CR LF (2).
  EXPECT_EQ(AridityHeaderLine(All()).size(),
            14u + 8 + 7 + 6 + 7 + 7 + 7 + 7 + 8 + 47 + 2);

  // Missing and zero divisors give the marker.
  AridityStation zero = s;
  // T = 0 leaves IM defined, at 820 / 10 = 82, so it is not among the values expected to be
  // missing.
  zero.annual_tmed = 0;
  zero.annual_tmvap = 0;
  auto v = AridityValues(zero);
  EXPECT_EQ(v[2], 9999);  // IL: T = 0
  EXPECT_EQ(v[6], 9999);  // IY: e = 0
  AridityStation flat = s;
  // Equal means make the spread zero for ICVP, and 20 in both other series makes the squares equal
  // for IE, so each index meets its own zero divisor.
  flat.tmed.fill(14);
  flat.tmax.fill(20);
  flat.tmin.fill(20);
  v = AridityValues(flat);
  EXPECT_EQ(v[5], 9999);  // IE: tmax^2 = tmin^2
  EXPECT_EQ(v[7], 9999);  // ICVP: every month alike
  AridityStation nop = s;
  nop.annual_ppt = 9999;
  v = AridityValues(nop);
  // Starts at 1 because TMED does not depend on rainfall; PPT itself carries its 9999 through.
  for (int k = 1; k < 8; ++k) EXPECT_EQ(v[k], 9999) << k;
}

class AridezRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The recording launcher must be in place before the run, which may open the result page.
    platform::SetLauncherForTest(&launcher);
    app = &Application::ResetForTest({"aridez"});
  }
  // The launcher is a member of this fixture, so the global pointer to it is cleared before it is
  // destroyed.
  void TearDown() override { platform::SetLauncherForTest(nullptr); }
  testing::TempDrive drive;
  platform::RecordingLauncher launcher;
  Application* app = nullptr;
};

TEST_F(AridezRun, StatesStationsAndMessages) {
  // Each state takes another path: state 1 has a list of stations, state 2 gets no list file, and
  // state 14 gets a list with a wrong first line.
  sd::RunConfiguration c = testing::RunConfigWithStates({1, 2, 14});
  c.missing_char = "";
  c.open_results = 1;
  for (int k = 1; k <= 8; ++k) c.aridity_flags[k] = k == 3 ? 1 : 0;  // IL only
  testing::WriteRunConfig(drive, c);
  sd::StationRecord good = testing::SampleStationRecord("UNO");
  sd::StationRecord nolat = testing::SampleStationRecord("SIN LATITUD");
  // 999 degrees is the missing marker for latitude, so this station should be skipped without a
  // message.
  nolat.lat_deg = 999;
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x01.cli", good);
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x02.cli", nolat);
  drive.Write("c:\\vnd\\sirv24\\ags\\x03.cli", "OTRA_COSA\r\n");
  // The four entries cover a good station, one without latitude, one with a wrong first line and
  // one whose file does not exist. Only the first may give a row, and only the third an error.
  testing::WriteStateList(
      drive, sd::kBatchOrder[0].list_path,
      {"c:\\vnd\\sirv24\\ags\\x01.cli,A", "c:\\vnd\\sirv24\\ags\\x02.cli,B",
       "c:\\vnd\\sirv24\\ags\\x03.cli,C", "c:\\vnd\\sirv24\\ags\\none.cli,D"});
  // The batch order is indexed from 0, so entry 13 is state 14.
  testing::WriteStateList(drive, sd::kBatchOrder[13].list_path, {}, "otra");
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(form->Label6.Caption, "Se procesaran 3 Estados");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(app->Run(), 1);  // every memo line is also an error line
  std::string err = ::testing::internal::GetCapturedStderr();
  // One line comes from the bad station and one from each of the two bad lists; the missing file
  // and the missing latitude add none.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
  // The clock stands at Timer1's single interval: the run starts at 4000 ms and halts in the same
  // call.
  EXPECT_EQ(app->NowMs(), 4000);
  EXPECT_EQ(form->Lavance.Caption, "100% ");
  EXPECT_EQ(form->ProgressBar1.Position(), 100);
  // Errors keep the order of the run, the station of state 1 before the lists of states 2 and 14.
  // The station path is reported in capitals although the list has it in small letters.
  EXPECT_EQ(
      form->Memo1.Lines.items(),
      (std::vector<std::string>{
          "  ARCHIVO_ENTRADA = C:\\VND\\SIRV24\\AGS\\X03.CLI de formato "
          "invalido",
          "ERROR: No existe el Archivo Lista = c:\\vnd\\sirv24\\BAJACAN.li2",
          "ERROR: en el archivo Lista = c:\\vnd\\sirv24\\JALISCO.li2"}));
  std::string csv = drive.Read("c:\\vnd\\sirv24\\AguascaH.CSV");
  // Two coordinate titles of seven characters and "03=IL," make 20, so this also shows that no
  // other column comes before IL.
  EXPECT_EQ(csv.substr(0, 20), "Lat   ,Lon   ,03=IL,");
  EXPECT_NE(csv.find("\r\n 19.50, 99.25,"), std::string::npos);
  EXPECT_EQ(csv.find("SIN LATITUD"), std::string::npos);
  // The legend line has 50 characters and its CR LF two; finding it at the very end proves that
  // the legend closes the file.
  EXPECT_EQ(csv.substr(csv.size() - 52),
            "03, =, IL   ,=,FACTOR DE PLUVIOSIDAD DE LANG= P/T \r\n");
  std::string page = drive.Read("c:\\vnd\\sirv24\\AguascaH.HTM");
  EXPECT_NE(page.find("<title>SIRVELA CLIMATOLOGICAS (CALCULO DE INDICES DE "
                      "ARIDEZ)</title>"),
            std::string::npos);
  EXPECT_NE(
      page.find(
          "<b>SIRVELA CLIMATOLOGICAS (CALCULO DE INDICES DE ARIDEZ) </b>"),
      std::string::npos);
  // The page must hold the CSV text unchanged between the tags.
  EXPECT_NE(page.find("<pre>\r\n" + csv + "</pre>"), std::string::npos);
  EXPECT_NE(page.find("Sirvela Climatol\xA2gicas"), std::string::npos);
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\RESARI.HTM");
}

TEST(AridezProgram, HeadlessRunEndsWithStatus0) {
  testing::TempDrive drive;
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({15}));
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\mexico\\x01.cli",
                        testing::SampleStationRecord("A"));
  testing::WriteStateList(drive, "c:\\vnd\\sirv24\\MEXICO.li2",
                          {"c:\\vnd\\sirv24\\mexico\\x01.cli,A"});
  // The environment points drive C at the temporary folder and runs without a window, so the real
  // program can be checked by its exit status and files.
  auto r = testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/aridez"},
                               {"SIRVELA_DRIVE_C=" + drive.root(),
                                "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  // No error line is expected in this run, so the status stays 0, unlike the run above.
  EXPECT_EQ(r.status, 0) << r.output;
  std::string csv = drive.Read("c:\\vnd\\sirv24\\MEXICH.CSV");
  EXPECT_NE(csv.find("\"C:\\VND\\SIRV24\\MEXICO\\X01.CLI\",\"A\",   \r\n"),
            std::string::npos)
      << csv;
}

}  // namespace
}  // namespace sirvela::cropclim::aridez
