/*
 * Checks the pause window with a simulated clock: how the first argument becomes a pause, what
 * happens without one, and that the picture is loaded. FormCreate does its work while the form is
 * being created, so captions and timers can be checked as soon as Start returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/holdwin/holdwin_form.h"
#include "testing/run_until_halt.h"
#include "testing/test_drive.h"
#include "testing/test_jpeg.h"

namespace sirvela::shell::holdwin {
namespace {

class HoldWin : public ::testing::Test {
 protected:
  TForm1* Start(std::vector<std::string> args) {
    return ui::Application::ResetForTest(std::move(args)).CreateForm<TForm1>();
  }
  sirvela::testing::TempDrive drive_;
};

TEST_F(HoldWin, PauseFromTheArgument) {
  // The number is read up to the first byte that does not belong to it: "2500ms" gives 2500 and
  // "1.5" gives 1, while "abc" gives 0. An interval of 0 or less never fires, and the run then
  // reports -1.
  struct Case {
    const char* argument;
    long long ends_at;  // -1: never ends by itself
  } cases[] = {
      {"2500", 2500}, {"2500ms", 2500}, {"  300", 300}, {"1.5", 1},
      {"0", -1},      {"abc", -1},      {"", -1},       {"-40", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    TForm1* form = Start({"holdwin", c.argument});
    EXPECT_EQ(form->Label2.Caption,
              std::string("Se ha establecido una pausa de ") + c.argument +
                  " mili-segundos ");
    EXPECT_EQ(form->Label1.Caption, "");
    sirvela::testing::HaltResult end = sirvela::testing::RunTimersUntilHalt();
    EXPECT_EQ(end.when_ms, c.ends_at);
    if (c.ends_at >= 0) {
      EXPECT_EQ(end.code, 0);
    }
  }
}

TEST_F(HoldWin, PauseOf2500EndsAfter2500ms) {
  Start({"holdwin", "2500"});
  auto& app = ui::Application::Instance();
  app.AdvanceClock(2499);
  EXPECT_THROW(app.AdvanceClock(1), ui::HaltRequested);
}

TEST_F(HoldWin, WithoutArgumentShowsTheErrorAndEndsAfterEightSeconds) {
  ::testing::internal::CaptureStderr();
  // The error is reported during creation, so the capture has to begin before this call.
  TForm1* form = Start({"holdwin"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "holdwin: error: ERROR. El programa debe cerrarse\n");
  EXPECT_EQ(form->Label1.Caption, "ERROR. El programa debe cerrarse");
  EXPECT_EQ(form->Label2.Caption, "");
  EXPECT_FALSE(form->Timer1.Enabled());
  sirvela::testing::HaltResult end = sirvela::testing::RunTimersUntilHalt();
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(end.when_ms, 8000);
}

TEST_F(HoldWin, ShowsTheProductPicture) {
  drive_.Write("vnd\\sirv24\\portada.jpg",
               sirvela::testing::EncodeJpeg(sirvela::testing::TwoColourPicture(
                   30, 20, 0x00FF00, 0xFF00FF)));
  TForm1* form = Start({"holdwin", "100"});
  // The picture keeps its own size of 30 by 20; Stretch concerns only how it is drawn.
  EXPECT_EQ(form->Image1.Picture.width, 30);
  EXPECT_EQ(form->Image1.Picture.height, 20);
}

}  // namespace
}  // namespace sirvela::shell::holdwin
