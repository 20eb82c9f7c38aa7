/*
 * Pins down how monthly temperatures become crop ratings, degree days and chill hours, and how
 * these reach the CSV. The first tests call the calculations directly, and the reader test reads
 * back a station file it has just written. The row tests share a fixture whose values for month 1
 * can be worked by hand. Text is compared exactly, so a changed width or space fails.
 */
#include "cropclim/thermeff/thermal.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/station_kit.h"

namespace sirvela::cropclim::thermeff {
namespace {

using stationdb::VariableFlags;

VariableFlags Only(std::initializer_list<int> items) {
  VariableFlags f{};
  for (int k : items) f[k] = 1;
  return f;
}

// The name must not exceed 70 characters: the subtraction is unsigned and would wrap round to a
// huge count.
std::string Padded70(const std::string& name) {
  return name + std::string(70 - name.size(), ' ');
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find("\r\n") + 2);
}

// A value outside a table rates 0 there: 17.9 lies just below the 18 where CTMAX starts, while
// 16.5 still earns 4 from CTMIN. The total is the plain sum.
TEST(RateTemperature, ScoresAgainstTheStoredTables) {
  const CropRecord crop = NewCropRecord();  // CTMAX 18..38, CTMIN -2..22
  struct Case {
    double x, y, ctmax, ctmin;
  } cases[] = {
      {30, 18, 5, 5}, {33, 12, 4, 1}, {34, 25, 2, 0},     {18, -2, 0, 0},
      {38, 22, 0, 0}, {36, 21, 1, 1}, {17.9, 16.5, 0, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    TemperatureRating r = RateTemperature(crop.ctmax, crop.ctmin, c.x, c.y);
    EXPECT_EQ(r.ctmax, c.ctmax);
    EXPECT_EQ(r.ctmin, c.ctmin);
    EXPECT_EQ(r.it, c.ctmax + c.ctmin);
  }
  // The table is not sorted: a descending table puts every value at its ends.
  std::array<double, 10> down = {38, 36, 34, 34, 32, 29, 27, 24, 21, 18};
  EXPECT_EQ(RateTemperature(down, down, 30, 30).ctmax, 0);
}

// Degree days are days x (mean - base): 30 x (15.5 - 10) = 165, and a mean below the base gives 0,
// not a negative sum. The missing-value mark 99 comes back unchanged.
TEST(Thermal, DegreeDaysAndChillHours) {
  EXPECT_EQ(MonthlyDegreeDays(31, 10, 10), 0);
  EXPECT_DOUBLE_EQ(MonthlyDegreeDays(30, 10, 15.5), 165);
  EXPECT_EQ(MonthlyDegreeDays(31, 10, 5), 0);
  EXPECT_EQ(DaMotaMonthlyChillHours(17.1), 0);
  EXPECT_DOUBLE_EQ(DaMotaMonthlyChillHours(5), 342.5);
  EXPECT_EQ(DaMotaMonthlyChillHours(99), 99);
}

// Commas become spaces, so the text cannot split a CSV cell. A short organisation is padded to 15
// characters, a longer one is kept whole.
TEST(Thermal, ReaderCleansNameAndOrganisation) {
  testing::TempDrive drive;
  stationdb::StationRecord r = testing::SampleStationRecord("LA PAZ, B.C.S.");
  r.organisation = "org. cna";
  r.lat_min = 999;
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\x.cli", r);
  StationMonths s;
  stationdb::TextFile first("c:\\vnd\\sirv24\\x.cli");
  ReadStationMonths(first, &s);
  EXPECT_EQ(s.name, Padded70("LA PAZ  B.C.S."));
  EXPECT_EQ(s.organisation, "CNA            ");
  EXPECT_EQ(s.latitude, 999);
  EXPECT_DOUBLE_EQ(s.longitude, 99.25);

  r.organisation = "Servicio, Meteorologico Nacional";
  testing::WriteStation(drive, "c:\\vnd\\sirv24\\x.cli", r);
  stationdb::TextFile second("c:\\vnd\\sirv24\\x.cli");
  ReadStationMonths(second, &s);
  EXPECT_EQ(s.organisation, "SERVICIO  METEOROLOGICO NACIONAL");
}

class ThermalRows : public ::testing::Test {
 protected:
  void SetUp() override {
    s.record = testing::SampleStationRecord();
    s.name = Padded70("ESTACION");
    s.organisation = "CNA            ";
    s.latitude = 19.5;
    s.longitude = 99.25;
    // A maximum of 30 rates 5 and a minimum of 4 rates 1, so IT is 6. The mean gives 31 x (17 -
    // 10) = 217 degree days.
    s.record.real[stationdb::kTmax][1] = 30.0;
    s.record.real[stationdb::kTmin][1] = 4.0;
    s.record.real[stationdb::kTmed][1] = 17.0;
    crop = NewCropRecord();
    crop.base_temperature = 10;
  }
  StationMonths s;
  CropRecord crop;
  const std::string tail = ",\"" + Padded70("ESTACION") + "\",\"MAIZ\"\r\n";
};

TEST_F(ThermalRows, NoItemSelected) {
  std::string rows = WriteThermalRows(s, crop, Only({1}), "9999");
  EXPECT_EQ(FirstLine(rows),
            "     1,   5.0,   1.0,   6.0, 217.0,   0.3" + tail);
  size_t lines = 0;
  // Steps over the CRLF just found; otherwise the search would find it again without end.
  for (size_t p = 0; (p = rows.find("\r\n", p)) != std::string::npos; p += 2)
    ++lines;
  EXPECT_EQ(lines, 12u);
  // Searching back from size - 3 passes over the closing CRLF and finds the one before the last
  // row.
  EXPECT_EQ(rows.substr(rows.rfind("\r\n", rows.size() - 3) + 2, 7), "    12,");
}

TEST_F(ThermalRows, SelectedItemsAndMarkers) {
  s.record.lat_deg = 999;
  s.latitude = 999;
  s.record.real[stationdb::kTmvap][1] = 9999;
  // A missing maximum blanks CTMIN and IT as well as CTMAX, although the minimum is present. The
  // two results drawn from the mean stay.
  s.record.real[stationdb::kTmax][1] = 99;
  VariableFlags flags = Only({2, 3, 6, 7, 11, 23, 36});
  EXPECT_EQ(FirstLine(WriteThermalRows(s, crop, flags, "****")),
            "****,  30,  ****,  2250,\"CNA            \",     1,   2,1961,  "
            "****,  0.25,"
            "  ****,  ****,  ****, 217.0,   0.3" +
                tail);
  s.record.real[stationdb::kTmed][1] = 99;
  s.record.real[stationdb::kTmax][1] = 30;
  EXPECT_EQ(FirstLine(WriteThermalRows(s, crop, Only({}), "9999")),
            "     1,   5.0,   1.0,   6.0,  9999,  9999" + tail);
  EXPECT_EQ(ThermalHeader(flags),
            "LATG, MIN,  LATD,   ALT,ORG              ,   MES,FEC,TMAXE,  "
            "TVAP,   LLA,"
            " ctmax, ctmin,    it,   gd1,   Hfr,\"01=Estaci\xA2"
            "n (localidad)" +
                std::string(47, ' ') + "\",\"Cultivo\"\r\n");
}

// Item lines are padded to 54 characters. One literal is split after \xED because the a that
// follows is a hexadecimal digit and would be read as part of the escape.
TEST(ThermalLegend, LinesByteForByte) {
  EXPECT_EQ(ThermalLegend(Only({1, 6, 8})),
            "06 = ALTURA" + std::string(43, ' ') + "\r\n" +
                "08 = A\xA5"
                "O_INICIAL" +
                std::string(38, ' ') + "\r\n" +
                "ctmax=Calificacion Por Temperatura M\xE1xima\r\n"
                "ctmin=Calificacion Por Temperatura M\xEDnima\r\n"
                "it=Valor del Indice de temperatura\r\n"
                "gd1=Grados D\xED"
                "as de desarrollo\r\n"
                "hfr=Horas Frio Mensual por Metodo de Damota\r\n"
                "\"01 = Estaci\xA2"
                "n (localidad)\"\r\n"
                "\"Cultivo\"\r\n");
}

}  // namespace
}  // namespace sirvela::cropclim::thermeff
