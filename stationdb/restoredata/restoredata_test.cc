/*
 * Checks the restore at three levels: the path building alone, the form run in process on a
 * temporary drive, and the built programs run one after the other. In the form tests the kept
 * files, the working files and the list go onto the drive first, because the whole restore happens
 * inside Run. The tests then read back the working files, the captions and the exit status.
 * Failures are judged by two things: the message on standard error and what the working files
 * still hold.
 */
#include "stationdb/restoredata/restoredata.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/system_text.h"
#include "platform/ui/application.h"
#include "platform/winpath.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/restoredata/restoredata_form.h"
#include "testing/file_limit.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::restoredata {
namespace {

using platform::ui::Application;
using testing::CrLf;

// Takes up the part of a list line before the path: "123456789012345678x.cli" names the file
// x.cli. Its length matters, its characters do not.
constexpr char kPrefix[] = "123456789012345678";  // 18 characters no one reads

// Gives each test its own drive and a freshly reset application. The two pointers are borrowed,
// not deleted here, and form stays null until a test creates the window, through RunList or by
// itself.
class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override { app = &Application::ResetForTest({"restoredata"}); }
  // Runs the window over a restore list; returns the exit status.
  int RunList(const std::string& list) {
    drive.Write(kRestoreListPath, list);
    // The form outlives Run, which is what lets a test read its captions and repaint count
    // afterwards.
    form = app->CreateForm<TForm1>();
    return app->Run();
  }
  testing::TempDrive drive;
  Application* app = nullptr;
  TForm1* form = nullptr;
};

TEST(RestorePaths, FromTheRelativePath) {
  RestorePaths p = RestorePathsOf("MEXICO\\X01.CLI");
  EXPECT_EQ(p.source, "C:\\vnd\\sirv24\\orig\\MEXICO\\X01.CLI");
  EXPECT_EQ(p.target, "C:\\vnd\\sirv24\\MEXICO\\X01.CLI");
  EXPECT_EQ(p.short_name, "X01.CLI");
  EXPECT_EQ(RestorePathsOf("X01.CLI").short_name, "X01.CLI");
  // The cut is at the first backslash, not the last, so a deeper path keeps its inner folder.
  EXPECT_EQ(RestorePathsOf("A\\B\\X01.CLI").short_name, "B\\X01.CLI");
}

TEST_F(RestoreTest, CopiesLineByLineEndingEveryLine) {
  // The wanted bytes are the source's lines, each closed with CR LF. In b.cli the last line has no
  // end and gains one; in c.cli a bare LF becomes CR LF. In d.cli a CR without LF is part of its
  // line, and the byte A2 passes through unchanged.
  struct Case {
    const char* name;
    std::string source, want;
  } cases[] = {
      {"a.cli", "", "\r\n"},
      {"b.cli", "uno\r\ndos", "uno\r\ndos\r\n"},
      {"c.cli", "uno\ndos\n", "uno\r\ndos\r\n"},
      // A byte-order mark is not text: the working file gets none.
      {"bom.cli", "\xEF\xBB\xBFuno\r\n", "uno\r\n"},
      {"d.cli", "uno\r\n\r\n\xA2 x\r y\r\n", "uno\r\n\r\n\xA2 x\r y\r\n"},
  };
  std::string list;
  for (const Case& c : cases) {
    drive.Write(std::string("c:\\vnd\\sirv24\\orig\\edo\\") + c.name, c.source);
    // Starts with bytes that no case wants, so a match afterwards can only come from the restore.
    drive.Write(std::string("c:\\vnd\\sirv24\\edo\\") + c.name, "trabajo\r\n");
    list += kPrefix + std::string("edo\\") + c.name + "\r\n";
  }
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(RunList(list), 0);
  for (const Case& c : cases)
    EXPECT_EQ(drive.Read(std::string("c:\\vnd\\sirv24\\edo\\") + c.name),
              c.want)
        << c.name;
  // All five cases go through one run, so the captions are those of the last file.
  EXPECT_EQ(form->Larchivo.Caption, "d.cli");
  // Five files are well under one percent of kRestoreListTotal.
  EXPECT_EQ(form->Lavance.Caption, "0%");
  // The application's clock has moved by one second, the wait for the single tick; the copying
  // adds nothing to it.
  EXPECT_EQ(app->NowMs(), 1000);
}

