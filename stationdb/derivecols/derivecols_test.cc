#include "stationdb/derivecols/derivecols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/io_error.h"
#include "platform/ui/application.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/derivecols/derivecols_form.h"
#include "testing/file_limit.h"
#include "testing/station_kit.h"

namespace sirvela::stationdb::derivecols {
namespace {

using platform::ui::Application;
using testing::CrLf;

constexpr char kStation1[] = "c:\\vnd\\sirv24\\est\\x01.cli";
constexpr char kStation2[] = "c:\\vnd\\sirv24\\est\\x02.cli";
constexpr std::uint8_t kNone = 255;  // a method number that names no method

// A station at 20 deg N, 1000 m, with the same month twelve times: tmed 20,
// hrm 60, hbs 248 (8 h a day in January), ev 150, ppt 100, ndlla 10, ndd 10,
// ndmn 10, ndn 11, Rg 400, Eto 150 and Pe missing.
StationRecord HandStation() {
  StationRecord r = testing::SampleStationRecord("HECHA A MANO");
  r.lat_deg = 20;
  r.lat_min = 0;
  r.altitude = 1000;
  for (int m = 1; m <= 12; ++m) {
    r.real[kTmed][m] = 20;
    r.real[kHrm][m] = 60;
    r.real[kHbs][m] = 248;
    r.real[kEv][m] = 150;
    r.real[kPpt][m] = 100;
    r.real[kNdlla][m] = 10;
    r.real[kNdd][m] = 10;
    r.real[kNdmn][m] = 10;
    r.real[kNdn][m] = 11;
    r.real[kRg][m] = 400;
    r.real[kEto][m] = 150;
    r.real[kPe][m] = 9999;
  }
  r.real[kRg][13] = 400;
  r.real[kEto][13] = 1800;
  r.real[kPe][13] = 0;
  return r;
}

DeriveSettings Methods(std::uint8_t pe, std::uint8_t eto, std::uint8_t rg) {
  return DeriveSettings{pe, rg, eto, 0, 0.83, 0.22, 0.54};
}

StationRecord ReadBack(const std::string& path) {
  StationRecord r;
  PresetStationRecord(&r);
  ReadStationClimateFile(path, &r, {.altitude_as_real = true});
  return r;
}

class DeriveTest : public ::testing::Test {
 protected:
  // Estimates `station` as a file and returns what the file holds afterwards.
  StationRecord Estimate(const StationRecord& station, DeriveSettings* s) {
    testing::WriteStation(drive, kStation1, station);
    EstimateStation(kStation1, kStation1, s);
    return ReadBack(kStation1);
  }
  testing::TempDrive drive;
};

// Expected values worked by hand from the formulas for the station above:
// January (day 15: Ra 642.80, N 10.914 h, n 8 h) and July (day 197: Ra 943.41,
// N 13.091 h, n 8 h), and the annual value, as the file holds them (:8:1).
TEST_F(DeriveTest, EachMethodOnAHandMadeStation) {
  struct Case {
    const char* what;
    DeriveSettings settings;
    int series;
    double jan, jul, year;
  } cases[] = {
      // 66.75 + 0.65 x 25; annual 12 x 83.
      {"Pe Blaney-Criddle", Methods(0, kNone, kNone), kPe, 83.0, 83.0, 996.0},
      // 10 x (1.27 x 10^0.75 - 0.0806 x 10^1.5) = 45.929; x 12 = 551.15.
      {"Pe Zierold y Palacios", Methods(1, kNone, kNone), kPe, 45.9, 45.9,
       551.2},
      // r = 150 / 100; f = 1.5 / (1.2 + 1.53) = 0.54945.
      {"Pe Ogrosky-Mockus", Methods(2, kNone, kNone), kPe, 54.9, 54.9, 659.3},
      // 0.9 x 150^0.75 = 38.6 < 100: 0.8 x 100.
      {"Pe Prescott-Anderson", Methods(3, kNone, kNone), kPe, 80.0, 80.0,
       960.0},
      // 150 / (10.96 / 10 + 0.945 x 150 / 100) = 59.678.
      {"Pe CP", Methods(4, kNone, kNone), kPe, 59.7, 59.7, 716.1},
      // Left as read; all twelve missing make an annual 0.
      {"Pe No estimar", Methods(5, kNone, kNone), kPe, 9999, 9999, 0.0},
      // I = 12 x 4^1.514 = 97.881, a = 2.14124; 1.6 x (200 / I)^a x 31 x N /
      // 357 x 10.
      {"ETo Thornthwaite", Methods(kNone, 0, kNone), kEto, 70.0, 84.0, 906.4},
      // 20 / 35 x 31 x 0.0133333 x 450 = 106.285 (hrm above 50).
      {"ETo Turc", Methods(kNone, 1, kNone), kEto, 106.3, 106.3, 1251.4},
      // 31 x Ra / 59 x 0.34 x 0.88 x 1.04 x 1.35 x sqrt(0.4).
      {"ETo Hargreaves", Methods(kNone, 2, kNone), kEto, 89.7, 131.7, 1338.8},
      // 0.83 x 150.
      {"ETo pan", Methods(kNone, 3, kNone), kEto, 124.5, 124.5, 1494.0},
      // Ra x (0.22 + 0.54 x 8 / N).
      {"Rg Prescott", Methods(kNone, kNone, 0), kRg, 395.8, 518.9, 476.6},
      // Ra x (0.29 x cos 20 + 0.52 x 8 / N).
      {"Rg Glover", Methods(kNone, kNone, 1), kRg, 420.2, 556.9, 508.3},
      // (1 - 2 / 31) x (1 + 0.8 x 8 / N) x 100 x (0.2 N / 3 + K cos 20) /
      // sqrt(0.6).
      {"Rg Reddy", Methods(kNone, kNone, 2), kRg, 369.8, 576.0, 466.3},
      // C = (1 + 5 + 9.35) / 31; Ra x (0.803 - 0.34 C - 0.45 C^2).
      {"Rg Black", Methods(kNone, kNone, 3), kRg, 337.0, 494.6, 420.6},
      // s = (10 + 30 + 77) / 31; Ra x (0.22 + 0.54 s).
      {"Rg Freere", Methods(kNone, kNone, 4), kRg, 1451.5, 2130.3, 1870.9},
      // C = (7.9 + 4.5 + 2.75) / 31, F = 0.59 x 1000^0.09; Ra x (0.5 + 0.3 cos
      // 20) x F x (C + (1 - C) x 8 / N).
      {"Rg Norero", Methods(kNone, kNone, 5), kRg, 476.8, 649.3, 585.6},
  };
  const StationRecord station = HandStation();
  testing::WriteStation(drive, kStation2, station);
  const StationRecord as_read =
      ReadBack(kStation2);  // values as the file holds them
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    StationRecord r = Estimate(station, &c.settings);
    EXPECT_DOUBLE_EQ(r.real[c.series][1], c.jan);
    EXPECT_DOUBLE_EQ(r.real[c.series][7], c.jul);
    EXPECT_DOUBLE_EQ(r.real[c.series][13], c.year);
    // Every other value is written back as read.
    for (int s = 0; s < kRealSeriesCount; ++s) {
      if (s == c.series) continue;
      EXPECT_EQ(r.real[s], as_read.real[s]) << s;
    }
    EXPECT_EQ(r.integer, as_read.integer);
    EXPECT_EQ(r.name, station.name);
  }
}

TEST_F(DeriveTest, ThornthwaiteNeedsEveryMonthWhileTurcGoesMonthByMonth) {
  StationRecord station = HandStation();
  station.real[kTmed][4] = 99;
  DeriveSettings thornthwaite = Methods(kNone, 0, kNone);
  StationRecord r = Estimate(station, &thornthwaite);
  EXPECT_EQ(r.real[kEto], station.real[kEto]);

  DeriveSettings turc = Methods(kNone, 1, kNone);
  r = Estimate(station, &turc);
  EXPECT_DOUBLE_EQ(r.real[kEto][4], 150.0);
  EXPECT_DOUBLE_EQ(r.real[kEto][1], 106.3);
  EXPECT_DOUBLE_EQ(r.real[kEto][2], 96.0);  // 28 days
  // 106.285 x (365 - 30) / 31 + 150 for April as read.
  EXPECT_DOUBLE_EQ(r.real[kEto][13], 1298.6);

  station.lat_min = 999;  // no latitude: no Thornthwaite, Hargreaves or Rg
  for (DeriveSettings s : {Methods(kNone, 2, 1), Methods(kNone, 0, 5)}) {
    station.real[kTmed][4] = 20;
    r = Estimate(station, &s);
    EXPECT_EQ(r.real[kEto], station.real[kEto]);
    EXPECT_EQ(r.real[kRg], station.real[kRg]);
  }
}

// Months whose inputs fall outside a formula are treated like months with
// missing inputs; nothing but finite numbers reaches the file.
TEST_F(DeriveTest, InputsOutsideTheFormulas) {
  struct Case {
    const char* what;
    DeriveSettings settings;
    int series, month;
    double value;  // the input placed in that month
    int input;
    double jan, jul, year;
  } cases[] = {
      // Hargreaves at 100 % humidity: January keeps 150; 150 + 1338.81 - 89.73.
      {"hrm 100", Methods(kNone, 2, kNone), kEto, 1, 100, kHrm, 150.0, 131.7,
       1399.1},
      {"tmed -15 under Turc", Methods(kNone, 1, kNone), kEto, 1, -15, kTmed,
       150.0, 106.3, 1295.1},
      // A month at or below 0 C: ETo 0 and out of the heat index (I = 11 x
      // 4^1.514).
      {"tmed -2 under Thornthwaite", Methods(kNone, 0, kNone), kEto, 1, -2,
       kTmed, 0.0, 88.1, 876.7},
      {"ev 0 under Prescott-Anderson", Methods(3, kNone, kNone), kPe, 1, 0, kEv,
       9999, 80.0, 880.0},
      // One month without a Black C, or without a humidity under Reddy: no Rg
      // at all.
      {"no sky counts under Black", Methods(kNone, kNone, 3), kRg, 3, 0, -1,
       400, 400, 400},
      {"hrm 999 under Reddy", Methods(kNone, kNone, 2), kRg, 3, 999, kHrm, 400,
       400, 400},
      {"hrm 0 under Reddy", Methods(kNone, kNone, 2), kRg, 3, 0, kHrm, 400, 400,
       400},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    StationRecord station = HandStation();
    if (c.input < 0) {
      for (int s : {kNdd, kNdmn, kNdn}) station.real[s][c.month] = 0;
    } else {
      station.real[c.input][c.month] = c.value;
    }
    StationRecord r = Estimate(station, &c.settings);
    EXPECT_DOUBLE_EQ(r.real[c.series][1], c.jan);
    EXPECT_DOUBLE_EQ(r.real[c.series][7], c.jul);
    EXPECT_DOUBLE_EQ(r.real[c.series][13], c.year);
  }
}

TEST_F(DeriveTest, AnnualValuesOverMissingMonthsAndConstantLines) {
  StationRecord station = HandStation();
  for (int m = 1; m <= 3; ++m) station.real[kRg][m] = 9999;
  for (int m = 1; m <= 12; ++m) station.real[kEto][m] = 9999;
  std::string text = StationFileText(station);
  // Lines 1 and 6 as another tool left them: rewritten as the constants.
  text.replace(0, 10, "VAND_SIRV9");
  size_t header = text.find(kStationColumnHeader);
  ASSERT_NE(header, std::string::npos);
  text.replace(header, 7, "  tmaxE");
  drive.Write(kStation1, text);
  DeriveSettings s = Methods(kNone, kNone, kNone);
  EstimateStation(kStation1, kStation1, &s);
  StationRecord r = ReadBack(kStation1);
  EXPECT_DOUBLE_EQ(r.real[kRg][13], 300.0);  // 9 x 400 / 12
  EXPECT_DOUBLE_EQ(r.real[kEto][13], 0.0);
  EXPECT_DOUBLE_EQ(r.real[kPe][13], 0.0);
  std::string after = drive.Read(kStation1);
  EXPECT_EQ(after.substr(0, 12), "VAND_SIRV1\r\n");
  EXPECT_NE(after.find(std::string("\r\n") + kStationColumnHeader + "\r\n"),
            std::string::npos);
}

TEST_F(DeriveTest, NoreroAltitudeFactorStartsAbove360m) {
  StationRecord station = HandStation();
  struct Case {
    double altitude, jan, year;
  } cases[] = {{360, 434.0, 533.0},
               {361, 435.0, 534.3}};  // F = 1, then 0.59 x 361^0.09
  for (const Case& c : cases) {
    station.altitude = c.altitude;
    DeriveSettings s = Methods(kNone, kNone, 5);
    StationRecord r = Estimate(station, &s);
    EXPECT_DOUBLE_EQ(r.real[kRg][1], c.jan) << c.altitude;
    EXPECT_DOUBLE_EQ(r.real[kRg][13], c.year) << c.altitude;
  }
}

TEST_F(DeriveTest, SecondRunReadsWhatTheFirstWrote) {
  testing::WriteStation(drive, kStation1, HandStation());
  DeriveSettings s = Methods(2, 1, 1);
  EstimateStation(kStation1, kStation1, &s);
  StationRecord first = ReadBack(kStation1);
  EXPECT_DOUBLE_EQ(first.real[kPe][1], 54.9);    // from Eto 150 as read
  EXPECT_DOUBLE_EQ(first.real[kEto][1], 106.3);  // from Rg 400 as read
  EXPECT_DOUBLE_EQ(first.real[kRg][1], 420.2);
  EstimateStation(kStation1, kStation1, &s);
  StationRecord second = ReadBack(kStation1);
  // 1.063 / (0.8504 + 1.53) x 100; 20 / 35 x 0.413332 x (420.2 + 50).
  EXPECT_DOUBLE_EQ(second.real[kPe][1], 44.7);
  EXPECT_DOUBLE_EQ(second.real[kEto][1], 111.1);
  EXPECT_DOUBLE_EQ(second.real[kRg][1], 420.2);
}

TEST_F(DeriveTest, CorrectionsPersistAndAOnlyMattersForPrescottAndFreere) {
  StationRecord station = HandStation();
  DeriveSettings reddy{kNone, 2, kNone, 0, 0.3, 0, 9};
  Estimate(station, &reddy);
  EXPECT_DOUBLE_EQ(reddy.pan_factor, 0.8);  // whatever the ETo method
  EXPECT_DOUBLE_EQ(reddy.coef_a, 0);
  EXPECT_DOUBLE_EQ(reddy.coef_b, 9);
  DeriveSettings prescott{kNone, 0, kNone, 0, 0.83, 0, 9};
  StationRecord r = Estimate(station, &prescott);
  EXPECT_DOUBLE_EQ(prescott.coef_a, 0.22);
  EXPECT_DOUBLE_EQ(prescott.coef_b, 0.54);
  EXPECT_DOUBLE_EQ(r.real[kRg][1], 395.8);
}

TEST_F(DeriveTest, WideValuesStillReadBack) {
  // A pan factor of 100 on a large pan evaporation makes ETo wider than its
  // field: the annual 12 x 100 x 9000.5 needs 10 characters of 8, and a
  // monthly 900050.0 fills its field exactly.
  StationRecord station = HandStation();
  for (int m = 1; m <= 12; ++m) station.real[kEv][m] = 9000.5;
  DeriveSettings s{5, kNone, 3, 0, 100, 0.22, 0.54};
  StationRecord r = Estimate(station, &s);
  EXPECT_DOUBLE_EQ(r.real[kEto][1], 900050.0);
  EXPECT_DOUBLE_EQ(r.real[kEto][13], 10800600.0);
  EXPECT_DOUBLE_EQ(r.real[kPe][13], 0.0);
  EXPECT_DOUBLE_EQ(r.real[kRg][1], 400.0);  // the field after it is intact
}

// Estimates that could not be read back keep the value read: 100 x an ev of
// 1e61 is 1e63, whose 64 digits and decimal pass the read's 64-byte token.
TEST_F(DeriveTest, EstimatesTooLargeToReadBackKeepTheValueRead) {
  StationRecord station = HandStation();
  station.real[kEv][1] = 1e61;  // 64 characters at :8:1, still one token
  DeriveSettings s{5, kNone, 3, 0, 100, 0.22, 0.54};
  StationRecord r = Estimate(station, &s);
  EXPECT_DOUBLE_EQ(r.real[kEto][1], 150.0);    // kept
  EXPECT_DOUBLE_EQ(r.real[kEto][2], 15000.0);  // 100 x 150
  EXPECT_DOUBLE_EQ(r.real[kEv][1], 1e61);
  EXPECT_DOUBLE_EQ(r.real[kRg][1], 400.0);  // the fields after it are intact
}

// A station that cannot be read whole (cut short, a value out of range) or
// whose values cannot be written back (an Rg of 1e308 has 309 digits, and
// the annual sum of two would overflow) is never rewritten: the error names
// it and the file keeps its bytes.
TEST_F(DeriveTest, DamagedStationFilesAreNeverRewritten) {
  const std::string good = StationFileText(HandStation());
  std::string huge = good;  // written by hand: the writer refuses it
  huge.replace(huge.find("   400.0"), 8, "   1e308");
  huge.replace(huge.find("   400.0"), 8, "   1e308");
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 3)},
      {"empty", ""},
      {"Ctrl-Z inside", good.substr(0, 900) + "\x1a" + good.substr(900)},
      {"1e999", good.substr(0, good.find("   400.0")) + "   1e999" +
                    good.substr(good.find("   400.0") + 8)},
      {"Rg of 1e308 not estimated", huge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.Write(kStation1, c.bytes);
    DeriveSettings s = Methods(1, 1, kNone);
    try {
      EstimateStation(kStation1, kStation1, &s);
      ADD_FAILURE() << "no error";
    } catch (const platform::IoError& e) {
      EXPECT_NE(std::string(e.what()).find(kStation1), std::string::npos);
    }
    EXPECT_EQ(drive.Read(kStation1), c.bytes);
  }
}

