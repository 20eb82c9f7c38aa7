/*
 * Tests how the estimation settings are written and read back, the texts of the methods and the
 * checks on the coefficients. The file tests share a fixture with a temporary drive, and each
 * writes the settings file it needs. Reading only parses, so odd numbers come back as they stand;
 * replacing them is left to the separate Checked functions, which are tested without a file.
 */
#include "stationdb/climate/est_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/io_error.h"
#include "testing/test_drive.h"

namespace sirvela::stationdb {
namespace {

using testing::CrLf;

class EstSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    drive.Write("c:\\vnd\\sirv24\\cc1.txt", "");
  }  // the install folder
  testing::TempDrive drive;
};

TEST_F(EstSettingsTest, MissingFileGivesDefaults) {
  EstimationSettings s;
  // Set to something other than the default, so the test shows that a failed read resets the
  // struct and does not leave it as it was.
  s.pe_method = 4;
  EXPECT_FALSE(ReadEstimationSettings(kEstimationSettingsPath, &s));
  EXPECT_EQ(s.pe_method, 1);
  EXPECT_EQ(s.rg_method, 1);
  EXPECT_EQ(s.eto_method, 1);
  EXPECT_EQ(s.reddy_location, 0);
  EXPECT_DOUBLE_EQ(s.pan_factor, 0.83);
  EXPECT_DOUBLE_EQ(s.coef_a, 0.22);
  EXPECT_DOUBLE_EQ(s.coef_b, 0.54);
}

TEST_F(EstSettingsTest, WritesSevenLinesAndReadsThemBack) {
  WriteEstimationSettings(kEstimationSettingsPath, EstimationSettings{});
  EXPECT_EQ(drive.Read(kEstimationSettingsPath),
            CrLf({"1", "1", "1", "0", "0.83", "0.22", "0.54"}));

  EstimationSettings wide{5, 0, 3, 1, 100, 4, 0.015};
  WriteEstimationSettings(kEstimationSettingsPath, wide);
  // The double nearest to 0.015 lies just below it, so two decimals give 0.01 and not 0.02.
  EXPECT_EQ(drive.Read(kEstimationSettingsPath),
            CrLf({"5", "0", "3", "1", "100.00", "4.00", "0.01"}));

  // Read in free format, the rest of each line skipped, nothing validated.
  drive.Write(kEstimationSettingsPath,
              "  7 x\n-1\r\n0\r\n1\r\n200 tina\r\n0\r\n  4.5\r\n");
  // The first line ends in a bare line feed and the others in CR LF; either must end a line.
  EstimationSettings s;
  EXPECT_TRUE(ReadEstimationSettings(kEstimationSettingsPath, &s));
  EXPECT_EQ(s.pe_method, 7);
  EXPECT_EQ(s.rg_method, -1);
  EXPECT_EQ(s.eto_method, 0);
  EXPECT_EQ(s.reddy_location, 1);
  EXPECT_DOUBLE_EQ(s.pan_factor, 200);
  EXPECT_DOUBLE_EQ(s.coef_a, 0);
  EXPECT_DOUBLE_EQ(s.coef_b, 4.5);
}

TEST_F(EstSettingsTest, ShortFileKeepsDefaultsForMissingLines) {
  drive.Write(kEstimationSettingsPath, CrLf({"0", "2", "3"}));
  EstimationSettings s;
  // True means that the file was there, not that it held all seven values.
  EXPECT_TRUE(ReadEstimationSettings(kEstimationSettingsPath, &s));
  EXPECT_EQ(s.pe_method, 0);
  EXPECT_EQ(s.rg_method, 2);
  EXPECT_EQ(s.eto_method, 3);
  EXPECT_EQ(s.reddy_location, 0);
  EXPECT_DOUBLE_EQ(s.pan_factor, 0.83);
  EXPECT_DOUBLE_EQ(s.coef_b, 0.54);
}

// The third line must be a whole number, so 1.5 fails there, although the last three lines take
// decimals.
TEST_F(EstSettingsTest, TextWhereANumberStandsThrows) {
  drive.Write(kEstimationSettingsPath,
              CrLf({"1", "1", "1.5", "0", "0.83", "0.22", "0.54"}));
  EstimationSettings s;
  EXPECT_THROW(ReadEstimationSettings(kEstimationSettingsPath, &s),
               platform::IoError);
  drive.Write(kEstimationSettingsPath,
              CrLf({"1", "1", "1", "0", "ocho", "0.22", "0.54"}));
  EXPECT_THROW(ReadEstimationSettings(kEstimationSettingsPath, &s),
               platform::IoError);
}

TEST(EstSettings, MethodTexts) {
  EXPECT_EQ(PeMethodText(2), " Orosky-Mockus ");
  EXPECT_EQ(PeMethodText(5), " No estimar");
  // A number past the last method gives an empty text, which matters because the reader lets such
  // numbers through.
  EXPECT_EQ(PeMethodText(6), "");
  EXPECT_EQ(RgMethodText(0), " Prescot ");
  EXPECT_EQ(RgMethodText(3), " Black");
  EXPECT_EQ(RgMethodText(255), "");
  EXPECT_EQ(EtoMethodText(0), " thornthwaite ");
  EXPECT_EQ(EtoMethodText(3), " Tanque tipo A ");
  EXPECT_EQ(EtoMethodText(-1), "");
  EXPECT_STREQ(kEtoMethods[3].editor_item, "Tanque tipo \"A\"");
}

// The limits themselves pass: 0.01 is kept by all three checks and 4 by both coefficients, while
// 4.01 survives only as a pan factor. The pan factor falls back to 0.8 here, not to the 0.83 that
// a missing file gives.
TEST(EstSettings, CheckedCoefficients) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double in, pan, a, b;
  } cases[] = {
      {0, 0.8, 0.22, 0.54},     {0.005, 0.8, 0.22, 0.54},
      {0.01, 0.8, 0.01, 0.01},  {0.3, 0.8, 0.3, 0.3},
      {0.5, 0.5, 0.5, 0.5},     {4, 4, 4, 4},
      {4.01, 4.01, 0.22, 0.54}, {100, 100, 0.22, 0.54},
      {200, 0.8, 0.22, 0.54},   {-1, 0.8, 0.22, 0.54},
      {nan, 0.8, 0.22, 0.54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(CheckedPanFactor(c.in), c.pan);
    EXPECT_DOUBLE_EQ(CheckedCoefA(c.in), c.a);
    EXPECT_DOUBLE_EQ(CheckedCoefB(c.in), c.b);
  }
}

}  // namespace
}  // namespace sirvela::stationdb
