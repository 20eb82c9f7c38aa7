/*
 * Checks the tip window from its start at 300 ms to its end, using a temporary drive, a simulated
 * clock and a fixed random seed. Creating the form draws nothing: the first tip, or the error,
 * comes when Timer2 fires, so the tests advance the clock by 300 before they look at the text.
 * Later draws come from Timer1 or from direct calls of the button's handler. The error paths are
 * followed through to the exit status and the time at which Timer3 halts the program.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "shell/common/build_texts.h"
#include "shell/dailytip/dailytip_form.h"
#include "testing/run_until_halt.h"
#include "testing/test_drive.h"

namespace sirvela::shell::dailytip {
namespace {

constexpr char kTips[] = "vnd\\sirv24\\tips1.txt";

class DailyTip : public ::testing::Test {
 protected:
  TForm1* Start(std::vector<std::string> args = {"dailytip", "vnd\\sirv24"}) {
    TForm1* form =
        ui::Application::ResetForTest(std::move(args)).CreateForm<TForm1>();
    // Seeding after CreateForm is early enough because the first draw waits for Timer2.
    // ReseedFromClock must be cleared as well, or BsugerClick would replace this seed before each
    // draw.
    form->Random.seed(2024);
    form->ReseedFromClock = false;
    return form;
  }
  std::vector<std::string> Shown(TForm1* form) {
    return form->RichEdit1.Lines.items();
  }

  sirvela::testing::TempDrive drive_;
};

TEST_F(DailyTip, OneLineFileAlwaysShowsThatLine) {
  drive_.Write(kTips,
               "Riegue temprano por la ma\xF1"
               "ana.\r\n");
  TForm1* form = Start();
  EXPECT_TRUE(Shown(form).empty());
  EXPECT_FALSE(form->Bsuger.Enabled);
  ui::Application::Instance().AdvanceClock(300);
  EXPECT_TRUE(form->Bsuger.Enabled);
  EXPECT_TRUE(form->RichEdit1.Enabled);
  EXPECT_TRUE(form->Timer1.Enabled());
  EXPECT_FALSE(form->Timer2.Enabled());
  // With one line the count is 1 and the draw can only be 0, which shows the line still held from
  // counting; the file is not read a second time.
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(Shown(form),
              std::vector<std::string>{"Riegue temprano por la ma\xF1"
                                       "ana."});
    form->Bsuger.OnClick();
  }
}

// The counting loop reads before it tests for the end, so an empty file counts one empty line. The
// draw range stays 0 to 0 instead of becoming 0 to -1.
TEST_F(DailyTip, EmptyFileShowsAnEmptyTip) {
  drive_.Write(kTips, "");
  TForm1* form = Start();
  ui::Application::Instance().AdvanceClock(300);
  EXPECT_EQ(Shown(form), std::vector<std::string>{""});
  EXPECT_TRUE(form->Bsuger.Enabled);
}

TEST_F(DailyTip, EveryLineHasTheSameChance) {
  // The last line has no line end; the draw still reaches it.
  drive_.Write(kTips, "uno\r\ndos\r\ntres\r\ncuatro\r\ncinco");
  TForm1* form = Start();
  ui::Application::Instance().AdvanceClock(300);
  std::map<std::string, int> seen;
  for (int i = 0; i < 5000; ++i) {
    form->BsugerClick();
    ASSERT_EQ(Shown(form).size(), 1u);
    ++seen[Shown(form)[0]];
  }
  EXPECT_EQ(seen.size(), 5u);
  for (const char* tip : {"uno", "dos", "tres", "cuatro", "cinco"}) {
    // 5000 draws over 5 lines give about 1000 each, with a standard deviation near 28, so a margin
    // of 150 is more than five deviations. A draw of 0 stands for "cinco", and 1 to 4 for the
    // lines before it.
    EXPECT_GT(seen[tip], 850) << tip;
    EXPECT_LT(seen[tip], 1150) << tip;
  }
}

TEST_F(DailyTip, MoreThan255TipsKeepEveryLineInTheDraw) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 300; ++i) lines.push_back("tip " + std::to_string(i));
  drive_.Write(kTips, sirvela::testing::CrLf(lines));
  TForm1* form = Start();
  ui::Application::Instance().AdvanceClock(300);
  std::map<std::string, int> seen;
  for (int i = 0; i < 6000; ++i) {
    form->BsugerClick();
    ++seen[Shown(form)[0]];
  }
  // 6000 draws over 300 lines average 20 each, so an even draw is very unlikely to miss a line.
  // "tip 300" comes from a draw of 0 and "tip 256" from a draw of 256.
  EXPECT_EQ(seen.size(), 300u);
  EXPECT_GT(seen["tip 300"], 0);
  EXPECT_GT(seen["tip 256"], 0);
}

TEST_F(DailyTip, NewTipEveryMinute) {
  drive_.Write(kTips, "A\r\n");
  TForm1* form = Start();
  auto& app = ui::Application::Instance();
  app.AdvanceClock(300);
  EXPECT_EQ(Shown(form), std::vector<std::string>{"A"});
  // Changing the file between draws shows that each tip is read from the disk again. Timer1 was
  // enabled at 300 ms, so the next tip is due at 60300.
  drive_.Write(kTips, "B\r\n");
  app.AdvanceClock(59999);
  EXPECT_EQ(Shown(form), std::vector<std::string>{"A"});
  app.AdvanceClock(1);
  EXPECT_EQ(Shown(form), std::vector<std::string>{"B"});
}

TEST_F(DailyTip, MissingTipFileShowsTheErrorAndEndsAfterFourSeconds) {
  TForm1* form = Start();
  auto& app = ui::Application::Instance();
  ::testing::internal::CaptureStderr();
  app.AdvanceClock(300);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "dailytip: error: ERROR:Falta el archivo "
            "c:\\vnd\\sirv24\\tips1.txt\n");
  EXPECT_EQ(
      Shown(form),
      (std::vector<std::string>{
          "ERROR:Falta el archivo c:\\vnd\\sirv24\\tips1.txt",
          std::string("Favor de ponerse en contacto con ") + kSupportContact}));
  EXPECT_FALSE(form->Bsuger.Enabled);
  EXPECT_FALSE(form->RichEdit1.Enabled);
  EXPECT_FALSE(form->Timer1.Enabled());
  sirvela::testing::HaltResult end = sirvela::testing::RunTimersUntilHalt();
  EXPECT_EQ(end.code, 1);
  // Timer3 is off after FormCreate, and Disable turns it on when the start fails at 300 ms; 300 +
  // 4000 gives 4300.
  EXPECT_EQ(end.when_ms, 4300);
}

TEST_F(DailyTip, WithoutArgumentLooksAtTheDriveRootAndEnds) {
  TForm1* form = Start({"dailytip"});
  auto& app = ui::Application::Instance();
  ::testing::internal::CaptureStderr();
  app.AdvanceClock(300);
  // Two errors are expected: BsugerClick reports the missing file, then Timer2Timer reports the
  // missing argument. The empty folder leaves two backslashes after the drive in the path.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "dailytip: error: ERROR:Falta el archivo c:\\\\tips1.txt\n"
            "dailytip: error: ERROR 01: El programa debe cerrar.\n");
  EXPECT_EQ(form->Label1.Caption, "ERROR 01: El programa debe cerrar.");
  EXPECT_EQ(Shown(form)[0], "ERROR:Falta el archivo c:\\\\tips1.txt");
  EXPECT_FALSE(form->Bsuger.Enabled);
  sirvela::testing::HaltResult end = sirvela::testing::RunTimersUntilHalt();
  EXPECT_EQ(end.code, 1);
  EXPECT_EQ(end.when_ms, 4300);
}

TEST_F(DailyTip, WithoutArgumentATipAtTheDriveRootIsShownBeforeTheEnd) {
  // The path with the doubled backslash still finds this file in the root. Disable does not clear
  // the text, so the tip stays readable until the program ends.
  drive_.Write("tips1.txt", "Solo una.\r\n");
  TForm1* form = Start({"dailytip"});
  ui::Application::Instance().AdvanceClock(300);
  EXPECT_EQ(Shown(form), std::vector<std::string>{"Solo una."});
  EXPECT_EQ(form->Label1.Caption, "ERROR 01: El programa debe cerrar.");
  EXPECT_FALSE(form->Bsuger.Enabled);
}

TEST_F(DailyTip, TipFileRemovedWhileOpenShowsTheErrorLinesAtTheNextTip) {
  drive_.Write(kTips, "A\r\n");
  TForm1* form = Start();
  ui::Application::Instance().AdvanceClock(300);
  drive_.Remove(kTips);
  // BsugerClick shows the error without calling Disable, so Timer1 keeps running and a later draw
  // can succeed if the file comes back.
  form->Bsuger.OnClick();
  EXPECT_EQ(Shown(form)[0],
            "ERROR:Falta el archivo c:\\vnd\\sirv24\\tips1.txt");
  EXPECT_TRUE(form->Bsuger.Enabled);  // only the start disables
}

TEST_F(DailyTip, SalirEndsAndTexts) {
  drive_.Write(kTips, "A\r\n");
  TForm1* form = Start();
  // Only the beginning is compared, because the build stamp that follows differs between builds.
  EXPECT_EQ(form->Caption.rfind(std::string("Sugerencia del D\xED"
                                            "a (") +
                                    kSupportContact + " F:.",
                                0),
            0u);
  EXPECT_EQ(form->Label1.Caption,
            "Sab\xED"
            "a Ud.? Que...!!");
  EXPECT_EQ(form->Bsuger.Caption, "S&iguiente sugerencia");
  EXPECT_EQ(form->BSalir.Caption, "&Salir");
  try {
    form->BSalir.OnClick();
    ADD_FAILURE() << "did not end";
  } catch (const ui::HaltRequested& halt) {
    // Leaving by the button gives status 0, whereas the end after an error gives 1.
    EXPECT_EQ(halt.code, 0);
  }
}

}  // namespace
}  // namespace sirvela::shell::dailytip
