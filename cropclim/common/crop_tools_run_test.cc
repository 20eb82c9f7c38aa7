// thermeff, chillhours and growperiod run end to end as built programs,
// headless, on a small installation written here: one selected state whose list
// names an existing station and a missing one, and a crop record chosen in
// conf1b.txt.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cropclim/common/crop_record.h"
#include "testing/station_kit.h"
#include "tools/sample_install.h"

namespace sirvela::cropclim {
namespace {

// The quoted station field is 70 characters wide: 19 of name, with the comma of "AGUASCALIENTES,
// AGS" turned into a second blank, and 51 blanks of padding.
const std::string kName =
    "AGUASCALIENTES  AGS" + std::string(51, ' ');  // commas to blanks

// Progress goes up by 3 from 3% to 96% and then jumps to 100%, so a full run gives 33 lines. The
// test on a generated installation below counts the same 33.
std::vector<std::string> ProgressLines() {
  std::vector<std::string> lines;
  for (int k = 1; k <= 32; ++k)
    lines.push_back(std::to_string(3 * k) + "% Hecho");
  lines.push_back("100% Hecho");
  return lines;
}

// Each test gets a fresh drive, SetUp writes the installation to it, Run starts a built tool
// against it, and Log and ExpectPageHolds rebuild or check what the tool must have left there. The
// expected rows in the tests follow from the numbers in SetUp, so a change there changes them too.
class CropToolsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    auto config = testing::RunConfigWithStates({1});
    // The whole selection is cleared first, so altitude and mean temperature are the only
    // variables selected. The ALT and TMED columns of thermeff and its two numbered legend lines
    // depend on this.
    config.variables.fill(0);
    config.variables[6] = 1;   // altitude
    config.variables[13] = 1;  // mean temperature
    config.missing_char = "*";
    config.separator_char = "9";
    testing::WriteRunConfig(drive, config);

    CropRecord crop =
        NewCropRecord();  // sown day 80 for 150 days, 850 chill units
    crop.base_temperature = 10;
    crop.required_degree_days = 1000;
    crop.required_precipitation = 300;
    WriteCropRecord("c:\\vnd\\sirv24\\maiz.cul", crop);
    // The choice file names the crop record on its first line and the soil record on its second.
    // SetUp does not write the soil file, and the tools still have to finish with status 0.
    drive.Write(
        "c:\\vnd\\sirv24\\conf1b.txt",
        "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");

    stationdb::StationRecord r =
        testing::SampleStationRecord("AGUASCALIENTES, AGS");
    // Months use indexes 1 to 12. Index 13 is a separate value and is not derived from them: the
    // rain of 60 a month adds up to 720, while index 13 holds 800.
    for (int m = 1; m <= 12; ++m) {
      r.real[stationdb::kTmax][m] = 30;
      r.real[stationdb::kTmin][m] = 18;
      r.real[stationdb::kTmed][m] = 24;
      r.real[stationdb::kPpt][m] = 60;
    }
    r.real[stationdb::kTmin][13] = 10;
    r.real[stationdb::kTmed][13] = 24;
    r.real[stationdb::kPpt][13] = 800;
    testing::WriteStation(drive, "c:\\vnd\\sirv24\\ags\\x01.cli", r);
    // x02.cli is listed but not written, which gives the error line in the log. The list holds
    // lower-case paths, while the log shows them in upper case.
    testing::WriteStateList(drive, "c:\\vnd\\sirv24\\Aguascal.li2",
                            {"c:\\vnd\\sirv24\\ags\\x01.cli,AGUASCALIENTES",
                             "c:\\vnd\\sirv24\\ags\\x02.cli,CALVILLO"});
  }

