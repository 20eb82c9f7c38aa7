#include "stationdb/stationsheet/stationsheet_form.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/station_file.h"
#include "stationdb/stationsheet/stationsheet.h"

namespace sirvela::stationdb::stationsheet {

namespace {

BatchTexts StationSheetTexts() {
  BatchTexts t;
  t.caption = ":.: Imprime Reportes Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Genera Reportes";
  t.letter = 'g';
  t.page.layout = PageLayout::kExport;
  t.page.nav = NavBlock::kAfterBody;
  t.page.heading = "SIRVELA CLIMATOLOGICAS (REPORTE)";
  t.page.rights_line = false;
  t.page.variable_list = false;
  t.page.sheet_footer = true;
  t.index_page = "c:\\vnd\\sirv24\\rerepor.htm";
  t.end_with_timer2 = true;
  return t;
}

}  // namespace

std::string StationSheetTitle() {
  return ":.: Genera Reportes (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

TForm1::TForm1() : BatchForm(StationSheetTexts()) {}

std::string TForm1::ListPathOf(int k) const {
  return std::string(kInstallFolder) + kBatchOrder[k - 1].sheet_list;
}

BatchForm::StateNames TForm1::StateNamesOf(const std::string& list_path) const {
  // The list name below the install folder, and its display name.
  std::string list_name =
      list_path.substr(std::min(list_path.size(), std::strlen(kInstallFolder)));
  std::string display = list_name;
  for (const BatchEntry& entry : kBatchOrder)
    if (list_name == entry.sheet_list) display = entry.sheet_display;
  return {display, list_name, SheetCsvPath(list_name), SheetPagePath(list_name),
          SheetCsvLink(list_name)};
}

void TForm1::ProcessStation(const std::string& station_path) {
  // The preset comes first, so nothing of an earlier station can reach a
  // later report.
  StationRecord record;
  PresetStationRecord(&record);
  if (!platform::FileExists(station_path)) return;
  ReadStationClimateFile(station_path, &record);
  std::string report = NormalsReportText(record);
  AppendToFile(csv_path_, report);  // AppendNormalsReport
  WriteWholeFile(StationTxtPath(station_path),
                 report);  // WriteNormalsReportTxt
}

}  // namespace sirvela::stationdb::stationsheet
