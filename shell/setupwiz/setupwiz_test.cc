/*
 * Drives the installer's last step on a temporary drive, with a simulated clock and a launcher
 * that records starts. The form tests create the window from an argument list, advance the clock
 * past the 600 ms and 15 s timers, then compare the recorded start and the bytes of err1.txt.
 * Argument 0 places the program inside the drive, so its folder has to exist there before the
 * first timer runs. Other tests check the path functions directly or run the built program as a
 * separate process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"
#include "platform/system_text.h"
#include "shell/common/build_texts.h"
#include "shell/setupwiz/setupwiz_form.h"
#include "testing/test_drive.h"

namespace sirvela::shell::setupwiz {
namespace {

// Cuts the log at CR LF and leaves the ends out: "a", CR LF, "b", CR LF gives a and b, since the
// search restarts at 3 and stops at 6, the size. A tail without CR LF fails the test and is
// dropped.
std::vector<std::string> SplitCrLf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find("\r\n", start);
    EXPECT_NE(end, std::string::npos) << "line without CR LF";
    if (end == std::string::npos) break;
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

class SetupWiz : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_dir_ = platform::GetCurrentDir();
    platform::SetLauncherForTest(&launcher_);
    // Creates the folder TEMP, which most program paths below name as their own folder; the first
    // timer halts when that folder is missing.
    drive_.Write("TEMP\\keep.txt", "");
    ASSERT_TRUE(platform::SetCurrentDir("c:\\"));
  }
  void TearDown() override {
    // Taken out before launcher_ is destroyed with the fixture, or the global would keep a
    // dangling pointer.
    platform::SetLauncherForTest(nullptr);
    // A host path: changed to as such, not as a path on the drive.
    ASSERT_EQ(::chdir(platform::ToSystemText(saved_dir_).c_str()), 0);
  }
  TForm1* Start(std::vector<std::string> args) {
    return ui::Application::ResetForTest(std::move(args)).CreateForm<TForm1>();
  }

  std::string saved_dir_;
  sirvela::testing::TempDrive drive_;
  platform::RecordingLauncher launcher_;
};

TEST_F(SetupWiz, FinishesTheInstallationAndSavesItsLog) {
  ASSERT_FALSE(drive_.Exists("vnd\\sirv24"));
  // Makes the parent vnd exist, so that just the last level, sirv24, is left to create.
  drive_.Write("vnd\\keep.txt", "");
  TForm1* form = Start(
      {"C:\\TEMP\\setupwiz.exe", "Suite", "vnd\\sirv24", "\\openscreen.exe"});
  auto& app = ui::Application::Instance();
  EXPECT_EQ(app.Title, std::string(kCreditText) + "Suite");
  EXPECT_EQ(form->Caption, app.Title);
  EXPECT_EQ(form->LTitulo.Caption,
            ":.: Programa de Instalaci\xF3"
            "n de Suite");
  EXPECT_EQ(form->LCorreo.Caption, kSupportContact);
  EXPECT_EQ(form->HelpFile, "c:\\vnd\\sirv24\\inst1.hlp");

  app.AdvanceClock(599);
  EXPECT_TRUE(launcher_.calls.empty());
  app.AdvanceClock(1);
  EXPECT_TRUE(drive_.Exists("vnd\\sirv24"));
  ASSERT_EQ(launcher_.calls.size(), 1u);
  EXPECT_EQ(launcher_.calls[0].what, "exec");
  EXPECT_EQ(launcher_.calls[0].argument, "C:\\vnd\\sirv24\\openscreen.exe");
  EXPECT_EQ(launcher_.calls[0].mode, platform::ShowMode::kNormal);
  EXPECT_FALSE(drive_.Exists("vnd\\sirv24\\err1.txt"));

  EXPECT_EQ(app.Run(), 0);
  // 600 ms for the first timer plus 15000 ms for the second.
  EXPECT_EQ(app.NowMs(), 15600);
  std::vector<std::string> log =
      SplitCrLf(drive_.Read("vnd\\sirv24\\err1.txt"));
  // Five lines come from creating the window, three more from the first timer.
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0], kCreditLine);
  EXPECT_EQ(log[1],
            "Mensajes importantes de la Instalaci\xF3"
            "n");
  EXPECT_EQ(log[2],
            ":.: Programa de Instalaci\xF3"
            "n de Suite");
  EXPECT_EQ(log[3], "Parametros vnd\\sirv24*\\openscreen.exe");
  EXPECT_TRUE(std::regex_match(
      log[4], std::regex(R"(Fecha y Hora \d\d/\d\d/\d{4} \d\d:\d\d:\d\d)")))
      << log[4];
  EXPECT_EQ(log[5], "C:\\TEMP\\");
  EXPECT_EQ(log[6], "PROCESO DE INSTALACION TERMINADO");
  EXPECT_EQ(log[7], "PUEDE INICIAR EL PROGRAMA Suite");
  EXPECT_EQ(form->Memo1.Lines.items(), log);
  EXPECT_FALSE(drive_.Exists("TEMP\\err1.txt"));
}

TEST_F(SetupWiz, ExistingFolderAndProgramWithoutBackslash) {
  drive_.Write("vnd\\sirv24\\err1.txt", "old log that is replaced\r\n");
  Start({"C:\\TEMP\\SETUPWIZ.EXE", "Otro", "vnd\\sirv24", "openscreen.exe",
         "ignored"});
  EXPECT_EQ(ui::Application::Instance().Run(), 0);
  ASSERT_EQ(launcher_.calls.size(), 1u);
  // Folder and program are joined without a separator between them, so argument 3 has to bring its
  // own backslash, as it does in the test above.
  EXPECT_EQ(launcher_.calls[0].argument, "C:\\vnd\\sirv24openscreen.exe");
  std::vector<std::string> log =
      SplitCrLf(drive_.Read("vnd\\sirv24\\err1.txt"));
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0], kCreditLine);
  EXPECT_EQ(log[3], "Parametros vnd\\sirv24*openscreen.exe");
}

// Argument 0 is the program itself, so this list holds two of the three needed arguments. The halt
// comes out of creating the form, before a timer can run, hence the try around Start.
TEST_F(SetupWiz, FewerThanThreeArgumentsEndAtOnceWithoutALog) {
  ::testing::internal::CaptureStderr();
  try {
    Start({"C:\\TEMP\\setupwiz.exe", "Suite", "vnd\\sirv24"});
    ADD_FAILURE() << "did not end";
  } catch (const ui::HaltRequested& halt) {
    EXPECT_EQ(halt.code, 1);
  }
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                "ERROR 01: El programa debe cerrar."),
            std::string::npos);
  EXPECT_FALSE(drive_.Exists("err1.txt"));
  EXPECT_TRUE(launcher_.calls.empty());
}

// At 100 ms the first timer has not run: the log holds the five opening lines and lands in the
// current folder, the root of the temporary drive.
TEST_F(SetupWiz, ClosingEarlySavesTheLogInTheCurrentFolder) {
  TForm1* form = Start(
      {"C:\\TEMP\\setupwiz.exe", "Suite", "vnd\\sirv24", "\\openscreen.exe"});
  ui::Application::Instance().AdvanceClock(100);
  form->Close();
  std::vector<std::string> log = SplitCrLf(drive_.Read("err1.txt"));
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3], "Parametros vnd\\sirv24*\\openscreen.exe");
  EXPECT_FALSE(drive_.Exists("vnd\\sirv24"));
}

// TEMP exists but NOWHERE does not. The first timer halts at its own folder, before it creates the
// install folder or starts the program.
TEST_F(SetupWiz, MissingOwnFolderIsAnErrorAndSkipsTheRestOfTheStart) {
  ::testing::internal::CaptureStderr();
  Start({"C:\\NOWHERE\\setupwiz.exe", "Suite", "vnd\\sirv24",
         "\\openscreen.exe"});
  EXPECT_THROW(ui::Application::Instance().AdvanceClock(600),
               ui::HaltRequested);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("C:\\NOWHERE\\"),
            std::string::npos);
  EXPECT_FALSE(drive_.Exists("vnd\\sirv24"));
  EXPECT_TRUE(launcher_.calls.empty());
}

// The cut falls at the last separator before the first "SETUPWIZ", not at the word itself, so the
// "Mi" of "MiSetupWiz.exe" is dropped too. A name without the word is cut at its last separator.
TEST(OwnFolder, FromTheProgramPath) {
  struct Case {
    const char* path;
    const char* logged;
    const char* folder;
  } cases[] = {
      {"C:\\TEMP\\setupwiz.exe", "C:\\TEMP\\", "C:\\TEMP\\"},
      {"c:\\vnd\\sirv24\\SetupWiz.exe", "C:\\VND\\SIRV24\\",
       "c:\\vnd\\sirv24\\"},
      {"C:\\Instala\\MiSetupWiz.exe", "C:\\INSTALA\\", "C:\\Instala\\"},
      // The first "SETUPWIZ" counts, even in a folder name.
      {"C:\\SetupWiz\\v2\\setupwiz.exe", "C:\\", "C:\\"},
      // Renamed without "SETUPWIZ": the folder that holds the file.
      {"C:\\TEMP\\instalar.exe", "C:\\TEMP\\", "C:\\TEMP\\"},
      {"/opt/Sirvela/bin/setupwiz", "/OPT/SIRVELA/BIN/", "/opt/Sirvela/bin/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    OwnFolder own = FindOwnFolder(c.path);
    EXPECT_EQ(own.logged, c.logged);
    EXPECT_EQ(own.folder, c.folder);
  }
}

// Arguments arrive as UTF-8: the window and the log hold the suite's single
// bytes, and the folder is created under its UTF-8 name.
TEST(SetupWizProgram, AccentedArgumentsBecomeSuiteText) {
  sirvela::testing::TempDrive drive;
  drive.Write("TEMP\\keep.txt", "");
  drive.Write("vnd\\keep.txt", "");
  // The link gives the built program a path inside the drive, so that TEMP is its own folder.
  std::string self = drive.Host("TEMP\\SETUPWIZ.EXE");
  ASSERT_EQ(::symlink(SIRVELA_BIN_DIR "/setupwiz", self.c_str()), 0);
  auto result = sirvela::testing::RunProgram(
      {self, "A\xC3\xB1o", "vnd\\A\xC3\xB1o", "\\x.exe"},
      {"SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"}, 60);
  EXPECT_EQ(result.status, 0) << result.output;
  // On disk the letter is UTF-8 (C3 B1); in the log it is the single byte F1.
  EXPECT_EQ(::access((drive.root() + "/vnd/A\xC3\xB1o").c_str(), F_OK), 0);
  std::vector<std::string> log = SplitCrLf(drive.Read("vnd\\A\xF1o\\err1.txt"));
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[2],
            ":.: Programa de Instalaci\xF3"
            "n de A\xF1o");
  EXPECT_EQ(log[3], "Parametros vnd\\A\xF1o*\\x.exe");
  EXPECT_EQ(log[7], "PUEDE INICIAR EL PROGRAMA A\xF1o");
}

TEST(OwnFolder, HostPathBelowTheDriveIsNamedFromTheDrive) {
  sirvela::testing::TempDrive drive;
  EXPECT_EQ(OwnProgramPath(drive.root() + "/vnd/sirv24/./SETUPWIZ.exe"),
            "C:\\vnd\\sirv24\\SETUPWIZ.exe");
  // Through a link to the drive folder, or the drive named through one.
  const std::string link = drive.root() + "-link";
  ASSERT_EQ(::symlink(drive.root().c_str(), link.c_str()), 0);
  // As text, the link's path does not begin with the drive's root, so links have to be resolved
  // before the two are compared.
  EXPECT_EQ(OwnProgramPath(link + "/vnd/sirv24/SETUPWIZ.exe"),
            "C:\\vnd\\sirv24\\SETUPWIZ.exe");
  ::setenv("SIRVELA_DRIVE_C", link.c_str(), 1);
  // The reverse case: the drive is now named by the link, the program by the real root.
  EXPECT_EQ(OwnProgramPath(drive.root() + "/vnd/sirv24/SETUPWIZ.exe"),
            "C:\\vnd\\sirv24\\SETUPWIZ.exe");
  ::unlink(link.c_str());
  EXPECT_EQ(OwnProgramPath("/opt/bin/setupwiz"), "/opt/bin/setupwiz");
  EXPECT_EQ(OwnProgramPath("C:\\TEMP\\setupwiz.exe"), "C:\\TEMP\\setupwiz.exe");
}

}  // namespace
}  // namespace sirvela::shell::setupwiz
