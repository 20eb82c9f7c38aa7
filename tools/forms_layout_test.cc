// Every form of the suite laid out under a display with the real fonts: each
// of the 25 programs opens its window on a sample installation and the window
// library checks it (the "layout" step of SIRVELA_UI_SCRIPT): every caption
// fits the place its control draws it, as the toolkit measures the text; no
// two sibling controls intersect (a group holding its children aside); no
// control runs past its window; no edit's text is cut; every window fits a
// 1024x768 screen with its frame. Run under a private X server
// (testing/with_xvfb.sh).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

const std::string kBin = SIRVELA_BIN_DIR;

struct FormCase {
  const char* program;
  std::vector<std::string> args;
};

const FormCase kForms[] = {
    {"yeardata", {}},
    {"monthcols", {}},
    {"monthrows", {}},
    {"monthmeans", {}},
    {"stationsheet", {}},
    {"cropfeed", {}},
    {"derivecols", {}},
    {"restoredata", {}},
    {"zoneclass", {}},
    {"aridez", {}},
    {"thermeff", {}},
    {"chillhours", {}},
    {"growperiod", {}},
    {"irrigcal", {}},
    {"waterneed", {}},
    {"openscreen", {}},
    {"suitemenu", {}},
    {"setupwiz", {"Sirvela", "vnd\\sirv24", "\\openscreen.exe"}},
    {"holdwin", {"5000"}},
    {"dailytip", {"vnd\\sirv24"}},
    {"runprefs", {}},
    {"cropsoilsel", {}},
    {"cropedit", {}},
    {"cropedit", {"NUEVO"}},
    {"soiledit", {}},
    {"soiledit", {"NUEVO"}},
    {"stationcfg", {}},
};

TEST(FormsLayout, EveryCaptionFitsAndNoControlsOverlap) {
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || *display == 0) GTEST_SKIP() << "needs a display";
  TempDrive drive;
  ProcessResult made = RunProgram(
      {kBin + "/make-sample-install", drive.root(), "--max-per-state", "3"},
      {});
  ASSERT_EQ(made.status, 0) << made.output;
  drive.Write("layout.txt", "layout\nhalt\n");
  const std::vector<std::string> env = {
      "SIRVELA_UI_SCRIPT=" + drive.Host("layout.txt"), "SIRVELA_HEADLESS=0",
      "SIRVELA_FAST_TIMERS=0", "SIRVELA_SHOW="};
  for (const FormCase& form : kForms) {
    std::string name = form.program;
    for (const auto& a : form.args) name += " " + a;
    SCOPED_TRACE(name);
    std::vector<std::string> argv = {kBin + "/" + form.program};
    argv.insert(argv.end(), form.args.begin(), form.args.end());
    ProcessResult r = RunProgram(argv, env, 60);
    EXPECT_EQ(r.status, 0) << r.output;
    // The step reports each problem on a line, then the count.
    EXPECT_NE(r.output.find("layout: 0 problem(s)\n"), std::string::npos)
        << r.output;
  }
}

}  // namespace
}  // namespace sirvela::testing
