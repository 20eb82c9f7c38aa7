// The classification block of whole stations, and zoneclass run as a window
// in-process and as the built program.
#include <gtest/gtest.h>

#include "cropclim/zoneclass/classification_block.h"
#include "cropclim/zoneclass/zoneclass_form.h"
#include "platform/io_error.h"
#include "platform/process.h"
#include "platform/ui/application.h"
#include "stationdb/core/state_lists.h"
#include "testing/station_kit.h"

namespace sirvela::cropclim::zoneclass {
namespace {

using platform::ui::Application;
namespace sd = stationdb;

struct StationData {
  const char* name;
  int lat_deg, lat_min, lon_deg, lon_min, altitude;
  MonthlySeries tmax, tmin, tmine, ppt;
  double annual_tmin, annual_ppt;
};

// A humid tropical lowland with summer and autumn rain.
const StationData kLowland = {
    "LLANURA, TABASCO",
    17,
    59,
    92,
    55,
    10,
    {28.0, 29.3, 31.6, 33.4, 34.2, 33.6, 32.7, 32.9, 32.0, 30.6, 29.4, 28.3},
    {19.0, 19.4, 20.8, 22.3, 23.1, 23.2, 22.7, 22.8, 22.6, 21.7, 20.6, 19.5},
    {13.0, 13.5, 15.0, 17.0, 18.5, 19.0, 19.5, 19.5, 19.0, 16.5, 15.0, 13.5},
    {180.5, 110.2, 60.4, 55.3, 95.8, 230.6, 200.4, 240.1, 370.5, 320.2, 230.4,
     200.3},
    21.5,
    2294.7};

// A cool highland with frosty winters and a summer rainy season.
const StationData kHighland = {
    "NEVADO ALTO",
    19,
    17,
    99,
    39,
    2680,
    {19.2, 20.5, 22.6, 23.5, 23.4, 21.5, 20.1, 20.3, 19.8, 19.9, 19.9, 19.2},
    {-1.6, -0.6, 1.5, 3.8, 5.6, 7.0, 6.9, 6.8, 6.4, 3.6, 0.6, -1.0},
    {-8.5, -7.5, -5.5, -3.0, -0.5, 2.0, 2.5, 2.0, 1.0, -2.5, -6.0, -8.0},
    {12.5, 8.4, 11.6, 30.2, 70.5, 150.3, 180.6, 170.2, 130.4, 60.7, 15.3, 8.9},
    3.2,
    849.6};

// A hot desert with a little summer rain.
const StationData kDesert = {
    "DESIERTO DE PRUEBA",
    29,
    5,
    110,
    57,
    211,
    {20.8, 23.4, 26.5, 30.6, 35.2, 40.4, 42.2, 41.8, 39.4, 33.2, 25.9, 20.9},
    {5.4, 7.3, 9.8, 13.1, 17.3, 21.6, 25.4, 25.2, 21.5, 15.1, 8.6, 5.2},
    {-1.5, 0.0, 2.5, 5.5, 9.5, 14.0, 18.5, 18.0, 13.5, 7.0, 1.0, -2.0},
    {8.2, 5.1, 3.0, 1.2, 0.5, 1.8, 15.6, 20.3, 12.4, 6.1, 4.2, 9.5},
    14.6,
    87.9};

// Even, mild and wet all year (tmax 20, tmin 12, tmine 8, ppt 100): thermal
// number 5 with every month "Q"; no climate group rule holds.
const StationData kNoRule = {
    "SIN REGLA",
    19,
    30,
    99,
    15,
    2250,
    {20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20},
    {12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
    12,
    1200};

void WriteStation(const testing::TempDrive& drive, const std::string& path,
                  const StationData& d) {
  sd::StationRecord r = testing::SampleStationRecord(d.name);
  r.lat_deg = d.lat_deg;
  r.lat_min = d.lat_min;
  r.lon_deg = d.lon_deg;
  r.lon_min = d.lon_min;
  r.altitude = d.altitude;
  for (int m = 1; m <= 12; ++m) {
    r.real[sd::kTmax][m] = d.tmax[m - 1];
    r.real[sd::kTmin][m] = d.tmin[m - 1];
    r.real[sd::kTmine][m] = d.tmine[m - 1];
    r.real[sd::kPpt][m] = d.ppt[m - 1];
  }
  r.real[sd::kTmin][13] = d.annual_tmin;
  r.real[sd::kPpt][13] = d.annual_ppt;
  testing::WriteStation(drive, path, r);
}

// The blocks below were worked out by hand from the station values: the
// absolute minimum estimate, letters, ETP, store and ratios month by month,
// then the classification rules in order.

// Lowland: A from 16.2 (Jan) to 21.3 (Jun), all above 7, so all three
// seasons last the year. ETP 92.6 (Jan) to 151.2 (May); March to May have
// R between 100 and 200... with Q below 100 ("p"). TN 9 (T6 33.1, annual
// tmin 21.5); Humed with M50 = 12 gives HU; wettest October (R 392.9, tmax
// 30.6) against driest May (R 148.9, tmax 34.2) gives w12p, replaced by
// rule 7 (MP = 3): wp3. Group 1; 1.1 holds, 1.7 does not (Tw 34.2).
const char kLowlandBlock[] =
    "ESTACION =,\"LLANURA, TABASCO\"\r\n"
    "Latitud  =,   17.98\r\n"
    "Longitud =,   92.92\r\n"
    "Altitud   =,      10\r\n"
    "1  = ,U,w,\r\n"
    "2  = ,V,w,\r\n"
    "3  = ,Y,p,\r\n"
    "4  = ,Y,p,\r\n"
    "5  = ,Z,p,\r\n"
    "6  = ,Z,w,\r\n"
    "7  = ,Y,w,\r\n"
    "8  = ,Y,w,\r\n"
    "9  = ,Y,w,\r\n"
    "10 = ,Y,w,\r\n"
    "11 = ,Y,w,\r\n"
    "12 = ,U,w,\r\n"
    "FORMULA TERMICA ANUAL   = ,9UZ,\r\n"
    "FORMULA HIDRICA ANUAL   = ,wp3,\r\n"
    "FORMULA CLIMATICA ANUAL = ,9UZwp3,\r\n"
    "No. DE MESES SIN HELADAS PROMEDIO         = ,   12.1,\r\n"
    "DIA JULIANO FINAL DE LA HELADA PROMEDIO   = ,    365\r\n"
    "DIA JULIANO INICIAL DE LA HELADA PROMEDIO = ,      1\r\n"
    "No. DE MESES SIN HELADAS DISPONIBLE         = ,   12.1\r\n"
    "DIA JULIANO FINAL DE LA HELADA DISPONIBLE   = ,    365\r\n"
    "DIA JULIANO INICIAL DE LA HELADA DISPONIBLE = ,      1\r\n"
    "No. DE MESES SIN HELADAS MINIMAS         = ,   12.1\r\n"
    "DIA JULIANO FINAL DE LAS HELADA MINIMA   = ,    365\r\n"
    "DIA JULIANO INICIAL DE LAS HELADA MINIMA = ,      1\r\n"
    "CLIMA ANUAL    =, 1,\"TROPICAL\"\r\n"
    "SUBCLIMA ANUAL =,    1.10,\"ECUATORIAL HUMEDO\"\r\n"
    "RECOMENDACION DE CULTIVOS = ,\"Los cultivos principales son: arroz, "
    "ma\xED"
    "z, mandioca, batata, banana y ca\xF1"
    "a de az\xFA"
    "car. En los granos y la ca\xF1"
    "a de az\xFA"
    "car a veces no hay periodo seco para la cosecha; otros cultivos son la "
    "hevea, cocotero, palma de aceite, cacao. Este clima favorece "
    "enfermedades en cultivos.\"\r\n";

// Highland: A from -6.1 (Jan) to 3.8 (Jul). Above 0 from the April-May
// crossing (day 109.3) to the September-October one (286.3): 177 / 30 = 5.9;
// above 2 from 138.4 to 267.0: 4.3; never above 7. The coldest tmax is
// 19.2 in January and December: the later, December ("F"); warmest April
// ("J"). T4 22.75 and F2 4.3 give TN 4, thermal formula 4FJ. The store
// grows to 254.6 in September and carries 83.5 into January (R 109.4, "p").
// rJ > rS makes the word Monzon; AWI 339.6 > E25 268.0 gives MO; wettest
// September (tmax 19.8) is not warmer than driest February (20.5): w9a.
// Ac -5.5 < 7: group 2; TN 4: 2.4.
const char kHighlandBlock[] =
    "ESTACION =,\"NEVADO ALTO\"\r\n"
    "Latitud  =,   19.28\r\n"
    "Longitud =,   99.65\r\n"
    "Altitud   =,    2680\r\n"
    "1  = ,F,p,\r\n"
    "2  = ,F,a,\r\n"
    "3  = ,F,a,\r\n"
    "4  = ,J,s,\r\n"
    "5  = ,K,i,\r\n"
    "6  = ,L,h,\r\n"
    "7  = ,L,w,\r\n"
    "8  = ,L,w,\r\n"
    "9  = ,L,w,\r\n"
    "10 = ,J,p,\r\n"
    "11 = ,F,p,\r\n"
    "12 = ,F,p,\r\n"
    "FORMULA TERMICA ANUAL   = ,4FJ,\r\n"
    "FORMULA HIDRICA ANUAL   = ,w9a,\r\n"
    "FORMULA CLIMATICA ANUAL = ,4FJw9a,\r\n"
    "No. DE MESES SIN HELADAS PROMEDIO         = ,    5.9,\r\n"
    "DIA JULIANO FINAL DE LA HELADA PROMEDIO   = ,    286\r\n"
    "DIA JULIANO INICIAL DE LA HELADA PROMEDIO = ,    109\r\n"
    "No. DE MESES SIN HELADAS DISPONIBLE         = ,    4.3\r\n"
    "DIA JULIANO FINAL DE LA HELADA DISPONIBLE   = ,    267\r\n"
    "DIA JULIANO INICIAL DE LA HELADA DISPONIBLE = ,    138\r\n"
    "No. DE MESES SIN HELADAS MINIMAS         = ,    0.0\r\n"
    "DIA JULIANO FINAL DE LAS HELADA MINIMA   = ,      0\r\n"
    "DIA JULIANO INICIAL DE LAS HELADA MINIMA = ,      0\r\n"
    "CLIMA ANUAL    =, 2,\"TIERRA FRIA\"\r\n"
    "SUBCLIMA ANUAL =,    2.40,\"TIERRA FRIA ALTA\"\r\n"
    "RECOMENDACION DE CULTIVOS = ,\"El principal cultivo es el trigo y otros "
    "cultivos cr\xED"
    "ofilos. La papa, los tr\xE9"
    "boles y pasturas cr\xED"
    "ofilas rinden bien, dependiendo del n\xFA"
    "mero h\xED"
    "drico. \"\r\n";

// Desert: every month arid (R at most 11.2, no store). A from 1.1 (Dec) to
// 22.8 (Jul): above 0 all year; above 2 from day 24.4 to 341.8 (10.6
// months); above 7 from 84.1 to 308.3 (7.47, written 7.5). T6 38.7 and F7
// over 4.5 give TN 8. Coldest January ("K"), warmest July ("Z"): K8Z. Pann
// 87.9 < E22 486.9 with no winter rain: Desert, and rA 0.040 makes it an
// absolute desert ("da", formula "dd"). Group 3; Tw 42.2 with coldest K: 3.2.
const char kDesertBlock[] =
    "ESTACION =,\"DESIERTO DE PRUEBA\"\r\n"
    "Latitud  =,   29.08\r\n"
    "Longitud =,  110.95\r\n"
    "Altitud   =,     211\r\n"
    "1  = ,K,a,\r\n"
    "2  = ,L,a,\r\n"
    "3  = ,O,a,\r\n"
    "4  = ,V,a,\r\n"
    "5  = ,W,a,\r\n"
    "6  = ,Z,a,\r\n"
    "7  = ,Z,a,\r\n"
    "8  = ,Z,a,\r\n"
    "9  = ,Z,a,\r\n"
    "10 = ,V,a,\r\n"
    "11 = ,O,a,\r\n"
    "12 = ,K,a,\r\n"
    "FORMULA TERMICA ANUAL   = ,K8Z,\r\n"
    "FORMULA HIDRICA ANUAL   = ,dd,\r\n"
    "FORMULA CLIMATICA ANUAL = ,K8Zdd,\r\n"
    "No. DE MESES SIN HELADAS PROMEDIO         = ,   12.1,\r\n"
    "DIA JULIANO FINAL DE LA HELADA PROMEDIO   = ,    365\r\n"
    "DIA JULIANO INICIAL DE LA HELADA PROMEDIO = ,      1\r\n"
    "No. DE MESES SIN HELADAS DISPONIBLE         = ,   10.6\r\n"
    "DIA JULIANO FINAL DE LA HELADA DISPONIBLE   = ,    342\r\n"
    "DIA JULIANO INICIAL DE LA HELADA DISPONIBLE = ,     24\r\n"
    "No. DE MESES SIN HELADAS MINIMAS         = ,    7.5\r\n"
    "DIA JULIANO FINAL DE LAS HELADA MINIMA   = ,    308\r\n"
    "DIA JULIANO INICIAL DE LAS HELADA MINIMA = ,     84\r\n"
    "CLIMA ANUAL    =, 3,\"DESERTICO\"\r\n"
    "SUBCLIMA ANUAL =,    3.20,\"DESIERTO SUBTROPICAL TORRIDO\"\r\n"
    "RECOMENDACION DE CULTIVOS = ,\"Con riego se cultiva algod\xF3"
    "n, arroz, ca\xF1"
    "a de az\xFA"
    "car, man\xED"
    ", banana, etc. Adem\xE1"
    "s ma\xED"
    "z, soya, frijol en oto\xF1"
    "o, de manera que su periodo cr\xED"
    "tico coincida con noches frescas sin heladas y otros cultivos cri\xF3"
    "filos (haba, tr\xE9"
    "bol, etc)en invierno.\"\r\n";

// No rule: A = 9.4 every month, so every season lasts the year. ETP 51 mm
// and a surplus of 49 mm every month: the store starts at 147 in January and
// every month is "w"; the wettest is January (its carry is December's 686),
// the driest February, and equal tmax keeps WL + N50 + DL. Coldest and
// warmest are both December (ties to the later month).
const char kNoRuleBlock[] =
    "ESTACION =,\"SIN REGLA\"\r\n"
    "Latitud  =,   19.50\r\n"
    "Longitud =,   99.25\r\n"
    "Altitud   =,    2250\r\n"
    "1  = ,Q,w,\r\n"
    "2  = ,Q,w,\r\n"
    "3  = ,Q,w,\r\n"
    "4  = ,Q,w,\r\n"
    "5  = ,Q,w,\r\n"
    "6  = ,Q,w,\r\n"
    "7  = ,Q,w,\r\n"
    "8  = ,Q,w,\r\n"
    "9  = ,Q,w,\r\n"
    "10 = ,Q,w,\r\n"
    "11 = ,Q,w,\r\n"
    "12 = ,Q,w,\r\n"
    "FORMULA TERMICA ANUAL   = ,Q5Q,\r\n"
    "FORMULA HIDRICA ANUAL   = ,w12w,\r\n"
    "FORMULA CLIMATICA ANUAL = ,Q5Qw12w,\r\n"
    "No. DE MESES SIN HELADAS PROMEDIO         = ,   12.1,\r\n"
    "DIA JULIANO FINAL DE LA HELADA PROMEDIO   = ,    365\r\n"
    "DIA JULIANO INICIAL DE LA HELADA PROMEDIO = ,      1\r\n"
    "No. DE MESES SIN HELADAS DISPONIBLE         = ,   12.1\r\n"
    "DIA JULIANO FINAL DE LA HELADA DISPONIBLE   = ,    365\r\n"
    "DIA JULIANO INICIAL DE LA HELADA DISPONIBLE = ,      1\r\n"
    "No. DE MESES SIN HELADAS MINIMAS         = ,   12.1\r\n"
    "DIA JULIANO FINAL DE LAS HELADA MINIMA   = ,    365\r\n"
    "DIA JULIANO INICIAL DE LAS HELADA MINIMA = ,      1\r\n"
    "CLIMA ANUAL    =, 0,\"\"\r\n"
    "SUBCLIMA ANUAL =,    0.00,\"\"\r\n"
    "RECOMENDACION DE CULTIVOS = ,\"\"\r\n";

constexpr char kCsv[] = "c:\\vnd\\sirv24\\AguascaI.CSV";

TEST(ClassificationBlock, ThreeStationsByHand) {
  testing::TempDrive drive;
  struct Case {
    const StationData& data;
    const char* block;
  } cases[] = {{kLowland, kLowlandBlock},
               {kHighland, kHighlandBlock},
               {kDesert, kDesertBlock}};
  PapadakisRecord record;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.name);
    WriteStation(drive, "c:\\s\\x.cli", c.data);
    stationdb::TextFile file("c:\\s\\x.cli");
    EXPECT_EQ(ClassifyStation(file, record), c.block);
  }
}

TEST(ClassificationBlock, WideValuesAreNeverCut) {
  PapadakisRecord r;
  r.latitude = 999 + 30 / 60.0;  // a 999 degree part enters as it stands
  r.altitude = 123456789;
  r.frost_average.months = 12.13;
  r.subclimate_code = 1.2;
  std::string text = ClassificationBlockText(r);
  EXPECT_NE(text.find("Latitud  =,  999.50\r\n"), std::string::npos);
  EXPECT_NE(text.find("Altitud   =,123456789\r\n"), std::string::npos);
  EXPECT_NE(text.find("PROMEDIO         = ,   12.1,\r\n"), std::string::npos);
  EXPECT_NE(text.find("SUBCLIMA ANUAL =,    1.20,\"\"\r\n"), std::string::npos);
}

TEST(ClassificationBlock, ReadsStationFilesThatEndEarlyOrHoldText) {
  testing::TempDrive drive;
  WriteStation(drive, "c:\\s\\x.cli", kLowland);
  std::string text = drive.Read("c:\\s\\x.cli");
  // A word in place of a month value is an input error.
  size_t line7 = 0;
  for (int i = 0; i < 6; ++i) line7 = text.find("\r\n", line7) + 2;
  drive.Write("c:\\s\\bad.cli",
              text.substr(0, line7) + "  junk" + text.substr(line7 + 6));
  PapadakisRecord r;
  EXPECT_THROW(
      {
        stationdb::TextFile file("c:\\s\\bad.cli");
        PapadakisMonthly(file, r);
      },
      platform::IoError);
  // Lines 20 and 21 are not read: a file that stops after line 19 reads the
  // same.
  size_t line20 = 0;
  for (int i = 0; i < 19; ++i) line20 = text.find("\r\n", line20) + 2;
  drive.Write("c:\\s\\short.cli", text.substr(0, line20));
  stationdb::TextFile x_file("c:\\s\\x.cli");
  PapadakisMonthly(x_file, r);
  PapadakisRecord s;
  stationdb::TextFile short_file("c:\\s\\short.cli");
  PapadakisMonthly(short_file, s);
  EXPECT_EQ(s.annual_ppt, r.annual_ppt);
  EXPECT_EQ(s.station_name, "LLANURA, TABASCO");
}

class ZoneClassForm : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLauncherForTest(&launcher);
    app = &Application::ResetForTest({"zoneclass"});
  }
  void TearDown() override { platform::SetLauncherForTest(nullptr); }

  testing::TempDrive drive;
  platform::RecordingLauncher launcher;
  Application* app = nullptr;
};

