#include "platform/winpath.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/file_limit.h"
#include "testing/test_drive.h"

namespace sirvela::platform {
namespace {

TEST(WinPath, DriveMappingAndCaseInsensitiveLookup) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\mexico\\x01.cli", "data");
  const std::string root = drive.root();
  EXPECT_EQ(HostPath("c:\\vnd\\sirv24\\MEXICO\\X01.CLI"),
            root + "/vnd/sirv24/mexico/x01.cli");
  EXPECT_EQ(HostPath("C:\\VND\\SIRV24\\mexico\\x01.cli"),
            root + "/vnd/sirv24/mexico/x01.cli");
  EXPECT_TRUE(FileExists("C:\\VND\\SIRV24\\MEXICO\\X01.CLI"));
  // A missing component keeps the spelling it was given and is reported
  // missing.
  EXPECT_EQ(HostPath("c:\\VND\\Nope\\New.TXT"), root + "/vnd/Nope/New.TXT");
  EXPECT_FALSE(FileExists("c:\\vnd\\nope\\x01.cli"));
  EXPECT_FALSE(FileExists("c:\\vnd\\sirv24"));  // a folder is not a file
  EXPECT_TRUE(DirectoryExists("c:\\VND\\sirv24"));
  EXPECT_EQ(HostPath("/abs/path"), "/abs/path");
  EXPECT_EQ(HostPath("c:\\"), root);
}

TEST(WinPath, ExactNameWinsOverCaseVariant) {
  testing::TempDrive drive;
  drive.Write("c:\\a\\File.txt", "1");
  std::FILE* f = std::fopen((drive.root() + "/a/file.txt").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(HostPath("c:\\a\\file.txt"), drive.root() + "/a/file.txt");
  EXPECT_EQ(HostPath("c:\\a\\File.txt"), drive.root() + "/a/File.txt");
}

// A folder is read once: its files are found in any spelling from then on,
// and so is whatever this process creates, renames or deletes in it.
TEST(WinPath, OwnChangesAreSeenInAnySpelling) {
  testing::TempDrive drive;
  drive.Write("c:\\d\\x01.cli", "data");
  const std::string d = drive.root() + "/d/";
  // Not there yet: the folder is read and the name keeps its spelling.
  EXPECT_EQ(HostPath("c:\\d\\New.Txt"), d + "New.Txt");
  EXPECT_EQ(HostPath("c:\\D\\X01.CLI"), d + "x01.cli");
  ASSERT_TRUE(WriteFileBytes("c:\\d\\New.Txt", "1"));
  EXPECT_EQ(HostPath("c:\\D\\NEW.TXT"), d + "New.Txt");
  EXPECT_TRUE(FileExists("c:\\d\\new.txt"));
  // Written through a temporary name and renamed into place.
  ASSERT_TRUE(WriteFileBytes("c:\\d\\Out.txt.tmp~", "2"));
  ASSERT_TRUE(RenameFile("c:\\d\\Out.txt.tmp~", "c:\\d\\Out.txt"));
  EXPECT_EQ(HostPath("c:\\d\\OUT.TXT"), d + "Out.txt");
  EXPECT_FALSE(FileExists("c:\\d\\OUT.TXT.TMP~"));
  // Renamed to another case, then deleted and made again in a third.
  ASSERT_TRUE(RenameFile("c:\\d\\New.Txt", d + "NEW.txt"));
  EXPECT_EQ(HostPath("c:\\d\\new.txt"), d + "NEW.txt");
  ASSERT_TRUE(DeleteFile("c:\\d\\new.txt"));
  EXPECT_EQ(HostPath("c:\\d\\new.txt"), d + "new.txt");
  EXPECT_FALSE(FileExists("c:\\d\\NEW.TXT"));
  ASSERT_TRUE(CopyFile("c:\\d\\x01.cli", d + "nEw.txt", false));
  EXPECT_EQ(HostPath("c:\\d\\NEW.TXT"), d + "nEw.txt");
  // The folder itself renamed in another case, and another made in its
  // place: what was read of the old one goes with it.
  ASSERT_TRUE(RenameFile("c:\\d", drive.root() + "/Old"));
  EXPECT_EQ(HostPath("c:\\OLD\\X01.CLI"), drive.root() + "/Old/x01.cli");
  ASSERT_TRUE(ForceDirectories("c:\\d"));
  ASSERT_TRUE(WriteFileBytes("c:\\d\\Other.txt", "3"));
  EXPECT_EQ(HostPath("c:\\D\\X01.CLI"), d + "X01.CLI");
  EXPECT_EQ(HostPath("c:\\D\\OTHER.TXT"), d + "Other.txt");
}

// Started again with SIRVELA_PRINT_HOST_PATH set, the test binary prints
// HostPath of it and ends before any test: a lookup by a process that has
// read no folder yet.
[[maybe_unused]] const bool kPrintsHostPath = [] {
  if (const char* asked = std::getenv("SIRVELA_PRINT_HOST_PATH")) {
    std::printf("host=[%s]\n", HostPath(asked).c_str());
    std::fflush(stdout);
    std::_Exit(0);
  }
  return false;
}();

std::string HostPathInAnotherRun(const std::string& drive,
                                 const std::string& windows_path) {
  auto r = testing::RunProgram(
      {"/proc/self/exe"},
      {"SIRVELA_DRIVE_C=" + drive, "SIRVELA_PRINT_HOST_PATH=" + windows_path});
  size_t at = r.output.find("host=[");
  if (at == std::string::npos) return r.output;
  at += 6;
  return r.output.substr(at, r.output.find("]\n", at) - at);
}

// A file another process makes during a run: found under its exact spelling
// at once, and under any spelling at the next run.
TEST(WinPath, AnotherProcessesFileIsFoundAsSpeltAtOnceAnyHowNextRun) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\x01.cli", "data");
  const std::string d = drive.root() + "/vnd/sirv24/";
  EXPECT_EQ(HostPath("C:\\VND\\SIRV24\\X01.CLI"), d + "x01.cli");
  pid_t child = ::fork();
  if (child == 0) {
    std::FILE* f = std::fopen((d + "Late.cli").c_str(), "wb");
    ::_exit(f != nullptr && std::fclose(f) == 0 ? 0 : 1);
  }
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(HostPath("c:\\vnd\\sirv24\\Late.cli"), d + "Late.cli");
  EXPECT_TRUE(FileExists("C:\\VND\\SIRV24\\Late.cli"));
  EXPECT_EQ(HostPath("C:\\VND\\SIRV24\\LATE.CLI"), d + "LATE.CLI");
  EXPECT_EQ(HostPathInAnotherRun(drive.root(), "C:\\VND\\SIRV24\\LATE.CLI"),
            d + "Late.cli");
}

// A folder on the way renamed and another made in its place changes the
// answer at once. A second spelling of a name the folder already had, made
// behind the process's back (two names that differ in case alone, which
// Windows never has), wins from the next run on.
TEST(WinPath, FoldersOnTheWayFollowChanges) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\mexico\\x01.cli", "data");
  const std::string root = drive.root();
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\X01.CLI"),
            root + "/vnd/sirv24/mexico/x01.cli");
  ASSERT_TRUE(RenameFile("c:\\vnd\\sirv24", "c:\\vnd\\old"));
  drive.Write("c:\\vnd\\sirv24\\Mexico\\New.txt", "");
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/Mexico/New.txt");
  EXPECT_FALSE(FileExists("c:\\VND\\SIRV24\\MEXICO\\X01.CLI"));
  EXPECT_TRUE(FileExists("c:\\VND\\OLD\\MEXICO\\X01.CLI"));
  drive.Write("c:\\other\\SIRV24\\MEXICO\\X01.CLI", "");
  ASSERT_EQ(::symlink("other", (root + "/VND").c_str()), 0);
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/Mexico/New.txt");
  EXPECT_EQ(HostPathInAnotherRun(root, "c:\\VND\\SIRV24\\MEXICO\\X01.CLI"),
            root + "/VND/SIRV24/MEXICO/X01.CLI");
  EXPECT_EQ(HostPath("c:\\vnd\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/Mexico/New.txt");
}

