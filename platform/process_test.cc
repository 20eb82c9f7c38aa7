#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
