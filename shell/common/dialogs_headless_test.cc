// The menu, the start-up screen and the dialogs run without a display, as
// the built programs: each says in one line that it needs a display and ends
// with status 1 at once, writing nothing, even those whose timers would save
// or refresh their window.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

namespace fs = std::filesystem;

// Every entry below `root` with its bytes and what a rewrite changes (inode,
// modification time), so that a file saved with the same bytes shows too.
std::map<std::string, std::string> Snapshot(const std::string& root) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    struct stat st {};
    ::lstat(e.path().c_str(), &st);
    std::ostringstream entry;
    entry << st.st_ino << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec
          << ' ';
    if (e.is_regular_file()) entry << std::ifstream(e.path()).rdbuf();
    entries[fs::relative(e.path(), root).string()] = entry.str();
  }
  return entries;
}

TEST(HeadlessDialogs, EndAtOnceSayingTheyNeedADisplay) {
  TempDrive drive;
  const std::string bin = SIRVELA_BIN_DIR;
  ProcessResult made = RunProgram(
      {bin + "/make-sample-install", drive.root(), "--max-per-state", "1"}, {});
  ASSERT_EQ(made.status, 0) << made.output;
  // The menu and the start-up screen would start this menu.
  drive.Write("vnd\\sirv24\\suitemenu.exe",
              "#!/bin/sh\necho started > \"$SIRVELA_DRIVE_C/menu.txt\"\n");
  ASSERT_EQ(::chmod(drive.Host("vnd\\sirv24\\suitemenu.exe").c_str(), 0755), 0);
  const std::vector<std::vector<std::string>> programs = {
      {"runprefs"},
      {"cropsoilsel"},
      {"cropedit"},
      {"cropedit", "NUEVO"},
      {"soiledit"},
      {"soiledit", "NUEVO"},
      {"stationcfg"},
      {"dailytip"},
      {"dailytip", "vnd\\sirv24"},
      {"suitemenu"},
      {"openscreen"},
      {"holdwin", "0"},  // a pause of 0 lasts until the user closes it
  };
  // Forced headless, and with no display at all; timers firing at once, as
  // in a batch run, or in real time.
  const std::vector<std::vector<std::string>> environments = {
      {"SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"},
      {"SIRVELA_HEADLESS=0", "DISPLAY=", "SIRVELA_FAST_TIMERS=0"},
  };
  const auto before = Snapshot(drive.root());
  for (const auto& env : environments) {
    for (std::vector<std::string> argv : programs) {
      const std::string program = argv[0];
      SCOPED_TRACE(program + " " + argv.back() + " with " + env[1]);
      argv[0] = bin + "/" + program;
      auto start = std::chrono::steady_clock::now();
      ProcessResult r = RunProgram(argv, env, 10);
      std::chrono::duration<double> took =
          std::chrono::steady_clock::now() - start;
      EXPECT_EQ(r.status, 1) << r.output;
      EXPECT_EQ(r.output,
                program + ": error: esta ventana necesita una pantalla\n");
      EXPECT_LT(took.count(), 5.0);  // at once, not after a timer
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(Snapshot(drive.root()) == before) << "the drive was written";
  // Asked to close at once, the menu has nothing to show and ends well.
  EXPECT_EQ(RunProgram({bin + "/suitemenu", "exit"}, {}, 10).status, 0);
}

}  // namespace
}  // namespace sirvela::testing
