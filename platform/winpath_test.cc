#include "platform/winpath.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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

// Names asked for as they are spelt on disk cost a stat each until the second
// one found in a folder; the folder is then listed and answers with none,
// and the listing follows what is done to the folder afterwards.
TEST(WinPath, ExactNamesListTheirFolderAtTheSecond) {
  testing::TempDrive drive;
  // Folders of three files made by the system's calls: the lookups have seen
  // nothing of them yet.
  auto make_folder = [&drive](const char* name) {
    const std::string folder = drive.root() + "/" + name;
    EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0);
    for (const char* file : {"a.cli", "b.cli", "c.cli"})
      EXPECT_EQ(::close(::creat((folder + "/" + file).c_str(), 0644)), 0);
    return folder;
  };
  const std::string folder = make_folder("d");
  // The same name again in a row counts once.
  EXPECT_TRUE(LookUpHostPath("c:\\d\\a.cli").stat_known);
  EXPECT_TRUE(LookUpHostPath("c:\\d\\a.cli").stat_known);
  EXPECT_TRUE(LookUpHostPath("c:\\d\\b.cli").stat_known);
  HostLookup c = LookUpHostPath("c:\\d\\c.cli");
  EXPECT_EQ(c.path, folder + "/c.cli");
  EXPECT_FALSE(c.stat_known);
  EXPECT_EQ(c.listed_type, DT_REG);
  // Removed, and replaced by a folder, behind the listing's back.
  ASSERT_EQ(::unlink((folder + "/a.cli").c_str()), 0);
  ASSERT_EQ(::unlink((folder + "/c.cli").c_str()), 0);
  ASSERT_EQ(::mkdir((folder + "/c.cli").c_str(), 0755), 0);
  HostLookup a = LookUpHostPath("c:\\d\\a.cli");
  EXPECT_EQ(a.path, folder + "/a.cli");
  EXPECT_TRUE(a.listed_absent);
  EXPECT_FALSE(FileExists("c:\\d\\a.cli"));
  EXPECT_NE(LookUpHostPath("c:\\d\\c.cli").listed_type, DT_REG);
  EXPECT_FALSE(FileExists("c:\\d\\c.cli"));
  EXPECT_TRUE(DirectoryExists("c:\\d\\c.cli"));
  EXPECT_TRUE(FileExists("c:\\d\\b.cli"));
  // A folder whose files are replaced is not listed for them.
  const std::string replaced = make_folder("e");
  EXPECT_TRUE(LookUpHostPath("c:\\e\\a.cli").stat_known);
  EXPECT_EQ(HostPathToReplace("c:\\e\\a.cli"), replaced + "/a.cli");
  for (const char* name : {"a.cli", "b.cli", "c.cli"})
    EXPECT_TRUE(LookUpHostPath(std::string("c:\\e\\") + name).stat_known)
        << name;
}

TEST(WinPath, RememberedSpellingFollowsARename) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\Mexico\\x01.cli", "data");
  const std::string root = drive.root();
  EXPECT_EQ(HostPath("c:\\VND\\MEXICO\\X01.CLI"), root + "/vnd/Mexico/x01.cli");
  ASSERT_EQ(std::rename((root + "/vnd/Mexico").c_str(),
                        (root + "/vnd/mexicO").c_str()),
            0);
  EXPECT_EQ(HostPath("c:\\VND\\MEXICO\\X01.CLI"), root + "/vnd/mexicO/x01.cli");
  EXPECT_TRUE(FileExists("c:\\vnd\\MEXICO\\X01.CLI"));
  // A folder spelt exactly as asked, made later, wins over the other case.
  ASSERT_TRUE(ForceDirectories(root + "/vnd/MEXICO"));
  std::FILE* f = std::fopen((root + "/vnd/MEXICO/X01.CLI").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(HostPath("c:\\VND\\MEXICO\\X01.CLI"), root + "/vnd/MEXICO/X01.CLI");
  EXPECT_EQ(HostPath("c:\\VND\\MEXICO\\new.txt"), root + "/vnd/MEXICO/new.txt");
}