  void Run(const std::string& program) {
    // The tool finds the drive through SIRVELA_DRIVE_C. Its status must be 0 even with one listed
    // station missing: that is logged, and the run goes on to 100%.
    auto result =
        testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/" + program},
                            {"SIRVELA_DRIVE_C=" + drive.root(),
                             "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
    EXPECT_EQ(result.status, 0) << result.output;
  }

  // The log every run of this installation writes, around the tool's first
  // line.
  std::string Log(const std::string& first_line, char letter) const {
    // The output name has seven characters of the list name and the tool's letter as the eighth:
    // Aguascal with 'F' gives AguascaF.CSV. The station that exists ends in "Proceso terminado ",
    // the missing one in its error line, and the progress lines come after both.
    std::vector<std::string> lines = {
        first_line,
        "Sirvela 2.4: herramientas de clima para cultivos del proyecto Sirvela",
        "Buscando datos del cultivo en el archivo c:\\vnd\\sirv24\\maiz.cul",
        "Inicia Proceso para el archivo lista c:\\vnd\\sirv24\\Aguascal.li2",
        "SI Existe el archivo Lista c:\\vnd\\sirv24\\Aguascal.li2",
        std::string("resultados en el archivo c:\\vnd\\sirv24\\Aguasca") +
            letter + ".CSV",
        "Procesando el archivo de clima C:\\VND\\SIRV24\\AGS\\X01.CLI",
        "SI Existe el archivo de Clima C:\\VND\\SIRV24\\AGS\\X01.CLI",
        "Proceso terminado ",
        "Procesando el archivo de clima C:\\VND\\SIRV24\\AGS\\X02.CLI",
        "Error: No existe el archivo de clima C:\\VND\\SIRV24\\AGS\\X02.CLI",
    };
    for (const auto& line : ProgressLines()) lines.push_back(line);
    return testing::CrLf(lines);
  }

  void ExpectPageHolds(const std::string& page_path, const std::string& title,
                       const std::string& csv) {
    // The page must hold the CSV byte for byte between the pre tags. A test that passes in the CSV
    // it has just read still has to check that CSV by itself.
    std::string page = drive.Read(page_path);
    EXPECT_NE(page.find("<title>" + title + "</title>\r\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find("<pre>\r\n" + csv + "</pre>\r\n"), std::string::npos)
        << page;
    EXPECT_NE(page.find("</html>\r\n"), std::string::npos);
  }

  // As a member it exists before SetUp and lasts until the test is over, so the files of one Run
  // are still there for the next.
  testing::TempDrive drive;
};

TEST_F(CropToolsRun, ThermeffThenChillhoursShareTheLog) {
  // Both tools write rthermeff1.txt and the log is compared whole, so the second run must replace
  // the text of the first, and the first log has to be read before chillhours starts.
  Run("thermeff");
  std::string csv =
      "   ALT,   MES,  TMED, ctmax, ctmin,    it,   gd1,   Hfr,"
      "\"01=Estaci\xA2"
      "n (localidad)" +
      std::string(47, ' ') + "\",\"Cultivo\"\r\n";
  // 14 degrees above the base over 31, 28 or 30 days.
  const char* gd1[12] = {" 434.0", " 392.0", " 434.0", " 420.0",
                         " 434.0", " 420.0", " 434.0", " 434.0",
                         " 420.0", " 434.0", " 420.0", " 434.0"};
  // The month is right-aligned in six columns: month 1 gets five blanks, month 12 gets four.
  for (int m = 1; m <= 12; ++m) {
    std::string month = std::to_string(m);
    csv += "  2250," + std::string(6 - month.size(), ' ') + month +
           ",  24.0,   5.0,   5.0,  10.0," + gd1[m - 1] + ",   0.0,\"" + kName +
           "\",\"MAIZ\"\r\n";
  }
  // The two variable lines are padded to 54 characters, such as 11 of "06 = ALTURA" and 43 blanks.
  // The literal ending in the ED escape must stay apart from "as", because a is a hexadecimal
  // digit and would be taken into the escape.
  csv += "06 = ALTURA" + std::string(43, ' ') + "\r\n" +
         "13 = TEMP. MED. (AMBIENTE)" + std::string(28, ' ') + "\r\n" +
         "ctmax=Calificacion Por Temperatura M\xE1xima\r\n"
         "ctmin=Calificacion Por Temperatura M\xEDnima\r\n"
         "it=Valor del Indice de temperatura\r\n"
         "gd1=Grados D\xED"
         "as de desarrollo\r\n"
         "hfr=Horas Frio Mensual por Metodo de Damota\r\n"
         "\"01 = Estaci\xA2"
         "n (localidad)\"\r\n"
         "\"Cultivo\"\r\n";
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\AguascaF.CSV"), csv);
  ExpectPageHolds("c:\\vnd\\sirv24\\AguascaF.HTM",
                  "EFICIENCIA TERMICA PARA Aguascal", csv);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\rthermeff1.txt"),
            Log("Inicia calculo de EFICIENCIA TERMICA ", 'F'));

  Run("chillhours");
  // Each compar column is the hours before it less the 850 required: 0 - 850 = -850.0, -1016.5 -
  // 850 = -1866.5 and -508.3 - 850 = -1358.3. Here the station has one row, not twelve as in
  // thermeff.
  csv =
      "   ALT, "
      "Temde,hfrCul,chillhoursda,compar1,cu,hrf2we,compar2,cu,hfr3ro,compar3,"
      "cu,"
      "\"01=Estaci\xA2"
      "n (localidad)" +
      std::string(47, ' ') + "\",\"Cultivo\"\r\n" +
      // Da Mota 0; Weinberger 2170.44 - 132.79 x 24 = -1016.52; Romo half of
      // it.
      "  2250,  24.0, 850.0,   0.0, -850.0, 0,-1016.5,-1866.5, "
      "0,-508.3,-1358.3, 0,\"" +
      kName + "\",\"MAIZ\"\r\n";
  // Everything past the expected header and row is the legend. substr throws if the file is
  // shorter than csv, which ends the test here.
  std::string legend =
      drive.Read("c:\\vnd\\sirv24\\AguascaJ.CSV").substr(csv.size());
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\AguascaJ.CSV").substr(0, csv.size()),
            csv);
  // 54 characters and the line end make 56. The closing "Cultivo" line checked next is 9 and 2, or
  // 11.
  EXPECT_EQ(legend.substr(0, 56),
            "06 = ALTURA" + std::string(43, ' ') + "\r\n");
  EXPECT_EQ(legend.substr(legend.size() - 11), "\"Cultivo\"\r\n");
  ExpectPageHolds("c:\\vnd\\sirv24\\AguascaJ.HTM", "HORAS FRIO PARA Aguascal",
                  drive.Read("c:\\vnd\\sirv24\\AguascaJ.CSV"));
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\rthermeff1.txt"),
            Log("Inicia calculo de HORAS FRIO ", 'J'));
}

