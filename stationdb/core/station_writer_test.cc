// The station file writer against a file whose every field was checked by
// hand against the field table: widths, decimals, signs, the coordinates
// line and the widths of the extreme-month and years-of-record lines.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"
#include "testing/test_drive.h"

namespace sirvela::stationdb {
namespace {

// Every value differs from its neighbours and has two decimals, so a wrong
// width, decimal count or field order changes the text. Month 13 is the
// annual line.
StationRecord KnownRecord() {
  StationRecord r;
  r.name = "ESTACION, DE PRUEBA \xA5";
  r.key = "OBS 12345";
  r.organisation = "ORG. CNA, GERENCIA";
  r.lat_deg = 19;
  r.lat_min = 30;
  r.lon_deg = 99;
  r.lon_min = 7;
  r.altitude = 2250;
  r.first_year = 1951;
  r.last_year = 2010;
  for (int s = 0; s < kRealSeriesCount; ++s) {
    for (int m = 1; m <= 13; ++m) {
      double v = 10 * (s % 9 + 1) + m * 0.13;
      r.real[s][m] = (s == kTmine || s == kTmini) ? -v : v;
    }
  }
  for (int f = 0; f < kIntFieldCount; ++f) {
    for (int m = 1; m <= 13; ++m)
      r.integer[f][m] = f % 2 == 0 ? m + f : 1900 + 7 * f + m;
  }
  const int months[7] = {12, 1, 7, 8, 9, 3, 2};
  for (int i = 0; i < 7; ++i) r.extreme_month[i + 1] = months[i];
  for (int i = 0; i < 30; ++i) r.years[i] = 10 + i;
  return r;
}

std::string Expected() {
  std::ifstream in(std::string(SIRVELA_SOURCE_DIR) +
                       "/stationdb/core/testdata/writer_expected.cli",
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StationWriter, WritesTheHandCheckedFile) {
  const std::string expected = Expected();
  ASSERT_EQ(expected.size(), 4969u);
  EXPECT_EQ(StationFileText(KnownRecord()), expected);

  testing::TempDrive drive;
  WriteStationClimateFile("c:\\known.cli", KnownRecord());
  EXPECT_EQ(drive.Read("c:\\known.cli"), expected);
}

// A real is writable when it is a number whose text reads back as one token;
// the check answers without writing the text where it can.
TEST(StationWriter, WritableRealsAreThoseThatReadBackWhole) {
  const double values[] = {0,     -1e39, 9.99e39, 1e40,  -1e40, 1e61,
                           -1e61, 1e62,  -1e62,   1e300, NAN,   INFINITY,
                           -0.0,  12.34, 1e15,    -1e21};
  for (double v : values)
    for (int d : {0, 1, 2, 20, 21, 22, 30}) {
      SCOPED_TRACE(::testing::Message() << v << " " << d);
      EXPECT_EQ(StationRealWritable(v, d),
                std::isfinite(v) && RealText(v, 1, d).size() <= 64);
    }
  EXPECT_TRUE(StationRealWritable(-9.99e39, 21));
  EXPECT_FALSE(StationRealWritable(-1e62, 1));
}

}  // namespace
}  // namespace sirvela::stationdb