// Once a folder has been read, the names created, renamed and deleted in it
// afterwards (by the suite or anyone else) are found in any case, and a name
// gone is not found in its old spelling.
TEST(WinPath, FolderChangesAfterALookupAreSeen) {
  testing::TempDrive drive;
  drive.Write("c:\\d\\x01.cli", "data");
  const std::string d = drive.root() + "/d/";
  auto touch = [](const std::string& p) {
    std::FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  };
  auto rename = [](const std::string& a, const std::string& b) {
    ASSERT_EQ(std::rename(a.c_str(), b.c_str()), 0);
  };
  // Not there yet: the folder is read and the name keeps its spelling.
  EXPECT_EQ(HostPath("c:\\d\\New.Txt"), d + "New.Txt");
  touch(HostPath("c:\\d\\New.Txt"));
  EXPECT_EQ(HostPath("c:\\D\\NEW.TXT"), d + "New.Txt");
  EXPECT_TRUE(FileExists("c:\\d\\new.txt"));
  // Written through a temporary name and renamed into place.
  touch(d + "Out.txt.tmp~");
  rename(d + "Out.txt.tmp~", d + "Out.txt");
  EXPECT_EQ(HostPath("c:\\d\\OUT.TXT"), d + "Out.txt");
  EXPECT_FALSE(FileExists("c:\\d\\OUT.TXT.TMP~"));
  // Renamed to another case, then deleted and created again in a third.
  rename(d + "New.Txt", d + "NEW.txt");
  EXPECT_EQ(HostPath("c:\\d\\new.txt"), d + "NEW.txt");
  ASSERT_EQ(std::remove((d + "NEW.txt").c_str()), 0);
  EXPECT_EQ(HostPath("c:\\d\\new.txt"), d + "new.txt");
  EXPECT_FALSE(FileExists("c:\\d\\NEW.TXT"));
  touch(d + "nEw.txt");
  EXPECT_EQ(HostPath("c:\\d\\NEW.TXT"), d + "nEw.txt");
  // The folder itself replaced by another of the same name.
  rename(drive.root() + "/d", drive.root() + "/old");
  ASSERT_TRUE(ForceDirectories("c:\\d"));
  touch(d + "Other.txt");
  EXPECT_EQ(HostPath("c:\\d\\new.txt"), d + "new.txt");
  EXPECT_EQ(HostPath("c:\\d\\OTHER.TXT"), d + "Other.txt");
}

// What was learnt about a folder asked for in another case gives way to
// whatever later changes the answer: a folder or a link spelt as asked, or a
// folder on the way renamed and another put in its place (by a folder or by
// a link).
TEST(WinPath, LaterFoldersAndLinksOnTheWayAreSeen) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\mexico\\x01.cli", "data");
  const std::string root = drive.root();
  auto make = [&](const std::string& host_file) {
    ASSERT_TRUE(ForceDirectories(host_file.substr(0, host_file.rfind('/'))));
    std::FILE* f = std::fopen(host_file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  };
  auto link = [](const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0);
  };
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\X01.CLI"),
            root + "/vnd/sirv24/mexico/x01.cli");
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/mexico/NEW.TXT");
  // A folder on the way renamed, another made in its place.
  ASSERT_EQ(
      std::rename((root + "/vnd/sirv24").c_str(), (root + "/vnd/old").c_str()),
      0);
  make(root + "/vnd/sirv24/Mexico/New.txt");
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/Mexico/New.txt");
  EXPECT_FALSE(FileExists("c:\\VND\\SIRV24\\MEXICO\\X01.CLI"));
  // A link on the way pointed elsewhere.
  ASSERT_EQ(
      std::rename((root + "/vnd/sirv24").c_str(), (root + "/vnd/new").c_str()),
      0);
  link("old", root + "/vnd/sirv24");
  EXPECT_TRUE(FileExists("c:\\VND\\SIRV24\\MEXICO\\X01.CLI"));
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/mexico/NEW.TXT");
  ASSERT_EQ(std::remove((root + "/vnd/sirv24").c_str()), 0);
  link("new", root + "/vnd/sirv24");
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/Mexico/New.txt");
  // A link spelt as asked wins, as a folder spelt so does.
  make(root + "/other/SIRV24/MEXICO/X01.CLI");
  link("other", root + "/VND");
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\X01.CLI"),
            root + "/VND/SIRV24/MEXICO/X01.CLI");
  EXPECT_EQ(HostPath("c:\\VND\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/VND/SIRV24/MEXICO/NEW.TXT");
  EXPECT_EQ(HostPath("c:\\vnd\\SIRV24\\MEXICO\\NEW.TXT"),
            root + "/vnd/sirv24/Mexico/New.txt");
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

// A copy or a write over an existing file is done in place and cut to
// length: the target ends up holding the new bytes alone whatever its earlier
// length, and a write that fails part way leaves the part written, as a
// truncating write would.
TEST(Files, WriteOverAnExistingFileLeavesTheNewBytesOnly) {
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
    EXPECT_EQ(drive.Read("c:\\dst.txt"), source.substr(0, 100));
  }
}