TEST_F(ZoneClassForm, TwoStationsAndTheResultPage) {
  sd::RunConfiguration config = testing::RunConfigWithStates({1});
  config.open_results = 1;
  testing::WriteRunConfig(drive, config);
  WriteStation(drive, "c:\\vnd\\sirv24\\ags\\a1.cli", kLowland);
  WriteStation(drive, "c:\\vnd\\sirv24\\ags\\a2.cli", kNoRule);
  // The station without a rule comes after a classified one: it must not
  // show the classification of the station before it.
  testing::WriteStateList(drive, sd::kBatchOrder[0].list_path,
                          {"c:\\vnd\\sirv24\\ags\\a1.cli,LLANURA",
                           "c:\\vnd\\sirv24\\ags\\missing.cli,NADA",
                           "c:\\vnd\\sirv24\\ags\\a2.cli,SIN REGLA"});
  drive.Write("c:\\vnd\\sirv24\\AguascaI.CSV", "an earlier run\r\n");
  auto* form = app->CreateForm<TForm1>();
  EXPECT_EQ(form->Caption.substr(0, 44),
            ":.: Programa Papadakis, Sirvela 2.4.0.3 (F:.");
  EXPECT_EQ(form->Caption.substr(form->Caption.size() - 2), " )");
  EXPECT_EQ(form->Ltitulo.Caption, "CASIFICACION CLIMATICA DE PAPADAKIS");
  EXPECT_EQ(form->Label1.Caption, "Se procesaran 1 Estados");
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(form->Gauge1.Progress, 100);
  EXPECT_EQ(form->Label2.Caption, "Aguascal");

  const std::string csv = std::string(kLowlandBlock) + kNoRuleBlock;
  EXPECT_EQ(drive.Read(kCsv), csv);
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\ags\\A1.TXT"));
  std::string page = drive.Read("c:\\vnd\\sirv24\\AguascaI.HTM");
  const std::string head = testing::CrLf({
      "<html>",
      "<head>",
      "<meta http-equiv=\"Content-Type\"",
      " content=\"text/html; charset=iso-8859-1\">",
      "<meta name=\"GENERATOR\" content=\"Microsoft FrontPage 4.0\">",
      "<title>SIRVELA CLIMATOLOGICAS</title>",
      "</head>",
      "<body bgcolor=\"#FFFFFF\" background=\"fondo1.jpg\">",
      "<p align=\"center\">||<a href=\"inicio.htm\">Inicio</a>||",
      "<a href=\"contacto.htm\">Contacto</a> ||<a "
      "href=\"instal.htm\">Instalaci\xF3"
      "n</a> ||",
      "<a href=\"menu1.htm\">Men\xFA"
      "</a> ||<a href=\"tip.htm\">Tips</a> ||</p>",
      "<p <font color=\"#0000FF\" size=\"5\"><b>CASIFICACION CLIMATICA DE "
      "PAPADAKIS </b></font></p>",
      "<font color=\"#0000FF\" size=\"5\"><b>PARA EL ESTADO DE Aguascal "
      "</b></font><h2 <br></h2>",
      "<pre>",
  });
  EXPECT_EQ(page.substr(0, head.size() + csv.size() + 8),
            head + csv + "</pre>\r\n");
  EXPECT_NE(page.find("<a href='c:\\vnd\\sirv24\\AguascaI.CSV'"),
            std::string::npos);

  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0].what, "open");
  EXPECT_EQ(launcher.calls[0].argument, "c:\\vnd\\sirv24\\RESPAP.HTM");
}