TEST_F(CropToolsRun, Growperiod) {
  Run("growperiod");
  std::string row = "\"" + kName +
                    "\",\"MAIZ\","
                    "   248,   317,    69,-199.4,     0,-880.7,     0,     1,  "
                    " 365,   136, 137.9,"
                    " 294.2, 300.0,     0,2100.0,1000.0,     1, 100.0, 100.0,  "
                    "   1,     6,   \r\n";
  std::string csv = drive.Read("c:\\vnd\\sirv24\\AguascaD.CSV");
  size_t header_end = csv.find("\r\n") + 2;
  EXPECT_EQ(csv.substr(0, 21), "\"Estacion(localidad) ");
  EXPECT_EQ(csv.substr(header_end, row.size()), row);
  // The exact size leaves no room for a row from the missing station: after the header and one row
  // come 22 x 84 = 1848 bytes of legend, line ends included.
  EXPECT_EQ(csv.size(),
            header_end + row.size() + 22 * 84);  // the legend's 22 lines
  // This title carries the full path of the list, where the other two tools give just its name.
  ExpectPageHolds("c:\\vnd\\sirv24\\AguascaD.HTM",
                  "CALCULO DE PERIODO DE CRECIMIENTO DE CULTIVOS PARA "
                  "c:\\vnd\\sirv24\\Aguascal",
                  csv);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\rpecr1.txt"),
            Log("Inicia calculo de Periodo de Crecimiento de Cultivos", 'D'));
}

