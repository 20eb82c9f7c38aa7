// The built programs on a generated installation, as a user runs them: what
// they replace keeps what the user set on it, a file-size limit or a full
// folder is a reported error, two runs at once give what one run gives, a run
// that waits for another says so, and a signal that ends a run leaves no
// temporary behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::testing {
namespace {

namespace fs = std::filesystem;

const std::string kBin = SIRVELA_BIN_DIR;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(c));
  return s;
}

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
  int fd = -1;
  pid_t pid = Start(argv, drive, file_limit, &fd);
  return Finish(pid, fd);
}

// What a running program writes to its output within `ms` milliseconds, up
// to and with its first line.
std::string FirstLineWithin(int fd, int ms) {
  std::string got;
  const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (got.find('\n') == std::string::npos) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                    .count();
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[512];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

// Lets a started program run a millisecond at a time until it holds a file
// lock (flock, as /proc/locks shows), and leaves it stopped there. False when
// it ended first.
bool StopHoldingALock(pid_t pid) {
  const std::string mark = " WRITE " + std::to_string(pid) + " ";
  for (int i = 0; i < 10000; ++i) {
    int status;
    if (::kill(pid, SIGSTOP) != 0 ||
        ::waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status))
      return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);)
      if (line.find("FLOCK") != std::string::npos &&
          line.find(mark) != std::string::npos)
        return true;
    ::kill(pid, SIGCONT);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

std::vector<std::string> Temporaries(const fs::path& root) {
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.path().filename().string().ends_with("~"))
      left.push_back(fs::relative(e.path(), root).string());
  return left;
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
    std::vector<std::string> argv;
    long long limit;
    std::string named;
  } cases[] = {
      {{"derivecols"}, 1000, ".CLI: " + too_large},
      {{"restoredata"}, 1000, ".CLI: " + too_large},
      {{"yeardata"}, 100, ": " + too_large},
      {{"thermeff"}, 100, ": " + too_large},
      // The chooser's save of the choice file.
      {{"save-driver", "set", "choice", "soil_path", "0",
        "c:\\vnd\\sirv24\\su0001.sue"},
       0,
       "conf1b.txt: " + too_large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv[0]);
    // Stations that differ from their originals, for restoredata to write.
    for (const auto& e : fs::directory_iterator(Host("AGUASCAL")))
      if (e.path().extension() == ".CLI")
        std::ofstream(e.path(), std::ios::app) << "x";
    auto before = Tree(drive_.root());
    Outcome run = RunProgram(c.argv, drive_.root(), c.limit);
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

// A second derivecols while the first is stopped holding its files: it says
// at once, in one line, which file it waits for, and a signal ends it there
// with every file as it was. The first then goes on and ends well.
TEST_F(SharedOutputs, ARunThatWaitsSaysSoAndCanBeEnded) {
  int first_fd;
  pid_t first = Start({"derivecols"}, drive_.root(), -1, &first_fd);
  ASSERT_TRUE(StopHoldingALock(first));
  const auto before = Tree(drive_.root());
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    int fd;
    pid_t second = Start({"derivecols"}, drive_.root(), -1, &fd);
    std::string line = FirstLineWithin(fd, 1000);
    EXPECT_TRUE(line.starts_with("derivecols: c:\\vnd\\sirv24\\") &&
                line.ends_with(": en uso por otro programa; se espera a que "
                               "termine (Ctrl-C deja de esperar)\n"))
        << line;
    ::kill(second, sig);
    Outcome run = Finish(second, fd);
    EXPECT_EQ(run.status, 128 + sig) << run.output;
    EXPECT_TRUE(Tree(drive_.root()) == before) << "a file changed";
  }
  ::kill(first, SIGCONT);
  Outcome run = Finish(first, first_fd);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Temporaries(drive_.root()), std::vector<std::string>{});
}

