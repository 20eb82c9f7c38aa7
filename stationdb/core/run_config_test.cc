#include "stationdb/core/run_config.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "platform/io_error.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb {
namespace {

TEST(RunConfig, MissingValueMarker) {
  EXPECT_EQ(MissingValueMarker(""), "9999");
  EXPECT_EQ(MissingValueMarker("*"), "****");
  EXPECT_EQ(MissingValueMarker("-"), "----");
  EXPECT_EQ(MissingValueMarker(" x"), "    ");
  EXPECT_EQ(MissingValueMarker("abc"), "aaaa");
}

TEST(RunConfig, WrittenLayoutAndFrameReader) {
  testing::TempDrive drive;
  RunConfiguration c = testing::RunConfigWithStates({1, 22, 33});
  c.states[5] = 2;  // not exactly 1: not set
  c.separator_char = "";
  std::string text = RunConfigurationText(c);
  EXPECT_EQ(text.substr(0, 30), "CONF01_SIRV2\r\n*\r\n \r\n   2   8\r\n");
  testing::WriteRunConfig(drive, c);
  FrameConfig f = ReadFrameConfig(true);
  EXPECT_EQ(f.open_results, 0);
  EXPECT_EQ(f.first_month, 2);
  EXPECT_EQ(f.last_month, 8);
  EXPECT_TRUE(FlagSet(f.states[22]));
  EXPECT_FALSE(FlagSet(f.states[5]));
  EXPECT_EQ(f.states[5], 2);
}

TEST(RunConfig, ExportReaderBeforeEveryStation) {
  testing::TempDrive drive;
  std::string marker = "old";
  VariableFlags flags{};
  ReadExportConfig(&marker, &flags);  // missing file: all flags 1, marker kept
  EXPECT_EQ(marker, "old");
  EXPECT_EQ(flags[49], 1);

  // A line 5 of 40 numbers takes its last 9 flags from line 6.
  std::string line5, line6;
  for (int i = 1; i <= 40; ++i) line5 += i % 2 ? "  1" : "  0";
  for (int i = 41; i <= 49; ++i) line6 += "  0";
  drive.Write(kRunConfigPath,
              testing::CrLf({"CONF01_SIRV2", "*", "-", "   2   8", line5, line6,
                             "", "", "", " 1", "", "65"}));
  int first = 0, last = 0;
  ReadExportConfig(&marker, &first, &last, &flags);
  EXPECT_EQ(marker, "----");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 8);
  EXPECT_EQ(flags[1], 1);
  EXPECT_EQ(flags[40], 0);
  EXPECT_EQ(flags[41], 0);

  // Only the low byte of each number is kept: 257 is a set flag, 268 month 12.
  drive.Write(kRunConfigPath,
              testing::CrLf({"CONF01_SIRV2", "*", "", " 268   0",
                             "257  2 -255" + line6 + line5}));
  ReadExportConfig(&marker, &first, &last, &flags);
  EXPECT_EQ(marker, "9999");
  EXPECT_EQ(first, 12);
  EXPECT_EQ(last, 0);
  EXPECT_TRUE(FlagSet(flags[1]));
  EXPECT_FALSE(FlagSet(flags[2]));
  EXPECT_TRUE(FlagSet(flags[3]));

  drive.Write(kRunConfigPath,
              testing::CrLf({"CONF01_SIRV2", "*", "9", "   2   8", "  1  x"}));
  EXPECT_THROW(ReadExportConfig(&marker, &flags), platform::IoError);
}