// A watched file's stamp stays current until the file changes in any way,
// however small and however soon after it was written; the check reads the
// events itself unless a lookup has just read them.
TEST(WinPath, WatchedFileStampEndsWithAnyChange) {
  const std::string path = "c:\\vnd\\sirv24\\conf01.txt";
  struct Case {
    const char* change;
    std::function<void(const std::string& host)> make;
  } cases[] = {
      {"rewritten in place, same size",
       [](const std::string& h) {
         std::FILE* f = std::fopen(h.c_str(), "r+b");
         std::fputs("B", f);
         std::fclose(f);
       }},
      {"cut short", [](const std::string& h) { ::truncate(h.c_str(), 1); }},
      {"made unreadable", [](const std::string& h) { ::chmod(h.c_str(), 0); }},
      {"replaced by a rename",
       [](const std::string& h) {
         std::FILE* f = std::fopen((h + ".new").c_str(), "wb");
         std::fputs("abc", f);
         std::fclose(f);
         std::rename((h + ".new").c_str(), h.c_str());
       }},
      {"deleted", [](const std::string& h) { ::unlink(h.c_str()); }},
  };
  for (bool looked_up_since : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.change) +
                   (looked_up_since ? ", looked up" : ""));
      testing::TempDrive drive;
      drive.Write(path, "abc");
      // Resolved in another case, as the batch programs' stations are.
      EXPECT_FALSE(FileExists("C:\\VND\\SIRV24\\NONE.CLI"));
      std::uint64_t stamp = WatchFile(path);
      ASSERT_NE(stamp, 0u);
      EXPECT_TRUE(FileWatchCurrent(stamp));
      drive.Write("c:\\vnd\\sirv24\\other.txt", "x");  // another file
      EXPECT_TRUE(FileWatchCurrent(stamp));
      c.make(drive.Host(path));
      if (looked_up_since) FileExists("C:\\VND\\SIRV24\\NONE.CLI");
      EXPECT_FALSE(FileWatchCurrent(stamp));
      ::chmod(drive.Host(path).c_str(), 0644);
    }
  }
  // Found in another case than asked, its stamp ends when a folder spelt as
  // asked is made on the way, which the path now leads into.
  {
    testing::TempDrive drive;
    drive.Write(path, "abc");
    std::uint64_t stamp = WatchFile("c:\\VND\\SIRV24\\CONF01.TXT");
    ASSERT_NE(stamp, 0u);
    EXPECT_TRUE(FileWatchCurrent(stamp));
    ASSERT_EQ(::mkdir((drive.root() + "/VND").c_str(), 0755), 0);
    EXPECT_FALSE(FileWatchCurrent(stamp));
  }
  // A link or a missing file is not watched: its reader checks for itself.
  testing::TempDrive drive;
  drive.Write("c:\\target.txt", "abc");
  ASSERT_EQ(::symlink("target.txt", drive.Host("c:\\link.txt").c_str()), 0);
  EXPECT_EQ(WatchFile("c:\\link.txt"), 0u);
  EXPECT_EQ(WatchFile("c:\\missing.txt"), 0u);
  EXPECT_FALSE(FileWatchCurrent(0));
}

// `run` (0 when all is well, or the step that failed) in a fresh process that
// keeps SIGIO to itself, so every lookup reads the events, and then here,
// where the first lookup takes the signal for good.
void ExpectInBothSignalModes(const std::function<int()>& run) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        ::signal(SIGIO, SIG_IGN);
        std::exit(run());
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(run(), 0);
}

