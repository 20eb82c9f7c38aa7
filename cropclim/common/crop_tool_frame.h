#ifndef SIRVELA_CROPCLIM_COMMON_CROP_TOOL_FRAME_H_
#define SIRVELA_CROPCLIM_COMMON_CROP_TOOL_FRAME_H_

// The window the five crop tools share. Creating it reads the run
// configuration (or, when "conf01.txt" is missing, puts Error 21 into Label2
// and ends the process at once). 2000 ms later Timer1 runs the whole batch:
// the crop record (and the soil record) named by the crop and soil choice file
// is read once, the 33 entries of the batch order are walked with progress
// after each, each selected state gets its CSV and result page, and every step
// is logged to the hidden Memo1. The log is saved whole to the tool's log file
// and Timer2 ends the process 2000 ms later.
//
// A tool derives from CropToolForm, passes its CropToolTexts and supplies:
//   CsvHeader()    the header lines written when the state CSV is created;
//   ReadStation()  its reader of one station climate file;
//   StationRows()  the rows of the station just read (appended to the CSV);
//   CsvLegend()    the legend lines appended after the state's last station.
// Each returns or works on whole lines ended by CR LF. The tool reads the run
// values from crop_, soil_ and config_ (marker, flags), and may add lines to
// the log with Log().

#include <string>

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "cropclim/common/station_months.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "stationdb/core/run_config.h"

namespace sirvela::cropclim {

namespace ui = platform::ui;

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

// The texts and variations of one tool.
struct CropToolTexts {
  std::string caption;      // window caption, set in FormCreate
  std::string title_label;  // Ltitulo as the window is built
  std::string
      title_label_on_create;  // replaces Ltitulo in FormCreate when not empty
  std::string label3;         // a second title line in Label3 (may be empty)
  bool colon_in_label1 = false;     // Label1 ":" in FormCreate
  std::string label1_before_count;  // Label1 text set just before the count
  bool count_in_label2 =
      false;  // "Se procesaran n Estados" in Label2, else Label1
  CropToolConfigLines config;
  std::string first_log_line;
  CropReader crop_reader = CropReader::kThermeff;
  bool reads_soil_record = false;
  SoilReader soil_reader = SoilReader::kIrrigCal;
  bool state_name_in_label1 = false;  // the state's name shown during its run
  bool logs_list_start = true;  // "Inicia Proceso para el archivo lista " line
  char letter = 'F';            // state CSV and page letter
  std::string page_title;       // page title text before the state
  bool page_title_with_state_name =
      true;  // else the list path less its last 4 characters
  std::string page_heading;
  bool mso_paragraph_close =
      false;  // "</p>" after the footer's "MsoNormal" paragraph
  std::string log_path;
  std::string
      index_page;  // opened after the run when the open-results flag is 1
};

// The fixed credit line logged after the tool's first line.
inline constexpr char kCropToolCreditLine[] =
    "Sirvela 2.4: herramientas de clima para cultivos del proyecto Sirvela";

class CropToolForm : public ui::Form {
 public:
  explicit CropToolForm(CropToolTexts texts);

  ui::Label Ltitulo{this, "Ltitulo"};
  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};
  ui::Label Label3{this, "Label3"};
  ui::Gauge Gauge1{this, "Gauge1"};
  ui::Memo Memo1{this, "Memo1"};
  ui::Timer Timer1;
  ui::Timer Timer2;

  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();
  // One state of the batch order.
  void ProcessStateList(const std::string& list_path);
  // One existing station file: reader, then rows appended to the state CSV.
  void ProcessStation(const std::string& station_path);

  // Appends a line to the run log.
  void Log(const std::string& line) { Memo1.Lines.Add(line); }
  // Appends an error line to the run log and reports it (headless on
  // standard error); the run then ends with status 1.
  void LogError(const std::string& line);

  int selected_count() const { return n_; }
  const CropToolConfig& config() const { return config_; }

 protected:
  virtual std::string CsvHeader() const = 0;
  virtual void ReadStation(const std::string& station_path) = 0;
  virtual std::string StationRows() = 0;
  virtual std::string CsvLegend() const = 0;

  // Run values, valid from FormCreate (configuration) and from the start of
  // the batch (records).
  CropToolTexts texts_;
  CropToolConfig config_;
  CropSoilChoice choice_;  // the record paths read from the choice file
  CropRecord crop_;
  SoilRecord soil_;
  // The state being run.
  std::string list_path_;
  std::string state_name_;
  std::string csv_path_;
  std::string page_path_;

 private:
  // Reads the choice file and the records; false (with the log line) when one
  // is missing.
  bool LoadRecords();
  // The records and the 33 entries of the batch order, with progress.
  void RunBatch();

  int n_ = 0;
};

// A crop tool that reads each station with ReadStationMonths into station_
// (the tools that
// rate temperatures: thermeff, chillhours and growperiod).
class StationMonthsForm : public CropToolForm {
 public:
  using CropToolForm::CropToolForm;

 protected:
  void ReadStation(const std::string& station_path) override {
    ReadStationMonths(station_path, &station_);
  }
  StationMonths station_;
};

// The application help file every crop tool names.
inline constexpr char kCropToolHelpFile[] = "C:\\vnd\\sirv24\\INDEX.HLP";

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_CROP_TOOL_FRAME_H_
