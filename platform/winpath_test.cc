#include "platform/winpath.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/replace_file.h"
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

// During a state's run a folder is read once: its files are found in any
// spelling from then on, and so is whatever this process creates, renames or
// deletes in it.
TEST(WinPath, OwnChangesAreSeenInAnySpelling) {
  testing::TempDrive drive;
  Drive::Scan scan(Drive::Current());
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
  ASSERT_TRUE(RenameFile("c:\\d\\New.Txt", "c:\\d\\Renamed.txt"));
  ASSERT_TRUE(RenameFile("c:\\d\\renamed.txt", "c:\\d\\NEW.txt"));
  EXPECT_EQ(HostPath("c:\\d\\new.txt"), d + "NEW.txt");
  ASSERT_TRUE(DeleteFile("c:\\d\\new.txt"));
  EXPECT_EQ(HostPath("c:\\d\\new.txt"), d + "new.txt");
  EXPECT_FALSE(FileExists("c:\\d\\NEW.TXT"));
  ASSERT_TRUE(CopyFile("c:\\d\\x01.cli", "c:\\d\\nEw.txt", false));
  EXPECT_EQ(HostPath("c:\\d\\NEW.TXT"), d + "nEw.txt");
  // The folder itself renamed in another case, and another made in its
  // place: what was read of the old one goes with it.
  ASSERT_TRUE(RenameFile("c:\\d", "c:\\Old"));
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
    Drive drive;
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

// A file another process makes during a state's run: found under its exact
// spelling at once, and under any spelling once the state's run is over.
TEST(WinPath, AnotherProcessesFileIsFoundAsSpeltAtOnceAnyHowNextRun) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\x01.cli", "data");
  const std::string d = drive.root() + "/vnd/sirv24/";
  auto scan = std::make_unique<Drive::Scan>(Drive::Current());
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
  scan.reset();
  EXPECT_EQ(HostPath("C:\\VND\\SIRV24\\LATE.CLI"), d + "Late.cli");
  EXPECT_EQ(HostPathInAnotherRun(drive.root(), "C:\\VND\\SIRV24\\LATE.CLI"),
            d + "Late.cli");
}

// A folder on the way renamed and another made in its place changes the
// answer at once. A second spelling of a name the folder already had, made
// behind the process's back (two names that differ in case alone, which
// Windows never has), wins once the state's run is over.
TEST(WinPath, FoldersOnTheWayFollowChanges) {
  testing::TempDrive drive;
  auto scan = std::make_unique<Drive::Scan>(Drive::Current());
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
  scan.reset();
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\X01.CLI"),
            root + "/VND/SIRV24/MEXICO/X01.CLI");
}

// The path text follows the Windows rules before anything is looked up: ".."
// stops at the drive's root, trailing blanks and dots of a component go, a
// rooted path is on the drive "c:\" and a network path is refused.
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
      {"\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI", station},
      {"/vnd/sirv24/aguascal/samorelo.cli", station},
      {"/host/../path. ", root + "/path"},
      {"\\..\\..\\outside", root + "/outside"},
      {"/", root},
      {"d:\\x", DriveFolder('d') + "/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(HostPath(c.path), c.want);
  }
  EXPECT_EQ(DriveFolder('d'), root.substr(0, root.rfind('/')) + "/drive_d");
  for (const char* network : {"\\\\name\\share\\X.CLI", "//name/share/x.cli",
                              "\\/name\\x", "\\\\?\\c:\\x"}) {
    SCOPED_TRACE(network);
    try {
      HostPath(network);
      ADD_FAILURE() << "accepted";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(std::string(network) + ": ", 0), 0u)
          << e.what();
    }
    EXPECT_THROW(FileExists(network), IoError);
  }
}

// However SIRVELA_DRIVE_C names the drive ("/." or "//" added, or a link to
// it), its ".." stops at the same root, also for a relative path from a
// folder on the drive, and the other letters lie beside the real folder.
TEST(WinPath, TheDriveNamedAnyWayHasOneRoot) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\x.txt", "");
  char* real = ::realpath(drive.root().c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  const std::string root = real;
  std::free(real);
  const std::string links = root + "-links";
  ASSERT_EQ(::mkdir(links.c_str(), 0700), 0);
  ASSERT_EQ(::symlink(root.c_str(), (links + "/drive").c_str()), 0);
  char saved[4096];
  ASSERT_NE(::getcwd(saved, sizeof saved), nullptr);
  for (const std::string& named :
       {root + "/.", root + "//", root + "/./", links + "/drive",
        links + "/../" + root.substr(root.rfind('/') + 1)}) {
    SCOPED_TRACE(named);
    ASSERT_EQ(::setenv("SIRVELA_DRIVE_C", named.c_str(), 1), 0);
    EXPECT_EQ(DriveFolder('c'), root);
    EXPECT_EQ(DriveFolder('D'), root.substr(0, root.rfind('/')) + "/drive_d");
    EXPECT_EQ(HostPath("c:\\..\\..\\outside\\X.CLI"), root + "/outside/X.CLI");
    ASSERT_EQ(::chdir((root + "/vnd/sirv24").c_str()), 0);
    EXPECT_EQ(HostPath("..\\..\\..\\outside\\X.CLI"), root + "/outside/X.CLI");
    EXPECT_EQ(HostPath("..\\SIRV24\\X.TXT"), root + "/vnd/sirv24/x.txt");
    ASSERT_EQ(::chdir(saved), 0);
  }
  ::unlink((links + "/drive").c_str());
  ::rmdir(links.c_str());
}

