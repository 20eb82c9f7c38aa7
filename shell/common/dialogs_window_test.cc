// Under a display (CI runs this binary through xvfb-run): each dialog opens
// its real window on an installation written here, a script of typing and
// clicks is fed through the real widgets, and the files it saves are compared
// byte for byte.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

constexpr char kConf[] = "c:\\vnd\\sirv24\\conf01.txt";

// Builds a line of three-character flags, with a 1 at each position divisible by set_every:
// Flags(12, 4) sets positions 4, 8 and 12. A set_every of 0 gives all zeros, and testing it first
// avoids a division by zero.
std::string Flags(int count, int set_every) {
  std::string line;
  for (int k = 1; k <= count; ++k)
    line += set_every > 0 && k % set_every == 0 ? "  1" : "  0";
  return line;
}

// Gives each test its own drive. A test writes the installation files, lets RunDialog play a
// script in the real program, then reads the saved files back.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as none. Skipping here keeps the test body from running.
    if (display == nullptr || *display == 0) GTEST_SKIP() << "no display";
  }
  // Runs a dialog with a script of actions; returns its exit status.
  int RunDialog(const std::string& program,
                const std::vector<std::string>& script,
                const std::vector<std::string>& args = {}) {
    std::string text;
    for (const auto& line : script) text += line + "\n";
    // Each run replaces the script of the run before, so a test can call RunDialog several times
    // on the same drive.
    drive_.Write("c:\\script.txt", text);
    std::vector<std::string> argv = {std::string(SIRVELA_BIN_DIR) + "/" +
                                     program};
    argv.insert(argv.end(), args.begin(), args.end());
    // The script is passed by its host path. Headless mode and fast timers are switched off
    // explicitly, so that the real window opens and its timers run in real time.
    ProcessResult r =
        RunProgram(argv,
                   {"SIRVELA_UI_SCRIPT=" + drive_.Host("c:\\script.txt"),
                    "SIRVELA_HEADLESS=0", "SIRVELA_FAST_TIMERS=0"},
                   60);
    // This failure does not stop the test: the file comparisons after it still run, and the
    // program's output is in the message.
    if (r.status != 0) ADD_FAILURE() << program << ": " << r.output;
    return r.status;
  }
  TempDrive drive_;
};

TEST_F(WindowTest, RunPrefsSavesTheTypedMonthAndEnds) {
  // Only the months line varies, so comparing the whole file also shows that a save keeps every
  // other line.
  auto conf = [](const std::string& months) {
    return CrLf({"CONF01_SIRV2", "*", "9", months, Flags(49, 2), Flags(23, 3),
                 Flags(14, 1), Flags(12, 4), Flags(8, 8), " 1", Flags(33, 5),
                 "65"});
  };
  drive_.Write(kConf, conf("   2   8"));
  // Closing without typing must leave the file's bytes as they were. The second run then changes
  // both months, each right-aligned in four characters: 3 and 11 become "   3  11".
  RunDialog("runprefs", {"close"});
  EXPECT_EQ(drive_.Read(kConf), conf("   2   8"));
  RunDialog("runprefs", {"type EMesi 3", "type EMesf 11", "click BTerminar"});
  EXPECT_EQ(drive_.Read(kConf), conf("   3  11"));
}

