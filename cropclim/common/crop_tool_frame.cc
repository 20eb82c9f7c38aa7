#include "cropclim/common/crop_tool_frame.h"

#include <exception>

#include "cropclim/common/choice_file.h"
#include "platform/files.h"
#include "platform/process.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim {

CropToolConfig ReadCropToolConfig(const CropToolConfigLines& lines) {
  CropToolConfig config;
  stationdb::TextFile f;
  f.Reset(stationdb::kRunConfigPath);
  int line = 1;  // the line the read position stands at
  auto skip_to = [&](int target) {
    for (; line < target; ++line) f.SkipLn();
  };
  if (lines.marker_line > 0) {
    skip_to(lines.marker_line);
    config.marker = stationdb::MissingValueMarker(f.ReadLn());
    ++line;
  }
  if (lines.flags_line > 0) {
    skip_to(lines.flags_line);
    for (int k = 1; k <= lines.flag_count; ++k)
      config.flags[k] = static_cast<int>(f.ReadInt());
    f.SkipLn();
    ++line;
    if (lines.numbers_after_flags > 0) {
      for (int k = 0; k < lines.numbers_after_flags; ++k) f.ReadInt();
      f.SkipLn();
      ++line;
    }
  }
  skip_to(10);
  config.open_results = static_cast<int>(f.ReadInt());
  f.SkipLn();
  for (int k = 1; k <= 33; ++k)
    config.states[k] = static_cast<int>(f.ReadInt());
  f.Close();
  return config;
}

CropToolForm::CropToolForm(CropToolTexts texts) : texts_(std::move(texts)) {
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
  OnCreate = [this] { FormCreate(); };
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
}

void CropToolForm::FormCreate() {
  Caption = texts_.caption;
  if (texts_.colon_in_label1) Label1.Caption = ":";
  Memo1.Lines.Clear();
  Timer1.SetEnabled(true);
  Timer2.SetEnabled(false);
  Timer1.SetInterval(2000);
  Timer2.SetInterval(2000);
  auto& app = ui::Application::Instance();
  if (!platform::FileExists(stationdb::kRunConfigPath)) {
    Timer1.Free();
    Timer2.SetEnabled(true);
    Label2.Caption = stationdb::kError21;
    app.ReportError(Label2.Caption);
    app.Halt(1);
  }
  config_ = ReadCropToolConfig(texts_.config);
  n_ = 0;
  for (int k = 1; k <= 33; ++k)
    if (stationdb::FlagSet(config_.states[k])) ++n_;
  if (!texts_.title_label_on_create.empty())
    Ltitulo.Caption = texts_.title_label_on_create;
  if (!texts_.label1_before_count.empty())
    Label1.Caption = texts_.label1_before_count;
  (texts_.count_in_label2 ? Label2 : Label1).Caption =
      "Se procesaran " + std::to_string(n_) + " Estados";
}

bool CropToolForm::LoadRecords() {
  CropSoilChoice& choice = choice_;
  if (!ReadChoiceFile(&choice)) {
    LogError("ERROR:Falta el archivo de configuracion conf1b.txt ");
    return false;
  }
  Log("Buscando datos del cultivo en el archivo " + choice.crop_path);
  if (!platform::FileExists(choice.crop_path)) {
    LogError("ERROR:Falta el archivo de Cultivo " + choice.crop_path);
    return false;
  }
  if (texts_.reads_soil_record && !platform::FileExists(choice.soil_path)) {
    LogError("ERROR:Falta el archivo de Cultivo " + choice.soil_path);
    return false;
  }
  crop_ = ReadCropRecord(choice.crop_path, texts_.crop_reader);
  if (texts_.reads_soil_record)
    soil_ = ReadSoilRecord(choice.soil_path, texts_.soil_reader);
  return true;
}

void CropToolForm::LogError(const std::string& line) {
  Log(line);
  ui::Application::Instance().ReportError(line);
}

void CropToolForm::Timer1Timer() {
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
    throw;
  }
  Memo1.Lines.SaveToFile(texts_.log_path);
  Timer2.SetEnabled(true);
}

void CropToolForm::RunBatch() {
  if (LoadRecords()) {
    for (int k = 1; k <= 33; ++k) {
      std::string list_path = stationdb::kBatchOrder[k - 1].list_path;
      if (stationdb::FlagSet(config_.states[k])) ProcessStateList(list_path);
      int percent = stationdb::ProgressPercent(k, 33);
      Log(std::to_string(percent) + "% Hecho");
      Gauge1.Progress = percent;
      Repaint();
    }
    if (stationdb::FlagSet(config_.open_results))
      platform::CurrentLauncher().ShellOpen(texts_.index_page);
  }
}

void CropToolForm::Timer2Timer() { ui::Application::Instance().Halt(0); }

void CropToolForm::ProcessStateList(const std::string& list_path) {
  list_path_ = list_path;
  state_name_ = stationdb::StateNameFromListPath(list_path);
  if (texts_.state_name_in_label1) Label1.Caption = state_name_;
  if (texts_.logs_list_start)
    Log("Inicia Proceso para el archivo lista " + list_path);
  csv_path_ = stationdb::StateCsvPath(list_path, texts_.letter);
  page_path_ = stationdb::ResultPagePath(list_path, texts_.letter);

  stationdb::PageTexts page;
  page.layout = stationdb::PageLayout::kAnalysis;
  page.heading = texts_.page_heading;
  page.title_line = "<title>" + texts_.page_title +
                    (texts_.page_title_with_state_name
                         ? state_name_
                         : list_path.substr(0, list_path.size() - 4)) +
                    "</title>";
  page.mso_paragraph_close = texts_.mso_paragraph_close;

  auto on_open = [&] {
    Log("SI Existe el archivo Lista " + list_path);
    stationdb::TextFile csv;
    csv.Rewrite(csv_path_);
    csv.Write(CsvHeader());
    csv.Close();
    Log("resultados en el archivo " + csv_path_);
    stationdb::WriteResultPageHead(page_path_, page, state_name_);
  };
  auto step = [&](const std::string& station_path) {
    Log("Procesando el archivo de clima " + station_path);
    if (platform::FileExists(station_path)) {
      ProcessStation(station_path);
    } else {
      // Lists may name stations that are not installed: a plain log line.
      Log("Error: No existe el archivo de clima " + station_path);
    }
  };
  if (stationdb::WalkStateList(list_path, /*check_magic=*/false, on_open,
                               step) == stationdb::ListStatus::kMissing) {
    LogError("NO Existe el archivo Lista " + list_path);
    return;
  }
  stationdb::AppendToFile(csv_path_, CsvLegend());
  stationdb::AppendCsvToPage(page_path_, csv_path_);
  stationdb::WriteResultPageFooter(page_path_, page, csv_path_, config_.flags);
}

void CropToolForm::ProcessStation(const std::string& station_path) {
  Log("SI Existe el archivo de Clima " + station_path);
  ReadStation(station_path);
  stationdb::AppendToFile(csv_path_, StationRows());
  Log("Proceso terminado ");
}

}  // namespace sirvela::cropclim
