// Runs every batch program on the small installation in testing/golden/install
// and compares each file it writes or changes, byte for byte, with the
// expected files in testing/golden/expected/<run>/.
//
// The date and time of the page footer are the only bytes masked: the line
// "<br>Fecha y hora de proceso:dd/mm/yyyy :.: hh:mm:ss" is compared with its
// twelve digits replaced by the letters of that pattern, on both sides.
//
// To accept a deliberate change of output, run this test with
// SIRVELA_GOLDEN_UPDATE=1 (`testing/golden/update.sh`), which rewrites the
// expected files of every run; then read the diff line by line before
// committing it: the expected files are the suite's pinned output.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kGoldenDir = fs::path(SIRVELA_SOURCE_DIR) / "testing" / "golden";

// One run: a program on the installation, with the files of an overlay
// folder (testing/golden/variants/<overlay>) copied over it first.
struct GoldenRun {
  const char* name;  // folder of the expected files
  const char* program;
  const char* overlay;  // nullptr: the installation as it stands
};

constexpr GoldenRun kRuns[] = {
    {"yeardata", "yeardata", nullptr},
    {"monthcols", "monthcols", nullptr},
    {"monthrows", "monthrows", nullptr},
    {"monthmeans", "monthmeans", nullptr},
    {"stationsheet", "stationsheet", nullptr},
    {"cropfeed", "cropfeed", nullptr},
    {"derivecols", "derivecols", nullptr},
    {"restoredata", "restoredata", nullptr},
    {"zoneclass", "zoneclass", nullptr},
    {"aridez", "aridez", nullptr},
    {"thermeff", "thermeff", nullptr},
    {"chillhours", "chillhours", nullptr},
    {"growperiod", "growperiod", nullptr},
    {"irrigcal", "irrigcal", nullptr},
    {"waterneed", "waterneed", nullptr},
    // derivecols under the other estimation settings (make_install.py).
    {"derivecols_b", "derivecols", "derivecols-b"},
    {"derivecols_c", "derivecols", "derivecols-c"},
    {"derivecols_d", "derivecols", "derivecols-d"},
    {"derivecols_e", "derivecols", "derivecols-e"},
    {"derivecols_f", "derivecols", "derivecols-f"},
    {"derivecols_g", "derivecols", "derivecols-g"},
};

// Names the run in test listings.
void PrintTo(const GoldenRun& run, std::ostream* os) { *os << run.name; }

using FileMap = std::map<std::string, std::string>;  // relative path -> bytes

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

FileMap ReadTree(const fs::path& root) {
  FileMap files;
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    files[fs::relative(e.path(), root).generic_string()] = ReadBytes(e.path());
  }
  return files;
}

