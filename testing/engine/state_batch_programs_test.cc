// Every state-by-state program on the batch engine, window-free, against the
// four ways a state's input can fail: a missing list, a list with the wrong
// first line, a list that names a station file that is not there, and a
// station file with a bad number; and which spoiled station values each
// program refuses.

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cropclim/aridez/aridez_form.h"
#include "cropclim/chillhours/chillhours_form.h"
#include "cropclim/growperiod/growperiod_form.h"
#include "cropclim/irrigcal/irrigcal_form.h"
#include "cropclim/thermeff/thermeff_form.h"
#include "cropclim/waterneed/waterneed_form.h"
#include "cropclim/zoneclass/zoneclass_form.h"
#include "gtest/gtest.h"
#include "platform/io_error.h"
#include "stationdb/core/state_batch.h"
#include "stationdb/cropfeed/cropfeed_form.h"
#include "stationdb/monthcols/monthcols_form.h"
#include "stationdb/monthmeans/monthmeans_form.h"
#include "stationdb/monthrows/monthrows_form.h"
#include "stationdb/stationsheet/stationsheet_form.h"
#include "stationdb/yeardata/yeardata_form.h"
#include "testing/file_limit.h"
#include "testing/test_drive.h"

namespace sirvela::stationdb {
namespace {

namespace fs = std::filesystem;

// Keeps what the engine told, one word per event.
class RecordingReport : public BatchReport {
 public:
  void StateStarted(const StateRun&) override { events.push_back("started"); }
  void ListMissing(const StateRun&) override { events.push_back("missing"); }
  void ListWrongMagic(const StateRun&) override { events.push_back("wrong"); }
  void ListOpened(const StateRun&) override { events.push_back("opened"); }
  void CsvCreated(const StateRun&) override { events.push_back("csv"); }
  void Log(const std::string& line) override { log.push_back(line); }
  void Error(const std::string& line) override { log.push_back(line); }
  std::vector<std::string> events;
  std::vector<std::string> log;
};

struct Program {
  const char* name;
  std::function<std::unique_ptr<StateProgram>()> make;
  bool crop_tool;  // loads its records first; reads lists without the magic
};

template <class P>
std::function<std::unique_ptr<StateProgram>()> Make() {
  return [] { return std::make_unique<P>(); };
}

const Program kPrograms[] = {
    {"yeardata", Make<yeardata::YearDataExport>(), false},
    {"monthcols", Make<monthcols::MonthColsExport>(), false},
    {"monthrows", Make<monthrows::MonthRowsExport>(), false},
    {"monthmeans", Make<monthmeans::MonthMeansExport>(), false},
    {"stationsheet", Make<stationsheet::NormalsReports>(), false},
    {"cropfeed", Make<cropfeed::CropFeedExport>(), false},
    {"zoneclass", Make<cropclim::zoneclass::Classification>(), false},
    {"aridez", Make<cropclim::aridez::AridityIndices>(), false},
    {"thermeff", Make<cropclim::thermeff::ThermEffTool>(), true},
    {"chillhours", Make<cropclim::chillhours::ChillHoursTool>(), true},
    {"growperiod", Make<cropclim::growperiod::GrowPeriodTool>(), true},
    {"irrigcal", Make<cropclim::irrigcal::IrrigCalTool>(), true},
    {"waterneed", Make<cropclim::waterneed::WaterNeedTool>(), true},
};

enum class Fault {
  kMissingList,
  kWrongMagic,
  kMissingStation,
  kBadNumber,
  kPipeStation,
};

struct Case {
  const char* name;
  Fault fault;
};

const Case kCases[] = {
    {"missing list", Fault::kMissingList},
    {"wrong magic", Fault::kWrongMagic},
    {"missing station", Fault::kMissingStation},
    {"bad number", Fault::kBadNumber},
    {"station is a named pipe", Fault::kPipeStation},
};

constexpr char kList[] = "c:\\vnd\\sirv24\\Aguascal.li2";
constexpr char kStation[] = "c:\\vnd\\sirv24\\AGUASCAL\\SJALTO.CLI";

// The small installation of the golden outputs: Aguascal's list names three
// station files and one (FALTA.CLI) that is not there.
void LayOut(const testing::TempDrive& drive, Fault fault) {
  fs::copy(fs::path(SIRVELA_SOURCE_DIR) / "testing" / "golden" / "install",
           drive.root(), fs::copy_options::recursive);
  std::string list = drive.Read(kList);
  switch (fault) {
    case Fault::kMissingList:
      drive.Remove(kList);
      break;
    case Fault::kWrongMagic:
      drive.Write(kList, "LISTA_VAND_SIRV2" + list.substr(list.find('\r')));
      break;
    case Fault::kMissingStation:
      break;  // FALTA.CLI
    case Fault::kBadNumber: {
      // The mean temperature (field 5) of January (line 7) and of the year
      // (line 19) in the list's first station.
      std::string station = drive.Read(kStation);
      size_t line_start = 0;
      for (int line = 1; line <= 19; ++line) {
        if (line == 7 || line == 19) {
          size_t at = line_start;
          for (int field = 1; field <= 5; ++field) {
            at = station.find_first_not_of(' ', at);
            if (field < 5) at = station.find(' ', at);
          }
          station[at] = 'x';
        }
        line_start = station.find('\n', line_start) + 1;
      }
      drive.Write(kStation, station);
      break;
    }
    case Fault::kPipeStation:
      // Found by the engine's lookup, refused by the reader, never waited on.
      drive.Remove(kStation);
      ASSERT_EQ(::mkfifo(drive.Host(kStation).c_str(), 0600), 0);
      break;
  }
}

// A file of a program's golden outputs, by its path below c:\vnd\sirv24.
std::string Golden(const std::string& program, const std::string& relative) {
  std::ifstream in(fs::path(SIRVELA_SOURCE_DIR) / "testing" / "golden" /
                       "expected" / program / "vnd" / "sirv24" / relative,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(StateBatchPrograms, EveryProgramMeetsEveryListFault) {
  for (const Program& program : kPrograms) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(program.name) + ", " + c.name);
      testing::TempDrive drive;
      LayOut(drive, c.fault);
      std::unique_ptr<StateProgram> p = program.make();
      RecordingReport report;
      if (program.crop_tool) {
        auto& tool = static_cast<cropclim::CropTool&>(*p);
        tool.ReadConfig();
        ASSERT_TRUE(tool.LoadRecords(report));
      }
      const StateNames names = p->NamesOf(0);
      auto run = [&] { RunState(*p, 0, report); };
      bool magic_refused = c.fault == Fault::kWrongMagic && !program.crop_tool;

      if (c.fault == Fault::kBadNumber || c.fault == Fault::kPipeStation) {
        // The platform error escapes; the page stays without its footer and
        // the CSV keeps what was written before the error.
        try {
          run();
          ADD_FAILURE() << "no error";
        } catch (const platform::IoError& e) {
          if (c.fault == Fault::kPipeStation) {
            EXPECT_EQ(std::string(e.what()),
                      "C:\\VND\\SIRV24\\AGUASCAL\\SJALTO.CLI: es una "
                      "tuber\xED"
                      "a con nombre, no un archivo");
          }
        }
        std::string page = drive.Read(names.page);
        EXPECT_EQ(page.substr(page.size() - 7), "<pre>\r\n");
        EXPECT_TRUE(drive.Exists(names.csv));
        continue;
      }
      run();
      if (c.fault == Fault::kMissingList || magic_refused) {
        // Reported; neither CSV nor page is written.
        EXPECT_EQ(report.events,
                  (std::vector<std::string>{
                      "started",
                      c.fault == Fault::kMissingList ? "missing" : "wrong"}));
        EXPECT_FALSE(drive.Exists(names.csv));
        EXPECT_FALSE(drive.Exists(names.page));
        continue;
      }
      // The state runs to its footer past the missing station; the crop tools
      // log the missing file, the others skip it without a word.
      EXPECT_EQ(report.events,
                (std::vector<std::string>{"started", "opened", "csv"}));
      std::string page = drive.Read(names.page);
      EXPECT_EQ(page.substr(page.size() - 11), "  </html>\r\n");
      EXPECT_FALSE(drive.Read(names.csv).empty());
      const std::string missing =
          "Error: No existe el archivo de clima "
          "C:\\VND\\SIRV24\\AGUASCAL\\FALTA.CLI";
      bool logged = false;
      for (const std::string& line : report.log) logged |= line == missing;
      EXPECT_EQ(logged, program.crop_tool);
    }
  }
}

// monthcols and monthrows hand a station's rows to the state CSV in one write
// at the station's end, and zoneclass its block. A state that an error stops
// keeps every byte written before it: all rows of the stations before a bad
// one, and on a full disk every byte up to the limit, as when each cell was
// written on its own.
TEST(StateBatchPrograms, StateCsvKeepsTheRowsBeforeAnError) {
  // The first station's rows: its TXT, or the 31 lines of its block.
  auto first_of = [](const char* name, const std::string& csv) {
    if (std::string(name) != "zoneclass")
      return Golden(name, "AGUASCAL/SJALTO.TXT");
    size_t end = 0;
    for (int line = 0; line < 31; ++line) end = csv.find('\n', end) + 1;
    return csv.substr(0, end);
  };
  const std::pair<const char*, std::function<std::unique_ptr<StateProgram>()>>
      programs[] = {{"monthcols", Make<monthcols::MonthColsExport>()},
                    {"monthrows", Make<monthrows::MonthRowsExport>()},
                    {"zoneclass", Make<cropclim::zoneclass::Classification>()}};
  for (const auto& [name, make] : programs) {
    SCOPED_TRACE(name);
    std::unique_ptr<StateProgram> p = make();
    const StateNames names = p->NamesOf(0);
    const std::string csv =
        Golden(name, names.csv.substr(names.csv.rfind('\\') + 1));
    const std::string first = first_of(name, csv);
    ASSERT_EQ(csv.substr(0, first.size()), first);

    {  // The list's second station holds a bad number.
      testing::TempDrive drive;
      LayOut(drive, Fault::kMissingStation);
      std::string station = drive.Read("c:\\vnd\\sirv24\\AGUASCAL\\PENABLA.CLI");
      size_t at = station.find('.', station.find("\n", station.find("tmaxe")));
      station[at] = 'x';
      drive.Write("c:\\vnd\\sirv24\\AGUASCAL\\PENABLA.CLI", station);
      RecordingReport report;
      EXPECT_THROW(RunState(*make(), 0, report), platform::IoError);
      EXPECT_EQ(drive.Read(names.csv), first);
    }
    {  // The disk fills up in the middle of the second station's rows.
      testing::TempDrive drive;
      LayOut(drive, Fault::kMissingStation);
      const long long limit = static_cast<long long>(first.size()) + 1001;
      RecordingReport report;
      std::unique_ptr<StateProgram> program = make();
      testing::WithFileSizeLimit(limit, [&] {
        EXPECT_THROW(RunState(*program, 0, report), platform::IoError);
      });
      EXPECT_EQ(drive.Read(names.csv), csv.substr(0, limit));
    }
  }
}

// Runs the program's first state as its window would: a crop tool loads its
// records first.
void RunFirstState(const Program& program, RecordingReport& report) {
  std::unique_ptr<StateProgram> p = program.make();
  if (program.crop_tool) {
    auto& tool = static_cast<cropclim::CropTool&>(*p);
    tool.ReadConfig();
    ASSERT_TRUE(tool.LoadRecords(report));
  }
  RunState(*p, 0, report);
}

// Each program reads a station file only as far as it needs: line 5 in full,
// up to the altitude, its coordinates only or not at all; the month lines in
// full, through tmin or not at all; the annual line, the extreme months and
// the years of record or not. A value spoiled within that extent stops the
// run with the platform error; one past it is never read and changes nothing.
TEST(StateBatchPrograms, EachProgramRefusesOnlyWhatItReads) {
  constexpr char kAll[] =
      "yeardata monthcols monthrows monthmeans stationsheet cropfeed zoneclass "
      "aridez thermeff chillhours growperiod irrigcal waterneed";
  constexpr char kWhole[] = "stationsheet thermeff chillhours growperiod";
  struct Spoil {
    const char* what;
    int line;
    int field;  // 1-based position of the value on its line
    std::string refused_by;
  };
  const Spoil spoils[] = {
      {"the altitude", 5, 5,
       "yeardata monthcols monthrows monthmeans cropfeed zoneclass " +
           std::string(kWhole)},
      {"the last year", 5, 7,
       "yeardata monthcols monthrows monthmeans cropfeed " +
           std::string(kWhole)},
      {"a longitude's minutes", 5, 4,
       "yeardata monthcols monthrows monthmeans cropfeed zoneclass aridez " +
           std::string(kWhole)},
      {"July's tmaxe", 13, 1,
       std::string(kAll).substr(std::string("yeardata ").size())},
      {"July's tmin", 13, 6,
       std::string(kAll).substr(std::string("yeardata ").size())},
      {"July's tmvap, past tmin", 13, 14,
       "monthcols monthrows monthmeans cropfeed zoneclass irrigcal waterneed " +
           std::string(kWhole)},
      {"the annual ppt", 19, 16,
       "yeardata zoneclass aridez " + std::string(kWhole)},
      {"the annual fe, past ppt", 19, 17,
       "yeardata zoneclass " + std::string(kWhole)},
      {"an extreme month", 20, 1, "yeardata " + std::string(kWhole)},
      {"a years-of-record count", 21, 1, kWhole},
  };
  for (const Program& program : kPrograms) {
    auto run = [&program](RecordingReport& report) {
      RunFirstState(program, report);
    };
    std::string intact_csv;
    const std::string csv_path = program.make()->NamesOf(0).csv;
    {
      testing::TempDrive drive;
      LayOut(drive, Fault::kMissingStation);
      RecordingReport report;
      run(report);
      intact_csv = drive.Read(csv_path);
    }
    for (const Spoil& spoil : spoils) {
      SCOPED_TRACE(std::string(program.name) + ", " + spoil.what);
      testing::TempDrive drive;
      LayOut(drive, Fault::kMissingStation);
      std::string station = drive.Read(kStation);
      size_t at = 0;
      for (int line = 1; line < spoil.line; ++line)
        at = station.find('\n', at) + 1;
      for (int field = 1; field <= spoil.field; ++field) {
        at = station.find_first_not_of(' ', at);
        if (field < spoil.field) at = station.find(' ', at);
      }
      station[at] = 'x';
      drive.Write(kStation, station);
      RecordingReport report;
      const bool refused =
          (" " + spoil.refused_by + " ")
              .find(std::string(" ") + program.name + " ") != std::string::npos;
      if (refused) {
        EXPECT_THROW(run(report), platform::IoError);
      } else {
        EXPECT_NO_THROW(run(report));
        EXPECT_EQ(drive.Read(csv_path), intact_csv);
      }
    }
  }
}

// aridez alone compares a station file's first line with the magic: it
// reports the file and goes on with the next station.
TEST(StateBatchPrograms, OnlyAridezRefusesAStationWithoutTheMagic) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    testing::TempDrive drive;
    LayOut(drive, Fault::kMissingStation);
    std::string station = drive.Read(kStation);
    station[0] = 'W';
    drive.Write(kStation, station);
    RecordingReport report;
    RunFirstState(program, report);
    const std::string refused =
        "  ARCHIVO_ENTRADA = C:\\VND\\SIRV24\\AGUASCAL\\SJALTO.CLI de "
        "formato invalido";
    bool logged = false;
    for (const std::string& line : report.log) logged |= line == refused;
    EXPECT_EQ(logged, std::string(program.name) == "aridez");
  }
}