// The path text follows the Windows rules before anything is looked up: ".."
// stops at the drive's root, trailing blanks and dots of a component go. A
// host path is taken as it stands.
TEST(WinPath, WindowsPathRules) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\aguascal\\samorelo.cli", "data");
  const std::string root = drive.root();
  const std::string station = root + "/vnd/sirv24/aguascal/samorelo.cli";
  const struct {
    const char* path;
    std::string want;
  } cases[] = {
      {"c:\\..", root},
      {"C:\\..\\..\\outside\\victim.txt", root + "/outside/victim.txt"},
      {"c:\\vnd\\sirv24\\..\\..\\..\\outside", root + "/outside"},
      {"c:\\vnd\\sirv24\\orig\\..\\..\\..\\outside", root + "/outside"},
      {"c:\\vnd\\.\\SIRV24\\x\\..\\AGUASCAL\\SAMORELO.CLI", station},
      {"c:..\\vnd", root + "/vnd"},
      {"c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI   ", station},
      {"c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI.", station},
      {"c:\\vnd\\sirv24\\AGUASCAL. \\SAMORELO.CLI . .", station},
      {"c:\\vnd\\...\\sirv24", root + "/vnd/sirv24"},
      {"/host/../path. ", "/host/../path. "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HostPath(c.path), c.want);
  }
}