// Changes made by another process after a folder was listed are seen at the
// next lookup: told by a signal, or, in a process that keeps SIGIO to itself,
// by reading the events at every lookup.
TEST(WinPath, ChangesByAnotherProcessAreSeen) {
  auto run = [] {
    testing::TempDrive drive;
    drive.Write("c:\\d\\x01.cli", "data");
    const std::string d = drive.root() + "/d/";
    auto in_child = [](const std::function<void()>& change) {
      pid_t child = ::fork();
      if (child == 0) {
        change();
        ::_exit(0);
      }
      int status = 0;
      return child > 0 && ::waitpid(child, &status, 0) == child &&
             WIFEXITED(status);
    };
    if (HostPath("c:\\d\\NEW.TXT") != d + "NEW.TXT") return 1;
    if (!in_child(
            [&] { std::fclose(std::fopen((d + "New.txt").c_str(), "wb")); }))
      return 2;
    if (HostPath("c:\\d\\NEW.TXT") != d + "New.txt") return 3;
    if (!in_child([&] {
          std::rename((d + "New.txt").c_str(), (d + "nEW.txt").c_str());
        }))
      return 4;
    if (HostPath("c:\\d\\new.txt") != d + "nEW.txt") return 5;
    return 0;
  };
  ExpectInBothSignalModes(run);
}

// Names created and removed in a listed folder with no lookup in between are
// seen as they end up, whichever of creation and removal came first: the
// listing hears of creations apart from removals and renames.
TEST(WinPath, CreationsAndRemovalsInEitherOrderAreSeen) {
  auto run = [] {
    struct Ask {
      const char* asked;
      const char* want;  // the name found, or the one asked when there is none
      bool exists;
    };
    struct Case {
      const char* what;
      std::vector<const char*> before;  // files there when the folder is read
      std::function<void(const std::string& d)> change;
      std::vector<Ask> asks;
    };
    auto touch = [](const std::string& p) {
      std::fclose(std::fopen(p.c_str(), "wb"));
    };
    const Case cases[] = {
        {"created, then deleted",
         {},
         [&](const std::string& d) {
           touch(d + "New.txt");
           ::unlink((d + "New.txt").c_str());
         },
         {{"NEW.TXT", "NEW.TXT", false}}},
        {"created, then renamed",
         {},
         [&](const std::string& d) {
           touch(d + "a.txt");
           std::rename((d + "a.txt").c_str(), (d + "B.txt").c_str());
         },
         {{"A.TXT", "A.TXT", false}, {"b.txt", "B.txt", true}}},
        {"deleted, then made again",
         {"Old.txt"},
         [&](const std::string& d) {
           ::unlink((d + "Old.txt").c_str());
           touch(d + "Old.txt");
         },
         {{"OLD.TXT", "Old.txt", true}}},
        {"deleted, then made in another case",
         {"Old.txt"},
         [&](const std::string& d) {
           ::unlink((d + "Old.txt").c_str());
           touch(d + "OLD.txt");
         },
         {{"old.txt", "OLD.txt", true}}},
        {"made, deleted, made in another case",
         {},
         [&](const std::string& d) {
           touch(d + "x.txt");
           ::unlink((d + "x.txt").c_str());
           touch(d + "X.TXT");
         },
         {{"x.Txt", "X.TXT", true}}},
        {"a folder made where a file was",
         {"Old.txt"},
         [&](const std::string& d) {
           ::unlink((d + "Old.txt").c_str());
           ::mkdir((d + "OLD.TXT").c_str(), 0755);
         },
         {{"old.txt", "OLD.TXT", true}}},
    };
    int failure = 0;
    for (const Case& c : cases) {
      ++failure;
      testing::TempDrive drive;
      drive.Write("c:\\d\\x01.cli", "data");
      const std::string d = drive.root() + "/d/";
      for (const char* name : c.before) touch(d + name);
      // The folder is read for a name not there yet.
      if (HostPath("c:\\d\\NONE.TXT") != d + "NONE.TXT") return failure;
      c.change(d);
      for (const Ask& a : c.asks) {
        const std::string asked = std::string("c:\\d\\") + a.asked;
        if (HostPath(asked) != d + a.want) return failure;
        struct stat st;
        if ((::lstat((d + a.want).c_str(), &st) == 0) != a.exists)
          return failure;
        // A second look, with both queues read, answers the same.
        if (HostPath(asked) != d + a.want) return failure;
      }
    }
    return 0;
  };
  ExpectInBothSignalModes(run);
}

}  // namespace
}  // namespace sirvela::platform
