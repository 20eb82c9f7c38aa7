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
  t.cp850_footer_name = true;
  return t;
}

}  // namespace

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
  Memo1.Visible = false;
  Memo1.SetBounds(0, 0, 1, 1);
  flags_.fill(1);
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
    Timer1.Free();
    Timer2.SetEnabled(true);
    app.ShowMessage(sd::kError21);
    app.Halt(1);  // a run that could not start is not a success
  }
  sd::FrameConfig config = sd::ReadFrameConfig();
  states_ = config.states;
  selected_ = 0;
  for (int k = 1; k <= 33; ++k)
    if (sd::FlagSet(states_[k])) ++selected_;
  Label6.Caption = "Se procesaran " + std::to_string(selected_) + " Estados";
}

void TForm1::Timer1Timer() {
  Timer1.Free();
  sd::ReadAridityConfig(&marker_, &flags_);
  int done = 0;
  for (int k = 1; k <= 33; ++k) {
    if (!sd::FlagSet(states_[k])) continue;
    ProcessStateList(sd::kBatchOrder[k - 1].list_path);
    ++done;
    int pct = sd::ProgressPercent(done, selected_);
    Lavance.Caption = std::to_string(pct) + "% ";
    ProgressBar1.SetPosition(pct);
    Repaint();
  }
  if (sd::ReadOpenResultsFlag() == 1)
    platform::CurrentLauncher().ShellOpen(kIndexPage);
  ui::Application::Instance().Halt(0);
}

void TForm1::Timer2Timer() { ui::Application::Instance().Halt(0); }

void TForm1::ProcessStateList(const std::string& list_path) {
  std::string state = sd::StateNameFromListPath(list_path);
  std::string page_path;
  sd::ListStatus status = sd::WalkStateList(
      list_path, true,
      [&] {
        csv_path_ = sd::StateCsvPath(list_path, 'H');
        page_path = sd::ResultPagePath(list_path, 'H');
        sd::WriteWholeFile(csv_path_, AridityHeaderLine(flags_));
        sd::WriteResultPageHead(page_path, AridezPage(), state);
      },
      [&](const std::string& station_path) { ProcessStation(station_path); });
  if (status == sd::ListStatus::kMissing) {
    LogError("ERROR: No existe el Archivo Lista = " + list_path);
    return;
  }
  if (status == sd::ListStatus::kWrongMagic) {
    LogError("ERROR: en el archivo Lista = " + list_path);
    return;
  }
  sd::AppendToFile(csv_path_, AridityLegend(flags_));
  sd::AppendCsvToPage(page_path, csv_path_);
  sd::VariableFlags unused{};
  sd::WriteResultPageFooter(page_path, AridezPage(), csv_path_, unused);
}

void TForm1::LogError(const std::string& line) {
  Memo1.Lines.Add(line);
  ui::Application::Instance().ReportError(line);
}

void TForm1::ProcessStation(const std::string& station_path) {
  if (!platform::FileExists(station_path)) return;
  sd::TextFile probe;
  probe.Reset(station_path);
  std::string first = probe.ReadLn();
  probe.Close();
  if (first != sd::kStationMagic) {
    LogError("  ARCHIVO_ENTRADA = " + station_path + " de formato invalido");
    return;
  }
  AridityStation station = ReadAridityStation(station_path);
  if (station.latitude == 999) return;
  sd::AppendToFile(csv_path_,
                   AridityRow(station, station_path, marker_, flags_));
}

}  // namespace sirvela::cropclim::aridez
