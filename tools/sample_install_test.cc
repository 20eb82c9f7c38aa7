/*
 * Checks the sample installation from outside and inside. Some tests run the built generator in
 * temporary drive folders and compare bytes, messages and exit status; the FullSample tests call
 * GenerateSampleInstall once and read that shared result back through the stationdb and cropclim
 * readers. The last test runs the suite's batch programs on a small installation. Expected counts
 * such as 2103, 2104 and 33 follow from the generator's state table and its fixed oddities, so a
 * change there has to be matched here.
 */
#include "tools/sample_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "platform/files.h"
#include "platform/jpeg.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"
#include "testing/test_drive.h"
#include "tools/program_list.h"

namespace sirvela::tools {
namespace {

namespace fs = std::filesystem;
namespace sd = stationdb;

// The build supplies the folder as a macro, so the tests run the generator from that build.
const std::string kGenerator =
    std::string(SIRVELA_BIN_DIR) + "/make-sample-install";

// Every file below a folder, by relative path, with its bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    out[fs::relative(e.path(), root).string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
  return out;
}

// Runs the program four times, each into its own folder of one temporary drive: twice with the
// same seed, once with another seed and once for a small subset.
TEST(SampleInstall, SameSeedGivesTheSameBytes) {
  testing::TempDrive drive;
  auto run = [&](const std::string& folder, std::vector<std::string> args) {
    // The program and its folder go in front of the options, as the command line expects.
    args.insert(args.begin(), {kGenerator, drive.root() + "/" + folder});
    auto result = testing::RunProgram(args, {});
    EXPECT_EQ(result.status, 0) << result.output;
  };
  run("a", {"--seed", "7"});
  run("b", {"--seed", "7"});
  run("c", {"--seed", "8"});
  run("small", {"--seed", "7", "--states", "15", "--max-per-state", "3"});
  auto a = Tree(drive.root() + "/a");
  auto b = Tree(drive.root() + "/b");
  // Each station file exists twice, in its state folder and under orig, and the lists and records
  // come on top, hence more than 4206 files.
  ASSERT_GT(a.size(), 2 * 2103u);
  EXPECT_TRUE(a == b) << "two runs with seed 7 differ";
  // This station has a fixed name, so its path is the same for both seeds and only the contents
  // can differ.
  EXPECT_NE(Tree(drive.root() + "/c")["vnd/sirv24/MEXICO/MERIVANO.CLI"],
            a["vnd/sirv24/MEXICO/MERIVANO.CLI"]);
  // A state's stations depend on the seed and the state only.
  auto small = Tree(drive.root() + "/small");
  EXPECT_EQ(small["vnd/sirv24/MEXICO/MERIVANO.CLI"],
            a["vnd/sirv24/MEXICO/MERIVANO.CLI"]);
  // Only position 15 was asked for, so another state's list must not be there.
  EXPECT_EQ(small.count("vnd/sirv24/Aguascal.li2"), 0u);
}

// Reads a list's lines after its two header lines.
std::vector<std::string> ListLines(const std::string& list_path) {
  sd::TextFile f;
  f.Reset(list_path);
  EXPECT_EQ(f.ReadLn(), sd::kListMagic);
  f.SkipLn();
  std::vector<std::string> lines;
  while (!f.Eof()) lines.push_back(f.ReadLn());
  return lines;
}

// Generating the full installation is done once for the whole suite. The tests using it only read,
// so they can run in any order.
class FullSample : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The drive comes first because the generator runs in this process and writes to whatever
    // drive is in place.
    drive_ = new testing::TempDrive;
    summary_ = GenerateSampleInstall(SampleOptions{});
  }
  static void TearDownTestSuite() {
    delete drive_;
    drive_ = nullptr;
  }
  static testing::TempDrive* drive_;
  static SampleSummary summary_;
};
testing::TempDrive* FullSample::drive_ = nullptr;
SampleSummary FullSample::summary_;

