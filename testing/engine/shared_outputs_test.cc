// The built programs on a generated installation, as a user runs them: what
// they replace keeps what the user set on it, a file-size limit is a reported
// error, and two runs at once give what one run gives.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = SIRVELA_BIN_DIR;

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file below `root` (relative path -> bytes).
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).string()] = ReadBytes(e.path());
  return files;
}

struct Outcome {
  int status = -1;
  std::string output;
};

// Starts a built program headless on the drive; with `file_limit` >= 0 it
// may not grow a file beyond that many bytes and gets SIGXFSZ as a shell's
// `ulimit -f` gives it. Its output comes through a pipe, which the limit does
// not cut.
pid_t Start(const std::vector<std::string>& argv, const std::string& drive,
            long long file_limit, int* out_fd) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipe_fds[1], 1);
    ::dup2(pipe_fds[1], 2);
    ::close(pipe_fds[0]);
    // Neither a limit nor an ignored signal of the test's own reaches it.
    ::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    if (file_limit >= 0) limit.rlim_cur = static_cast<rlim_t>(file_limit);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::setenv("SIRVELA_DRIVE_C", drive.c_str(), 1);
    ::setenv("SIRVELA_HEADLESS", "1", 1);
    ::setenv("SIRVELA_FAST_TIMERS", "1", 1);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv((kBin + "/" + argv[0]).c_str(), args.data());
    ::_exit(127);
  }
  ::close(pipe_fds[1]);
  *out_fd = pipe_fds[0];
  return pid;
}

