// The dialogs run without a display, as the built programs: each ends at
// once and says on standard error that it needs a display, even those whose
// timers would refresh their window for ever.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

}  // namespace
}  // namespace sirvela::testing