TEST_F(FullSample, StationFilesReadBackAndWriteBackByteForByte) {
  EXPECT_EQ(summary_.lists, 33);
  EXPECT_EQ(summary_.stations, 2103);
  int lines = 0;
  int observatories = 0;
  // The callback's count is stored on every call, so after the walk lines holds the value passed
  // with the last one.
  sd::WalkRestoreList([&](const std::string& relative, int count) {
    lines = count;
    const std::string path = sd::kInstallFolder + relative;
    SCOPED_TRACE(path);
    std::string bytes = drive_->Read(path);
    // A fatal failure here leaves the lambda, not the test, so the totals after the walk are still
    // checked.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(
        drive_->Read(sd::kInstallFolder + std::string("orig\\") + relative),
        bytes);
    sd::StationRecord r;
    sd::ReadStationClimateFile(path, &r);
    // Reading a file and formatting it again must give the same bytes, which shows that the reader
    // loses nothing the writer puts in.
    EXPECT_EQ(sd::StationFileText(r), bytes);
    if (r.key.find("OBS") != std::string::npos) ++observatories;

    // Physical consistency where the values are there.
    for (int m = 1; m <= 13; ++m) {
      // 99 marks a missing temperature; comparing it would fail or pass without meaning. Index 13
      // is the annual value, after the twelve months.
      if (r.real[sd::kTmed][m] == 99) continue;
      EXPECT_LE(r.real[sd::kTmin][m], r.real[sd::kTmed][m]);
      EXPECT_LE(r.real[sd::kTmed][m], r.real[sd::kTmax][m]);
      // The extremes have to lie strictly outside the means, while the means themselves may be
      // equal.
      EXPECT_LT(r.real[sd::kTmax][m], r.real[sd::kTmaxe][m]);
      EXPECT_GT(r.real[sd::kTmin][m], r.real[sd::kTmine][m]);
    }
    if (r.real[sd::kPpt][13] != 9999) {
      double sum = 0;
      for (int m = 1; m <= 12; ++m) sum += r.real[sd::kPpt][m];
      // Rounded months need not add up exactly to a rounded total: thirteen values each off by up
      // to 0.05 can differ by 0.65, which is still within 0.7.
      EXPECT_NEAR(sum, r.real[sd::kPpt][13], 0.7);
    }
    if (r.real[sd::kPres][13] != 9999) {
      // Standard atmosphere pressure in hPa from the altitude in metres: 1013.25 at sea level and
      // about 795 at 2000 m.
      double p = 1013.25 * std::pow(1 - 2.25577e-5 * r.altitude, 5.25588);
      EXPECT_NEAR(r.real[sd::kPres][13], p, 1.0);
    }
    if (r.extreme_month[sd::kMonthTmaxe] != 99) {
      // The annual extreme must be the value of the very month that the record names for it.
      EXPECT_EQ(r.real[sd::kTmaxe][13],
                r.real[sd::kTmaxe][r.extreme_month[sd::kMonthTmaxe]]);
    }
  });
  EXPECT_EQ(lines, 2103);
  // A full installation has 25 observatories; the check only asks that the group is clearly
  // present.
  EXPECT_GE(observatories, 5);
}