void CopyTree(const fs::path& from, const fs::path& to) {
  fs::copy(from, to,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Replaces the digits of the footer's run date and time by their pattern.
std::string MaskRunTime(std::string bytes) {
  static const std::string kLead = "Fecha y hora de proceso:";
  static const std::string kPattern = "dd/mm/yyyy :.: hh:mm:ss";
  for (size_t at = bytes.find(kLead); at != std::string::npos;
       at = bytes.find(kLead, at + 1)) {
    size_t start = at + kLead.size();
    if (start + kPattern.size() > bytes.size()) break;
    bool fits = true;
    for (size_t i = 0; i < kPattern.size() && fits; ++i) {
      char p = kPattern[i];
      char c = bytes[start + i];
      bool digit_slot = p != '/' && p != ' ' && p != ':' && p != '.';
      fits = digit_slot ? (c >= '0' && c <= '9') : c == p;
    }
    if (fits) bytes.replace(start, kPattern.size(), kPattern);
  }
  return bytes;
}

std::string Printable(const std::string& line) {
  std::string out;
  for (unsigned char c : line) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// Where two files first differ: line number and both lines, escaped.
std::string FirstDifference(const std::string& expected,
                            const std::string& actual) {
  size_t at = 0;
  while (at < expected.size() && at < actual.size() &&
         expected[at] == actual[at])
    ++at;
  size_t line_start = expected.rfind('\n', at == 0 ? 0 : at - 1);
  line_start = (line_start == std::string::npos || at == 0) ? 0 : line_start + 1;
  int line = 1 + static_cast<int>(
                     std::count(expected.begin(), expected.begin() + line_start, '\n'));
  auto line_at = [line_start](const std::string& s) {
    if (line_start >= s.size()) return std::string("<end of file>");
    size_t end = s.find('\n', line_start);
    return s.substr(line_start, end == std::string::npos ? std::string::npos
                                                         : end + 1 - line_start);
  };
  std::ostringstream out;
  out << "line " << line << ", byte " << at - line_start + 1
      << "\n  expected: " << Printable(line_at(expected))
      << "\n  actual:   " << Printable(line_at(actual));
  return out.str();
}

// The installation selects COAHUILA, whose list is missing: every
// state-by-state program reports it (headless on standard error) and ends
// with status 1; derivecols and restoredata walk the restore list instead.
std::string ExpectedReport(const std::string& program) {
  if (program == "derivecols" || program == "restoredata") return "";
  const std::string list = "c:\\vnd\\sirv24\\COAHUILA.li2";
  std::string message = "ERROR: No existe el Archivo Lista = " + list;
  if (program == "stationsheet")
    message = "ERROR: No existe el Archivo Lista = coahuila.li2";
  for (const char* tool :
       {"thermeff", "chillhours", "growperiod", "irrigcal", "waterneed"})
    if (program == tool) message = "NO Existe el archivo Lista " + list;
  return program + ": error: " + message + "\n";
}

class GoldenOutputs : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenOutputs, MatchExpectedFiles) {
  const GoldenRun& run = GetParam();
  TempDrive drive;
  ::unsetenv("DISPLAY");  // never open the results page in a browser
  CopyTree(kGoldenDir / "install", drive.root());
  if (run.overlay) CopyTree(kGoldenDir / "variants" / run.overlay, drive.root());
  const FileMap before = ReadTree(drive.root());

  ProcessResult result = RunProgram(
      {std::string(SIRVELA_BIN_DIR) + "/" + run.program},
      {"SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  const std::string report = ExpectedReport(run.program);
  EXPECT_EQ(result.output, report);
  ASSERT_EQ(result.status, report.empty() ? 0 : 1)
      << run.program << " said: " << result.output;

  FileMap written;
  const FileMap after = ReadTree(drive.root());
  for (const auto& [path, bytes] : after) {
    auto old = before.find(path);
    if (old == before.end() || old->second != bytes)
      written[path] = MaskRunTime(bytes);
  }
  for (const auto& [path, bytes] : before)
    EXPECT_TRUE(after.count(path)) << run.program << " removed " << path;

  const fs::path expected_dir = kGoldenDir / "expected" / run.name;
  if (const char* update = std::getenv("SIRVELA_GOLDEN_UPDATE");
      update && std::string(update) == "1") {
    fs::remove_all(expected_dir);
    for (const auto& [path, bytes] : written) {
      fs::create_directories((expected_dir / path).parent_path());
      std::ofstream(expected_dir / path, std::ios::binary) << bytes;
    }
    return;
  }

  const FileMap expected = ReadTree(expected_dir);
  for (const auto& [path, bytes] : expected) {
    auto got = written.find(path);
    if (got == written.end()) {
      ADD_FAILURE() << run.name << ": " << path << " was not written";
      continue;
    }
    if (got->second != bytes)
      ADD_FAILURE() << run.name << ": " << path << " differs at "
                    << FirstDifference(bytes, got->second);
  }
  for (const auto& [path, bytes] : written)
    EXPECT_TRUE(expected.count(path))
        << run.name << ": unexpected output " << path;
}

INSTANTIATE_TEST_SUITE_P(Programs, GoldenOutputs, ::testing::ValuesIn(kRuns),
                         [](const auto& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace sirvela::testing