Outcome Finish(pid_t pid, int out_fd) {
  Outcome run;
  char buf[4096];
  ssize_t n;
  while ((n = ::read(out_fd, buf, sizeof buf)) > 0)
    run.output.append(buf, static_cast<size_t>(n));
  ::close(out_fd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

Outcome RunProgram(const std::vector<std::string>& argv,
                   const std::string& drive, long long file_limit = -1) {
  int fd;
  pid_t pid = Start(argv, drive, file_limit, &fd);
  return Finish(pid, fd);
}

class SharedOutputs : public ::testing::Test {
 protected:
  SharedOutputs() {
    // Four states of up to 60 stations: runs long enough to overlap.
    EXPECT_EQ(RunProgram({"make-sample-install", drive_.root(), "--states",
                          "1,9,15,30", "--max-per-state", "60"},
                         drive_.root())
                  .status,
              0);
  }
  std::string Host(const std::string& relative) const {
    return drive_.root() + "/vnd/sirv24/" + relative;
  }
  TempDrive drive_;
};

// The menu's item clicked twice: the runs take turns state by state, and every
// CSV, page and station file is what a single run writes.
TEST_F(SharedOutputs, RunsOfTheSameProgramAtOnceWriteWhatOneRunWrites) {
  for (const char* program : {"yeardata", "stationsheet"}) {
    SCOPED_TRACE(program);
    ASSERT_EQ(RunProgram({program}, drive_.root()).status, 0);
    auto single = Tree(drive_.root());
    int fds[3];
    pid_t pids[3];
    for (int i = 0; i < 3; ++i)
      pids[i] = Start({program}, drive_.root(), -1, &fds[i]);
    for (int i = 0; i < 3; ++i) {
      Outcome run = Finish(pids[i], fds[i]);
      EXPECT_EQ(run.status, 0) << run.output;
    }
    auto after = Tree(drive_.root());
    ASSERT_EQ(after.size(), single.size());
    int differing = 0;
    for (const auto& [name, bytes] : single) {
      // A page's footer holds the time of the run.
      if (name.ends_with(".HTM") || name.ends_with(".htm")) continue;
      if (after[name] != bytes && ++differing <= 3)
        ADD_FAILURE() << name << " differs from a single run's";
    }
    EXPECT_EQ(differing, 0);
  }
}

// derivecols beside restoredata: both rewrite the stations cc1.txt lists, so
// one waits for the other; neither fails, and no temporary is left.
TEST_F(SharedOutputs, DeriveColsBesideRestoreDataBothEnd) {
  for (const auto& e : fs::directory_iterator(Host("AGUASCAL")))
    if (e.path().extension() == ".CLI")
      std::ofstream(e.path(), std::ios::app) << "x";
  int fds[2];
  pid_t pids[2] = {Start({"derivecols"}, drive_.root(), -1, &fds[0]),
                   Start({"restoredata"}, drive_.root(), -1, &fds[1])};
  for (int i = 0; i < 2; ++i) {
    Outcome run = Finish(pids[i], fds[i]);
    EXPECT_EQ(run.status, 0) << run.output;
  }
  for (const auto& [name, bytes] : Tree(drive_.root()))
    EXPECT_FALSE(name.ends_with("~")) << name << " left behind";
}

// derivecols and restoredata replace stations: a station's mode and link
// stay, a read-only station is refused and left as it was.
TEST_F(SharedOutputs, ReplacedStationsKeepWhatTheUserSetOnThem) {
  const std::string kPrivate = "AGUASCAL/CECANDEL.CLI";
  const std::string kLinked = "AGUASCAL/CEVICTOR.CLI";
  const std::string kKept = "kept/CEVICTOR.CLI";
  ASSERT_EQ(::chmod(Host(kPrivate).c_str(), 0600), 0);
  fs::create_directories(Host("kept"));
  fs::rename(Host(kLinked), Host(kKept));
  fs::create_symlink("../kept/CEVICTOR.CLI", Host(kLinked));
  for (const char* program : {"derivecols", "restoredata"}) {
    SCOPED_TRACE(program);
    // Made to differ from its original, so that restoredata writes it.
    { std::ofstream(Host(kLinked), std::ios::app) << "x"; }
    Outcome run = RunProgram({program}, drive_.root());
    EXPECT_EQ(run.status, 0) << run.output;
    struct stat st {};
    ASSERT_EQ(::stat(Host(kPrivate).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ASSERT_EQ(::lstat(Host(kLinked).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
  }
  // restoredata put the original back through the link.
  EXPECT_TRUE(ReadBytes(Host(kKept)) == ReadBytes(Host("orig/" + kLinked)));

  // A read-only station: the run stops there, naming it, and changes nothing
  // of it (the same refusal as Windows gives).
  const std::string kReadOnly = "AGUASCAL/CIMORELO.CLI";
  for (const char* program : {"derivecols", "restoredata"}) {
    SCOPED_TRACE(program);
    // Made to differ from its original, so that restoredata must write it.
    { std::ofstream(Host(kReadOnly), std::ios::app) << "x"; }
    ASSERT_EQ(::chmod(Host(kReadOnly).c_str(), 0444), 0);
    const std::string before = ReadBytes(Host(kReadOnly));
    Outcome run = RunProgram({program}, drive_.root());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("CIMORELO.CLI: acceso denegado"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(ReadBytes(Host(kReadOnly)) == before) << "written";
    ASSERT_EQ(::chmod(Host(kReadOnly).c_str(), 0644), 0);
  }
}

// A file-size limit is a write error like a full disk: the run ends with exit
// 1 naming the file and why, leaves no temporary, and what it replaces whole
// (stations, the choice file) keeps its old bytes.
TEST_F(SharedOutputs, AFileSizeLimitIsAReportedError) {
  // As standard error shows it, in UTF-8.
  const std::string too_large =
      "error al escribir: el archivo excede el tama\u00F1o m\u00E1ximo "
      "permitido";
  struct Case {
    const char* program;
    long long limit;
    std::string named;
  } cases[] = {
      {"derivecols", 1000, ".CLI: " + too_large},
      {"restoredata", 1000, ".CLI: " + too_large},
      {"yeardata", 100, ": " + too_large},
      {"thermeff", 100, ": " + too_large},
      {"cropsoilsel", 0, "conf1b.txt: " + too_large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // Stations that differ from their originals, for restoredata to write.
    for (const auto& e : fs::directory_iterator(Host("AGUASCAL")))
      if (e.path().extension() == ".CLI")
        std::ofstream(e.path(), std::ios::app) << "x";
    auto before = Tree(drive_.root());
    Outcome run = RunProgram({c.program}, drive_.root(), c.limit);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
    for (const auto& [name, bytes] : Tree(drive_.root())) {
      EXPECT_FALSE(name.ends_with("~")) << name << " left behind";
      if (name.ends_with(".CLI") || name.ends_with("conf1b.txt")) {
        EXPECT_TRUE(bytes == before[name] || bytes.size() > size_t(c.limit))
            << name << " cut off";
      }
    }
  }
}

}  // namespace
}  // namespace sirvela::testing