// Goes through all 33 lists and sorts each line into one of three kinds: no comma, file missing,
// or a usable station. The usable ones give the names that the index page has to link.
TEST_F(FullSample, ListsNameTheStationsWithTheirOddities) {
  int entries = 0, missing = 0, without_comma = 0, odd_names = 0;
  std::set<std::string> written;  // the TXT files the programs write
  for (const auto& entry : sd::kBatchOrder) {
    for (const std::string& line : ListLines(entry.list_path)) {
      ++entries;
      std::string path = sd::StationPathFromListLine(line);
      // An empty path means the line has no comma. It counts as an entry but contributes no TXT
      // name.
      if (path.empty()) {
        ++without_comma;
        continue;
      }
      if (!platform::FileExists(path)) {
        ++missing;
      } else {
        // Turns the list's path into the form used in links: the install folder is cut off, .CLI
        // becomes .TXT and the separators are turned, giving MEXICO/MERIVANO.TXT.
        std::string txt = path.substr(std::string(sd::kInstallFolder).size());
        txt.replace(txt.size() - 4, 4, ".TXT");
        std::replace(txt.begin(), txt.end(), '\\', '/');
        written.insert(txt);
      }
      // One comma separates path and name, so a second one belongs to the name, as in LA BARCA,
      // JAL.
      if (line.find(',') != line.rfind(',')) ++odd_names;  // a comma in a name
    }
  }
  EXPECT_EQ(entries, 2104);  // every station, plus one whose file is gone
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(without_comma, 1);
  EXPECT_GE(odd_names, 1);
  // The folders were made in lower case, so this also shows that file names are found whatever
  // their case.
  EXPECT_TRUE(platform::FileExists("C:\\VND\\SIRV24\\MEXICO\\MERIVANO.CLI"));

  // The station index page links exactly those.
  std::string page =
      drive_->Read(sd::kInstallFolder + std::string("sirv2b.htm"));
  std::set<std::string> linked;
  // The value starts 6 characters after the match, the length of href=", and runs to the next
  // quote. Links that do not end in .TXT are left out.
  for (size_t at = page.find("href=\""); at != std::string::npos;
       at = page.find("href=\"", at + 1)) {
    std::string href = page.substr(at + 6, page.find('"', at + 6) - at - 6);
    if (href.size() > 4 && href.substr(href.size() - 4) == ".TXT")
      linked.insert(href);
  }
  // Equal sets mean no link without a station and no station without a link; a link that occurs
  // twice would not show.
  EXPECT_EQ(linked, written);

  bool org_line = false, minutes_999 = false;
  sd::WalkRestoreList([&](const std::string& relative, int) {
    sd::StationRecord r;
    sd::ReadStationClimateFile(sd::kInstallFolder + relative, &r);
    // rfind with position 0 tests for a prefix. Case matters: the ordinary organisations start
    // with "ORG. ", and only the fixed oddity is written in mixed case.
    org_line = org_line || r.organisation.rfind("Org. ", 0) == 0;
    minutes_999 =
        minutes_999 ||
        (r.lat_min == 999 && sd::DecimalDegrees(r.lat_deg, r.lat_min) == 999);
  });
  EXPECT_TRUE(org_line);
  EXPECT_TRUE(minutes_999);
}

TEST_F(FullSample, ConfigurationRecordsAndPicturesAreReadable) {
  sd::FrameConfig frame = sd::ReadFrameConfig();
  EXPECT_EQ(frame.open_results, 1);
  for (int k = 1; k <= 33; ++k) EXPECT_EQ(frame.states[k], 1) << k;
  std::string conf = drive_->Read(sd::kRunConfigPath);
  // The flags between start and end are drawn at random, so only the fixed first 30 bytes and the
  // closing line are compared.
  EXPECT_EQ(conf.substr(0, 30), "CONF01_SIRV2\r\n*\r\n9\r\n   2   8\r\n");
  EXPECT_EQ(conf.substr(conf.size() - 4), "65\r\n");

  EXPECT_EQ(drive_->Read(sd::kEstimationSettingsPath),
            testing::CrLf({"1", "1", "1", "0", "0.83", "0.22", "0.54"}));

  // Follows the choice file to the records it names instead of opening them by known paths, which
  // also proves that the two agree.
  cropclim::CropSoilChoice choice;
  ASSERT_TRUE(cropclim::ReadChoiceFile(&choice));
  EXPECT_EQ(choice.crop_path, "c:\\vnd\\sirv24\\maiz.cul");
  EXPECT_EQ(choice.soil_path, "c:\\vnd\\sirv24\\franarc.sue");
  EXPECT_EQ(cropclim::ReadCropRecord(choice.crop_path).name, "MAIZ");
  cropclim::SoilRecord franarc = cropclim::ReadSoilRecord(choice.soil_path);
  EXPECT_EQ(franarc.texture, 7);
  EXPECT_DOUBLE_EQ(franarc.available_water, 189.0);  // (30 - 16.5) x 10 x 1.4
  cropclim::SoilRecord arcilla =
      cropclim::ReadSoilRecord("c:\\vnd\\sirv24\\arcilla.sue");
  EXPECT_EQ(arcilla.texture, 4);
  EXPECT_DOUBLE_EQ(arcilla.available_water, 279.5);  // (50 - 28.5) x 10 x 1.3

  for (const char* name : {"fondo1.jpg", "portada.jpg"}) {
    platform::Picture picture;
    EXPECT_TRUE(
        platform::LoadJpeg(std::string("c:\\vnd\\sirv24\\") + name, &picture))
        << name;
  }
  for (const char* name :
       {"sirv2a.htm", "SIRV2B.htm", "index.htm", "instal.htm", "REXAN.HTM",
        "RESPAP.HTM", "rerepor.htm", "sites.txt", "tips1.txt", "conf01.bat",
        "to2.bat"})
    EXPECT_TRUE(platform::FileExists(std::string("c:\\vnd\\sirv24\\") + name))
        << name;
  // The results index pages link the result pages by the names the programs
  // give them.
  EXPECT_NE(drive_->Read("c:\\vnd\\sirv24\\REXAN.HTM").find("\"Aguasca1.HTM\""),
            std::string::npos);
  EXPECT_NE(drive_->Read("c:\\vnd\\sirv24\\rerepor.htm").find("\"qrog.htm\""),
            std::string::npos);
}