// A relative path keeps meaning the current folder, but one on the drive
// climbs no higher than the drive's root.
TEST(WinPath, RelativePathsFromTheCurrentFolder) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\x.txt", "");
  const std::string root = drive.root();
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  const struct {
    std::string cwd;
    const char* path;
    std::string want;
  } cases[] = {
      {root + "/vnd/sirv24", "X.TXT", "x.txt"},
      {root + "/vnd/sirv24", "..\\SIRV24\\X.TXT", root + "/vnd/sirv24/x.txt"},
      {root + "/vnd/sirv24", "..\\..\\..\\..\\outside", root + "/outside"},
      {root, "..", root},
      {root + "/vnd", "a\\..\\b", "b"},
      {"/tmp", "..\\x", "../x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cwd + " " + c.path);
    ASSERT_EQ(::chdir(c.cwd.c_str()), 0);
    EXPECT_EQ(HostPath(c.path), c.want);
  }
  ASSERT_EQ(::chdir(saved), 0);
}

// Resolving grows the path in place: a list line of half a megabyte of
// components costs milliseconds, not seconds.
TEST(WinPath, LongPathsResolveInLinearTime) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\x.txt", "");
  std::string path = "C:\\VND\\SIRV24";
  while (path.size() < 512 * 1024) path += "\\A";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(FileExists(path));
  const std::string host = HostPath(path + "\\..\\..\\X.TXT");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  EXPECT_EQ(host.substr(0, drive.root().size() + 16),
            drive.root() + "/vnd/sirv24/A/A/");
#ifdef __SANITIZE_ADDRESS__
  constexpr double kBound = 3.0;  // unoptimised and instrumented
#else
  constexpr double kBound = 0.5;
#endif
  EXPECT_LT(seconds, kBound);
}

// File names are UTF-8 on the system and single bytes in the suite.
TEST(WinPath, FileNamesAreConvertedAtTheSystemBoundary) {
  testing::TempDrive drive;
  drive.Write("c:\\d\\x.txt", "");
  auto touch = [&](const std::string& host_name) {
    std::FILE* f = std::fopen((drive.root() + "/d/" + host_name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  };
  touch("A\xC3\xB1o.cul");     // "Año.cul" as the system writes it
  touch("raw\xF1.cul");        // a name in single bytes, not UTF-8
  touch("x\xE2\x82\xAC.cul");  // "x€.cul"
  EXPECT_EQ(ListFiles("c:\\d", "*.cul"),
            (std::vector<std::string>{"A\xF1o.cul", "raw\xF1.cul",
                                      "x\xE2\x82\xAC.cul"}));
  EXPECT_EQ(HostPath("c:\\d\\A\xF1o.cul"), drive.root() + "/d/A\xC3\xB1o.cul");
  EXPECT_EQ(HostPath("c:\\D\\a\xF1O.CUL"), drive.root() + "/d/A\xC3\xB1o.cul");
  EXPECT_EQ(HostPath("c:\\d\\RAW\xF1.cul"), drive.root() + "/d/raw\xF1.cul");
  for (const std::string& name : ListFiles("c:\\d", "*.cul")) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FileExists("c:\\d\\" + name));
  }
  // A new file is created under its UTF-8 name.
  EXPECT_EQ(HostPath("c:\\d\\Nueva \xF1.txt"),
            drive.root() + "/d/Nueva \xC3\xB1.txt");
}

