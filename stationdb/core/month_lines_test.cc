/*
 * Builds station records with the test kit, turns them into file text, damages chosen bytes and
 * reads the result back through a TextFile on a temporary drive. The edits replace bytes one for
 * one, so line starts and columns stay where they were and the damaged number is the one thing
 * under test. The identification cells are checked without a file, from records filled by hand, so
 * a reading error cannot show up there as a wrong cell.
 */
#include "stationdb/core/month_lines.h"

#include <gtest/gtest.h>

#include "platform/io_error.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb {
namespace {

// The byte offset of the start of 1-based line `line` in `text`.
size_t LineStart(const std::string& text, int line) {
  size_t at = 0;
  for (int i = 1; i < line; ++i) at = text.find("\r\n", at) + 2;
  return at;
}

TEST(MonthLines, CleanOrganisation) {
  // The prefix is found in either case and the blank after it goes too; "org." alone, one
  // character short of five, leaves an empty text. Byte F1 comes through as it is while the ASCII
  // letters are raised.
  struct {
    const char* in;
    const char* want;
  } cases[] = {
      {"Org. Comision Nacional", "COMISION NACIONAL"},
      {"ORG. CNA", "CNA"},
      {"Servicio Meteorologico", "SERVICIO METEOROLOGICO"},
      // Five characters go wherever "ORG." stands.
      {"Ver org. cna", "RG. CNA"},
      {"org.", ""},
      {"se\xF1or", "SE\xF1OR"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(CleanOrganisation(c.in), c.want);
  }
}

TEST(MonthLines, ReadsLinesOneToEighteenOnly) {
  testing::TempDrive drive;
  StationRecord r = testing::SampleStationRecord("EL CARMEN, CAMP.");
  r.organisation = "Org. cna, gerencia";
  // One part at 999 is enough to make the decimal latitude 999.0, though the degrees stay 19.
  r.lat_min = 999;
  r.real[kTmini][7] = -3.25;
  r.integer[kFtmaxeDay][5] = 5;
  std::string text = StationFileText(r);
  // Junk from line 19 on is never read.
  text.replace(LineStart(text, 19), 5, "junk!");
  drive.Write("c:\\s\\a.cli", text);
  TextFile file("c:\\s\\a.cli");
  StationMonthLines s = ReadStationMonthLines(file);
  EXPECT_EQ(s.record.name, "EL CARMEN, CAMP.");
  EXPECT_EQ(s.record.key, "15001");
  EXPECT_EQ(s.record.organisation, "CNA, GERENCIA");
  EXPECT_EQ(s.record.lat_deg, 19);
  EXPECT_EQ(s.record.lat_min, 999);
  EXPECT_DOUBLE_EQ(s.lat_decimal, 999.0);
  // 99 degrees and 15 minutes: 99 + 15/60.
  EXPECT_DOUBLE_EQ(s.lon_decimal, 99.25);
  EXPECT_DOUBLE_EQ(s.record.altitude, 2250);
  EXPECT_EQ(s.record.last_year, 2010);
  EXPECT_DOUBLE_EQ(s.record.real[kTmini][7], -3.25);
  EXPECT_DOUBLE_EQ(s.record.real[kPpt][12], 6.7);
  EXPECT_DOUBLE_EQ(s.record.real[kPe][1], 5.0);  // 5.04 written :8:1
  EXPECT_EQ(s.record.integer[kFtmaxeDay][5], 5);
  EXPECT_EQ(s.record.integer[kFtminiYear][12], 1987);
}

TEST(MonthLines, ShortAndMalformedFiles) {
  testing::TempDrive drive;
  // A file cut short is an error naming it, not a station of zeros.
  drive.Write("c:\\s\\short.cli", "VAND_SIRV1\r\nN\r\nK\r\nO\r\n  19  30\r\n");
  EXPECT_THROW(
      {
        TextFile file("c:\\s\\short.cli");
        ReadStationMonthLines(file);
      },
      platform::IoError);

  std::string text = StationFileText(testing::SampleStationRecord());
  std::string altitude = text;  // an altitude with decimals is not an integer
  altitude.replace(altitude.find("  2250"), 6, "2250.5");
  drive.Write("c:\\s\\alt.cli", altitude);
  EXPECT_THROW(
      {
        TextFile file("c:\\s\\alt.cli");
        ReadStationMonthLines(file);
      },
      platform::IoError);
  std::string letter = text;  // a letter in a month column
  // All fields are kept by default, but the letter would be refused in a dropped field as well.
  letter[LineStart(letter, 12) + 3] = 'x';
  drive.Write("c:\\s\\letter.cli", letter);
  EXPECT_THROW(
      {
        TextFile file("c:\\s\\letter.cli");
        ReadStationMonthLines(file);
      },
      platform::IoError);
}

TEST(MonthLines, StationIdCells) {
  StationMonthLines s;
  s.record = testing::SampleStationRecord("LA PAZ, B.C.S.");
  s.record.organisation = "CNA, GERENCIA";
  s.lat_decimal = 19.5;
  s.lon_decimal = 99.25;
  StationMonthLines missing = s;
  missing.record.lat_min = 999;
  missing.lat_decimal = 999.0;
  missing.record.altitude = 9999;
  missing.record.first_year = 9999;
  VariableFlags all{};
  all.fill(1);
  VariableFlags some{};
  // The index is the item number, and item 2 writes two cells, degrees and minutes, so four
  // selected items give five cells. "xxxx" fills the minutes' width of 4 and gets two blanks in
  // the cells of width 6.
  some[2] = some[3] = some[6] = some[8] = 1;
  some[9] = 2;  // only 1 selects
  struct {
    const char* what;
    const StationMonthLines& station;
    const VariableFlags& flags;
    const char* marker;
    std::string want;
  } cases[] = {
      {"all", s, all, "9999",
       "\"LA PAZ  B.C.S.\",  19,  30, 19.50,  99,  15, 99.25,  2250,"
       "\"CNA, GERENCIA\",  1951,  2010,"},
      {"codes", missing, some, "xxxx", "  19,xxxx,  xxxx,  xxxx,  xxxx,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CellText out;
    AppendStationIdCells(c.station, c.marker, c.flags, &out);
    EXPECT_EQ(out.bytes(), c.want);
  }
}

}  // namespace
}  // namespace sirvela::stationdb