// CR-only line ends read as line ends: the station is estimated from its
// values, not from zeros, and written back with CR LF.
TEST_F(DeriveTest, CrOnlyLineEndsReadAsLineEnds) {
  std::string text = StationFileText(HandStation());
  std::string cr;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) cr += text[i];
  drive.Write(kStation1, cr);
  DeriveSettings s = Methods(1, 1, kNone);
  EstimateStation(kStation1, kStation1, &s);
  StationRecord r = ReadBack(kStation1);
  EXPECT_EQ(r.name, "HECHA A MANO");
  EXPECT_DOUBLE_EQ(r.real[kTmed][7], 20.0);
  EXPECT_DOUBLE_EQ(r.real[kPe][1], 45.9);
  EXPECT_DOUBLE_EQ(r.real[kEto][1], 106.3);
}

// --- the run window, on the test clock

bool StartsWith(const std::string& text, const std::string& head) {
  return text.compare(0, head.size(), head) == 0;
}

std::string RestoreLine(const std::string& relative_path) {
  return "0123456789ABCDEFGH" + relative_path;
}

class DeriveRunTest : public ::testing::Test {
 protected:
  void SetUp() override { app = &Application::ResetForTest({"derivecols"}); }
  void WriteSettings(const std::vector<std::string>& lines) {
    drive.Write(kEstimationSettingsPath, CrLf(lines));
  }
  testing::TempDrive drive;
  Application* app = nullptr;
};