// All entries name the same file: the first one replaces it, and the other 1050 find the bytes
// already equal and write nothing. Progress counts entries, not writes.
TEST_F(RestoreTest, ProgressAfter1051FilesAndRepaintEvery50) {
  drive.Write("c:\\vnd\\sirv24\\orig\\MEXICO\\X01.CLI",
              CrLf({"VAND_SIRV1", "TOLUCA"}));
  drive.Write("c:\\vnd\\sirv24\\MEXICO\\X01.CLI", "derivado\r\n");
  std::string list;
  // The list's last line ends with a line end: no extra empty entry.
  for (int i = 0; i < 1051; ++i)
    list += std::string("abcdefghijklmnopqr") + "MEXICO\\X01.CLI\r\n";
  EXPECT_EQ(RunList(list), 0);
  EXPECT_EQ(form->ProgressBar1.Position(), 49);
  EXPECT_EQ(form->Lavance.Caption, "49%");
  EXPECT_EQ(form->Larchivo.Caption, "X01.CLI");
  // Counts start at 1, so the repaints come at 50, 100 and so on up to 1050: 1051 / 50 = 21. The
  // last entry gets none.
  EXPECT_EQ(form->repaints(), 21);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\MEXICO\\X01.CLI"),
            CrLf({"VAND_SIRV1", "TOLUCA"}));
  EXPECT_EQ(form->Caption, "Calculando Datos originales.");
  EXPECT_EQ(form->Ltitulo.Caption, "calculando datos originales");
}

TEST_F(RestoreTest, ALongerListPassesHundredInTheLabelOnly) {
  drive.Write("c:\\vnd\\sirv24\\orig\\x.cli", "x\r\n");
  std::string list;
  for (int i = 0; i < 2200; ++i) list += std::string(kPrefix) + "x.cli\r\n";
  EXPECT_EQ(RunList(list), 0);
  // The label shows the computed percentage as it is, while the bar stops at its upper end.
  EXPECT_EQ(form->Lavance.Caption, "104%");
  EXPECT_EQ(form->ProgressBar1.Position(), 100);
}

// An empty list still leads to one restore, with an empty path. RestorePathsOf("") gives the
// folder "C:\vnd\sirv24\orig\" itself as the source, and a folder cannot be read as a station
// file.
TEST_F(RestoreTest, EmptyListFailsOnTheOrigFolder) {
  // Makes the orig folder exist, so the run fails on a folder that is there and not on a missing
  // one.
  drive.Write("c:\\vnd\\sirv24\\orig\\x.cli", "x\r\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunList(""), 1);
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("C:\\vnd\\sirv24\\orig\\"), std::string::npos) << err;
  EXPECT_EQ(form->Lavance.Caption, ".......");  // the initial caption
}

// The run is not undone on failure. Of the three entries, a.cli is restored, b.cli has no kept
// file and throws, and c.cli is not reached although its kept file exists.
TEST_F(RestoreTest, MissingSourceStopsWithEarlierFilesRestored) {
  drive.Write("c:\\vnd\\sirv24\\orig\\e\\a.cli", "original\r\n");
  drive.Write("c:\\vnd\\sirv24\\e\\a.cli", "derived\r\n");
  drive.Write("c:\\vnd\\sirv24\\e\\c.cli", "derived\r\n");
  drive.Write("c:\\vnd\\sirv24\\orig\\e\\c.cli", "original\r\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunList(CrLf({kPrefix + std::string("e\\a.cli"),
                          kPrefix + std::string("e\\b.cli"),
                          kPrefix + std::string("e\\c.cli")})),
            1);
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\e\\a.cli"), "original\r\n");
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\e\\c.cli"), "derived\r\n");
  // The caption is set after a file is restored, so b.cli never gets there.
  EXPECT_EQ(form->Larchivo.Caption, "a.cli");
}