TEST(Files, CopyCreateListAndMask) {
  testing::TempDrive drive;
  drive.Write("c:\\src.txt", "abc");
  EXPECT_TRUE(CopyFile("c:\\SRC.TXT", "c:\\dst.txt", true));
  EXPECT_FALSE(CopyFile("c:\\src.txt", "c:\\dst.txt", true));  // fail if exists
  drive.Write("c:\\src.txt", "xyz");
  EXPECT_TRUE(CopyFile("c:\\src.txt", "c:\\dst.txt", false));
  EXPECT_EQ(drive.Read("c:\\dst.txt"), "xyz");
  EXPECT_FALSE(CopyFile("c:\\missing.txt", "c:\\d2.txt", false));
  EXPECT_TRUE(CreateDir("c:\\newdir"));
  EXPECT_FALSE(CreateDir("c:\\a\\b\\c"));
  EXPECT_TRUE(ForceDirectories("c:\\a\\b\\c"));
  drive.Write("c:\\recs\\maiz.cul", "");
  drive.Write("c:\\recs\\TRIGO.CUL", "");
  drive.Write("c:\\recs\\soil.sue", "");
  EXPECT_EQ(ListFiles("c:\\recs", "*.cul"),
            (std::vector<std::string>{"maiz.cul", "TRIGO.CUL"}));
  EXPECT_TRUE(MatchesMask("cu0001.cul", "cu????.CUL"));
  EXPECT_FALSE(MatchesMask("cu0001.sue", "*.cul"));
}

// A copy or a write over an existing file leaves the new bytes alone
// whatever the target's earlier length; one that fails part way (a
// file-size limit, as a full disk), over an earlier file or as a new one,
// is removed: a copy is whole or not there.
TEST(Files, AFailedCopyLeavesNoPartOfIt) {
  testing::TempDrive drive;
  const std::string source(300, 's');
  drive.Write("c:\\src.txt", source);
  const std::function<bool()> writers[] = {
      [] { return CopyFile("c:\\src.txt", "c:\\dst.txt", false); },
      [&] { return WriteFileBytes("c:\\dst.txt", source); }};
  for (const auto& write : writers) {
    for (size_t old_size : {size_t{0}, size_t{10}, size_t{300}, size_t{5000}}) {
      SCOPED_TRACE(old_size);
      drive.Write("c:\\dst.txt", std::string(old_size, 'o'));
      EXPECT_TRUE(write());
      EXPECT_EQ(drive.Read("c:\\dst.txt"), source);
    }
    drive.Write("c:\\dst.txt", std::string(5000, 'o'));
    testing::WithFileSizeLimit(100, [&] { EXPECT_FALSE(write()); });
    EXPECT_FALSE(drive.Exists("c:\\dst.txt"));
  }
  testing::WithFileSizeLimit(100, [&] {
    EXPECT_FALSE(CopyFile("c:\\src.txt", "c:\\new.txt", true));
    EXPECT_FALSE(WriteFileBytes("c:\\new2.txt", source));
  });
  EXPECT_FALSE(drive.Exists("c:\\new.txt"));
  EXPECT_FALSE(drive.Exists("c:\\new2.txt"));
  EXPECT_EQ(ListFiles("c:\\", "*~"), std::vector<std::string>{});
}

}  // namespace
}  // namespace sirvela::platform
