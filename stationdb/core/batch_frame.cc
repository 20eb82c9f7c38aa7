/*
 * Runs a batch of state lists from a window, driven by its timers. FormCreate reads the
 * configuration and ticks the chosen states in a hidden list box; Timer1Timer then walks the 33
 * entries in batch order and hands each ticked one to ProcessStateList, which calls the derived
 * program's ProcessStation for the stations. The paths and the state name of the current state are
 * kept in members, so they hold for one state at a time.
 */
#include "stationdb/core/batch_frame.h"

#include "platform/build_stamp.h"
#include "platform/files.h"
#include "platform/process.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

std::string BuildStamp() { return std::string("F:.") + kBuildStamp; }

// Ltitulo is declared before texts_, so it is built first and reads its name from texts before the
// move empties it. Keep that order in the class, and use texts_ in the body.
BatchForm::BatchForm(BatchTexts texts)
    : Ltitulo(this, texts.title_label_name), texts_(std::move(texts)) {
  Width = 520;
  Height = 230;
  Ltitulo.SetBounds(16, 10, 488, 28);
  Ltitulo.FontSize = 16;
  Ltitulo.FontBold = true;
  Ltitulo.FontColor = ui::clNavy;
  Label1.SetBounds(16, 48, 488, 22);
  Label2.SetBounds(16, 74, 488, 22);
  Label3.SetBounds(16, 100, 488, 22);
  Label3.FontColor = ui::clRed;
  Gauge1.SetBounds(16, 134, 488, 24);
  CLBEstados.Visible = false;
  CLBEstados.Enabled = false;
  CLBEstados.SetBounds(0, 0, 1, 1);
  // The box is never shown; its 33 blank items only give the ticks for indexes 0 to 32 a place.
  CLBEstados.SetItems(std::vector<std::string>(33));
  Memo1.Visible = false;
  Memo1.SetBounds(0, 0, 1, 1);
  Ltitulo.Caption = texts_.title_label;
  flags_.fill(1);
  OnCreate = [this] { FormCreate(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
}

void BatchForm::FormCreate() {
  Caption = texts_.caption;
  Memo1.Lines.Clear();
  Timer1.SetEnabled(true);
  Timer2.SetEnabled(false);
  Timer1.SetInterval(2000);
  Timer2.SetInterval(2000);
  auto& app = ui::Application::Instance();
  if (!platform::FileExists(kRunConfigPath)) {
    // Stops the state run from starting when there is no configuration to run on.
    Timer1.Free();
    Timer2.SetEnabled(true);
    app.ShowMessage(kError21);
    // A missing configuration is a failed run: end with a non-zero status.
    app.Halt(1);
  }
  config_ = ReadFrameConfig(texts_.month_window);
  n_ = 0;
  for (int k = 1; k <= 33; ++k) {
    // The configuration counts states from 1 and the list box from 0.
    CLBEstados.SetChecked(k - 1, FlagSet(config_.states[k]));
    if (CLBEstados.IsChecked(k - 1)) ++n_;
  }
  Label1.Caption = "Se procesaran " + std::to_string(n_) + " Estados";
}

std::string BatchForm::ListPathOf(int k) const {
  return kBatchOrder[k - 1].list_path;
}

void BatchForm::Timer1Timer() {
  // Freed first, so the timer cannot fire again during or after a long run.
  Timer1.Free();
  done_ = 0;
  for (int k = 1; k <= 33; ++k) {
    list_path_ = ListPathOf(k);
    if (!CLBEstados.IsChecked(k - 1)) continue;
    ProcessStateList(list_path_);
    // A state whose list fails is counted too, so the gauge still reaches its end. The division by
    // n_ is only reached after a ticked state, when n_ is at least 1.
    ++done_;
    Gauge1.Progress = ProgressPercent(done_, n_);
    Repaint();
  }
  if (config_.open_results == 1)
    platform::CurrentLauncher().ShellOpen(texts_.index_page);
  if (texts_.end_with_timer2) {
    Timer2.SetEnabled(true);
  } else {
    ui::Application::Instance().Halt(0);
  }
}

void BatchForm::Timer2Timer() { ui::Application::Instance().Halt(0); }

BatchForm::StateNames BatchForm::StateNamesOf(
    const std::string& list_path) const {
  std::string csv = StateCsvPath(list_path, texts_.letter);
  // The footer links to the same CSV that the run writes.
  return {StateNameFromListPath(list_path), list_path, csv,
          ResultPagePath(list_path, texts_.letter), csv};
}

void BatchForm::ProcessStateList(const std::string& list_path) {
  StateNames names = StateNamesOf(list_path);
  state_name_ = names.state;
  Label2.Caption = state_name_;
  auto& app = ui::Application::Instance();
  marker_ = "9999";
  ListStatus status = WalkStateList(
      list_path, ChecksListMagic(),
      [&] {
        csv_path_ = names.csv;
        page_path_ = names.page;
        TextFile csv;
        csv.Rewrite(csv_path_);
        // Opened for writing and closed at once, so the state starts from an empty CSV.
        csv.Close();
        WriteResultPageHead(page_path_, texts_.page, PageStateText());
      },
      [&](const std::string& station_path) { ProcessStation(station_path); });
  if (status == ListStatus::kMissing) {
    Label3.Caption = "ERROR: No existe el Archivo Lista = " + names.list;
    app.ReportError(Label3.Caption);
    // Only this state is given up; the caller goes on to the next one.
    return;
  }
  if (status == ListStatus::kWrongMagic) {
    Label3.Caption = "ERROR: en el archivo Lista = " + names.list;
    app.ReportError(Label3.Caption);
    return;
  }
  // The table must go in before the footer. Both paths were set by the first callback above, so
  // this runs only after the list was accepted.
  AppendCsvToPage(page_path_, csv_path_);
  WriteResultPageFooter(page_path_, texts_.page, names.link, flags_);
}

}  // namespace sirvela::stationdb