TEST_F(DeriveRunTest, LogAndCorrectedCoefficients) {
  WriteSettings({"1", "0", "3", "0", "200", "0", "0.54"});
  testing::WriteStation(drive, kStation1, HandStation());
  testing::WriteStation(drive, kStation2, HandStation());
  drive.Write(kRestoreListPath,
              CrLf({RestoreLine("est\\x01.cli"), RestoreLine("est\\x02.cli")}));
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(form->Caption, "Estimando Variables (Eto, Rg, y Pe).");
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(app->NowMs(), 1000);
  const std::string s1 = "C:\\vnd\\sirv24\\est\\x01.cli";
  const std::string s2 = "C:\\vnd\\sirv24\\est\\x02.cli";
  EXPECT_EQ(drive.Read(kEstimationLogPath),
            "Metodo Eto =  3 =  Tanque tipo A \r\n"
            "Metodo Pe =  1 =  Zierold y Palacios \r\n"
            "Metodo Rg =  0 =  Prescot \r\n"
            "Coeficiente = 200.00\r\n"
            "Coeficiente a(prescot) = 0.00\r\n"
            "Coeficiente b(prescot) = 0.54\r\n"
            "iniciando calculo para la estacion " +
                s1 + " : termnando calculo para la estacion " + s1 + "\r\n" +
                "iniciando calculo para la estacion " + s2 +
                " : termnando calculo para la estacion " + s2 + "\r\n");
  for (const char* path : {kStation1, kStation2}) {
    StationRecord r = ReadBack(path);
    EXPECT_DOUBLE_EQ(r.real[kEto][1], 120.0) << path;  // 0.8 x 150
    EXPECT_DOUBLE_EQ(r.real[kRg][1], 395.8) << path;   // A = 0.22
    EXPECT_DOUBLE_EQ(r.real[kPe][1], 45.9) << path;
  }
  EXPECT_EQ(form->Lmeteto.Caption, "Metodo Eto =  3 =  Tanque tipo A ");
  EXPECT_EQ(form->Lmetpe.Caption, "Metodo Pe =  1 =  Zierold y Palacios ");
  EXPECT_EQ(form->LMetRg.Caption, "Metodo Rg =  0 =  Prescot ");
  EXPECT_EQ(form->Larchivo.Caption, s2);
  EXPECT_EQ(form->Lavance.Caption, "0%");
  EXPECT_TRUE(
      StartsWith(form->Caption,
                 "Metodos para estimar Pe, Rg y Eto  (Sirvela 2.4.0.3, F:."));
  EXPECT_EQ(form->Caption.back(), ' ');
}