// Of several names equal but for case, the exact spelling is taken, else
// the lowest in byte order: the same one whatever order the folder lists
// them in and in every process.
TEST(WinPath, CaseTwinsResolveTheSameWayEverywhere) {
  testing::TempDrive drive;
  const struct {
    std::vector<std::string> names;  // made in this order
    const char* asked;
    std::string want;
  } cases[] = {
      {{"Siencino.cli", "SIENCINO.CLI"}, "siencino.cli", "SIENCINO.CLI"},
      {{"SIENCINO.CLI", "Siencino.cli"}, "siencino.cli", "SIENCINO.CLI"},
      {{"a.txt", "A.txt", "a.TXT"}, "A.TXT", "A.txt"},
      {{"a.TXT", "A.txt", "a.txt"}, "A.TXT", "A.txt"},
      {{"mexico", "Mexico", "MEXICO", "mExico"}, "MEXICo", "MEXICO"},
      {{"mExico", "MEXICO", "Mexico", "mexico"}, "MEXICo", "MEXICO"},
      {{"zz", "ZZ", "Zz", "zZ"}, "zZ", "zZ"},
      {{"q.cul", "Q.cul"}, "q.cul", "q.cul"},
  };
  int folder = 0;
  for (const auto& c : cases) {
    const std::string d = "c:\\t" + std::to_string(folder++);
    SCOPED_TRACE(d);
    ASSERT_TRUE(CreateDir(d));
    for (const std::string& name : c.names) {
      std::FILE* f = std::fopen((HostPath(d) + "/" + name).c_str(), "wb");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
    }
    const std::string want = HostPath(d) + "/" + c.want;
    EXPECT_EQ(HostPath(d + "\\" + c.asked), want);
    EXPECT_EQ(HostPathInAnotherRun(drive.root(), d + "\\" + c.asked), want);
    std::vector<std::string> sorted = c.names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(ListFiles(d, "*.*"), sorted);
  }
}

// Another process removes a file this one has read the folder of, and makes
// it again in another case (or renames it so): it is found under any
// spelling, and a save goes to it instead of making a second file, whether
// the save or a look comes first.
TEST(WinPath, AFileAnotherProcessRenamedIsFoundAgain) {
  testing::TempDrive drive;
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"CONF01.TXT", "conf01.txt"},
      {"conf01.txt", "CONF01.TXT"},
      {"Conf01.txt", "cONF01.TXT"},
  };
  int folder = 0;
  for (const bool save_first : {true, false}) {
    for (const auto& c : cases) {
      const std::string name = "vnd" + std::to_string(folder++);
      const std::string d = "c:\\" + name;
      const std::string host = drive.root() + "/" + name;
      SCOPED_TRACE(std::string(c.before) + " -> " + c.after +
                   (save_first ? ", saved first" : ""));
      drive.Write(d + "\\" + c.before, "old");
      for (const char* asked : {"CONF01.TXT", "conf01.txt"})
        ASSERT_TRUE(FileExists(d + "\\" + asked));
      pid_t child = ::fork();
      if (child == 0) {
        const bool ok = ::unlink((host + "/" + c.before).c_str()) == 0;
        std::FILE* f = std::fopen((host + "/" + c.after).c_str(), "wb");
        ::_exit(ok && f != nullptr && std::fputs("new", f) >= 0 &&
                        std::fclose(f) == 0
                    ? 0
                    : 1);
      }
      int status = -1;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_EQ(status, 0);
      if (save_first) {
        ASSERT_TRUE(WriteFileBytes(d + "\\" + c.before, "saved"));
        EXPECT_EQ(drive.Read(d + "\\" + c.after), "saved");
      }
      for (const char* asked : {"CONF01.TXT", "conf01.txt", "Conf01.Txt"}) {
        SCOPED_TRACE(asked);
        EXPECT_TRUE(FileExists(d + "\\" + asked));
        EXPECT_EQ(HostPath(d + "\\" + asked), host + "/" + c.after);
      }
      if (!save_first) {
        ASSERT_TRUE(WriteFileBytes(d + "\\" + c.before, "saved"));
        EXPECT_EQ(drive.Read(d + "\\" + c.after), "saved");
      }
      EXPECT_EQ(ListFiles(d, "*.*"), std::vector<std::string>{c.after});
    }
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
  // Far above a linear resolve (about 0.2 s) and far below a quadratic one
  // (minutes), so a machine busy with other tests does not fail it.
#ifdef __SANITIZE_ADDRESS__
  constexpr double kBound = 15.0;  // unoptimised and instrumented
#else
  constexpr double kBound = 3.0;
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

// Runs `change` in another process and waits for it.
void InAnotherProcess(const std::function<bool()>& change) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(change() ? 0 : 1);
  int status = -1;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_EQ(status, 0);
}