// The refused lists cover an empty text, numbers on both sides of 1 to 33, an empty part, a letter
// and a trailing comma. The stems cover two words, several words, a single long word, punctuation,
// and a byte outside A to Z that is dropped without splitting the word.
TEST(SampleInstall, ParsesItsArguments) {
  std::vector<int> states;
  EXPECT_TRUE(ParseStateList("1,15,33", &states));
  EXPECT_EQ(states, (std::vector<int>{1, 15, 33}));
  for (const char* bad : {"", "0", "34", "1,,2", "a", "1,2,"})
    EXPECT_FALSE(ParseStateList(bad, &states)) << bad;
  EXPECT_EQ(StationFileStem("MESA RIVANO"), "MERIVANO");
  EXPECT_EQ(StationFileStem("SAN JUAN DEL RIO"), "SAJUANDE");
  EXPECT_EQ(StationFileStem("ATOTONILCO"), "ATOTONIL");
  EXPECT_EQ(StationFileStem("LA BARCA, JAL."), "LABARCAJ");
  EXPECT_EQ(StationFileStem("CA\xA5"
                            "ADA"),
            "CAADA");
}

// A refused argument is named with the reason, then the usage, and nothing
// is written; --help gives the usage alone.
TEST(SampleInstall, NamesTheArgumentItRefusesAndWhy) {
  testing::TempDrive drive;
  // Inside the temporary drive but not created, so its absence after each run shows that nothing
  // was written.
  const std::string folder = drive.root() + "/d";
  const std::string usage =
      "usage: make-sample-install DRIVE_FOLDER [--seed N] [--states K,K,...] "
      "[--max-per-state N] [--all-variables] [--scale N]\n";
  // Each case has one bad argument. 2147483648 is one above the largest 32-bit int, and -1 is
  // listed because C's unsigned conversions would accept it and wrap it to a huge value.
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  } cases[] = {
      {{folder, "--states", "40"},
       "--states 40: el estado 40 no existe; los estados van del 1 al 33"},
      {{folder, "--states", "1,,2"},
       "--states 1,,2: se espera una lista de estados del 1 al 33 separados "
       "por comas, como 1,15"},
      {{folder, "--seed", "abc"},
       "--seed abc: se espera un entero de 0 a 18446744073709551615"},
      {{folder, "--seed", "-1"},
       "--seed -1: se espera un entero de 0 a 18446744073709551615"},
      {{folder, "--scale", "0"}, "--scale 0: se espera un entero de 1 a 100"},
      {{folder, "--max-per-state", "2147483648"},
       "--max-per-state 2147483648: se espera un entero de 0 a 2147483647 "
       "(0: todas las estaciones)"},
      {{folder, "--seed"}, "--seed: le falta su valor"},
      {{folder, "--states=15"}, "--states=15: argumento desconocido"},
      {{folder, "other"}, "other: sobra; la carpeta del disco ya es " + folder},
      {{"--seed", "3"}, "falta la carpeta del disco (DRIVE_FOLDER)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::vector<std::string> argv = {kGenerator};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    auto r = testing::RunProgram(argv, {});
    EXPECT_EQ(r.status, 2);
    // The whole output is compared, so an additional line or a changed word fails as well.
    EXPECT_EQ(r.output, "make-sample-install: " + c.problem + "\n" + usage);
    EXPECT_FALSE(fs::exists(folder));
  }
  // A valid folder is given too, so this also shows that --help stops the generation.
  auto help = testing::RunProgram({kGenerator, folder, "--help"}, {});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output, usage);
  EXPECT_FALSE(fs::exists(folder));
}