TEST_F(DeriveRunTest, MethodsThatNameNothingAndDefaults) {
  WriteSettings({"7", "-1", "6", "0", "0.83", "0.22", "0.54"});
  StationRecord station = HandStation();
  for (int m = 1; m <= 12; ++m) station.real[kPe][m] = m == 5 ? 9999 : 50;
  testing::WriteStation(drive, kStation1, station);
  drive.Write(kRestoreListPath, RestoreLine("est\\x01.cli"));
  app->CreateForm<TForm1>();
  EXPECT_EQ(app->Run(), 0);
  std::string log = drive.Read(kEstimationLogPath);
  EXPECT_TRUE(StartsWith(log,
                         "Metodo Eto =  6 = Metodo Pe =  7 = Metodo Rg = 255 = "
                         "Coeficiente = 0.83\r\n"))
      << log;
  StationRecord r = ReadBack(kStation1);
  EXPECT_EQ(r.real[kRg], station.real[kRg]);
  EXPECT_DOUBLE_EQ(r.real[kEto][13], 1800.0);
  EXPECT_DOUBLE_EQ(r.real[kPe][13], 550.0);  // still the sum of the months

  // No settings file: Zierold y Palacios, Glover, Turc.
  app = &Application::ResetForTest({"derivecols"});
  drive.Remove(kEstimationSettingsPath);
  testing::WriteStation(drive, kStation1, HandStation());
  app->CreateForm<TForm1>();
  EXPECT_EQ(app->Run(), 0);
  r = ReadBack(kStation1);
  EXPECT_DOUBLE_EQ(r.real[kPe][1], 45.9);
  EXPECT_DOUBLE_EQ(r.real[kEto][1], 106.3);
  EXPECT_DOUBLE_EQ(r.real[kRg][1], 420.2);
  EXPECT_TRUE(StartsWith(
      drive.Read(kEstimationLogPath),
      "Metodo Eto =  1 =  Turc \r\nMetodo Pe =  1 =  Zierold y Palacios \r\n"
      "Metodo Rg =  1 =  Glover \r\nCoeficiente = 0.83\r\n"));
}

