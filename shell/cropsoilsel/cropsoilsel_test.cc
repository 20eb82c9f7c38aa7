/*
 * Drives the crop and soil chooser through its event handlers on a temporary drive with a
 * simulated clock, and checks the captions, the list and the choice file it leaves. The fixture
 * writes the records before a window is opened, so each window starts from a known install folder.
 * A test then clicks list entries by name and saves either with the button or by moving the clock
 * to one minute. A completed save ends the program, which the tests see as a HaltRequested
 * exception.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/io_error.h"
#include "shell/common/dialog_kit.h"
#include "shell/cropsoilsel/cropsoilsel_form.h"
#include "testing/test_drive.h"

namespace sirvela::shell::cropsoilsel {
namespace {

using platform::ui::Application;
using platform::ui::HaltRequested;
constexpr char kChoice[] = "c:\\vnd\\sirv24\\conf1b.txt";
constexpr char kDir[] = "c:\\vnd\\sirv24\\";

class CropSoilSelTest : public ::testing::Test {
 protected:
  CropSoilSelTest() {
    drive_.Write(std::string(kDir) + "maiz.cul", "VAND_SIRV1_CUL\r\nMAIZ\r\n");
    drive_.Write(std::string(kDir) + "cu0001.cul",
                 "VAND_SIRV1_CUL\r\nTRIGO\r\n");
    // Differs from an accepted crop header only in letter case, which is enough for the file to be
    // refused.
    drive_.Write(std::string(kDir) + "bad.cul", "vand_sirv1_cul\r\n");
    drive_.Write(std::string(kDir) + "empty.cul", "");
    // Has a crop extension but a soil header, so it is listed among the crops and refused on its
    // first line.
    drive_.Write(std::string(kDir) + "soilas.cul", "VAND_SIRV1_SUE\r\n");
    drive_.Write(std::string(kDir) + "su0001.sue", "VAND_SIRV1_SUE\r\n");
  }
  TForm1* Open() {
    Application::ResetForTest({"cropsoilsel"});
    SetRandomDrawsForTest({95});
    return Application::Instance().CreateForm<TForm1>();
  }
  // Clicks (and with `twice` double-clicks) the named file of the list.
  static void Click(TForm1* f, const std::string& name, bool twice = false) {
    auto& items = f->FileListBox1.Items;
    auto it = std::find(items.begin(), items.end(), name);
    ASSERT_NE(it, items.end()) << name;
    f->FileListBox1.ItemIndex = static_cast<int>(it - items.begin());
    f->FileListBox1.OnClick();
    // OnClick has already run at this point, so the double-click handler starts from the flags and
    // captions that the click left.
    if (twice) f->FileListBox1.OnDblClick();
  }
  std::string Saved(TForm1* f) {
    // The handler writes the file and then halts by exception, so the file is read only after the
    // throw has been caught.
    EXPECT_THROW(f->Bguardar.OnClick(), HaltRequested);
    return drive_.Read(kChoice);
  }
  testing::TempDrive drive_;
};

TEST_F(CropSoilSelTest, WithoutChoiceOrSoilRecordTheMinuteSavesTheDefaults) {
  TForm1* f = Open();
  EXPECT_EQ(f->BackColor, platform::ui::clGradientInactiveCaption);
  EXPECT_EQ(f->Lcultivo.Caption, "c:\\vnd\\sirv24\\maiz.cul");
  EXPECT_EQ(f->Lsuelo.Caption, "c:\\vnd\\sirv24\\franarc.sue");
  // maiz.cul is on the drive but no franarc.sue was written, so the default soil path is shown and
  // saved although it is not valid.
  EXPECT_TRUE(f->crop_valid);
  EXPECT_FALSE(f->soil_valid);
  EXPECT_EQ(f->FileListBox1.Items,
            (std::vector<std::string>{"bad.cul", "cu0001.cul", "empty.cul",
                                      "maiz.cul", "soilas.cul"}));
  auto& app = Application::Instance();
  // One millisecond short of 60000 nothing is written yet; the next one saves and halts.
  app.AdvanceClock(59999);
  EXPECT_FALSE(drive_.Exists(kChoice));
  EXPECT_THROW(app.AdvanceClock(1), HaltRequested);
  EXPECT_EQ(drive_.Read(kChoice),
            "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
}

TEST_F(CropSoilSelTest, TheMinuteRewritesAnExistingChoice) {
  std::string choice =
      "C:\\VND\\SIRV24\\CU0001.CUL\r\nc:\\vnd\\sirv24\\su0001.sue\r\n";
  drive_.Write(kChoice, choice);
  TForm1* f = Open();
  EXPECT_EQ(f->Lcultivo.Caption, "C:\\VND\\SIRV24\\CU0001.CUL");
  // With the file gone, only a real write at the minute can bring the text back. Both records
  // exist on the drive, and the upper-case path must come back as it was read.
  drive_.Remove(kChoice);
  Application::Instance().AdvanceClock(30000);
  f->Bcultivo.OnClick();  // activity does not restart the timer
  EXPECT_THROW(Application::Instance().AdvanceClock(30000), HaltRequested);
  EXPECT_EQ(drive_.Read(kChoice), choice);
}

TEST_F(CropSoilSelTest, FirstLineChecks) {
  struct Case {
    const char* file;
    bool valid;
  } cases[] = {{"cu0001.cul", true},
               {"bad.cul", false},
               {"empty.cul", false},
               {"soilas.cul", false}};
  TForm1* f = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Click(f, c.file);
    EXPECT_EQ(f->Label1.Caption, std::string(kDir) + c.file);
    EXPECT_EQ(f->Label2.Caption, c.valid ? "Archivo De Cultivo Valido"
                                         : "Archivo De Cultivo NO Valido");
    EXPECT_EQ(f->Label2.FontColor,
              c.valid ? platform::ui::clBlack : platform::ui::clRed);
    EXPECT_EQ(f->crop_valid, c.valid);
  }
}

TEST_F(CropSoilSelTest, ValidDoubleClickThenInvalidClickSavesTheDefault) {
  TForm1* f = Open();
  Click(f, "cu0001.cul", true);
  EXPECT_EQ(f->Lcultivo.Caption, "c:\\vnd\\sirv24\\cu0001.cul");
  // The refused click leaves the caption of the file taken before but makes the crop invalid, so
  // the save below writes the default maiz.cul and not the cu0001.cul still shown.
  Click(f, "bad.cul");
  EXPECT_EQ(f->Lcultivo.Caption, "c:\\vnd\\sirv24\\cu0001.cul");
  EXPECT_EQ(Saved(f),
            "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
}

// A record whose name holds a line end would make the choice file name two
// other paths: the save is refused with the error, the program stays open and
// the choice file is left as it was.
TEST_F(CropSoilSelTest, AChoiceThatWouldNotReadBackIsNotSaved) {
  drive_.Write(std::string(kDir) + "two\nlines.cul", "VAND_SIRV1_CUL\r\n");
  const std::string choice =
      "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\su0001.sue\r\n";
  drive_.Write(kChoice, choice);
  TForm1* f = Open();
  Click(f, "two\nlines.cul", true);
  EXPECT_EQ(f->Lcultivo.Caption, "c:\\vnd\\sirv24\\two\nlines.cul");
  try {
    f->Bguardar.OnClick();
    ADD_FAILURE() << "saved";
  } catch (const platform::IoError& e) {
    // rfind with position 0 can match only at the start, so this asks for a message that begins
    // with the choice file's path.
    EXPECT_EQ(std::string(e.what()).rfind(std::string(kChoice) + ": ", 0), 0u);
  }
  EXPECT_EQ(drive_.Read(kChoice), choice);
}

TEST_F(CropSoilSelTest, ANewModeListsItsFilesWithNoneSelected) {
  TForm1* f = Open();
  // Selects an entry first, so that the -1 below shows a dropped selection and not one that was
  // never made.
  Click(f, f->FileListBox1.Items.front());
  f->BSuelo.OnClick();
  EXPECT_EQ(f->FileListBox1.ItemIndex, -1);
  EXPECT_EQ(f->FileListBox1.FileName(), "");
}

TEST_F(CropSoilSelTest, SoilModeTakesAValidSoilAndKeepsTheCrop) {
  TForm1* f = Open();
  Click(f, "cu0001.cul", true);
  f->BSuelo.OnClick();
  EXPECT_EQ(f->FileListBox1.Items, std::vector<std::string>{"su0001.sue"});
  Click(f, "su0001.sue", true);
  EXPECT_EQ(f->Label2.Caption, "Archivo De Suelo Valido");
  f->Bcultivo.OnClick();
  Click(f, "soilas.cul", true);  // a soil record under a crop name
  EXPECT_EQ(f->Lcultivo.Caption, "c:\\vnd\\sirv24\\cu0001.cul");
  f->BSuelo.OnClick();
  // The soil taken earlier is saved, but the refused soilas.cul has left the crop invalid, so
  // maiz.cul is written in place of the cu0001.cul in the caption.
  EXPECT_EQ(Saved(f),
            "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\su0001.sue\r\n");
}

}  // namespace
}  // namespace sirvela::shell::cropsoilsel
