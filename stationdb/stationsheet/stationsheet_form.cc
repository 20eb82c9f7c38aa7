/*
 * Gives the batch frame the texts, page settings and file names of the normals report, and turns
 * each station file into one report text. NamesOf supplies the names a state's list and outputs go
 * by. Station presets a record, fills it from the file, formats it once, and hands that one text
 * to both the state CSV and the station TXT, so the two cannot differ.
 */
#include "stationdb/stationsheet/stationsheet_form.h"

#include "stationdb/core/state_lists.h"
#include "stationdb/core/station_file.h"
#include "stationdb/stationsheet/stationsheet.h"

namespace sirvela::stationdb::stationsheet {

namespace {

BatchTexts StationSheetTexts() {
  BatchTexts t;
  t.caption = ":.: Imprime Reportes Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Genera Reportes";
  t.index_page = "c:\\vnd\\sirv24\\rerepor.htm";
  // The program closes through a second timer after the run, not as soon as the run is done.
  t.end_with_timer2 = true;
  return t;
}

PageTexts StationSheetPage() {
  PageTexts t;
  t.layout = PageLayout::kExport;
  t.nav = NavBlock::kAfterBody;
  t.heading = "SIRVELA CLIMATOLOGICAS (REPORTE)";
  t.rights_line = false;
  t.variable_list = false;
  t.footer_centred = true;
  t.footer_home_page = "index.htm";
  return t;
}

}  // namespace

std::string StationSheetTitle() {
  return ":.: Genera Reportes (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

NormalsReports::NormalsReports() : LetteredProgram('g', StationSheetPage()) {}

StateNames NormalsReports::NamesOf(int entry) const {
  // The list name below the install folder, and its display name.
  const BatchEntry& e = kBatchOrder[entry];
  StateNames n;
  n.list = std::string(kInstallFolder) + e.sheet_list;
  n.state = e.sheet_display;
  // Kept without the install folder because messages name the list this way, as in "jalisco.li2".
  n.list_named = e.sheet_list;
  n.csv = SheetCsvPath(e.sheet_list);
  n.page = SheetPagePath(e.sheet_list);
  n.link = SheetCsvLink(e.sheet_list);
  n.page_state = n.state;
  return n;
}

void NormalsReports::Station(const std::string& station_path, StateRun& run,
                             BatchReport& batch_report) {
  // The preset comes first, so nothing of an earlier station can reach a
  // later report.
  StationRecord record;
  PresetStationRecord(&record);
  TextFile station_file;
  // A listed station whose file does not exist adds nothing to either output, and the run goes on
  // with the next.
  if (!station_file.ResetIfFile(station_path)) return;
  ReadStationClimateFile(station_file, &record);
  std::string report = NormalsReportText(record);
  run.AppendCsv(report);  // AppendNormalsReport
  run.WriteStationOutput(StationTxtPath(station_path), report,
                         batch_report);  // WriteNormalsReportTxt
}

TForm1::TForm1()
    : BatchForm(StationSheetTexts(), std::make_unique<NormalsReports>()) {}

}  // namespace sirvela::stationdb::stationsheet