TEST_F(DeriveRunTest, ProgressPassesHundredWhileTheBarStops) {
  testing::WriteStation(drive, kStation1, HandStation());
  std::string list;
  for (int i = 0; i < 2500; ++i) list += RestoreLine("est\\x01.cli") + "\r\n";
  drive.Write(kRestoreListPath, list);
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(form->Lavance.Caption, "118%");
  EXPECT_EQ(form->ProgressBar1.Position(), 100);
}

TEST_F(DeriveRunTest, MissingStationStopsTheRunWhereItWas) {
  testing::WriteStation(drive, kStation1, HandStation());
  drive.Write(kRestoreListPath,
              CrLf({RestoreLine("est\\x01.cli"), RestoreLine("est\\x09.cli"),
                    RestoreLine("est\\x02.cli")}));
  ::testing::internal::CaptureStderr();
  app->CreateForm<TForm1>();
  EXPECT_EQ(app->Run(), 1);
  ::testing::internal::GetCapturedStderr();
  std::string log = drive.Read(kEstimationLogPath);
  std::string tail =
      "iniciando calculo para la estacion C:\\vnd\\sirv24\\est\\x09.cli";
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
  EXPECT_DOUBLE_EQ(ReadBack(kStation1).real[kEto][1], 106.3);
}

