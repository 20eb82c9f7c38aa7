// The built programs on a generated installation whose text files are
// damaged (a NUL byte, as in a file saved as UTF-16, or a line longer than
// any the suite writes): each run ends with status 1 and one error naming the
// file and its line, and nothing is written from that file.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/system_text.h"
#include "stationdb/core/text.h"
#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

const std::string kBin = SIRVELA_BIN_DIR;
constexpr char kFolder[] = "c:\\vnd\\sirv24\\";

class DamagedInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ProcessResult made =
        RunProgram({kBin + "/make-sample-install", drive_.root(), "--states",
                    "1", "--max-per-state", "3"},
                   {});
    ASSERT_EQ(made.status, 0) << made.output;
  }

  // The run, its output in the suite's bytes.
  ProcessResult Run(const std::string& program) {
    ProcessResult run =
        RunProgram({kBin + "/" + program},
                   {"SIRVELA_DRIVE_C=" + drive_.root(), "SIRVELA_HEADLESS=1",
                    "SIRVELA_FAST_TIMERS=1"});
    run.output = platform::FromSystemText(run.output);
    return run;
  }

  // The file with its `line`-th line (from 1) replaced.
  void ReplaceLine(const std::string& path, int line, const std::string& text) {
    std::string bytes = drive_.Read(path);
    size_t start = 0;
    for (int i = 1; i < line; ++i) start = bytes.find('\n', start) + 1;
    bytes.replace(start, bytes.find('\r', start) - start, text);
    drive_.Write(path, bytes);
  }

  static std::string LineError(const std::string& path, int line) {
    return path + ": l\xEDnea " + std::to_string(line) + ": tiene ";
  }

  TempDrive drive_;
};

// thermeff names the crop in every row: a NUL in the name, or a name line of
// 50 MB (which it once wrote into 2.5 GB of CSV), ends the run before any
// state is written.
TEST_F(DamagedInput, ACropRecordIsRefusedBeforeAnyRow) {
  const std::string crop = std::string(kFolder) + "maiz.cul";
  const std::string record = drive_.Read(crop);
  for (const std::string& name :
       {std::string("MA\0IZ", 5), std::string(50 << 20, 'M')}) {
    SCOPED_TRACE(name.size());
    drive_.Write(crop, record);
    ReplaceLine(crop, 2, name);
    const auto start = std::chrono::steady_clock::now();
    ProcessResult run = Run("thermeff");
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(20));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("thermeff: error: " + LineError(crop, 2)),
              std::string::npos)
        << run.output.substr(0, 300);
    EXPECT_FALSE(drive_.Exists(std::string(kFolder) + "AguascaF.CSV"));
  }
}

TEST_F(DamagedInput, ARunConfigurationSavedAsUtf16IsRefused) {
  const std::string conf = std::string(kFolder) + "conf01.txt";
  std::string utf16 = "\xFF\xFE";
  for (char c : drive_.Read(conf)) utf16 += {c, '\0'};
  drive_.Write(conf, utf16);
  ProcessResult run = Run("yeardata");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find(LineError(conf, 1) + "un byte nulo"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(drive_.Exists(std::string(kFolder) + "Aguasca1.CSV"));
}

// A station with a NUL in a month line: the run stops there with the error,
// and its row is in no result.
TEST_F(DamagedInput, AStationWithANulByteWritesNoRow) {
  const std::string list = drive_.Read(std::string(kFolder) + "Aguascal.li2");
  const size_t at = list.find("\r\n", list.find("\r\n") + 2) + 2;
  const std::string entry = list.substr(at, list.find("\r\n", at) - at);
  const std::string station = entry.substr(0, entry.find(','));
  const std::string bytes = drive_.Read(station);
  const std::string name = bytes.substr(12, bytes.find('\r', 12) - 12);
  std::string month = "  25.0";
  month[1] = '\0';
  ReplaceLine(station, 9, month);
  ProcessResult run = Run("yeardata");
  EXPECT_EQ(run.status, 1) << run.output;
  // The engine names a station by its path upper-cased.
  EXPECT_NE(run.output.find(LineError(stationdb::UpperCaseCopy(station), 9) +
                            "un byte nulo"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(drive_.Read(std::string(kFolder) + "Aguasca1.CSV").find(name),
            std::string::npos);
  EXPECT_FALSE(drive_.Exists(station.substr(0, station.size() - 4) + ".TXT"));
}

}  // namespace
}  // namespace sirvela::testing
