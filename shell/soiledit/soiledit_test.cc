#include <gtest/gtest.h>

#include "platform/system_text.h"
#include "shell/common/dialog_kit.h"
#include "shell/soiledit/soiledit_form.h"
#include "testing/test_drive.h"

namespace sirvela::shell::soiledit {
namespace {

using platform::ui::Application;
constexpr char kChoice[] = "c:\\vnd\\sirv24\\conf1b.txt";
constexpr char kSoil[] = "c:\\vnd\\sirv24\\franco1.sue";

class SoilEditTest : public ::testing::Test {
 protected:
  SoilEditTest() {
    drive_.Write(
        kChoice,
        "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franco1.sue\r\n");
  }
  TForm1* Open(std::vector<std::string> args = {"soiledit"}) {
    // The application is reset before the form exists. The draw of 99 lies above the highest
    // colour step, 60, so the background stays clAqua.
    Application::ResetForTest(std::move(args));
    SetRandomDrawsForTest({99});
    return Application::Instance().CreateForm<TForm1>();
  }
  // A record as the file holds it, lines 2 to 9 given.
  static std::string Record(std::vector<std::string> lines) {
    lines.insert(lines.begin(), "VAND_SIRV1_SUE");
    return testing::CrLf(lines);
  }
  testing::TempDrive drive_;
};

TEST_F(SoilEditTest, NewRecordShowsFrancoAndIsSavedAtOnce) {
  drive_.Write("c:\\vnd\\sirv24\\su0001.sue", "");
  TForm1* f = Open({"soiledit", "NUEVO"});
  EXPECT_EQ(f->soil_path, "c:\\vnd\\sirv24\\su0002.sue");
  EXPECT_EQ(f->RGTextura.ItemIndex(), 4);
  EXPECT_TRUE(f->CBEstimarPF.Checked());
  EXPECT_EQ(f->EditDA.Text, " 1.4");
  EXPECT_EQ(f->EditCC.Text, "22.5");
  EXPECT_EQ(f->EditPMP.Text, "12.5");
  EXPECT_EQ(f->EditHumAprov.Text, "143.0");  // from the table's 1.43
  EXPECT_EQ(f->Label1.Caption,
            "Archivo de suelo = c:\\vnd\\sirv24\\su0002.sue");
  ASSERT_EQ(f->canvas_texts().size(), 1u);
  EXPECT_EQ(f->canvas_texts()[0].x, 20);
  EXPECT_EQ(f->canvas_texts()[0].y, 50);
  EXPECT_EQ(f->canvas_texts()[0].text, f->Label1.Caption);
  EXPECT_EQ(f->BackColor, platform::ui::clAqua);
  f->BGuardar.OnClick();
  // The window showed 143.0; the save reads DA back as 1.4, and (22.5 - 12.5) x 10 x 1.4 is 140.0.
  EXPECT_EQ(drive_.Read("c:\\vnd\\sirv24\\su0002.sue"),
            Record({"140.0", "   45.00", " 2.1", "   5", " 1.4", "22.5", "12.5",
                    " 1"}));
}

TEST_F(SoilEditTest, ArenaTickedAppliesTheTableAndSavesFromTheShownValues) {
  drive_.Write(kSoil, Record({"99.0", "   50.00", " 1.0", "   3", " 1.3",
                              "30.0", "20.0", " 0"}));
  TForm1* f = Open();
  EXPECT_EQ(f->EditDA.Text, " 1.3");
  EXPECT_EQ(f->EditHumAprov.Text, "130.0");
  f->RGTextura.SetItemIndex(1);  // Arena, box not ticked: nothing changes
  EXPECT_EQ(f->EditCC.Text, "30.0");
  f->CBEstimarPF.SetChecked(true);
  EXPECT_EQ(f->EditDA.Text, " 1.6");
  EXPECT_EQ(f->EditCC.Text, "10.0");
  EXPECT_EQ(f->EditPMP.Text, " 5.5");
  // From the table's 1.58: (10 - 5.5) x 10 x 1.58. The save below uses the shown 1.6 and gets
  // 72.0.
  EXPECT_EQ(f->EditHumAprov.Text, "71.1");
  f->BGuardar.OnClick();
  EXPECT_EQ(drive_.Read(kSoil), Record({"72.0", "   50.00", " 1.0", "   2",
                                        " 1.6", "10.0", " 5.5", " 1"}));
}

TEST_F(SoilEditTest, FieldChecks) {
  // The first field of `record` follows from the others: (10 - 16.4) x 10 x 1.0 is -64.0 in the
  // first case. The numbers of the last case lie exactly on their limits and are kept; equal CC
  // and PMP give 0.0.
  struct Case {
    const char *da, *cc, *pmp, *moisture, *depth;
    const char* record;  // lines 2 to 8 as saved
  } cases[] = {
      // PMP empty while CC is 10: 16.5, then 16.4 for being above CC.
      {"1.0", "10", "", "50", "1", "-64.0|   50.00| 1.0|   0| 1.0|10.0|16.4"},
      // A decimal comma is not a number.
      {"1,5", "30", "10", "50", "1", "240.0|   50.00| 1.0|   0| 1.2|30.0|10.0"},
      {"2.1", "0.5", "1", "101", "5.1",
       "380.9|   45.60| 2.3|   0| 1.3|30.3| 1.0"},
      {"x", "y", "z", "w", "v", "164.4|   45.50| 2.2|   0| 1.2|30.2|16.5"},
      {"0.1", "100", "100", "0", "0.1",
       " 0.0|    0.00| 0.1|   0| 0.1|100.0|100.0"},
  };
  drive_.Write(kSoil, Record({"99.0", "   50.00", " 1.0", "   0", " 1.3",
                              "30.0", "20.0", " 0"}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.da);
    // From the second case on, this opens the record saved by the case before; its five numbers
    // are replaced below, and texture 0 selects no button.
    TForm1* f = Open();
    EXPECT_EQ(f->RGTextura.ItemIndex(), -1);
    f->EditDA.Text = c.da;
    f->EditCC.Text = c.cc;
    f->EditPMP.Text = c.pmp;
    f->EditHumIni.Text = c.moisture;
    f->EditProf.Text = c.depth;
    f->EditProf.OnExit();
    f->BGuardar.OnClick();
    std::string expected = "VAND_SIRV1_SUE\r\n";
    std::string lines = c.record;
    size_t start = 0;
    for (size_t bar; (bar = lines.find('|', start)) != std::string::npos;
         start = bar + 1)
      expected += lines.substr(start, bar - start) + "\r\n";
    // The bars stand for line ends, and the box was clear, so the record ends with 0.
    expected += lines.substr(start) + "\r\n 0\r\n";
    EXPECT_EQ(drive_.Read(kSoil), expected);
  }
}

// A record with one bad line opens an empty form after the error; a save
// replaces the file only once the question got Yes.
TEST_F(SoilEditTest, ARecordThatCouldNotBeReadIsReplacedOnlyAfterYes) {
  // The CC line holds the letter O in place of a zero, so it is not a number.
  const std::string damaged = Record(
      {"99.0", "   50.00", " 1.0", "   3", " 1.3", "3O.0", "20.0", " 0"});
  drive_.Write(kSoil, damaged);
  Application& app = Application::ResetForTest({"soiledit"});
  SetRandomDrawsForTest({99});
  ::testing::internal::CaptureStderr();
  EXPECT_THROW(app.CreateForm<TForm1>(), platform::ui::HaltRequested);
  ::testing::internal::GetCapturedStderr();
  // The throw keeps CreateForm from returning the form, but the application still holds it, with
  // its flag for an unread record set.
  auto* f = static_cast<TForm1*>(app.MainForm());
  ::testing::internal::CaptureStderr();
  f->BGuardar.OnClick();  // headless, nobody answers: No
  EXPECT_EQ(platform::FromSystemText(::testing::internal::GetCapturedStderr()),
            std::string(kSoil) +
                ": no se pudo leer al abrir la ventana, que no muestra sus "
                "datos. \xBFReemplazarlo con los datos de la ventana? Con No "
                "queda como est\xE1.\n");
  EXPECT_EQ(drive_.Read(kSoil), damaged);
  app.SetYesNoAnswerForTest(platform::ui::kIdYes);
  ::testing::internal::CaptureStderr();
  f->BGuardar.OnClick();
  ::testing::internal::GetCapturedStderr();
  // The empty fields are no numbers and get the first substitutes: 1.2, 30.2, 16.5, 45.5 and 2.2.
  // The available water is (30.2 - 16.5) x 10 x 1.2.
  EXPECT_EQ(drive_.Read(kSoil), Record({"164.4", "   45.50", " 2.2", "   0",
                                        " 1.2", "30.2", "16.5", " 0"}));
}

TEST_F(SoilEditTest, NingunaAndTickKeepTheValues) {
  drive_.Write(kSoil, Record({"99.0", "   50.00", " 1.0", "   1", " 1.3",
                              "30.0", "20.0", " 0"}));
  TForm1* f = Open();
  EXPECT_EQ(f->RGTextura.ItemIndex(), 0);
  // Item 0 returns before the table is read; the tick itself is still saved, as the last line of
  // the record shows.
  f->CBEstimarPF.SetChecked(true);
  EXPECT_EQ(f->EditCC.Text, "30.0");
  f->BGuardar.OnClick();
  EXPECT_EQ(drive_.Read(kSoil), Record({"130.0", "   50.00", " 1.0", "   1",
                                        " 1.3", "30.0", "20.0", " 1"}));
}

TEST_F(SoilEditTest, WithoutChoiceFileArcillaIsEditedFromDefaults) {
  drive_.Remove(kChoice);
  TForm1* f = Open();
  EXPECT_EQ(f->soil_path, "c:\\vnd\\sirv24\\arcilla.sue");
  // Texture 0 selects nothing, so the ticked box has no table row to apply and the defaults stay.
  EXPECT_EQ(f->RGTextura.ItemIndex(), -1);
  EXPECT_TRUE(f->CBEstimarPF.Checked());
  f->BGuardar.OnClick();
  // DA 1.35 is shown and saved as 1.4: HA (30 - 16.5) x 10 x 1.4.
  EXPECT_EQ(drive_.Read("c:\\vnd\\sirv24\\arcilla.sue"),
            Record({"189.0", "   45.00", " 2.1", "   0", " 1.4", "30.0", "16.5",
                    " 1"}));
}

}  // namespace
}  // namespace sirvela::shell::soiledit
