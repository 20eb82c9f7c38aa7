#include "platform/process.h"

#include <gtest/gtest.h>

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

TEST(Launcher, RealStartOfAProgramWithHiddenMode) {
  testing::TempDrive drive;
  // A batch file that records its argument and show mode.
  drive.Write("c:\\run.bat",
              "echo \"$1 $SIRVELA_SHOW\" > \"$(dirname \"$0\")/out.txt\"\n");
  CurrentLauncher().WinExec("c:\\run.bat hello", ShowMode::kHidden);
  for (int i = 0; i < 200 && drive.Read("c:\\out.txt").empty(); ++i)
    usleep(10000);
  EXPECT_EQ(drive.Read("c:\\out.txt"), "hello hidden\n");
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
