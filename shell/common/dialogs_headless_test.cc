// The dialogs run without a display, as the built programs: each ends at
// once and says on standard error that it needs a display, even those whose
// timers would refresh their window for ever.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

TEST(HeadlessDialogs, EndAtOnceSayingTheyNeedADisplay) {
  TempDrive drive;
  const std::string bin = SIRVELA_BIN_DIR;
  ProcessResult made = RunProgram(
      {bin + "/make-sample-install", drive.root(), "--max-per-state", "1"}, {});
  ASSERT_EQ(made.status, 0) << made.output;
  const std::vector<std::vector<std::string>> dialogs = {
      {"runprefs"}, {"cropedit"},   {"cropedit", "NUEVO"},
      {"soiledit"}, {"stationcfg"}, {"dailytip", "vnd\\sirv24"},
      {"dailytip"},
  };
  for (std::vector<std::string> argv : dialogs) {
    SCOPED_TRACE(argv.back());
    argv[0] = bin + "/" + argv[0];
    auto start = std::chrono::steady_clock::now();
    ProcessResult r = RunProgram(argv, {}, 10);
    std::chrono::duration<double> took =
        std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_LT(took.count(), 1.0);
    EXPECT_NE(r.output.find("espera al usuario y necesita una pantalla\n"),
              std::string::npos)
        << r.output;
  }
}

// The menu and the start-up screen are nothing without a display: they say
// so and end with status 1 at once; the start-up screen starts no menu.
TEST(HeadlessDialogs, MenuAndStartUpScreenEndSayingTheyNeedADisplay) {
  TempDrive drive;
  const std::string bin = SIRVELA_BIN_DIR;
  drive.Write("vnd\\sirv24\\suitemenu.exe",
              "#!/bin/sh\necho started > \"$SIRVELA_DRIVE_C/menu.txt\"\n");
  ASSERT_EQ(::chmod(drive.Host("vnd\\sirv24\\suitemenu.exe").c_str(), 0755), 0);
  for (const char* program : {"suitemenu", "openscreen"}) {
    SCOPED_TRACE(program);
    auto start = std::chrono::steady_clock::now();
    ProcessResult r = RunProgram({bin + "/" + program}, {}, 10);
    std::chrono::duration<double> took =
        std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_LT(took.count(), 1.0);
    EXPECT_EQ(r.output, std::string(program) +
                            ": error: esta ventana necesita una pantalla\n");
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(drive.Exists("menu.txt"));
  // Asked to close at once, the menu has nothing to show and ends well.
  EXPECT_EQ(RunProgram({bin + "/suitemenu", "exit"}, {}, 10).status, 0);
}

}  // namespace
}  // namespace sirvela::testing
