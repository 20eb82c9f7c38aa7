// The built programs on a generated installation whose input files hold more
// than their formats use, or begin with a UTF-8 byte-order mark:
// - a station followed by many megabytes of lines gives the result it gives
//   without them, under an address-space limit well below the file's size;
// - a station followed by a hole of two gigabytes is refused at once, naming
//   the file, under a limit of 300 MB;
// - a mark on a list, a configuration file, a record or a station gives the
//   results the file gives without it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/system_text.h"
#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = SIRVELA_BIN_DIR;
constexpr char kFolder[] = "c:\\vnd\\sirv24\\";

// The first station of the installation's list and restore list.
constexpr char kStation[] = "c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI";

using FileMap = std::map<std::string, std::string>;  // relative path -> bytes

// An installation of its own, with the programs run on it.
class Installation {
 public:
  Installation() {
    made_ = RunProgram({kBin + "/make-sample-install", drive_.root(),
                        "--states", "1", "--max-per-state", "3"},
                       {});
  }
  const ProcessResult& made() const { return made_; }
  TempDrive& drive() { return drive_; }

  // Runs `program` (under prlimit's address-space limit when `as_limit` is
  // not 0); returns its result with its output in the suite's bytes, and
  // sets `written` to the files it made or changed, the footer's run time
  // masked, and `took` to the time it ran.
  ProcessResult Run(const std::string& program, long long as_limit,
                    FileMap* written,
                    std::chrono::steady_clock::duration* took = nullptr) {
    const FileMap before = Tree();
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> argv;
    if (as_limit != 0) {
      argv = {"prlimit", "--as=" + std::to_string(as_limit)};
    }
    argv.push_back(kBin + "/" + program);
    ProcessResult run =
        RunProgram(argv, {"SIRVELA_DRIVE_C=" + drive_.root(),
                          "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
    if (took != nullptr) *took = std::chrono::steady_clock::now() - start;
    run.output = platform::FromSystemText(run.output);
    written->clear();
    for (auto& [path, bytes] : Tree()) {
      auto old = before.find(path);
      if (old == before.end() || old->second != bytes)
        (*written)[path] = MaskRunTime(bytes);
    }
    return run;
  }

 private:
  // The files of the drive; the test's large inputs left out.
  FileMap Tree() const {
    FileMap files;
    for (const auto& e : fs::recursive_directory_iterator(drive_.root())) {
      if (!e.is_regular_file() || e.file_size() > (1 << 20)) continue;
      std::ifstream in(e.path(), std::ios::binary);
      files[fs::relative(e.path(), drive_.root()).generic_string()] =
          std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }

  // The page footer's date and time line dropped.
  static std::string MaskRunTime(std::string bytes) {
    const std::string lead = "Fecha y hora de proceso:";
    for (size_t at = bytes.find(lead); at != std::string::npos;
         at = bytes.find(lead, at))
      bytes.erase(at, bytes.find('\n', at) - at);
    return bytes;
  }

  TempDrive drive_;
  ProcessResult made_;
};

// Programs built with AddressSanitizer reserve terabytes of address space
// and cannot run under a limit.
bool UnderAddressSanitizer() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#else
  return false;
#endif
}

// The three programs that read a station in their own ways: the state-list
// engine, the crop tools' reader, and derivecols, which rewrites it.
constexpr const char* kStationReaders[] = {"yeardata", "zoneclass",
                                           "derivecols"};

// A station followed by lines: read as its 21 lines, the rest ignored as the
// format ignores it. A reader that held the file whole could not, under a
// limit well below the file's size (a full-size 400 MB tail shows no more
// and takes seconds to write).
TEST(InputSize, AStationFollowedByManyLinesGivesItsResult) {
  if (UnderAddressSanitizer())
    GTEST_SKIP() << "no limit under AddressSanitizer";
  constexpr long long kLimit = 32 << 20;
  constexpr size_t kTail = 48 << 20;
  std::string line = "  25.0   12   1987   31.2   18.4   10.1    2.0\r\n";
  for (const char* program : kStationReaders) {
    SCOPED_TRACE(program);
    Installation plain, tailed;
    ASSERT_EQ(plain.made().status, 0) << plain.made().output;
    ASSERT_EQ(tailed.made().status, 0) << tailed.made().output;
    {
      std::ofstream out(tailed.drive().Host(kStation),
                        std::ios::binary | std::ios::app);
      for (size_t n = 0; n < kTail; n += line.size()) out << line;
    }
    FileMap want, got;
    ProcessResult expected = plain.Run(program, 0, &want);
    ASSERT_EQ(expected.status, 0) << expected.output;
    std::chrono::steady_clock::duration took{};
    ProcessResult run = tailed.Run(program, kLimit, &got, &took);
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(run.status, 0) << run.output.substr(0, 300);
    EXPECT_EQ(run.output, expected.output);
    EXPECT_FALSE(want.empty());
    for (const auto& [path, bytes] : want) {
      SCOPED_TRACE(path);
      EXPECT_TRUE(got.count(path) && got[path] == bytes);
    }
    EXPECT_EQ(got.size(), want.size());
  }
}

// A station followed by a hole (NUL bytes that take no room on the disk):
// damage, refused at once with the file and the line named, not gigabytes
// read first. restoredata refuses its kept copy the same way.
TEST(InputSize, AStationWithAHoleIsRefusedAtOnce) {
  if (UnderAddressSanitizer())
    GTEST_SKIP() << "no limit under AddressSanitizer";
  constexpr long long kLimit = 300000000;
  struct Case {
    const char* program;
    std::string file;  // the station with the hole
    std::string named;
  } cases[] = {
      {"yeardata", kStation, "C:\\VND\\SIRV24\\AGUASCAL\\SAMORELO.CLI"},
      {"zoneclass", kStation, "C:\\VND\\SIRV24\\AGUASCAL\\SAMORELO.CLI"},
      {"derivecols", kStation, "C:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI"},
      {"restoredata", "c:\\vnd\\sirv24\\orig\\AGUASCAL\\SAMORELO.CLI",
       "C:\\vnd\\sirv24\\orig\\AGUASCAL\\SAMORELO.CLI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Installation install;
    ASSERT_EQ(install.made().status, 0) << install.made().output;
    ASSERT_EQ(::truncate(install.drive().Host(c.file).c_str(), 2LL << 30), 0);
    FileMap written;
    std::chrono::steady_clock::duration took{};
    ProcessResult run = install.Run(c.program, kLimit, &written, &took);
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(std::string(c.program) + ": error: " + c.named +
                              ": l\xEDnea 22: tiene un byte nulo"),
              std::string::npos)
        << run.output.substr(0, 300);
  }
}

// A UTF-8 byte-order mark, as an editor may save it, at the head of each
// kind of file the suite reads: the same results as without it.
TEST(InputSize, AByteOrderMarkChangesNoResult) {
  struct Case {
    const char* file;
    const char* program;
  } cases[] = {
      {"conf1b.txt", "thermeff"},     // the crop and soil choice
      {"maiz.cul", "thermeff"},       // a crop record
      {"Aguascal.li2", "yeardata"},   // a state list
      {"conf01.txt", "yeardata"},     // the run configuration
      {"cc1.txt", "derivecols"},      // the restore list, fixed columns
      {"conf05a.txt", "derivecols"},  // the estimation settings
      {"AGUASCAL\\SAMORELO.CLI", "zoneclass"},   // a station
      {"AGUASCAL\\SAMORELO.CLI", "derivecols"},  // rewritten without the mark
  };
  std::map<std::string, std::pair<ProcessResult, FileMap>> plain_runs;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.program);
    auto& [expected, want] = plain_runs[c.program];
    if (want.empty()) {
      Installation plain;
      ASSERT_EQ(plain.made().status, 0) << plain.made().output;
      expected = plain.Run(c.program, 0, &want);
      ASSERT_EQ(expected.status, 0) << expected.output;
    }
    Installation marked;
    ASSERT_EQ(marked.made().status, 0) << marked.made().output;
    const std::string path = kFolder + std::string(c.file);
    ASSERT_TRUE(marked.drive().Exists(path));
    marked.drive().Write(path, "\xEF\xBB\xBF" + marked.drive().Read(path));
    FileMap got;
    ProcessResult run = marked.Run(c.program, 0, &got);
    EXPECT_EQ(run.status, expected.status) << run.output;
    EXPECT_EQ(run.output, expected.output);
    for (const auto& [file, bytes] : want) {
      SCOPED_TRACE(file);
      EXPECT_TRUE(got.count(file) && got[file] == bytes);
    }
    EXPECT_EQ(got.size(), want.size());
  }
}

}  // namespace
}  // namespace sirvela::testing