// The run configuration is read before every station: a change made between
// two stations takes effect at the next one, also when the file was old and
// is rewritten in place with the same size.
TEST(StateBatchPrograms, ConfigurationChangedBetweenStationsTakesEffect) {
  class ChangeAfterFirst : public monthcols::MonthColsExport {
   public:
    explicit ChangeAfterFirst(const testing::TempDrive& drive)
        : drive_(drive) {}
    void Station(const std::string& station_path, StateRun& run,
                 BatchReport& report) override {
      MonthColsExport::Station(station_path, run, report);
      if (stations_++ != 0) return;
      std::string conf = drive_.Read(kRunConfigPath);
      conf.replace(conf.find("\r\n-\r\n"), 5, "\r\n#\r\n");  // the marker
      drive_.Write(kRunConfigPath, conf);
    }

   private:
    const testing::TempDrive& drive_;
    int stations_ = 0;
  };
  testing::TempDrive drive;
  LayOut(drive, Fault::kMissingStation);
  timespec times[2];
  ::clock_gettime(CLOCK_REALTIME, &times[0]);
  times[0].tv_sec -= 3600;
  times[1] = times[0];
  ASSERT_EQ(::utimensat(AT_FDCWD, drive.Host(kRunConfigPath).c_str(), times, 0),
            0);
  ChangeAfterFirst program(drive);
  RecordingReport report;
  RunState(program, 0, report);
  EXPECT_EQ(drive.Read("c:\\vnd\\sirv24\\AGUASCAL\\SJALTO.TXT"),
            Golden("monthcols", "AGUASCAL/SJALTO.TXT"));
  std::string second = drive.Read("c:\\vnd\\sirv24\\AGUASCAL\\PENABLA.TXT");
  EXPECT_NE(second.find("####"), std::string::npos);
  std::string want = Golden("monthcols", "AGUASCAL/PENABLA.TXT");
  for (size_t at = want.find("----"); at != std::string::npos;
       at = want.find("----", at))
    want.replace(at, 4, "####");
  EXPECT_EQ(second, want);
}

}  // namespace
}  // namespace sirvela::stationdb
