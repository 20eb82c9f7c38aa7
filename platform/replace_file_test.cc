#include "platform/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "platform/io_error.h"
#include "testing/file_limit.h"
#include "testing/test_drive.h"

namespace sirvela::platform {
namespace {

namespace fs = std::filesystem;

constexpr char kOld[] = "old bytes\r\nof the file\r\n";

// The names in a host folder, so that a temporary left behind shows.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

mode_t ModeOf(const std::string& host) {
  struct stat st {};
  ::stat(host.c_str(), &st);
  return st.st_mode & 07777;
}

// The error of a replacement that must fail, or "" when it did not.
std::string ErrorOf(const std::string& path, std::string_view bytes) {
  try {
    ReplaceFile(path, bytes);
  } catch (const IoError& e) {
    return e.what();
  }
  return "";
}

TEST(ReplaceFile, KeepsTheModeAndCreatesNewFilesAsTheUmaskSays) {
  testing::TempDrive drive;
  for (mode_t mode : {0600, 0640, 0644, 0755, 0200}) {
    SCOPED_TRACE(mode);
    drive.Write("c:\\d\\f.txt", kOld);
    ASSERT_EQ(::chmod(drive.Host("c:\\d\\f.txt").c_str(), mode), 0);
    ReplaceFile("c:\\d\\f.txt", "new\r\n", Durability::kSynced);
    EXPECT_EQ(drive.Read("c:\\d\\f.txt"), "new\r\n");
    EXPECT_EQ(ModeOf(drive.Host("c:\\d\\f.txt")), mode);
    EXPECT_EQ(Names(drive.Host("c:\\d")), std::set<std::string>{"f.txt"});
  }
  mode_t mask = ::umask(022);
  ReplaceFile("c:\\d\\g.txt", "");
  ::umask(mask);
  EXPECT_EQ(ModeOf(drive.Host("c:\\d\\g.txt")), 0644u);
  EXPECT_EQ(drive.Read("c:\\d\\g.txt"), "");
}

// Windows' read-only attribute is a file with no write bit at all; it is
// refused even for root, whom the system lets write anything.
TEST(ReplaceFile, RefusesWhatMayNotBeWrittenAndLeavesItWhole) {
  testing::TempDrive drive;
  struct Case {
    const char* name;
    mode_t mode;
    const char* error;
  } cases[] = {
      {"ro.txt", 0444,
       "c:\\d\\ro.txt: acceso denegado: el archivo es de solo lectura"},
      {"none.txt", 0000,
       "c:\\d\\none.txt: acceso denegado: el archivo es de solo lectura"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = std::string("c:\\d\\") + c.name;
    drive.Write(path, kOld);
    ASSERT_EQ(::chmod(drive.Host(path).c_str(), c.mode), 0);
    EXPECT_EQ(ErrorOf(path, "new"), c.error);
    EXPECT_EQ(drive.Read(path), kOld);
    EXPECT_EQ(ModeOf(drive.Host(path)), c.mode);
  }
  EXPECT_EQ(Names(drive.Host("c:\\d")),
            (std::set<std::string>{"ro.txt", "none.txt"}));
  drive.Write("c:\\d\\sub\\x", "");
  EXPECT_EQ(ErrorOf("c:\\d\\sub", "new"),
            "c:\\d\\sub: es una carpeta, no un archivo");
  EXPECT_EQ(
      ErrorOf("c:\\nofolder\\f.txt", "x"),
      "c:\\nofolder\\f.txt: no se puede escribir: no existe el archivo o la "
      "carpeta");
}

// A link stays a link: the file it names is replaced, through a temporary
// beside that file, whatever folder it is in.
TEST(ReplaceFile, ReplacesTheFileALinkNames) {
  testing::TempDrive drive;
  drive.Write("c:\\data\\real.txt", kOld);
  ASSERT_EQ(::chmod(drive.Host("c:\\data\\real.txt").c_str(), 0600), 0);
  drive.Write("c:\\d\\keep", "");
  const std::string link = drive.Host("c:\\d\\f.txt");
  ASSERT_EQ(::symlink("../data/real.txt", link.c_str()), 0);
  // A link to a link, and one to a file not there yet.
  ASSERT_EQ(::symlink("f.txt", drive.Host("c:\\d\\g.txt").c_str()), 0);
  ASSERT_EQ(::symlink("../data/later.txt", drive.Host("c:\\d\\h.txt").c_str()),
            0);

  ReplaceFile("c:\\d\\f.txt", "one");
  ReplaceFile("c:\\d\\g.txt", "two");
  ReplaceFile("c:\\d\\h.txt", "three");
  struct stat st {};
  for (const char* name : {"f.txt", "g.txt", "h.txt"}) {
    ASSERT_EQ(::lstat(drive.Host(std::string("c:\\d\\") + name).c_str(), &st),
              0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << name;
  }
  EXPECT_EQ(drive.Read("c:\\data\\real.txt"), "two");
  EXPECT_EQ(ModeOf(drive.Host("c:\\data\\real.txt")), 0600u);
  EXPECT_EQ(drive.Read("c:\\data\\later.txt"), "three");
  EXPECT_EQ(Names(drive.Host("c:\\data")),
            (std::set<std::string>{"real.txt", "later.txt"}));
  EXPECT_EQ(Names(drive.Host("c:\\d")),
            (std::set<std::string>{"keep", "f.txt", "g.txt", "h.txt"}));

  ASSERT_EQ(::symlink("loop", drive.Host("c:\\d\\loop").c_str()), 0);
  EXPECT_EQ(
      ErrorOf("c:\\d\\loop", "x"),
      "c:\\d\\loop: no se puede escribir: Too many levels of symbolic links");
}

// A write that fails part way (here a file-size limit, as a full disk) leaves
// the old file byte for byte and no temporary, and says which file and why.
TEST(ReplaceFile, AFailedWriteLeavesTheOldFile) {
  testing::TempDrive drive;
  drive.Write("c:\\d\\f.txt", kOld);
  std::string error;
  testing::WithFileSizeLimit(
      4, [&] { error = ErrorOf("c:\\d\\f.txt", std::string(100, 'x')); });
  EXPECT_EQ(error,
            "c:\\d\\f.txt: error al escribir: "
            "el archivo excede el tama\xF1"
            "o m\xE1"
            "ximo permitido");
  EXPECT_EQ(drive.Read("c:\\d\\f.txt"), kOld);
  EXPECT_EQ(Names(drive.Host("c:\\d")), std::set<std::string>{"f.txt"});
}

// A writer that opens a file another holds waits for it, through the
// waiter, and empties the file only then: the holder's bytes are never cut
// under it. (A descriptor of its own stands for the other run: flock locks
// belong to an open file, not to a process.)
TEST(OpenLockedForWriting, WaitsForTheHolderBeforeEmptying) {
  testing::TempDrive drive;
  drive.Write("c:\\out.csv", "held\r\n");
  int holder = ::open(drive.Host("c:\\out.csv").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(holder, LOCK_EX), 0);

  std::atomic<int> waits{0};
  std::string waited_for;
  SetLockWaiter([&](const std::string& path, int fd) {
    waited_for = path;
    ++waits;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
  });
  std::atomic<int> second{-2};
  std::thread waiter(
      [&] { second = OpenLockedForWriting("c:\\out.csv", false); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(second, -2);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(drive.Read("c:\\out.csv"), "held\r\n");
  ::close(holder);
  waiter.join();
  SetLockWaiter(nullptr);
  EXPECT_EQ(waited_for, "c:\\out.csv");
  ASSERT_GE(second, 0);
  EXPECT_EQ(drive.Read("c:\\out.csv"), "");
  EXPECT_EQ(CloseLocked(second), 0);

  EXPECT_EQ(OpenLockedForWriting("c:\\missing.csv", true), -1);
}

// A second lock of a file this process holds, under any of its names, fails
// at once instead of waiting for itself; once given up, the file is free.
TEST(OpenLockedForWriting, ASecondLockInOneProcessFailsAtOnce) {
  testing::TempDrive drive;
  drive.Write("c:\\d\\out.csv", "held\r\n");
  ASSERT_EQ(::symlink("out.csv", drive.Host("c:\\d\\link.csv").c_str()), 0);
  const size_t open_before = Names("/proc/self/fd").size();
  int first = OpenLockedForWriting("c:\\d\\out.csv", true);
  ASSERT_GE(first, 0);
  for (const char* path :
       {"c:\\d\\out.csv", "C:\\D\\OUT.CSV", "c:\\d\\link.csv"}) {
    SCOPED_TRACE(path);
    try {
      OpenLockedForWriting(path, false);
      ADD_FAILURE() << "locked twice";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(path) +
                    ": este mismo programa ya lo tiene abierto para escribir");
    }
    EXPECT_EQ(drive.Read("c:\\d\\out.csv"), "held\r\n");
  }
  EXPECT_THROW(FileLock lock("c:\\d\\out.csv"), IoError);
  EXPECT_EQ(CloseLocked(first), 0);
  { FileLock lock("c:\\d\\out.csv"); }
  int again = OpenLockedForWriting("c:\\d\\link.csv", false);
  ASSERT_GE(again, 0);
  EXPECT_EQ(CloseLocked(again), 0);
  // The descriptors of the failed tries are closed.
  EXPECT_EQ(Names("/proc/self/fd").size(), open_before);
}

}  // namespace
}  // namespace sirvela::platform
