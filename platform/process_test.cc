#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::platform {
namespace {

TEST(CommandLine, WindowsSplittingRules) {
  struct Case {
    const char* line;
    std::vector<std::string> want;
  } cases[] = {
      {"c:\\vnd\\sirv24\\dailytip.exe vnd\\sirv24\\",
       {"c:\\vnd\\sirv24\\dailytip.exe", "vnd\\sirv24\\"}},
      {"  a   b  ", {"a", "b"}},
      {"\"c:\\Program Files\\x.exe\" \"two words\"",
       {"c:\\Program Files\\x.exe", "two words"}},
      {"a\\\\\"b c\" d", {"a\\b c", "d"}},
      {"a\\\"b", {"a\"b"}},
      {"\"\"", {""}},
      {"", {}},
      {"ab\"c d\"e", {"abc de"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandLine(c.line), c.want);
  }
}

TEST(CommandLine, HostArgvMapsProgramAndRunsBatchFilesThroughSh) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\YEARDATA.EXE", "");
  drive.Write("c:\\vnd\\sirv24\\conf01.bat", "");
  EXPECT_EQ(
      HostArgv("c:\\vnd\\sirv24\\yeardata.exe"),
      (std::vector<std::string>{drive.root() + "/vnd/sirv24/YEARDATA.EXE"}));
  EXPECT_EQ(HostArgv("C:\\VND\\SIRV24\\CONF01.BAT x"),
            (std::vector<std::string>{
                "/bin/sh", drive.root() + "/vnd/sirv24/conf01.bat", "x"}));
}

TEST(Launcher, HiddenModeReachesTheStartedProgramOnly) {
  testing::TempDrive drive;
  // Each records its argument and the show mode it was given.
  const std::string record =
      "echo \"$1 $SIRVELA_SHOW\" > \"$(dirname \"$0\")/$2.txt\"\n";
  drive.Write("c:\\run.bat", record);
  drive.Write("c:\\run.exe", "#!/bin/sh\n" + record);
  ASSERT_EQ(::chmod(drive.Host("c:\\run.exe").c_str(), 0755), 0);
  auto wait_for = [&](const std::string& path) {
    for (int i = 0; i < 300 && drive.Read(path).empty(); ++i) usleep(10000);
    return drive.Read(path);
  };
  // A program started hidden is told so.
  CurrentLauncher().WinExec("c:\\run.exe hello exe", ShowMode::kHidden);
  EXPECT_EQ(wait_for("c:\\exe.txt"), "hello hidden\n");
  // A batch file has no window: what it starts is not hidden. Its argument
  // reaches it as UTF-8.
  CurrentLauncher().WinExec("c:\\run.bat A\xF1o bat", ShowMode::kHidden);
  EXPECT_EQ(wait_for("c:\\bat.txt"), "A\xC3\xB1o \n");
  // A program that cannot be started gives no error.
  CurrentLauncher().WinExec("c:\\missing.exe", ShowMode::kNormal);
}

// A page that cannot be opened is named with the reason: at once when that
// is known before the opener starts, else when the opener ends with a
// failure, however late; one that the opener takes gives no answer. The
// opener is whatever "xdg-open" the PATH finds, here small scripts.
TEST(Launcher, ShellOpenSaysWhyAPageDidNotOpen) {
  testing::TempDrive drive;
  const std::string page = "c:\\vnd\\sirv24\\SIRV2A.htm";
  drive.Write(page, "<html></html>\r\n");
  drive.Write("c:\\fails\\xdg-open", "#!/bin/sh\nexit 4\n");
  drive.Write("c:\\late\\xdg-open", "#!/bin/sh\n/bin/sleep 1\nexit 3\n");
  drive.Write("c:\\opens\\xdg-open", "#!/bin/sh\necho \"$1\" > \"$0.arg\"\n");
  for (const char* opener :
       {"c:\\fails\\xdg-open", "c:\\late\\xdg-open", "c:\\opens\\xdg-open"})
    ASSERT_EQ(::chmod(drive.Host(opener).c_str(), 0755), 0);
  const std::string none = drive.Host("c:\\vnd");
  const std::string old_path = std::getenv("PATH");
  ::unsetenv("SIRVELA_HEADLESS");
  struct Case {
    const char* display;
    std::string path;  // where the opener is looked for
    std::string target;
    std::string at_once;  // what ShellOpen answers
    std::string later;    // what OpenFailures answers once the opener ended
  } cases[] = {
      {"", none, page, "No se puede abrir " + page + ": no hay pantalla", ""},
      {":9", none, "c:\\vnd\\sirv24\\SIRV2B.htm",
       "No se puede abrir c:\\vnd\\sirv24\\SIRV2B.htm: no existe", ""},
      {":9", none, page,
       "No se puede abrir " + page +
           ": no hay un programa para abrirlo (falta xdg-open)",
       ""},
      {":9", drive.Host("c:\\late"), page, "",
       "No se puede abrir " + page + ": no hay un programa para abrirlo"},
      {":9", drive.Host("c:\\fails"), page, "",
       "No se puede abrir " + page + ": xdg-open no pudo abrirlo (estado 4)"},
      {":9", drive.Host("c:\\opens"), page, "", ""},
      {"", none, "", "", ""},  // nothing to open
  };
  Launcher& launcher = CurrentLauncher();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + c.target);
    ::setenv("DISPLAY", c.display, 1);
    ::setenv("PATH", c.path.c_str(), 1);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(launcher.ShellOpen(c.target), c.at_once);
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(500));  // the opener is not waited for
    std::vector<std::string> later;
    for (int i = 0; i < 500 && launcher.OpenersRunning(); ++i) {
      for (std::string& failure : launcher.OpenFailures())
        later.push_back(std::move(failure));
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(launcher.OpenersRunning());
    EXPECT_EQ(later, c.later.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{c.later});
  }
  ::setenv("PATH", old_path.c_str(), 1);
  ::setenv("SIRVELA_HEADLESS", "1", 1);
  EXPECT_EQ(drive.Read("c:\\opens\\xdg-open.arg"), drive.Host(page) + "\n");
}

