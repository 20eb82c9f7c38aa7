/*
 * Runs the aridity calculation over the selected states behind a small progress window. FormCreate
 * checks the configuration and counts the states, then Timer1 starts the whole run in one call.
 * RunStates drives AridityIndices for the CSV content and calls back into the form with progress
 * and errors. The program then opens the result index if the configuration asks for it, and halts.
 */
#include "cropclim/aridez/aridez_form.h"

#include "platform/files.h"
#include "platform/process.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::aridez {

namespace sd = stationdb;

namespace {

constexpr char kIndexPage[] = "c:\\vnd\\sirv24\\RESARI.HTM";
constexpr char kTitle[] =
    "SIRVELA CLIMATOLOGICAS (CALCULO DE INDICES DE ARIDEZ)";

sd::PageTexts AridezPage() {
  sd::PageTexts t;
  t.layout = sd::PageLayout::kAnalysis;
  t.title_line = std::string("<title>") + kTitle + "</title>";
  t.heading = kTitle;  // the layout adds the trailing blank
  // The byte 0xA2 is the accented o in DOS code pages 437 and 850, not in Windows-1252; the footer
  // carries it as it is.
  t.footer_o_acute = '\xA2';
  return t;
}

}  // namespace

// The letter ends the names of the result files, as in AguascaH.CSV. All columns are on until
// ReadConfig replaces the flags.
AridityIndices::AridityIndices() : LetteredProgram('H', AridezPage()) {
  flags_.fill(1);
}

void AridityIndices::ReadConfig() { sd::ReadAridityConfig(&marker_, &flags_); }

std::string AridityIndices::CsvHeader() const {
  return AridityHeaderLine(flags_);
}

std::string AridityIndices::CsvLegend() const { return AridityLegend(flags_); }

// A listed file that does not exist, or a station without latitude, is passed over silently; only
// a wrong first line is reported. In all three cases no row is added and the run can go on to the
// next station.
void AridityIndices::Station(const std::string& station_path, sd::StateRun& run,
                             sd::BatchReport& report) {
  sd::TextFile station_file;
  if (!station_file.ResetIfFile(station_path)) return;
  AridityStation station;
  if (!ReadAridityStation(station_file, &station)) {
    report.Error("  ARCHIVO_ENTRADA = " + station_path +
                 " de formato invalido");
    return;
  }
  if (sd::IsMissing(station.latitude, sd::kMissing999)) return;
  run.AppendCsv(AridityRow(station, station_path, marker_, flags_));
}

TForm1::TForm1() {
  Caption = "Estima Indices de Aridez";
  Width = 520;
  Height = 200;
  Ltitulo.Caption = "Estimando Indices de Aridez";
  Ltitulo.SetBounds(16, 10, 488, 28);
  Ltitulo.FontSize = 16;
  Ltitulo.FontBold = true;
  Ltitulo.FontColor = ui::clNavy;
  Label6.SetBounds(16, 48, 488, 22);
  Lavance.SetBounds(16, 76, 488, 22);
  ProgressBar1.SetBounds(16, 108, 488, 24);
  // The memo is never shown: it only collects the error lines.
  Memo1.Visible = false;
  Memo1.SetBounds(0, 0, 1, 1);
  OnCreate = [this] { FormCreate(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
}

void TForm1::FormCreate() {
  Memo1.Lines.Clear();
  Timer1.SetEnabled(true);
  Timer2.SetEnabled(false);
  Timer1.SetInterval(4000);
  Timer2.SetInterval(4000);
  auto& app = ui::Application::Instance();
  if (!platform::FileExists(sd::kRunConfigPath)) {
    // With Timer1 gone, no run can start while the message is up.
    Timer1.Free();
    Timer2.SetEnabled(true);
    app.ShowMessage(sd::kError21);
    app.Halt(1);  // a run that could not start is not a success
  }
  sd::FrameConfig config = sd::ReadFrameConfig();
  states_ = config.states;
  selected_ = 0;
  // State flags are counted from 1 to 33; index 0 is not a state.
  for (int k = 1; k <= 33; ++k)
    if (sd::FlagSet(states_[k])) ++selected_;
  Label6.Caption = "Se procesaran " + std::to_string(selected_) + " Estados";
}

void TForm1::Timer1Timer() {
  // The timer is freed first so that it cannot fire again and start a second run. ReadConfig must
  // come before RunStates, because the header, rows and legend all depend on its flags and marker.
  Timer1.Free();
  indices_.ReadConfig();
  sd::RunStates(indices_, states_, *this);
  if (sd::ReadOpenResultsFlag() == 1)
    platform::CurrentLauncher().ShellOpen(kIndexPage);
  ui::Application::Instance().Halt(0);
}

void TForm1::Timer2Timer() { ui::Application::Instance().Halt(0); }

void TForm1::ListMissing(const sd::StateRun& run) {
  LogError(sd::kListMissingText + run.names.list_named);
}

void TForm1::ListWrongMagic(const sd::StateRun& run) {
  LogError(sd::kListWrongText + run.names.list_named);
}

void TForm1::Error(const std::string& line) { LogError(line); }

void TForm1::Progress(int percent) {
  Lavance.Caption = std::to_string(percent) + "% ";
  ProgressBar1.SetPosition(percent);
  // The whole run happens inside one timer call, so the window is repainted here rather than after
  // that call returns.
  Repaint();
}

// Reporting the line also affects the exit status: a run with such lines ends with 1 even though
// Timer1Timer halts with 0.
void TForm1::LogError(const std::string& line) {
  Memo1.Lines.Add(line);
  ui::Application::Instance().ReportError(line);
}

}  // namespace sirvela::cropclim::aridez
