/*
 * Turns window events into one batch run. Creating the form reads the configuration into ticks on
 * a hidden list, and Timer1 later turns those ticks into state flags and passes them to RunStates
 * with the form itself as the report. The engine's calls come back through the BatchReport
 * overrides, which update the labels and gauge. The program ends through Halt, at once or from
 * Timer2.
 */
#include "stationdb/frame/batch_frame.h"

#include "platform/build_stamp.h"
#include "platform/files.h"
#include "platform/process.h"

namespace sirvela::stationdb {

std::string BuildStamp() { return std::string("F:.") + kBuildStamp; }

// Ltitulo is declared before texts_, so it reads its name from the parameter before the move
// empties it.
BatchForm::BatchForm(BatchTexts texts, std::unique_ptr<StateProgram> program)
    : Ltitulo(this, texts.title_label_name),
      texts_(std::move(texts)),
      program_(std::move(program)) {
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
  CLBEstados.SetItems(std::vector<std::string>(33));
  Memo1.Visible = false;
  Memo1.SetBounds(0, 0, 1, 1);
  Ltitulo.Caption = texts_.title_label;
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
    // Frees the run timer before the message, so no run starts without a configuration.
    Timer1.Free();
    Timer2.SetEnabled(true);
    app.ShowMessage(kError21);
    // A missing configuration is a failed run: end with a non-zero status.
    app.Halt(1);
  }
  config_ = ReadFrameConfig(texts_.reads_month_window);
  n_ = 0;
  // Configuration states count from 1 and list items from 0: state 33 is item 32.
  for (int k = 1; k <= 33; ++k) {
    CLBEstados.SetChecked(k - 1, FlagSet(config_.states[k]));
    if (CLBEstados.IsChecked(k - 1)) ++n_;
  }
  Label1.Caption = "Se procesaran " + std::to_string(n_) + " Estados";
}

void BatchForm::Timer1Timer() {
  // Freed before the run, so a later 2000 ms tick cannot start a second one.
  Timer1.Free();
  // The ticked items are the states to run.
  StateFlags states{};
  for (int k = 1; k <= 33; ++k) states[k] = CLBEstados.IsChecked(k - 1) ? 1 : 0;
  RunStates(*program_, states, *this);
  if (config_.open_results == 1)
    platform::CurrentLauncher().ShellOpen(texts_.index_page);
  if (texts_.end_with_timer2) {
    Timer2.SetEnabled(true);
  } else {
    ui::Application::Instance().Halt(0);
  }
}

void BatchForm::Timer2Timer() { ui::Application::Instance().Halt(0); }

void BatchForm::StateStarted(const StateRun& run) {
  Label2.Caption = run.names.state;
}

// Label3 keeps just the latest error, while ReportError receives each one as it happens.
void BatchForm::ListMissing(const StateRun& run) {
  Label3.Caption = kListMissingText + run.names.list_named;
  ui::Application::Instance().ReportError(Label3.Caption);
}

void BatchForm::ListWrongMagic(const StateRun& run) {
  Label3.Caption = kListWrongText + run.names.list_named;
  ui::Application::Instance().ReportError(Label3.Caption);
}

// An error the run goes on after: shown where the list errors are, and the
// run ends with a failure status.
void BatchForm::Error(const std::string& text) {
  Label3.Caption = text;
  ui::Application::Instance().ReportError(text);
}

void BatchForm::Progress(int percent) {
  Gauge1.Progress = percent;
  // The run occupies the timer handler, so the gauge asks for its own repaint.
  Repaint();
}

}  // namespace sirvela::stationdb