// A write that fails part way leaves the working file as it was.
// A working file that already holds the restored bytes is not written again
// (the same file stays); one that differs in any byte, line ends included, is
// replaced.
TEST_F(RestoreTest, UnchangedWorkingFilesAreNotRewritten) {
  // The comparison is with the copy, not with the raw source: lf.cli differs from its source but
  // equals the copy with CR LF, so it stays. The working file of ends.cli holds the same words
  // with bare LF and is replaced. The last two cases differ in length, one each way.
  struct Case {
    const char* name;
    std::string source, working;
    bool rewritten;
  } cases[] = {
      {"same.cli", "uno\r\ndos\r\n", "uno\r\ndos\r\n", false},
      {"lf.cli", "uno\ndos\n", "uno\r\ndos\r\n", false},
      {"ends.cli", "uno\r\ndos\r\n", "uno\ndos\n", true},
      {"longer.cli", "uno\r\n", "uno\r\ndos\r\n", true},
      {"shorter.cli", "uno\r\ndos\r\n", "uno\r\n", true},
  };
  std::string list;
  // Inode numbers from before the run. Replacing a file through a temporary one gives its name
  // another inode, while an untouched file keeps its own, so a needless rewrite shows even when
  // the bytes are the same.
  std::vector<ino_t> before;
  for (const Case& c : cases) {
    std::string working = std::string("c:\\vnd\\sirv24\\edo\\") + c.name;
    drive.Write(std::string("c:\\vnd\\sirv24\\orig\\edo\\") + c.name, c.source);
    drive.Write(working, c.working);
    struct stat st {};
    ::stat(platform::HostPath(working).c_str(), &st);
    before.push_back(st.st_ino);
    list += kPrefix + std::string("edo\\") + c.name + "\r\n";
  }
  EXPECT_EQ(RunList(list), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    std::string working = std::string("c:\\vnd\\sirv24\\edo\\") + cases[i].name;
    struct stat st {};
    ::stat(platform::HostPath(working).c_str(), &st);
    // before was filled in the order of cases, so one index serves both.
    EXPECT_EQ(st.st_ino != before[i], cases[i].rewritten);
    // Every rewritten source already has CR LF line ends.
    EXPECT_EQ(drive.Read(working),
              cases[i].rewritten ? cases[i].source : cases[i].working);
  }
}

TEST_F(RestoreTest, FailedWriteKeepsTheWorkingFile) {
  // 100 letters and CR LF make 102 bytes a line, 10200 in all. The limit of 6000 lets the write
  // begin and stops it part way.
  std::string line(100, 'v');
  std::string big;
  for (int i = 0; i < 100; ++i) big += line + "\r\n";  // 10200 bytes
  drive.Write("c:\\vnd\\sirv24\\orig\\e\\a.cli", big);
  drive.Write("c:\\vnd\\sirv24\\e\\a.cli", "derived\r\n");
  drive.Write(kRestoreListPath, kPrefix + std::string("e\\a.cli"));
  // Done here and not through RunList so that the size limit covers Run alone, and not the writing
  // of the test's own files.
  form = app->CreateForm<TForm1>();

  // Neither success nor failure, so a callback that did not run would be noticed.
  int status = -1;
  ::testing::internal::CaptureStderr();
  testing::WithFileSizeLimit(6000, [&] { status = app->Run(); });
  ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(status, 1);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\e\\a.cli"), "derived\r\n");
  // The half-written temporary file beside the target has to be gone as well.
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\e\\a.cli.tmp~"));
}

