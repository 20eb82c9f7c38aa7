/*
 * Runs one tool's batch from a window driven by two timers. The form is also the batch report, so
 * messages from the tool and the batch engine land in Memo1, which becomes the log file.
 * FormCreate reads the configuration, Timer1 does the whole run in one call and Timer2 ends the
 * process. An exception from the batch saves the log but leaves Timer2 off.
 */
#include "cropclim/common/crop_tool_frame.h"

#include <exception>

#include "platform/files.h"
#include "platform/process.h"
#include "stationdb/core/run_config.h"

namespace sirvela::cropclim {

CropToolForm::CropToolForm(CropToolTexts texts, std::unique_ptr<CropTool> tool)
    : texts_(std::move(texts)), tool_(std::move(tool)) {
  Width = 520;
  Height = 230;
  Ltitulo.SetBounds(16, 10, 488, 28);
  Ltitulo.FontSize = 14;
  Ltitulo.FontBold = true;
  Ltitulo.FontColor = ui::clNavy;
  Ltitulo.Caption = texts_.title_label;
  Label3.SetBounds(16, 40, 488, 20);
  Label3.Caption = texts_.label3;
  Label3.Visible = !texts_.label3.empty();
  Label1.SetBounds(16, 66, 488, 22);
  Label2.SetBounds(16, 92, 488, 22);
  Gauge1.SetBounds(16, 130, 488, 24);
  Memo1.Visible = false;
  Memo1.SetBounds(0, 0, 1, 1);
  // The handlers hold this, so the form must stay at its address while they can fire.
  OnCreate = [this] { FormCreate(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
}

void CropToolForm::FormCreate() {
  Caption = texts_.caption;
  if (!texts_.label1_on_create.empty())
    Label1.Caption = texts_.label1_on_create;
  Memo1.Lines.Clear();
  Timer1.SetEnabled(true);
  Timer2.SetEnabled(false);
  Timer1.SetInterval(2000);
  Timer2.SetInterval(2000);
  auto& app = ui::Application::Instance();
  if (!platform::FileExists(stationdb::kRunConfigPath)) {
    // Freeing Timer1 keeps the batch from starting without a configuration. Halt then leaves by an
    // exception, so ReadConfig below is not reached.
    Timer1.Free();
    Timer2.SetEnabled(true);
    Label2.Caption = stationdb::kError21;
    app.ReportError(Label2.Caption);
    app.Halt(1);
  }
  tool_->ReadConfig();
  n_ = 0;
  for (int k = 1; k <= 33; ++k)
    if (stationdb::FlagSet(config().states[k])) ++n_;
  if (!texts_.title_label_on_create.empty())
    Ltitulo.Caption = texts_.title_label_on_create;
  (texts_.count_in_label2 ? Label2 : Label1).Caption =
      "Se procesaran " + std::to_string(n_) + " Estados";
}

void CropToolForm::Timer1Timer() {
  // Freed before any work, so the timer cannot start the batch a second time.
  Timer1.Free();
  Memo1.Lines.Clear();
  Log(texts_.first_log_line);
  Log(kCropToolCreditLine);
  try {
    RunBatch();
  } catch (const std::exception& e) {
    // The error box (or, headless, standard error) shows the error and the
    // window stays open as before; the log still keeps every step up to the
    // error, ending with the error's text.
    Log(e.what());
    try {
      Memo1.Lines.SaveToFile(texts_.log_path);
    } catch (const std::exception&) {
      // The first error is the one to show.
    }
    // The inner handler has ended by now, so this passes on the batch's exception and not one from
    // saving the log.
    throw;
  }
  Memo1.Lines.SaveToFile(texts_.log_path);
  Timer2.SetEnabled(true);
}

void CropToolForm::RunBatch() {
  // A missing record returns normally: no state runs and no page opens, but the log is saved and
  // Timer2 still ends the process.
  if (!tool_->LoadRecords(*this)) return;
  stationdb::RunStates(*tool_, config().states, *this);
  if (stationdb::FlagSet(config().open_results))
    platform::CurrentLauncher().ShellOpen(texts_.index_page);
}

// Asks for status 0, but a run that reported an error still ends with 1.
void CropToolForm::Timer2Timer() { ui::Application::Instance().Halt(0); }

void CropToolForm::StateStarted(const stationdb::StateRun& run) {
  if (texts_.state_name_in_label1) Label1.Caption = run.names.state;
  if (!texts_.list_start_log.empty())
    Log(texts_.list_start_log + run.names.list);
}

// Goes through Error, so a missing list changes the exit status, unlike a missing station, which
// is just logged.
void CropToolForm::ListMissing(const stationdb::StateRun& run) {
  Error("NO Existe el archivo Lista " + run.names.list);
}

void CropToolForm::ListOpened(const stationdb::StateRun& run) {
  Log("SI Existe el archivo Lista " + run.names.list);
}

void CropToolForm::CsvCreated(const stationdb::StateRun& run) {
  Log("resultados en el archivo " + run.names.csv);
}

void CropToolForm::Error(const std::string& line) {
  Log(line);
  ui::Application::Instance().ReportError(line);
}

void CropToolForm::Progress(int percent) {
  Log(std::to_string(percent) + "% Hecho");
  Gauge1.Progress = percent;
  // The batch runs inside one timer handler, so the window is redrawn here to show the gauge
  // moving.
  Repaint();
}

}  // namespace sirvela::cropclim
