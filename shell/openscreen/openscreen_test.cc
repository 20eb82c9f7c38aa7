/*
 * Checks the start-up screen: how long it stays, which command it launches, and that a bad picture
 * does not hold up the start. A recording launcher takes the place of the real one, so commands
 * are noted and not run. Each test prepares the drive before creating the form, because FormCreate
 * loads the picture and picks the delay from the files it finds.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/process.h"
#include "shell/common/build_texts.h"
#include "shell/openscreen/openscreen_form.h"
#include "testing/run_until_halt.h"
#include "testing/test_drive.h"
#include "testing/test_jpeg.h"

namespace sirvela::shell::openscreen {
namespace {

constexpr char kPicture[] = "vnd\\sirv24\\portada.jpg";

class OpenScreen : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetLauncherForTest(&launcher_); }
  // The launcher is a member of the fixture, so the global pointer to it must be cleared before
  // the fixture is destroyed.
  void TearDown() override { platform::SetLauncherForTest(nullptr); }
  TForm1* Start() {
    return ui::Application::ResetForTest({"openscreen"}).CreateForm<TForm1>();
  }

  // Runs until the program ends (status 0); returns when it ended.
  long long RunToEnd() {
    sirvela::testing::HaltResult end = sirvela::testing::RunTimersUntilHalt();
    EXPECT_EQ(end.code, 0);
    return end.when_ms;
  }

  sirvela::testing::TempDrive drive_;
  platform::RecordingLauncher launcher_;
};

TEST_F(OpenScreen, StartsTheMenuAfterFiveSeconds) {
  Start();
  ui::Application::Instance().AdvanceClock(4999);
  EXPECT_TRUE(launcher_.calls.empty());
  EXPECT_EQ(RunToEnd(), 5000);
  ASSERT_EQ(launcher_.calls.size(), 1u);
  EXPECT_EQ(launcher_.calls[0].what, "exec");
  EXPECT_EQ(launcher_.calls[0].argument, "c:\\vnd\\sirv24\\suitemenu.exe ");
  EXPECT_EQ(launcher_.calls[0].mode, platform::ShowMode::kNormal);
}

TEST_F(OpenScreen, AfterAnInstallationStartsItsBatchFileAfterElevenSeconds) {
  // Written in lower case while kInstallerMarker has capitals: the file is found whatever the case
  // of its name.
  drive_.Write("vnd\\sirv24\\setupwiz.exe", "x");
  Start();
  ui::Application::Instance().AdvanceClock(10999);
  EXPECT_TRUE(launcher_.calls.empty());
  EXPECT_EQ(RunToEnd(), 11000);
  ASSERT_EQ(launcher_.calls.size(), 1u);
  EXPECT_EQ(launcher_.calls[0].argument, "c:\\vnd\\sirv24\\ins1.bat ");
  EXPECT_EQ(launcher_.calls[0].mode, platform::ShowMode::kNormal);
}

TEST_F(OpenScreen, ShowsTheInstalledPicture) {
  drive_.Write(kPicture,
               sirvela::testing::EncodeJpeg(sirvela::testing::TwoColourPicture(
                   64, 40, 0xD02020, 0x2040E0)));
  TForm1* form = Start();
  const ui::Picture& p = form->Image1.Picture;
  ASSERT_EQ(p.width, 64);
  ASSERT_EQ(p.height, 40);
  EXPECT_TRUE(form->Image1.Stretch);
  // Left and right halves keep their colours (within JPEG's loss).
  auto pixel = [&](int x, int y) {
    // Three bytes per pixel, row by row: pixel (5, 20) starts at (20 * 64 + 5) * 3 = 3855. Index 0
    // is red and index 2 is blue.
    return &p.rgb[static_cast<size_t>((y * 64 + x) * 3)];
  };
  // Columns 5 and 58 lie well away from the colour edge at column 32, where JPEG loss would be
  // greatest.
  EXPECT_NEAR(pixel(5, 20)[0], 0xD0, 12);
  EXPECT_NEAR(pixel(5, 20)[2], 0x20, 12);
  EXPECT_NEAR(pixel(58, 20)[0], 0x20, 12);
  EXPECT_NEAR(pixel(58, 20)[2], 0xE0, 12);
}

TEST_F(OpenScreen, MissingOrDamagedPictureDoesNotStopTheStart) {
  std::string good = sirvela::testing::EncodeJpeg(
      sirvela::testing::TwoColourPicture(16, 16, 0xFFFFFF, 0x000000));
  // A header that claims 65000 x 65000 pixels: the frame's height and width
  // follow the SOF0 marker's length and precision bytes.
  std::string huge = good;
  size_t sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // Two marker bytes, two of length and one of precision make the offset 5. FD E8 is 65000,
  // written once for the height and once for the width; at three bytes a pixel that would ask for
  // over 12 GB.
  huge.replace(sof + 5, 4, "\xFD\xE8\xFD\xE8");
  struct Case {
    const char* what;
    // Only tested for null; what goes into the file comes from data.
    const char* bytes;  // nullptr: no file
    std::string data;
  } cases[] = {
      {"missing", nullptr, ""},  {"not a jpeg", "", "GIF89a not a picture"},
      {"empty", "", ""},         {"header only", "", good.substr(0, 20)},
      {"huge header", "", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive_.Remove(kPicture);
    if (c.bytes != nullptr) drive_.Write(kPicture, c.data);
    // The launcher outlives each pass, so old calls are dropped to let the count below be exactly
    // 1.
    launcher_.calls.clear();
    TForm1* form = Start();
    EXPECT_TRUE(form->Image1.Picture.empty());
    EXPECT_EQ(RunToEnd(), 5000);
    EXPECT_EQ(launcher_.calls.size(), 1u);
  }
}

TEST_F(OpenScreen, Texts) {
  TForm1* form = Start();
  EXPECT_EQ(form->Caption.rfind("Sirvela 2.4.0.3 F:.", 0), 0u);
  // Compares lengths only, as the stamp varies; the pattern stands for its 19 characters, followed
  // by two blanks.
  EXPECT_EQ(form->Caption.size(),
            std::string("Sirvela 2.4.0.3 F:.dd/mm/yyyy,hh:mm:ss  ").size());
  EXPECT_EQ(form->Label1.Caption.rfind("Sirvela 2.4.0.3  F:.", 0), 0u);
  EXPECT_EQ(form->Label1.Caption.substr(form->Label1.Caption.size() - 2), "  ");
  EXPECT_EQ(form->Lmensa2.Caption, kCreditLine);
  EXPECT_EQ(form->Border, ui::BorderStyle::kNone);
  EXPECT_EQ(form->BackColor, ui::clWhite);
}

}  // namespace
}  // namespace sirvela::shell::openscreen