TEST_F(WindowTest, CropSoilSelTakesADoubleClickedRecord) {
  drive_.Write("c:\\vnd\\sirv24\\maiz.cul", "VAND_SIRV1_CUL\r\n");
  drive_.Write("c:\\vnd\\sirv24\\cu0001.cul", "VAND_SIRV1_CUL\r\n");
  // Closing without a choice must not create the selection file.
  RunDialog("cropsoilsel", {"close"});
  EXPECT_FALSE(drive_.Exists("c:\\vnd\\sirv24\\conf1b.txt"));
  // Row 0 is expected to be cu0001.cul although maiz.cul was written first, so the list does not
  // follow the order of writing. The soil line is expected too, with no soil picked in the script.
  RunDialog("cropsoilsel", {"select FileListBox1 0", "dblclick FileListBox1 0",
                            "click Bguardar"});
  EXPECT_EQ(drive_.Read("c:\\vnd\\sirv24\\conf1b.txt"),
            "c:\\vnd\\sirv24\\cu0001.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
}

TEST_F(WindowTest, SoilEditSavesTheTypedDensityAndCloses) {
  const std::string soil = "c:\\vnd\\sirv24\\franco1.sue";
  // The editor finds its record through this file: the crop is on the first line and the soil on
  // the second.
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               "c:\\vnd\\sirv24\\maiz.cul\r\n" + soil + "\r\n");
  drive_.Write(soil, CrLf({"VAND_SIRV1_SUE", "99.0", "   50.00", " 1.0", "   0",
                           " 1.3", "30.0", "20.0", " 0"}));
  RunDialog("soiledit", {"type EditDA 1.5", "click BGuardar", "close"});
  // Typing the density changes two lines. The first value must go from 99.0 to 150.0, which equals
  // (30.0 - 20.0) x 1.5 x 10; the old density would give 130.0, so a stale 99.0 cannot pass for a
  // computed value.
  EXPECT_EQ(drive_.Read(soil),
            CrLf({"VAND_SIRV1_SUE", "150.0", "   50.00", " 1.0", "   0", " 1.5",
                  "30.0", "20.0", " 0"}));
}

TEST_F(WindowTest, CropEditSavesTheTypedNameAndCloses) {
  const std::string crop = "c:\\vnd\\sirv24\\trigo.cul";
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               crop + "\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  // Every value within its range and with the decimals of its field, so a
  // save changes only what was typed.
  auto record = [](const std::string& name) {
    return CrLf({"VAND_SIRV1_CUL",
                 name,
                 "    80   150    1.50    30     3     0    0.30",
                 "   30.0   10.0   30.0    6.0    10.0  1500.0   850.0   600.0",
                 "    0.21    0.85    0.50",
                 "    0.27    0.82    1.00",
                 "    0.50    0.80    1.50",
                 "    0.70    0.71    2.00",
                 "    0.86    0.65    2.50",
                 "    0.95    0.55    2.80",
                 "    0.99    0.45    2.90",
                 "    0.96    0.43    3.00",
                 "    0.84    0.45    3.00",
                 "    0.67    0.65    3.00",
                 "    0.46    0.70    3.00",
                 "   18.00   -2.00  100.00",
                 "   21.00   12.00  200.00",
                 "   24.00   15.00  450.00",
                 "   27.00   16.00  700.00",
                 "   29.00   17.00  850.00",
                 "   32.00   19.00 1000.00",
                 "   34.00   20.00 1300.00",
                 "   34.00   21.00 1450.00",
                 "   36.00   21.00 1600.00",
                 "   38.00   22.00 1800.00",
                 "     0     2     3"});
  };
  drive_.Write(crop, record("MAIZ"));
  // The script holds the letter as two UTF-8 bytes, C3 B1, while the record must hold the single
  // byte F1, so this also checks the conversion on saving.
  RunDialog("cropedit",
            {"type ECultivo TRIGO \xC3\xB1", "click BGuardar", "close"});
  EXPECT_EQ(drive_.Read(crop), record("TRIGO \xF1"));
}

TEST_F(WindowTest, StationCfgSavesTheTypedPanFactorAndCloses) {
  drive_.Write("c:\\vnd\\sirv24\\index.htm", "");
  RunDialog("stationcfg", {"radio RGmeto2 3", "type ECoef 1.5",
                           "radio RGMetPe 4", "click BGuardar", "close"});
  // The file did not exist before, so the lines the script does not set come from the program's
  // own defaults. The choice made last, 4, is on the first line, 3 is on the third, and the typed
  // 1.5 is saved with two decimals.
  EXPECT_EQ(drive_.Read("c:\\vnd\\sirv24\\conf05a.txt"),
            CrLf({"4", "1", "3", "0", "1.50", "0.22", "0.54"}));
}

}  // namespace
}  // namespace sirvela::testing