// A kept file too large to be a station (lines after its record) is refused
// by name as soon as its copy passes the bound, and its working file stays.
TEST_F(RestoreTest, ASourceTooLargeForAStationIsRefused) {
  // With CR LF a line is 1002 bytes. The loop below ends at the first size above 1048576: 1047
  // lines, 1049094 bytes. The source is thus over the bound by less than one line, and the copy
  // passes it only on the last one.
  const std::string line(1000, 'x');
  std::string big;
  while (big.size() <= kMaxRestoreBytes) big += line + "\r\n";
  drive.Write("c:\\vnd\\sirv24\\orig\\e\\a.cli", big);
  drive.Write("c:\\vnd\\sirv24\\e\\a.cli", "derived\r\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(RunList(kPrefix + std::string("e\\a.cli")), 1);
  // Standard error carries the system's text encoding; it is turned back into the program's
  // one-byte text, where the accented letter is the single byte E1.
  const std::string err =
      platform::FromSystemText(::testing::internal::GetCapturedStderr());
  EXPECT_NE(err.find("restoredata: error: C:\\vnd\\sirv24\\orig\\e\\a.cli: "
                     "tiene m\xE1s de 1048576 bytes"),
            std::string::npos)
      << err;
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\e\\a.cli"), "derived\r\n");
}

// The built programs on a small installation: derivecols rewrites every
// station, restoredata brings every one back byte for byte.
TEST(EndToEnd, DeriveThenRestore) {
  testing::TempDrive drive;
  const std::vector<std::string> stations = {
      "MEXICO\\X01.CLI", "MEXICO\\X02.CLI", "OBSERVAT\\X03.CLI"};
  std::string list;
  for (size_t i = 0; i < stations.size(); ++i) {
    StationRecord r =
        testing::SampleStationRecord("ESTACION " + std::to_string(i + 1));
    // Makes the stations differ: i = 0, 1, 2 gives 17, 18 and 19 degrees, and 480, 490 and 500 of
    // rain in July, since months count from 1.
    r.lat_deg = 17 + static_cast<int>(i);
    r.real[kPpt][7] = 480.0 + 10 * i;    // a wet month
    if (i == 1) r.real[kHbs][3] = 9999;  // no sunshine in March: Rg stays
    testing::WriteStation(drive, "c:\\vnd\\sirv24\\orig\\" + stations[i], r);
    // The working file begins as an exact copy of the kept one, so a difference found later is the
    // work of derivecols.
    drive.Write("c:\\vnd\\sirv24\\" + stations[i],
                drive.Read("c:\\vnd\\sirv24\\orig\\" + stations[i]));
    // "00000 station" has 13 characters; the resize adds five spaces, so the path begins right
    // after the 18th, where the list walk expects it.
    std::string prefix = "0000" + std::to_string(i) + " station";
    prefix.resize(18, ' ');
    list += prefix + stations[i] + "\r\n";
  }
  drive.Write(kRestoreListPath, list);
  drive.Write("c:\\vnd\\sirv24\\conf05a.txt",
              CrLf({"1", "0", "2", "0", "0.83", "0.25", "0.50"}));
  // Maps drive C to the temporary drive, so the programs and the test see the same files.
  const std::vector<std::string> env = {"SIRVELA_DRIVE_C=" + drive.root(),
                                        "SIRVELA_HEADLESS=1",
                                        "SIRVELA_FAST_TIMERS=1"};

  auto derived =
      testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/derivecols"}, env);
  // Ends the test here on failure: with nothing derived, the checks below would have no meaning.
  ASSERT_EQ(derived.status, 0) << derived.output;
  std::string log = drive.Read("c:\\vnd\\sirv24\\estvre.txt");
  const std::string head =
      "Metodo Eto =  2 =  Hargreaves \r\nMetodo Pe =  1 =  Zierold y Palacios "
      "\r\n";
  EXPECT_EQ(log.substr(0, head.size()), head);
  EXPECT_NE(log.find(" : termnando calculo para la estacion "
                     "C:\\vnd\\sirv24\\OBSERVAT\\X03.CLI\r\n"),
            std::string::npos);
  for (const std::string& s : stations) {
    SCOPED_TRACE(s);
    std::string working = drive.Read("c:\\vnd\\sirv24\\" + s);
    // Without this difference the comparison at the end would pass even if restoredata did
    // nothing.
    EXPECT_NE(working, drive.Read("c:\\vnd\\sirv24\\orig\\" + s));
    StationRecord r;
    PresetStationRecord(&r);
    ReadStationClimateFile("c:\\vnd\\sirv24\\" + s, &r);
    EXPECT_EQ(r.real[kPe][7],
              0.0);  // Zierold y Palacios on a wet month: not negative
    EXPECT_NE(r.real[kEto][1], 110.0);
  }

  // Runs on the drive as derivecols left it, with the same list.
  auto restored =
      testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/restoredata"}, env);
  ASSERT_EQ(restored.status, 0) << restored.output;
  for (const std::string& s : stations)
    EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\" + s),
              drive.Read("c:\\vnd\\sirv24\\orig\\" + s))
        << s;
}