TEST_F(ZoneClassForm, StateWithoutStationFilesGivesAnEmptyCsv) {
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({25}));
  testing::WriteStateList(drive, sd::kBatchOrder[24].list_path,
                          {"c:\\vnd\\sirv24\\slp\\none.cli,NADA"});
  app->CreateForm<TForm1>();
  EXPECT_EQ(app->Run(), 0);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\SLI.CSV"), "");
  std::string page = drive.Read("c:\\vnd\\sirv24\\SLI.HTM");
  EXPECT_NE(page.find("<pre>\r\n\r\n</pre>\r\n"), std::string::npos);
  EXPECT_TRUE(launcher.calls.empty());
}

// The built program on a small installation, without a display.
TEST(ZoneClassProgram, RunsHeadlessToTheEnd) {
  testing::TempDrive drive;
  testing::WriteRunConfig(drive, testing::RunConfigWithStates({1, 14, 25}));
  WriteStation(drive, "c:\\vnd\\sirv24\\ags\\tab.cli", kLowland);
  WriteStation(drive, "c:\\vnd\\sirv24\\ags\\alt.cli", kHighland);
  WriteStation(drive, "c:\\vnd\\sirv24\\slp\\des.cli", kDesert);
  // Lower-case paths in the lists are upper-cased and still found.
  testing::WriteStateList(
      drive, sd::kBatchOrder[0].list_path,
      {"c:\\vnd\\sirv24\\ags\\tab.cli,A", "c:\\vnd\\sirv24\\ags\\alt.cli,B"});
  testing::WriteStateList(drive, sd::kBatchOrder[24].list_path,
                          {"c:\\vnd\\sirv24\\slp\\des.cli,C"});
  auto result =
      testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/zoneclass"},
                          {"SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
  // Jalisco's list is missing: one line on standard error, status 1.
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_EQ(result.output,
            "zoneclass: error: ERROR: No existe el Archivo Lista = "
            "c:\\vnd\\sirv24\\JALISCO.li2\n");
  EXPECT_EQ(drive.Read(kCsv), std::string(kLowlandBlock) + kHighlandBlock);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\SLI.CSV"), kDesertBlock);
  EXPECT_TRUE(drive.Exists("c:\\vnd\\sirv24\\AguascaI.HTM"));
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\JALISCI.CSV"));  // no list
}

}  // namespace
}  // namespace sirvela::cropclim::zoneclass
