#ifndef SIRVELA_CROPCLIM_COMMON_CROP_TOOL_FRAME_H_
#define SIRVELA_CROPCLIM_COMMON_CROP_TOOL_FRAME_H_

// The window the five crop tools share. Creating it reads the run
// configuration (or, when "conf01.txt" is missing, puts Error 21 into Label2
// and ends the process at once). 2000 ms later Timer1 runs the whole batch:
// the tool loads its records, the batch engine walks the 33 entries of the
// batch order with progress after each, and every step is logged to the
// hidden Memo1. The log is saved whole to the tool's log file and Timer2 ends
// the process 2000 ms later.

#include <memory>
#include <string>

#include "cropclim/common/crop_tool.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "stationdb/core/state_batch.h"

namespace sirvela::cropclim {

namespace ui = platform::ui;

// The window texts of one tool.
struct CropToolTexts {
  std::string caption;      // window caption, set in FormCreate
  std::string title_label;  // Ltitulo as the window is built
  std::string
      title_label_on_create;  // replaces Ltitulo in FormCreate when not empty
  std::string label3;         // a second title line in Label3 (may be empty)
  std::string label1_on_create;  // Label1 as FormCreate starts
  bool count_in_label2 =
      false;  // "Se procesaran n Estados" in Label2, else Label1
  std::string first_log_line;
  bool state_name_in_label1 = false;  // the state's name shown during its run
  // Logged with the list path as a state starts (empty: nothing logged).
  std::string list_start_log = "Inicia Proceso para el archivo lista ";
  std::string log_path;
  std::string
      index_page;  // opened after the run when the open-results flag is 1
};

// The fixed credit line logged after the tool's first line.
inline constexpr char kCropToolCreditLine[] =
    "Sirvela 2.4: herramientas de clima para cultivos del proyecto Sirvela";

class CropToolForm : public ui::Form, public stationdb::BatchReport {
 public:
  CropToolForm(CropToolTexts texts, std::unique_ptr<CropTool> tool);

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

  int selected_count() const { return n_; }
  const CropToolConfig& config() const { return tool_->run().config; }

 protected:
  // The run log and the labels.
  void StateStarted(const stationdb::StateRun& run) override;
  void ListMissing(const stationdb::StateRun& run) override;
  void ListOpened(const stationdb::StateRun& run) override;
  void CsvCreated(const stationdb::StateRun& run) override;
  void Log(const std::string& line) override { Memo1.Lines.Add(line); }
  // Appends an error line to the run log and reports it (headless on
  // standard error); the run then ends with status 1.
  void Error(const std::string& line) override;
  void Progress(int percent) override;

 private:
  // The records and the 33 entries of the batch order, with progress.
  void RunBatch();

  CropToolTexts texts_;
  std::unique_ptr<CropTool> tool_;
  int n_ = 0;
};

// The application help file every crop tool names.
inline constexpr char kCropToolHelpFile[] = "C:\\vnd\\sirv24\\INDEX.HLP";

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_CROP_TOOL_FRAME_H_