// A restore list that is no regular file is an error naming it, at once: a
// named pipe would block the open, "/dev/zero" would never end. A control
// byte of a path is escaped in the message.
TEST(EndToEnd, RestoreListThatIsNoFileFailsAtOnce) {
  testing::TempDrive drive;
  drive.Write("c:\\vnd\\sirv24\\conf05a.txt",
              CrLf({"1", "0", "2", "0", "0.83", "0.25", "0.50"}));
  // The path on the host, since remove, mkfifo and symlink do not know drive letters.
  const std::string list = drive.Host(kRestoreListPath);
  const std::vector<std::string> env = {"SIRVELA_DRIVE_C=" + drive.root(),
                                        "SIRVELA_HEADLESS=1",
                                        "SIRVELA_FAST_TIMERS=1"};
  struct Case {
    const char* what;
    std::string want;  // in the one line on standard error (UTF-8)
  } cases[] = {
      {"pipe",
       "c:\\vnd\\sirv24\\cc1.txt: es una tuber\u00EDa con nombre, no un "
       "archivo\n"},
      {"zero", "c:\\vnd\\sirv24\\cc1.txt: es un dispositivo, no un archivo\n"},
      {"binary byte",
       "C:\\vnd\\sirv24\\orig\\A\\\\x01B.CLI: no se puede abrir"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the case before left, because mkfifo and symlink fail on a name that exists. On
    // the first turn there may be nothing to remove, and the result is ignored.
    std::remove(list.c_str());
    std::string what = c.what;
    if (what == "pipe") {
      ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
    }
    if (what == "zero") {
      ASSERT_EQ(::symlink("/dev/zero", list.c_str()), 0);
    }
    // The path literal is split after \x01 because a hex escape takes as many hex digits as
    // follow: joined, the B of "B.CLI" would become part of it.
    if (what == "binary byte")
      drive.Write(kRestoreListPath, std::string(kPrefix) +
                                        "A\\\x01"
                                        "B.CLI\r\n");
    for (const char* program : {"derivecols", "restoredata"}) {
      // The wanted text names a source below orig, the path that RestorePathsOf builds, so this
      // case is for restoredata alone.
      if (what == "binary byte" && std::string(program) == "derivecols")
        continue;
      SCOPED_TRACE(program);
      // The time limit is only a safety net: the run ends in milliseconds.
      auto r = testing::RunProgram(
          {std::string(SIRVELA_BIN_DIR) + "/" + program}, env, 20);
      EXPECT_EQ(r.status, 1) << r.output;
      EXPECT_NE(r.output.find(c.want), std::string::npos) << r.output;
      // One line end in the whole output: the error is a single line with nothing before or after
      // it.
      EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1)
          << r.output;
    }
  }
  std::remove(list.c_str());
}

}  // namespace
}  // namespace sirvela::stationdb::restoredata
