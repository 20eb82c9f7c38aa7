// The path rules through the built programs on a generated installation:
// nothing the installation's own files name leads out of the drive folder,
// and a path with trailing blanks or dots finds its file.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "testing/test_drive.h"

namespace sirvela::platform {
namespace {

namespace fs = std::filesystem;

std::string ReadHost(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteHost(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Everything below a folder, as relative paths with a hash of their bytes.
std::vector<std::string> Contents(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    out.push_back(fs::relative(e.path(), folder).string());
    if (e.is_regular_file()) {
      out.back() += '=';
      out.back() +=
          std::to_string(std::hash<std::string>{}(ReadHost(e.path())));
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// A sample installation three folders down, so that each way out tried here
// ends in a folder of this test: "c:\.." (and "c:\vnd\sirv24\..\..\..") is
// `beside_`, "c:\..\..\.." is `top_`.
class DrivePaths : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "sirvela-paths-XXXXXX");
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    top_ = tmpl;
    beside_ = top_ / "up1" / "up2";
    drive_ = beside_ / "drive";
    fs::create_directories(beside_);
    auto made = Run("make-sample-install", {drive_.string()});
    ASSERT_EQ(made.status, 0) << made.output;
    install_ = drive_ / "vnd" / "sirv24";
  }
  void TearDown() override { fs::remove_all(top_); }

  testing::ProcessResult Run(const std::string& program,
                             const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv = {std::string(SIRVELA_BIN_DIR) + "/" +
                                     program};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::RunProgram(argv,
                               {"SIRVELA_DRIVE_C=" + drive_.string(),
                                "SIRVELA_HEADLESS=1", "SIRVELA_FAST_TIMERS=1"},
                               60);
  }

  // A restore list of these relative paths.
  void WriteRestoreList(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& p : paths)
      list += "01001 FILLER      " + p + "\r\n";
    WriteHost(install_ / "cc1.txt", list);
  }

  fs::path top_, beside_, drive_, install_;
};

// Writes a state list for the first state and selects that state alone (line
// 11 of the run configuration).
void OnlyAguascal(const fs::path& install,
                  const std::vector<std::string>& lines) {
  std::string conf = ReadHost(install / "conf01.txt");
  size_t line11 = 0;
  for (int k = 0; k < 10; ++k) line11 = conf.find("\r\n", line11) + 2;
  std::string states = "  1";
  for (int k = 2; k <= 33; ++k) states += "  0";
  conf.replace(line11, conf.find("\r\n", line11) - line11, states);
  WriteHost(install / "conf01.txt", conf);
  std::string list = "LISTA_VAND_SIRV1\r\nEstaciones\r\n";
  for (const std::string& l : lines) list += l + "\r\n";
  WriteHost(install / "Aguascal.li2", list);
}

// restoredata's copy and derivecols's rewrite stay on the drive: the ".."
// stop at its root, so "c:\vnd\sirv24\..\..\..\outside" is c:\outside.
TEST_F(DrivePaths, RestoreListClimbsNoHigherThanTheDrive) {
  const std::string station = ReadHost(install_ / "AGUASCAL" / "SAMORELO.CLI");
  WriteHost(beside_ / "outside" / "victim.txt", "keep me\r\n");
  WriteHost(beside_ / "outside" / "station.cli", station);
  WriteHost(drive_ / "outside" / "victim.txt", "the drive's own\r\n");
  WriteHost(drive_ / "outside" / "station.cli", station);
  const std::vector<std::string> outside_before = Contents(beside_ / "outside");

  WriteRestoreList({"..\\..\\..\\outside\\victim.txt"});
  auto restored = Run("restoredata");
  EXPECT_EQ(restored.status, 0) << restored.output;
  EXPECT_EQ(ReadHost(drive_ / "outside" / "victim.txt"), "the drive's own\r\n");

  WriteRestoreList({"..\\..\\..\\outside\\station.cli"});
  auto derived = Run("derivecols");
  EXPECT_EQ(derived.status, 0) << derived.output;
  EXPECT_NE(ReadHost(drive_ / "outside" / "station.cli"), station);

  EXPECT_EQ(Contents(beside_ / "outside"), outside_before);
}

// Restore list paths with trailing blanks or dots name the station without
// them, as on Windows.
TEST_F(DrivePaths, RestoreListPathsDropTrailingBlanksAndDots) {
  const fs::path working = install_ / "AGUASCAL";
  const fs::path kept = install_ / "orig" / "AGUASCAL";
  WriteRestoreList({"AGUASCAL\\SAMORELO.CLI   ", "AGUASCAL\\LAVIEJO.CLI."});
  auto derived = Run("derivecols");
  ASSERT_EQ(derived.status, 0) << derived.output;
  for (const char* name : {"SAMORELO.CLI", "LAVIEJO.CLI"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(ReadHost(working / name), ReadHost(kept / name));
  }
  auto restored = Run("restoredata");
  ASSERT_EQ(restored.status, 0) << restored.output;
  for (const char* name : {"SAMORELO.CLI", "LAVIEJO.CLI"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadHost(working / name), ReadHost(kept / name));
  }
  EXPECT_FALSE(fs::exists(working / "SAMORELO.CLI   "));
}

// A state list line is read as Windows reads it: "c:\..\outside" is the
// drive's own c:\outside (missing here, so skipped), and trailing blanks and
// dots of a station path go. yeardata's CSV is the one a plain list gives.
TEST_F(DrivePaths, StateListPathsFollowTheWindowsRules) {
  WriteHost(beside_ / "outside" / "STATION.CLI",
            ReadHost(install_ / "AGUASCAL" / "PRCIENEG.CLI"));
  auto csv_of = [&](const std::vector<std::string>& lines) {
    OnlyAguascal(install_, lines);
    auto run = Run("yeardata");
    EXPECT_EQ(run.status, 0) << run.output;
    return ReadHost(install_ / "Aguasca1.CSV");
  };
  const std::string plain =
      csv_of({"c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI,SAN MORELOS",
              "c:\\vnd\\sirv24\\AGUASCAL\\LAVIEJO.CLI,LAGUNA VIEJO"});
  EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 2) << plain;
  EXPECT_EQ(csv_of({"c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI   ,SAN MORELOS",
                    "c:\\vnd\\sirv24\\AGUASCAL\\LAVIEJO.CLI.,LAGUNA VIEJO",
                    "c:\\..\\outside\\STATION.CLI,X"}),
            plain);
}

// setupwiz's install folder "..\..\..\outside" is c:\outside: the folder
// and its log are made on the drive, nothing above it.
TEST_F(DrivePaths, SetupFolderStaysOnTheDrive) {
  auto run = Run("setupwiz", {"Suite", "..\\..\\..\\outside", "\\none.exe"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(drive_ / "outside" / "err1.txt"));
  for (const fs::path& folder : {top_, top_ / "up1", beside_}) {
    SCOPED_TRACE(folder.string());
    EXPECT_EQ(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
        1);
  }
}

// A rooted path in a list or a record choice is on the drive "c:\", never a
// host path; a network path is refused, naming it.
TEST_F(DrivePaths, RootedPathsAreOnTheDrive) {
  const std::string station = ReadHost(install_ / "AGUASCAL" / "SAMORELO.CLI");
  WriteHost(drive_ / "DATA" / "X.CLI", station);
  OnlyAguascal(install_, {"\\DATA\\X.CLI,EN LA UNIDAD", "/DATA/X.CLI,OTRA"});
  auto run = Run("yeardata");
  EXPECT_EQ(run.status, 0) << run.output;
  const std::string csv = ReadHost(install_ / "Aguasca1.CSV");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << csv;
  EXPECT_TRUE(fs::exists(drive_ / "DATA" / "X.TXT"));

  OnlyAguascal(install_, {"\\\\name\\share\\X.CLI,RED"});
  run = Run("yeardata");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("yeardata: error: \\\\NAME\\SHARE\\X.CLI: ruta de "
                            "red no admitida"),
            std::string::npos)
      << run.output;

  // The crop record a rooted path names outside the drive is not read; the
  // one at that path on the drive is.
  OnlyAguascal(install_,
               {"c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI,SAN MORELOS"});
  std::string outside = (top_ / "outside" / "maiz.cul").string();
  WriteHost(outside, ReadHost(install_ / "maiz.cul"));
  std::string conf1b = ReadHost(install_ / "conf1b.txt");
  std::string rooted = outside;
  std::replace(rooted.begin(), rooted.end(), '/', '\\');
  WriteHost(install_ / "conf1b.txt",
            rooted + conf1b.substr(conf1b.find("\r\n")));
  run = Run("thermeff");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("Falta el archivo de Cultivo " + rooted),
            std::string::npos)
      << run.output;
  WriteHost(drive_ / fs::path(outside).relative_path(),
            ReadHost(install_ / "maiz.cul"));
  run = Run("thermeff");
  EXPECT_EQ(run.status, 0) << run.output;
}

// However SIRVELA_DRIVE_C names the drive, a relative list line run from the
// installation folder climbs no higher than the drive's root.
TEST_F(DrivePaths, TheDriveNamedAnyWayStopsRelativeLines) {
  WriteHost(beside_ / "OUTSIDE" / "STATION.CLI",
            ReadHost(install_ / "AGUASCAL" / "PRCIENEG.CLI"));
  const std::vector<std::string> before = Contents(beside_ / "OUTSIDE");
  OnlyAguascal(install_,
               {"c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI,SAN MORELOS"});
  ASSERT_EQ(Run("yeardata").status, 0);
  const std::string plain = ReadHost(install_ / "Aguasca1.CSV");
  OnlyAguascal(install_, {"c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI,SAN MORELOS",
                          "..\\..\\..\\OUTSIDE\\STATION.CLI,FUERA"});
  fs::create_directories(top_ / "links");
  fs::create_directory_symlink(drive_, top_ / "links" / "drive");
  const fs::path saved = fs::current_path();
  for (const std::string& named :
       {drive_.string() + "/.", drive_.string() + "//",
        (top_ / "links" / "drive").string(),
        (top_ / "links" / "drive").string() + "/"}) {
    SCOPED_TRACE(named);
    fs::current_path(install_);
    auto run =
        testing::RunProgram({std::string(SIRVELA_BIN_DIR) + "/yeardata"},
                            {"SIRVELA_DRIVE_C=" + named, "SIRVELA_HEADLESS=1",
                             "SIRVELA_FAST_TIMERS=1"},
                            60);
    fs::current_path(saved);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(ReadHost(install_ / "Aguasca1.CSV"), plain);
    EXPECT_EQ(Contents(beside_ / "OUTSIDE"), before);
  }
}

// A station's output that is one of its own inputs (the station file under
// another case or name, the run configuration) is reported and left as it
// is; the other stations are written and the run ends with status 1.
TEST_F(DrivePaths, NoStationIsWrittenOverByItsOwnResult) {
  const std::string station = ReadHost(install_ / "AGUASCAL" / "SAMORELO.CLI");
  WriteHost(install_ / "AGUASCAL" / "EXTRA.TXT", station);
  WriteHost(install_ / "Conf01.cli", station);
  WriteHost(drive_ / "vnd" / "vnda29" / "Modelo.cli", station);
  const std::string conf = ReadHost(install_ / "conf01.txt");
  OnlyAguascal(install_, {"c:\\vnd\\sirv24\\AGUASCAL\\EXTRA.TXT,PROPIO TXT",
                          "c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI,SAN MORELOS",
                          "c:\\vnd\\sirv24\\conf01.cli,CONFIGURACION",
                          "c:\\vnd\\vnda29\\MODELO.CLI,MODELO"});
  const std::string run_config = ReadHost(install_ / "conf01.txt");
  for (const char* program : {"yeardata", "monthcols", "monthrows",
                              "monthmeans", "cropfeed", "stationsheet"}) {
    SCOPED_TRACE(program);
    fs::remove(install_ / "AGUASCAL" / "SAMORELO.TXT");
    auto run = Run(program);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(std::string(program) +
                              ": error: C:\\VND\\SIRV24\\AGUASCAL\\EXTRA.TXT: "
                              "es un archivo que la suite lee"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("C:\\VND\\SIRV24\\CONF01.TXT: es un archivo"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(ReadHost(install_ / "AGUASCAL" / "EXTRA.TXT"), station);
    EXPECT_EQ(ReadHost(install_ / "conf01.txt"), run_config);
    EXPECT_EQ(ReadHost(drive_ / "vnd" / "vnda29" / "Modelo.cli"), station);
    EXPECT_TRUE(fs::exists(install_ / "AGUASCAL" / "SAMORELO.TXT"));
  }
}

// No result replaces a file of the installation: a listed station named
// like one (cc1.cli gives cc1.TXT) is reported with the file's name, the file
// stays byte for byte, the other stations are written, and the run ends with
// status 1. The soil record in use, named in conf1b.txt, likewise.
TEST_F(DrivePaths, NoResultReplacesAFileOfTheInstallation) {
  const std::string station = ReadHost(install_ / "AGUASCAL" / "SAMORELO.CLI");
  WriteHost(install_ / "salir.txt", "0\r\n");
  WriteHost(install_ / "suelo.txt", ReadHost(install_ / "franarc.sue"));
  WriteHost(install_ / "conf1b.txt",
            "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\suelo.txt\r\n");
  const char* stems[] = {"cc1",   "conf05a", "conf1b", "sites",
                         "tips1", "salir",   "suelo"};
  std::vector<std::string> lines;
  for (const char* stem : stems) {
    WriteHost(install_ / (std::string(stem) + ".cli"), station);
    lines.push_back("c:\\vnd\\sirv24\\" + std::string(stem) + ".cli,X");
  }
  lines.push_back("c:\\vnd\\sirv24\\AGUASCAL\\SAMORELO.CLI,SAN MORELOS");
  OnlyAguascal(install_, lines);
  std::vector<std::string> before;
  for (const char* stem : stems)
    before.push_back(ReadHost(install_ / (std::string(stem) + ".txt")));
  for (const char* program : {"yeardata", "monthcols", "monthrows",
                              "monthmeans", "cropfeed", "stationsheet"}) {
    SCOPED_TRACE(program);
    fs::remove(install_ / "AGUASCAL" / "SAMORELO.TXT");
    auto run = Run(program);
    EXPECT_EQ(run.status, 1) << run.output;
    for (size_t k = 0; k < std::size(stems); ++k) {
      SCOPED_TRACE(stems[k]);
      std::string upper = stems[k];
      for (char& c : upper) c = static_cast<char>(std::toupper(c));
      EXPECT_NE(
          run.output.find(std::string(program) + ": error: C:\\VND\\SIRV24\\" +
                          upper + ".TXT: es un archivo que la suite lee"),
          std::string::npos)
          << run.output;
      EXPECT_EQ(ReadHost(install_ / (std::string(stems[k]) + ".txt")),
                before[k]);
    }
    EXPECT_TRUE(fs::exists(install_ / "AGUASCAL" / "SAMORELO.TXT"));
  }
  // The installation still works: the tools that read those files run.
  for (const char* program : {"derivecols", "irrigcal"}) {
    SCOPED_TRACE(program);
    auto run = Run(program);
    EXPECT_EQ(run.output.find("error"), std::string::npos) << run.output;
  }
}

// A listed station X.CLI does not write its TXT over the listed station
// X.TXT; a station's TXT is named from its own file name, so stations in a
// folder with a dot each get their own.
TEST_F(DrivePaths, StationTxtNamesFromTheFileName) {
  const std::string station = ReadHost(install_ / "AGUASCAL" / "SAMORELO.CLI");
  const std::string other = ReadHost(install_ / "AGUASCAL" / "PRCIENEG.CLI");
  WriteHost(install_ / "AGUASCAL" / "X.CLI", station);
  WriteHost(install_ / "AGUASCAL" / "X.TXT", other);
  OnlyAguascal(install_, {"c:\\vnd\\sirv24\\AGUASCAL\\X.TXT,LA OTRA",
                          "c:\\vnd\\sirv24\\AGUASCAL\\X.CLI,LA PRIMERA"});
  auto run = Run("monthcols");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("C:\\VND\\SIRV24\\AGUASCAL\\X.TXT: es un archivo"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(ReadHost(install_ / "AGUASCAL" / "X.TXT"), other);

  std::vector<std::string> lines;
  for (const char* name : {"A", "B", "C"}) {
    WriteHost(install_ / "DATOS.V2" / (std::string(name) + ".CLI"),
              name[0] == 'B' ? other : station);
    lines.push_back("c:\\vnd\\sirv24\\DATOS.V2\\" + std::string(name) +
                    ".CLI,E");
  }
  OnlyAguascal(install_, lines);
  for (const char* program : {"yeardata", "monthcols"}) {
    SCOPED_TRACE(program);
    run = Run(program);
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(fs::exists(install_ / "DATOS.TXT"));
    const std::string a = ReadHost(install_ / "DATOS.V2" / "A.TXT");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(ReadHost(install_ / "DATOS.V2" / "C.TXT"), a);
    EXPECT_NE(ReadHost(install_ / "DATOS.V2" / "B.TXT"), a);
    // Each TXT holds its station's rows: the state CSV is their sum.
    const std::string csv = ReadHost(
        install_ / (program[0] == 'y' ? "Aguasca1.CSV" : "Aguasca2.CSV"));
    EXPECT_EQ(csv, a + ReadHost(install_ / "DATOS.V2" / "B.TXT") + a);
  }
}

}  // namespace
}  // namespace sirvela::platform
