/*
 * Reads a tool's settings from the run configuration, loads the records named in the choice file
 * and turns a station's climate file into CSV rows. Settings and records stay in run_, where the
 * tool's own reader and row builder pick them up, so LoadRecords has to succeed before Station is
 * called. A missing file is told to the report, while a damaged record leaves by exception.
 */
#include "cropclim/common/crop_tool.h"

#include <string_view>

#include "platform/files.h"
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
  stationdb::ReadRunSelection(f, &config.open_results, &config.states);
  f.Close();
  return config;
}

CropTool::CropTool(CropToolData data) : data_(std::move(data)) {
  checks_list_magic = false;
  progress_per_entry = true;
}

bool CropTool::LoadRecords(stationdb::BatchReport& report) {
  CropSoilChoice& choice = run_.choice;
  if (!ReadChoiceFile(&choice, data_.reads_soil_record)) {
    report.Error("ERROR:Falta el archivo de configuracion conf1b.txt ");
    return false;
  }
  report.Log("Buscando datos del cultivo en el archivo " + choice.crop_path);
  if (!platform::FileExists(choice.crop_path)) {
    report.Error("ERROR:Falta el archivo de Cultivo " + choice.crop_path);
    return false;
  }
  if (data_.reads_soil_record && !platform::FileExists(choice.soil_path)) {
    report.Error("ERROR:Falta el archivo de Cultivo " + choice.soil_path);
    return false;
  }
  // Reached once the needed files are known to exist; a bad number in a record still throws
  // platform::IoError.
  run_.crop = ReadCropRecord(choice.crop_path, data_.crop_fields);
  if (data_.reads_soil_record)
    run_.soil = ReadSoilRecord(choice.soil_path, data_.soil_fields);
  return true;
}

stationdb::StateNames CropTool::NamesOf(int entry) const {
  return stationdb::LetterStateNames(stationdb::kBatchOrder[entry].list_path,
                                     data_.letter);
}

stationdb::PageTexts CropTool::PageOf(
    const stationdb::StateNames& names) const {
  stationdb::PageTexts page;
  page.layout = stationdb::PageLayout::kAnalysis;
  page.heading = data_.page_heading;
  const std::string& list = names.list;
  // Cutting four characters drops the list's extension: "Aguascal.li2" leaves "Aguascal", with its
  // folder kept in front.
  page.title_line =
      "<title>" + data_.page_title +
      (data_.page_title_names_list ? list.substr(0, list.size() - 4)
                                   : names.state) +
      "</title>";
  page.mso_paragraph_close = data_.mso_paragraph_close;
  return page;
}

void CropTool::Station(const std::string& station_path,
                       stationdb::StateRun& run,
                       stationdb::BatchReport& report) {
  auto log = [&](std::string_view text) {
    log_line_.assign(text).append(station_path);
    report.Log(log_line_);
  };
  log("Procesando el archivo de clima ");
  stationdb::TextFile station_file;
  if (!station_file.ResetIfFile(station_path)) {
    // Lists may name stations that are not installed: a plain log line.
    log("Error: No existe el archivo de clima ");
    return;
  }
  log("SI Existe el archivo de Clima ");
  // ReadStation goes first because StationRows builds its rows from what the reader left in the
  // tool.
  ReadStation(station_file);
  run.AppendCsv(StationRows(report));
  report.Log("Proceso terminado ");
}

}  // namespace sirvela::cropclim