TEST_F(CropToolsRun, MissingRunConfigurationFails) {
  drive.Remove("c:\\vnd\\sirv24\\conf01.txt");
  for (const char* program : {"thermeff", "chillhours", "growperiod"}) {
    // Run cannot be used here, because it expects status 0.
    auto result =
        testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/" + program},
                            {"SIRVELA_DRIVE_C=" + drive.root(),
                             "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
    EXPECT_EQ(result.status, 1) << program;
    EXPECT_NE(result.output.find("Error 21"), std::string::npos) << program;
  }
  // Without the configuration the tools must stop and leave no log behind.
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\rthermeff1.txt"));
  EXPECT_FALSE(drive.Exists("c:\\vnd\\sirv24\\rpecr1.txt"));
}

// Counts the places where `part` occurs in `text`.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  // Matches do not overlap, since p moves past the whole match: "aa" is counted once in "aaa".
  // `part` must not be empty, or p would never advance.
  for (size_t p = 0; (p = text.find(part, p)) != std::string::npos;
       p += part.size())
    ++n;
  return n;
}

// The three tools over a generated installation of two states, with the
// installation's own run configuration, choice file and crop record.
TEST(CropToolsGenerated, RunOverASampleInstallation) {
  testing::TempDrive drive;
  tools::SampleOptions options;
  options.states = {1, 22};
  options.max_per_state = 4;
  tools::GenerateSampleInstall(options);
  // rows_per_station turns data rows into stations: thermeff writes one row a month, the other two
  // write one a station.
  struct Tool {
    const char* program;
    const char* log;
    char letter;
    int rows_per_station;
  } tools[] = {{"thermeff", "rthermeff1.txt", 'F', 12},
               {"chillhours", "rthermeff1.txt", 'J', 1},
               {"growperiod", "rpecr1.txt", 'D', 1}};
  for (const Tool& tool : tools) {
    SCOPED_TRACE(tool.program);
    auto result =
        testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/" + tool.program},
                            {"SIRVELA_DRIVE_C=" + drive.root(),
                             "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"});
    EXPECT_EQ(result.status, 0) << result.output;
    std::string log = drive.Read(std::string("c:\\vnd\\sirv24\\") + tool.log);
    EXPECT_EQ(log.substr(log.size() - 12), "100% Hecho\r\n");
    // The 32 steps and the final 100% make 33. Lines left from the thermeff run in the log it
    // shares with chillhours would give more.
    EXPECT_EQ(Count(log, "% Hecho\r\n"), 33);
    EXPECT_EQ(Count(log, "ERROR"), 0) << log;
    int stations = 0;
    // One output stem for each of the two states; with 'F' they give AguascaF.CSV and QROF.CSV.
    for (const char* stem :
         {"c:\\vnd\\sirv24\\Aguasca", "c:\\vnd\\sirv24\\QRO"}) {
      std::string csv = drive.Read(stem + std::string(1, tool.letter) + ".CSV");
      std::string page =
          drive.Read(stem + std::string(1, tool.letter) + ".HTM");
      EXPECT_NE(page.find("<pre>\r\n" + csv + "</pre>\r\n"), std::string::npos);
      EXPECT_EQ(page.substr(page.size() - 11), "  </html>\r\n");
      // Each data row names the crop once, so 48 rows of thermeff mean 48 / 12 = 4 stations. The
      // remainder check that follows catches a station with months missing, which the division
      // would hide.
      stations += Count(csv, "\"MAIZ\"") / tool.rows_per_station;
      EXPECT_EQ(Count(csv, "\"MAIZ\"") % tool.rows_per_station, 0);
    }
    EXPECT_GT(stations, 0);
    // The stations logged as finished must match those in the CSV files of both states. The check
    // above keeps this from passing as 0 = 0.
    EXPECT_EQ(Count(log, "Proceso terminado "), stations);
  }
}

}  // namespace
}  // namespace sirvela::cropclim