// SIGTERM, SIGINT or SIGHUP at any moment of a run that replaces stations, or
// of a dialog's saves: the program ends with the signal's status, leaving
// each file whole (old or new) and no temporary beside it.
TEST_F(SharedOutputs, AnEndingSignalLeavesNoTemporary) {
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  struct Case {
    const char* program;
    int runs;  // each a few milliseconds later into the run
  } cases[] = {{"derivecols", 24}, {"restoredata", 24}, {"save-driver", 6}};
  for (const Case& c : cases) {
    int ended_by_signal = 0;
    for (int i = 0; i < c.runs; ++i) {
      const int sig = signals[i % 3];
      SCOPED_TRACE(std::string(c.program) + " signal " + std::to_string(sig) +
                   " run " + std::to_string(i));
      // Stations that differ from their originals, for restoredata.
      for (const auto& e : fs::directory_iterator(Host("AGUASCAL")))
        if (e.path().extension() == ".CLI")
          std::ofstream(e.path(), std::ios::app) << "x";
      int fd;
      pid_t pid = Start({c.program}, drive_.root(), -1, &fd);
      // save-driver saves from its first line on, again and again.
      if (std::string(c.program) == "save-driver") {
        EXPECT_EQ(FirstLineWithin(fd, 5000), "saved\n");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5 + 5 * i));
      ::kill(pid, sig);
      Outcome run = Finish(pid, fd);
      // A run done before the signal came is done well.
      EXPECT_TRUE(run.status == 128 + sig || run.status == 0) << run.output;
      if (run.status == 128 + sig) ++ended_by_signal;
      const std::vector<std::string> left = Temporaries(drive_.root());
      EXPECT_EQ(left, std::vector<std::string>{});
      for (const std::string& name : left)
        fs::remove(drive_.root() + "/" + name);
      for (const auto& [name, bytes] : Tree(drive_.root()))
        if (name.ends_with(".CLI")) {
          EXPECT_TRUE(bytes.ends_with("\r\n") || bytes.ends_with("x"))
              << name << " cut off";
        }
    }
    EXPECT_GT(ended_by_signal, 0) << c.program << " always ended first";
  }
}

// cropfeed with the crop model's folder full (a small file system of its
// own): the first copy that does not fit ends the run with exit 1 naming it,
// and no empty or partial copy is left: each copy there is whole, an earlier
// run's or this one's. Needs root, for the file system.
TEST_F(SharedOutputs, AFullCropModelFolderIsAReportedError) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to mount a file system";
  ASSERT_EQ(RunProgram({"cropfeed"}, drive_.root()).status, 0);
  const fs::path folder = drive_.root() + "/vnd/vnda29";
  std::vector<fs::path> copies;
  std::map<std::string, std::string> first_run;  // lower-case name -> bytes
  for (const auto& e : fs::directory_iterator(folder)) {
    if (e.path().extension() != ".cli") continue;
    copies.push_back(e.path());
    first_run[Lower(e.path().filename().string())] = ReadBytes(e.path());
  }
  ASSERT_GT(copies.size(), 2u);
  // The mount is this test process's own, and its children's.
  ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
  ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
  ASSERT_EQ(::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k"), 0)
      << std::strerror(errno);
  const std::string earlier = "VNDA_26_CLI\r\nan earlier run\r\n";
  { std::ofstream(copies[0], std::ios::binary) << earlier; }
  {
    // Whatever room is left is taken.
    int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    const std::string block(4096, 'f');
    while (::write(filler, block.data(), block.size()) > 0) {
    }
    ::close(filler);
  }
  Outcome run = RunProgram({"cropfeed"}, drive_.root());
  EXPECT_EQ(run.status, 1) << run.output;
  const std::string said =
      ".cli: error al escribir: no queda espacio en el disco";
  const size_t at = run.output.find(said);
  ASSERT_NE(at, std::string::npos) << run.output;
  const size_t name_at = run.output.rfind('\\', at) + 1;
  const std::string failed = run.output.substr(name_at, at + 4 - name_at);
  for (const auto& e : fs::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    EXPECT_NE(Lower(name), Lower(failed)) << name << " left";
    if (name == "filler") continue;
    const std::string bytes = ReadBytes(e.path());
    EXPECT_TRUE(bytes == earlier || bytes == first_run[Lower(name)])
        << name << " is not whole";
  }
  ::umount2(folder.c_str(), MNT_DETACH);
}

}  // namespace
}  // namespace sirvela::testing