// A write that fails part way leaves the station file whole: the new file is
// written beside it and renamed over it only once complete.
TEST_F(DeriveRunTest, FailedWriteLeavesTheOldFileWhole) {
  testing::WriteStation(drive, kStation1, HandStation());
  StationRecord wide = HandStation();
  wide.name =
      std::string(4000, 'N');  // its file is longer than the limit below
  testing::WriteStation(drive, kStation2, wide);
  const std::string before = drive.Read(kStation2);
  drive.Write(kRestoreListPath,
              CrLf({RestoreLine("est\\x01.cli"), RestoreLine("est\\x02.cli")}));
  auto* form = app->CreateForm<TForm1>();

  int status = -1;
  ::testing::internal::CaptureStderr();
  testing::WithFileSizeLimit(7000, [&] { status = app->Run(); });
  std::string err = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("x02.cli"), std::string::npos) << err;
  EXPECT_EQ(drive.Read(kStation2), before);
  EXPECT_DOUBLE_EQ(ReadBack(kStation1).real[kEto][1], 106.3);
  std::vector<std::string> files;  // no temporary file left behind
  for (const auto& e :
       std::filesystem::directory_iterator(drive.Host("c:\\vnd\\sirv24\\est")))
    files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"x01.cli", "x02.cli"}));
  EXPECT_EQ(form->Larchivo.Caption, "C:\\vnd\\sirv24\\est\\x01.cli");
}

}  // namespace
}  // namespace sirvela::stationdb::derivecols
