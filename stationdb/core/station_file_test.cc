#include "stationdb/core/station_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "stationdb/core/month_lines.h"
#include "stationdb/core/text.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb {
namespace {

// The positions of the line's fields, counted in the column header.
static_assert(RealFieldPos(kTmax) == 3 && RealFieldPos(kTmed) == 4 &&
              RealFieldPos(kTmin) == 5 && RealFieldPos(kTmvap) == 13 &&
              RealFieldPos(kPpt) == 15 && RealFieldPos(kEto) == 43 &&
              RealFieldPos(kPe) == 44);

std::string ReplaceFirst(std::string text, const std::string& from,
                         const std::string& to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(StationFile, HeaderLineIsThe300CharacterLiteral) {
  std::string header = kStationColumnHeader;
  EXPECT_EQ(header.size(), 300u);
  EXPECT_EQ(header.substr(0, 16), "  tmaxe   ftmaxe");
  EXPECT_EQ(header.substr(header.size() - 18), "    Rg    Eto   Pe");
}

TEST(StationFile, WriterLayout) {
  StationRecord r = testing::SampleStationRecord();
  r.real[kTmini][1] = 12.3;
  r.real[kTmaxe][1] = 99.0;
  std::vector<std::string> lines = SplitLines(StationFileText(r));
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "VAND_SIRV1");
  EXPECT_EQ(lines[4], "    19    30    99    15  2250  1951  2010");
  EXPECT_EQ(lines[5], kStationColumnHeader);
  for (int i = 6; i <= 18; ++i)
    EXPECT_EQ(lines[i].size(), 306u) << "line " << i + 1;
  // tmini (field 40) of January: columns 266..272 (1-based) hold "  12.30".
  EXPECT_EQ(lines[6].substr(265, 7), "  12.30");
  EXPECT_EQ(lines[6].substr(0, 7), "   99.0");
  // Line 20's months sit under their columns: width 14 first.
  EXPECT_EQ(lines[19].substr(0, 14), "             3");
  EXPECT_EQ(lines[20].substr(0, 6), "    40");
}

TEST(StationFile, RoundTripIsByteIdentical) {
  testing::TempDrive drive;
  StationRecord r = testing::SampleStationRecord("NOMBRE, CON COMA");
  WriteStationClimateFile("c:\\s.cli", r);
  StationRecord back;
  ReadStationClimateFile("c:\\S.CLI", &back);
  EXPECT_EQ(back.name, "NOMBRE, CON COMA");
  EXPECT_EQ(back.altitude, 2250);
  EXPECT_EQ(back.integer[kFtmaxeYear][12], 1972);
  EXPECT_DOUBLE_EQ(back.real[kTmini][13], -6.75);
  EXPECT_EQ(StationFileText(back), drive.Read("c:\\s.cli"));
}

TEST(StationFile, WideValuesNeverTouchTheFieldBefore) {
  testing::TempDrive drive;
  StationRecord r = testing::SampleStationRecord();
  r.real[kEto][13] = 123456.7;  // wider than its 8 characters
  r.real[kRg][13] = 1234567.0;
  r.real[kPe][13] = 10000000.0;
  WriteStationClimateFile("c:\\w.cli", r);
  StationRecord back;
  ReadStationClimateFile("c:\\w.cli", &back);
  EXPECT_DOUBLE_EQ(back.real[kRg][13], 1234567.0);
  EXPECT_DOUBLE_EQ(back.real[kEto][13], 123456.7);
  EXPECT_DOUBLE_EQ(back.real[kPe][13], 10000000.0);
  std::string annual = SplitLines(drive.Read("c:\\w.cli"))[18];
  EXPECT_EQ(annual.substr(annual.size() - 30),
            " 1234567.0 123456.7 10000000.0");
}

TEST(StationFile, PresetAndDecimalDegrees) {
  StationRecord r;
  PresetStationRecord(&r);
  EXPECT_EQ(r.name, "NIN");
  EXPECT_EQ(r.lat_min, 999);
  EXPECT_EQ(r.altitude, 9999);
  EXPECT_EQ(r.real[kHbs][3], 9999);
  EXPECT_EQ(r.real[kHrm][13], 999);
  EXPECT_EQ(r.real[kTmini][1], 99);
  EXPECT_EQ(r.integer[kFtmaxeDay][1], 99);
  EXPECT_EQ(r.integer[kPptmaxYear][1], 999);
  EXPECT_EQ(r.extreme_month[4], 99);
  EXPECT_EQ(r.years[kPe], 999);

  EXPECT_DOUBLE_EQ(DecimalDegrees(19, 30), 19.5);
  EXPECT_DOUBLE_EQ(DecimalDegrees(19, 999), 999.0);
  EXPECT_DOUBLE_EQ(DecimalDegrees(999, 10), 999.0);
}

TEST(StationFile, ShortMonthLineContinuesOnTheNext) {
  testing::TempDrive drive;
  StationRecord r = testing::SampleStationRecord();
  std::vector<std::string> lines = SplitLines(StationFileText(r));
  // Drop January's last value: February's first value fills it, the rest of
  // February's line is skipped.
  lines[6] = lines[6].substr(0, lines[6].rfind(' '));
  drive.Write("c:\\x.cli", testing::CrLf(lines));
  TextFile file("c:\\x.cli");
  StationMonthLines back = ReadStationMonthLines(file);
  EXPECT_DOUBLE_EQ(back.record.real[kPe][1], r.real[kTmaxe][2]);
  EXPECT_DOUBLE_EQ(back.record.real[kTmaxe][2], r.real[kTmaxe][3]);
  // Read whole, the file runs out of numbers before its last line.
  StationRecord whole;
  EXPECT_THROW(ReadStationClimateFile("c:\\x.cli", &whole), platform::IoError);
}

// A plan that keeps some fields (in some months) stores those and leaves the
// rest as they were, but checks every field it reads: a bad number in one it
// does not keep still stops the read.
TEST(StationFile, OnlyKeptFieldsAreStoredAndAllAreChecked) {
  testing::TempDrive drive;
  const std::string good = StationFileText(testing::SampleStationRecord());
  drive.Write("c:\\k.cli", good);
  StationRecord r;
  ReadStationClimateFile("c:\\k.cli", &r);
  const std::uint64_t kept = SeriesFields({kTmed, kPe});
  const std::uint16_t months = (1 << 3) | (1 << 11);
  for (const StationReadPlan& plan :
       {StationReadPlan{.kept_fields = kept},
        StationReadPlan{.kept_fields = kept, .kept_months = months}}) {
    StationRecord got;
    PresetStationRecord(&got);
    ReadStationClimateFile("c:\\k.cli", &got, plan);
    for (int i = 0; i < kAllFields; ++i) {
      const StationField& field = kStationFields[i];
      for (int m = 1; m <= kAnnual; ++m) {
        SCOPED_TRACE(std::string(field.key) + " " + std::to_string(m));
        // The annual line follows the fields alone.
        const bool keeps = ((kept >> i) & 1) != 0 &&
                           (m == kAnnual || ((plan.kept_months >> m) & 1) != 0);
        if (field.is_real) {
          EXPECT_EQ(
              got.real[field.index][m],
              keeps ? r.real[field.index][m] : RealSeriesCode(field.index));
        } else {
          EXPECT_EQ(got.integer[field.index][m], IntFieldCode(field.index));
        }
      }
    }
  }
  // A line's first field (an unkept real) spoilt: the annual line, and a
  // month the plan does not keep.
  for (int line : {18, 9}) {
    SCOPED_TRACE(line);
    std::vector<std::string> lines = SplitLines(good);
    lines[line].replace(lines[line].find_first_not_of(' '), 1, "x");
    drive.Write("c:\\k.cli", testing::CrLf(lines));
    StationRecord got;
    EXPECT_THROW(
        ReadStationClimateFile("c:\\k.cli", &got,
                               {.kept_fields = kept, .kept_months = months}),
        platform::IoError);
  }
}

// Malformed files never crash a reader: they raise the platform's error, which
// names the file. A file cut short is one of them: its missing numbers never
// read as zeros.
TEST(StationFile, MalformedFilesRaiseTheInputError) {
  testing::TempDrive drive;
  std::string good = StationFileText(testing::SampleStationRecord());
  std::vector<std::string> lines = SplitLines(good);
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<std::string> letters = lines, decimal_int = lines,
                           junk_line = lines, long_token = lines,
                           ctrl_z_line = lines;
  letters[8].replace(3, 4, "abcd");
  decimal_int[4] = "    19.5    30    99    15  2250  1951  2010";
  std::string junk;
  for (int i = 0; i < 300; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
  junk_line[10] = junk;
  long_token[12] = std::string(10000, '5');
  // "42.4" as "4", Ctrl-Z, "2.4": January's last number reads as 4 and the
  // file ends there, so February's numbers are missing.
  ctrl_z_line[6].insert(ctrl_z_line[6].rfind(' ') + 2, "\x1a");
  Case cases[] = {
      {"letters in a real field", testing::CrLf(letters)},
      {"decimal in an integer field", testing::CrLf(decimal_int)},
      {"binary junk", testing::CrLf(junk_line)},
      {"token of 10000 bytes", testing::CrLf(long_token)},
      {"cut in the middle", good.substr(0, good.size() / 2)},
      {"cut before the last number",
       good.substr(0, good.find_last_of(' ', good.size() - 3))},
      {"empty", ""},
      {"Ctrl-Z inside",
       good.substr(0, good.size() / 2) + "\x1a" + good.substr(good.size() / 2)},
      {"Ctrl-Z inside a line's last number", testing::CrLf(ctrl_z_line)},
      {"1e999 in a real field", ReplaceFirst(good, "   21.0", "  1e999")},
      {"4294967297 in a year", ReplaceFirst(good, "  1951", " 4294967297")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    drive.Write("c:\\bad.cli", c.bytes);
    StationRecord r;
    try {
      ReadStationClimateFile("c:\\bad.cli", &r);
      ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
      EXPECT_NE(std::strstr(e.what(), "c:\\bad.cli"), nullptr) << e.what();
    }
  }
  StationRecord r;
  EXPECT_THROW(ReadStationClimateFile("c:\\missing.cli", &r),
               platform::IoError);
}

}  // namespace
}  // namespace sirvela::stationdb