// The README's headless run: a small generated installation, the built
// programs installed, every batch program run without a display.
TEST(RunSuite, HeadlessRunOnASmallInstallation) {
  testing::TempDrive drive;
  auto gen = testing::RunProgram(
      {kGenerator, drive.root(), "--states", "1,15", "--max-per-state", "6"},
      {});
  // Stops the test at once: without an installation the run below has nothing to work on.
  ASSERT_EQ(gen.status, 0) << gen.output;
  auto run = testing::RunProgram(
      {std::string(SIRVELA_SOURCE_DIR) + "/tools/run-suite.sh", drive.root()},
      {"SIRVELA_BIN_DIR=" SIRVELA_BIN_DIR, "SIRVELA_HEADLESS=1", "DISPLAY="},
      300);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("sirv2a.htm"), std::string::npos) << run.output;

  // Each built batch program: installed under its menu name and leaving its
  // page and CSV for both selected states.
  int checked = 0;
  for (const SuiteProgram& p : kSuitePrograms) {
    if (p.kind != ProgramKind::kBatch) continue;
    // A program left out of this build is skipped; the count checked at the end makes sure that
    // not all of them were.
    if (!fs::exists(std::string(SIRVELA_BIN_DIR) + "/" + p.built)) continue;
    SCOPED_TRACE(p.built);
    ++checked;
    EXPECT_TRUE(fs::exists(drive.root() + "/vnd/sirv24/" + p.installed));
    for (int k : {1, 15}) {
      const char* list = sd::kBatchOrder[k - 1].list_path;
      EXPECT_TRUE(drive.Exists(sd::ResultPagePath(list, p.letter))) << list;
      EXPECT_TRUE(drive.Exists(sd::StateCsvPath(list, p.letter))) << list;
    }
    // Position 2 was not generated or selected, so no program may leave a page for it.
    EXPECT_FALSE(drive.Exists(
        sd::ResultPagePath(sd::kBatchOrder[1].list_path, p.letter)));
  }
  EXPECT_GE(checked, 1);
  EXPECT_FALSE(fs::exists(drive.root() + "/vnd/sirv24/SETUPWIZ.exe"));
  // The window module goes with the programs when it was built.
  EXPECT_EQ(fs::exists(drive.root() + "/vnd/sirv24/sirvela_fltk.so"),
            fs::exists(std::string(SIRVELA_BIN_DIR) + "/sirvela_fltk.so"));
  EXPECT_TRUE(fs::is_directory(drive.root() + "/vnd/vnda29"));
  // The TXT file is only expected when yeardata was built.
  if (fs::exists(std::string(SIRVELA_BIN_DIR) + "/yeardata")) {
    EXPECT_TRUE(drive.Exists("c:\\vnd\\sirv24\\MEXICO\\MERIVANO.TXT"));
  }
}

}  // namespace
}  // namespace sirvela::tools