unsigned long NoTime() { return 0; }
unsigned long KeyPressTime() { return 123456; }

// Every program started gets a startup identifier of its own carrying the
// time of the user's last action, in place of any this program inherited;
// none while that time is unknown.
TEST(Launcher, StartedProgramsCarryTheUserTimeInTheirStartupId) {
  auto ids = [] {
    std::vector<std::string> found;
    for (const std::string& e : ChildEnvironment(false))
      if (e.rfind("DESKTOP_STARTUP_ID=", 0) == 0) found.push_back(e);
    return found;
  };
  ::setenv("DESKTOP_STARTUP_ID", "launcher-1_TIME99", 1);
  SetUserTimeSource(nullptr);
  EXPECT_TRUE(ids().empty());
  SetUserTimeSource(NoTime);
  EXPECT_TRUE(ids().empty());
  SetUserTimeSource(KeyPressTime);
  std::vector<std::string> first = ids(), second = ids();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0], second[0]);
  const std::string suffix = "_TIME123456";
  for (const std::string& id : {first[0], second[0]}) {
    EXPECT_EQ(id.rfind("DESKTOP_STARTUP_ID=sirvela-", 0), 0u) << id;
    EXPECT_EQ(id.substr(id.size() - suffix.size()), suffix) << id;
  }
  // The show mode goes along as before.
  std::vector<std::string> hidden = ChildEnvironment(true);
  EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "SIRVELA_SHOW=hidden"), 1);
  SetUserTimeSource(nullptr);
  ::unsetenv("DESKTOP_STARTUP_ID");
}

TEST(Launcher, RecordingFake) {
  RecordingLauncher rec;
  SetLauncherForTest(&rec);
  CurrentLauncher().WinExec("x.exe", ShowMode::kHidden);
  CurrentLauncher().ShellOpen("c:\\vnd\\sirv24\\REXAN.HTM");
  CurrentLauncher().MessageBeep();
  SetLauncherForTest(nullptr);
  ASSERT_EQ(rec.calls.size(), 3u);
  EXPECT_EQ(rec.calls[0].what, "exec");
  EXPECT_EQ(rec.calls[0].mode, ShowMode::kHidden);
  EXPECT_EQ(rec.calls[1].argument, "c:\\vnd\\sirv24\\REXAN.HTM");
  EXPECT_EQ(rec.calls[2].what, "beep");
}

}  // namespace
}  // namespace sirvela::platform