// During a state's run another process renames a file whose folder was read:
// every kind of lookup looks again on the disk and finds it under its new
// spelling, and a write goes into it rather than beside it.
TEST(Drive, LookupAfterAnotherProcessRenamesAFile) {
  testing::TempDrive drive;
  drive.Write("c:\\d\\Data.txt", "one");
  const std::string d = drive.root() + "/d/";
  Drive::Scan scan(Drive::Current());
  ASSERT_TRUE(FileExists("c:\\D\\DATA.TXT"));
  const struct {
    const char* name;
    std::function<bool()> look;
  } lookups[] = {
      {"exists", [] { return FileExists("c:\\d\\data.txt"); }},
      {"read",
       [] {
         std::string bytes, error;
         return ReadWholeFile("c:\\d\\data.txt", &bytes, &error) &&
                !bytes.empty();
       }},
      {"write", [] { return WriteFileBytes("c:\\d\\data.txt", "two"); }},
      {"rename",
       [] { return RenameFile("c:\\d\\data.txt", "c:\\d\\Data.txt"); }},
      {"delete", [] { return DeleteFile("c:\\d\\data.txt"); }},
  };
  const char* spellings[] = {"DATA.txt", "data.TXT"};
  int k = 0;
  for (const auto& l : lookups) {
    SCOPED_TRACE(l.name);
    const std::string to = d + spellings[k % 2];
    // The name as this process last knew it, renamed behind its back.
    ASSERT_TRUE(FileExists("c:\\d\\data.txt"));
    InAnotherProcess([&] {
      return ::rename(HostPath("c:\\d\\data.txt").c_str(), to.c_str()) == 0;
    });
    EXPECT_TRUE(l.look());
    ++k;
    if (std::string(l.name) == "delete") {
      EXPECT_FALSE(FileExists("c:\\d\\data.txt"));
      EXPECT_EQ(ListFiles("c:\\d", "*"), std::vector<std::string>{});
    } else {
      EXPECT_EQ(ListFiles("c:\\d", "*").size(), 1u);
    }
  }
}

// A drive made afresh carries nothing of the one before: not its folders,
// its locks, its lock waiter nor the files its run protected. The current
// drive is the one made last of those alive.
TEST(Drive, AFreshDriveCarriesNoState) {
  testing::TempDrive temp;
  temp.Write("c:\\d\\kept.txt", "kept");
  Drive& outer = Drive::Current();
  int waits = 0;
  {
    Drive first;
    EXPECT_EQ(&Drive::Current(), &first);
    Drive::Scan scan(first);
    EXPECT_TRUE(FileExists("c:\\D\\KEPT.TXT"));
    struct stat st;
    ASSERT_TRUE(StatPath("c:\\d\\kept.txt", &st));
    first.Protect(FileIdOf(st));
    EXPECT_EQ(OpenFileForWriting("c:\\d\\kept.txt", O_WRONLY), -1);
    EXPECT_EQ(errno, EEXIST);
    first.SetLockWaiter([&waits](const std::string&, int) { ++waits; });
    int fd = OpenFileForWriting("c:\\d\\other.txt", O_WRONLY | O_CREAT);
    ASSERT_GE(fd, 0);
    first.Lock("c:\\d\\other.txt", fd);
    // Left locked and protected when the drive goes.
    ::close(fd);
  }
  EXPECT_EQ(&Drive::Current(), &outer);
  Drive second;
  // Made behind the first drive's back in another case: no folder of the
  // first is kept.
  ASSERT_EQ(::rename(temp.Host("c:\\d\\kept.txt").c_str(),
                     (temp.root() + "/d/KEPT.TXT").c_str()),
            0);
  EXPECT_EQ(HostPath("c:\\d\\kept.txt"), temp.root() + "/d/KEPT.TXT");
  EXPECT_TRUE(WriteFileBytes("c:\\d\\kept.txt", "new"));
  int fd = OpenLockedForWriting("c:\\d\\other.txt", false);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(CloseLocked(fd), 0);
  EXPECT_EQ(waits, 0);
}

}  // namespace
}  // namespace sirvela::platform