// The export reader sees every change to the file, also to an old one:
// rewritten in place with the same size and its modification time set back,
// or replaced by another file.
TEST(RunConfig, ExportReaderSeesEveryChangeToAnOldFile) {
  testing::TempDrive drive;
  const std::string host = drive.Host(kRunConfigPath);
  std::string rest;  // flags 2 to 49
  for (int k = 2; k <= 49; ++k) rest += "  1";
  auto text = [&](const char* marker_line, const char* flag1) {
    return testing::CrLf(
        {"CONF01_SIRV2", "*", marker_line, "   2   8", flag1 + rest});
  };
  auto write = [&](const char* marker_line, const char* flag1) {
    drive.Write(kRunConfigPath, text(marker_line, flag1));
  };
  // Dated an hour back: no fresh time tells of the change.
  auto age = [&] {
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  };
  auto read = [] {
    std::string marker = "old";
    VariableFlags flags{};
    int first = 0, last = 0;
    ReadExportConfig(&marker, &flags);
    std::string plain = marker + std::to_string(flags[1]);
    ReadExportConfig(&marker, &first, &last, &flags);
    return plain + " " + marker + std::to_string(flags[1]) +
           std::to_string(last);
  };
  write("9", "  1");
  age();
  EXPECT_EQ(read(), "99991 99991" "8");
  EXPECT_EQ(read(), "99991 99991" "8");  // unchanged

  // In place, same size, same inode, the old modification time restored.
  struct stat before;
  ASSERT_EQ(::stat(host.c_str(), &before), 0);
  write("-", "  0");
  timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, host.c_str(), times, 0), 0);
  EXPECT_EQ(read(), "----0 ----0" "8");

  // Another file renamed over it.
  age();
  EXPECT_EQ(read(), "----0 ----0" "8");
  drive.Write("c:\\vnd\\sirv24\\new.txt", text("x", "  1"));
  ASSERT_EQ(std::rename(drive.Host("c:\\vnd\\sirv24\\new.txt").c_str(),
                        host.c_str()),
            0);
  age();
  EXPECT_EQ(read(), "xxxx1 xxxx1" "8");

  // Gone: every flag 1, the marker left as it was.
  drive.Remove(kRunConfigPath);
  EXPECT_EQ(read(), "old1 old1" "0");
}

TEST(RunConfig, WholeFileReaderTakesBackWhatIsWritten) {
  testing::TempDrive drive;
  RunConfiguration c;
  c.missing_char = "#x";  // a longer line is held whole
  c.separator_char = ";";
  c.first_month = 3;
  c.last_month = 11;
  c.variables[1] = c.variables[49] = 1;
  c.yield_flags[23] = 1;
  c.water_flags[2] = 1;
  c.irrigation_flags[12] = 1;
  c.aridity_flags[8] = 1;
  c.open_results = 0;
  c.states[6] = c.states[16] = 1;
  c.pause_seconds = 50000;
  testing::WriteRunConfig(drive, c);
  RunConfiguration r = ReadRunConfiguration();
  EXPECT_EQ(RunConfigurationText(r), RunConfigurationText(c));
  EXPECT_EQ(r.missing_char, "#x");
  EXPECT_EQ(r.pause_seconds, 50000);

  // Values wider than their fields are kept apart by a blank, so they read
  // back as themselves rather than as one run of digits.
  c.first_month = 1000;
  c.last_month = -1000;
  c.variables.fill(100);
  c.states[1] = -10;
  c.states[2] = 123;
  c.open_results = 100;
  testing::WriteRunConfig(drive, c);
  std::string text = drive.Read(kRunConfigPath);
  EXPECT_NE(text.find("\r\n1000 -1000\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n100 100 100 "), std::string::npos);
  EXPECT_NE(text.find("\r\n-10 123  0"), std::string::npos);
  r = ReadRunConfiguration();
  EXPECT_EQ(RunConfigurationText(r), RunConfigurationText(c));
  EXPECT_EQ(r.variables[49], 100);
  EXPECT_EQ(r.states[2], 123);

  drive.Write(kRunConfigPath,
              testing::CrLf({"CONF01_SIRV2", "*", "9", "   2   x"}));
  EXPECT_THROW(ReadRunConfiguration(), platform::IoError);
  drive.Remove(kRunConfigPath);
  EXPECT_THROW(ReadRunConfiguration(), platform::IoError);
}

}  // namespace
}  // namespace sirvela::stationdb
