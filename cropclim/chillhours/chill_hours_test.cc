/*
 * Pins the exact text of the chill hours header, row and legend, blanks included. The fixture
 * holds a station with known winter temperatures and a default crop. A test may alter s or crop
 * first, since Row formats them as they are when it is called.
 */
#include "cropclim/chillhours/chill_hours.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/station_kit.h"

namespace sirvela::cropclim::chillhours {
namespace {

using stationdb::VariableFlags;

class ChillHoursRow : public ::testing::Test {
 protected:
  void SetUp() override {
    s.record = testing::SampleStationRecord();
    // 70 characters, the width of the station cell in the header (23 characters and 47 blanks).
    s.name = "ESTACION" + std::string(62, ' ');
    s.latitude = 19.5;
    s.longitude = 99.25;
    auto& tmed = s.record.real[stationdb::kTmed];
    // temde becomes (5 + 6) / 2 = 5.5, and Weinberger 2170.44 - 132.79 * 5.5 = 1440.1.
    tmed[1] = 5.0;
    tmed[2] = 7.0;
    tmed[11] = 8.0;
    tmed[12] = 6.0;
    crop = NewCropRecord();  // 850 chill units
  }
  std::string Row(const VariableFlags& flags = {}) {
    return WriteChillHoursRow(s, crop, flags, "9999");
  }
  StationMonths s;
  CropRecord crop;
  const std::string tail =
      "\"ESTACION" + std::string(62, ' ') + "\",\"MAIZ\"\r\n";
};

// Romo is the mean of the other two, (1198.9 + 1440.1) / 2 = 1319.5. All three exceed 850, so each
// flag is 1.
TEST_F(ChillHoursRow, ThreeMethodsAgainstTheCrop) {
  EXPECT_EQ(
      Row(),
      "   5.5, 850.0,1198.9,  348.9, 1,1440.1,  590.1, 1,1319.5,  469.5, 1," +
          tail);
}

TEST_F(ChillHoursRow, MissingNovemberLeavesWeinberger) {
  // Romo needs Da Mota and falls with it; Weinberger rests on December and January alone.
  s.record.real[stationdb::kTmed][11] = 99;
  EXPECT_EQ(
      Row(),
      "   5.5, 850.0,  9999,   9999, 9,1440.1,  590.1, 1,  9999,   9999, 9," +
          tail);
  // With January missing as well no method is left. The marker follows the caller, but flag 9
  // stays.
  s.record.real[stationdb::kTmed][1] = 99;
  EXPECT_EQ(
      WriteChillHoursRow(s, crop, {}, "****"),
      "  ****, 850.0,  ****,   ****, 9,  ****,   ****, 9,  ****,   ****, 9," +
          tail);
}

TEST_F(ChillHoursRow, WarmWinterAndEqualRequirement) {
  // Weinberger is 2170.44 - 132.79 * 20 = -485.4, and Romo is half of that because Da Mota adds 0.
  for (int m = 1; m <= 12; ++m) s.record.real[stationdb::kTmed][m] = 20.0;
  crop.required_chill_units = 0;
  // Da Mota gives 0 (equal to the requirement: flag 1); Weinberger goes
  // negative.
  EXPECT_EQ(
      Row(),
      "  20.0,   0.0,   0.0,    0.0, 1,-485.4, -485.4, 0,-242.7, -242.7, 0," +
          tail);
}

TEST_F(ChillHoursRow, StationItemsWithoutOrganisation) {
  VariableFlags flags{};
  // Seven flags yield five cells: 7 and 13 add none here, though the legend has a line for each.
  // Latitude 19.5 is split into 19 and 30.
  for (int k : {1, 2, 5, 6, 7, 9, 13}) flags[k] = 1;
  std::string row = Row(flags);
  EXPECT_EQ(row.substr(0, 37), "  19,  30, 99.25,  2250,  2010,   5.5");
  EXPECT_EQ(ChillHoursHeader(flags),
            "LATG, MIN,  LOND,   ALT,  A\xA5"
            "OF,"
            " Temde,hfrCul,chillhoursda,compar1,cu,hrf2we,compar2,cu,hfr3ro,"
            "compar3,cu,"
            "\"01=Estaci\xA2"
            "n (localidad)" +
                std::string(47, ' ') + "\",\"Cultivo\"\r\n");
}

TEST(ChillHoursLegend, LinesAndTheirBlanks) {
  VariableFlags flags{};
  flags[7] = 1;
  flags[13] = 1;
  std::string legend = ChillHoursLegend(flags);
  std::vector<std::string> lines;
  // Only text closed by CRLF counts as a line, so the total of 15 also shows that the last line is
  // closed.
  for (size_t start = 0, end;
       (end = legend.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(legend.substr(start, end - start));
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "07 = ORGANIZACION" + std::string(37, ' '));
  EXPECT_EQ(lines[1], "13 = TEMP. MED. (AMBIENTE)" + std::string(28, ' '));
  EXPECT_EQ(lines[2], "Temde  = Temperatura Promedio de Diciembre y Enero" +
                          std::string(24, ' '));
  EXPECT_EQ(lines[3],
            "hfrCul = Horas Fr\xED"
            "o Requeridas por el Cultivo" +
                std::string(29, ' '));
  const std::string cu =
      "cu     = Se cumplen los requerimientos de Horas Fr\xED"
      "o del Cultivo? 0=no, 1=S\xED";
  EXPECT_EQ(lines[6], cu);
  EXPECT_EQ(lines[9], cu);
  EXPECT_EQ(lines[12], cu);
  const size_t lengths[] = {74, 74, 80, 74, 76, 74, 74, 76, 74, 74, 76};
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(lines[2 + i].size(), lengths[i]) << lines[2 + i];
  EXPECT_EQ(lines[4].substr(0, 15), "chillhoursda = ");
  EXPECT_EQ(lines[11].substr(0, 8), "compar3=");
  EXPECT_EQ(lines[13],
            "\"01 = Estaci\xA2"
            "n (localidad)\"");
  EXPECT_EQ(lines[14], "\"Cultivo\"");
}

}  // namespace
}  // namespace sirvela::cropclim::chillhours
