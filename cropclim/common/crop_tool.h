#ifndef SIRVELA_CROPCLIM_COMMON_CROP_TOOL_H_
#define SIRVELA_CROPCLIM_COMMON_CROP_TOOL_H_

// The window-free part of the five crop tools: what a tool reads from the run
// configuration, the crop (and soil) record loaded once per run through the
// crop and soil choice file, and the per-state and per-station work the batch
// engine runs, with every step told to the run log.
//
// A tool derives from CropTool, gives its CropToolData and supplies:
//   CsvHeader()    the header lines written when the state CSV is created;
//   ReadStation()  its reader of one station climate file;
//   StationRows()  the rows of the station just read (appended to the CSV);
//   CsvLegend()    the legend lines appended after the state's last station.
// Each returns whole lines ended by CR LF. The tool reads the run values from
// run() (marker, flags, records).

#include <cstdint>
#include <string>
#include <utility>

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "cropclim/common/station_months.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/state_batch.h"

namespace sirvela::cropclim {

// What one crop tool reads from the run configuration while its window is
// created, in file order: the marker line, the selection flags, then the
// open-results flag (line 10) and the 33 state flags (line 11).
struct CropToolConfigLines {
  int marker_line = 0;  // 2 or 3; 0: the tool writes no marker
  int flags_line = 0;   // 5, 7 or 8; 0: the tool has no selection flags
  int flag_count = 0;   // flags read from flags_line (free format)
  int numbers_after_flags =
      0;  // numbers then read from the next line and dropped
};

struct CropToolConfig {
  std::string marker = "9999";
  stationdb::VariableFlags flags{};  // 1..flag_count
  int open_results = 0;
  stationdb::StateFlags states{};  // 1..33
};

// Reads the lines in order from "c:\vnd\sirv24\conf01.txt" (which must exist).
// Throws platform::IoError on a bad number.
CropToolConfig ReadCropToolConfig(const CropToolConfigLines& lines);

// What a tool reads and the texts of its state outputs.
struct CropToolData {
  CropToolConfigLines config;
  CropFields crop_fields;  // what the tool reads of the crop record
  bool reads_soil_record = false;
  SoilFields soil_fields;  // and of the soil record
  char letter = 'F';       // state CSV and page letter
  std::string page_title;  // page title text before the state
  // The title names the state by its list path less its last 4 characters
  // rather than by its state name.
  bool page_title_names_list = false;
  std::string page_heading;
  bool mso_paragraph_close =
      false;  // "</p>" after the footer's "MsoNormal" paragraph
};

// The values of one run: the configuration read at creation and the records
// loaded when the run starts.
struct CropToolRun {
  CropToolConfig config;
  CropSoilChoice choice;  // the record paths read from the choice file
  CropRecord crop;
  SoilRecord soil;
};

class CropTool : public stationdb::StateProgram {
 public:
  explicit CropTool(CropToolData data);

  const CropToolData& data() const { return data_; }
  const CropToolRun& run() const { return run_; }

  // Reads the run configuration (the window's creation).
  void ReadConfig() { run_.config = ReadCropToolConfig(data_.config); }
  // Reads the choice file and the records; false, with the error told to the
  // report, when one is missing.
  bool LoadRecords(stationdb::BatchReport& report);

  stationdb::StateNames NamesOf(int entry) const override;
  stationdb::PageTexts PageOf(
      const stationdb::StateNames& names) const override;
  // Logs the station line; an existing station is read and its rows appended
  // to the state CSV.
  void Station(const std::string& station_path, stationdb::StateRun& run,
               stationdb::BatchReport& report) override;

 protected:
  virtual void ReadStation(stationdb::TextFile& station_file) = 0;
  virtual std::string StationRows(stationdb::BatchReport& report) = 0;

 private:
  CropToolData data_;
  CropToolRun run_;
  std::string log_line_;  // each station's log lines, built in one buffer
};

// A crop tool that reads each station with ReadStationMonths into station_
// (the tools that rate temperatures: thermeff, chillhours and growperiod).
class StationMonthsTool : public CropTool {
 public:
  // The tool uses the values of the `kept_fields` of the month and annual
  // lines (stationdb::StationReadPlan).
  explicit StationMonthsTool(CropToolData data,
                             std::uint64_t kept_fields = stationdb::kEveryField)
      : CropTool(std::move(data)), kept_fields_(kept_fields) {}

 protected:
  void ReadStation(stationdb::TextFile& station_file) override {
    ReadStationMonths(station_file, &station_, kept_fields_);
  }
  StationMonths station_;

 private:
  std::uint64_t kept_fields_;
};

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_CROP_TOOL_H_
