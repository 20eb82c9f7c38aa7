/*
 * Connects the row block to the shared batch frame: the form supplies the window texts and the
 * program object, and Station turns one station file into the same bytes for the state CSV and the
 * station's TXT.
 */
#include "stationdb/monthrows/monthrows_form.h"

#include "stationdb/core/month_lines.h"
#include "stationdb/monthrows/monthrows.h"

namespace sirvela::stationdb::monthrows {

namespace {

BatchTexts MonthRowsTexts() {
  BatchTexts t;
  t.caption = ":.: Export 3 Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Exporta Datos Mensuales en Hileras";
  t.index_page = "c:\\vnd\\sirv24\\REXMHC.HTM";
  return t;
}

PageTexts MonthRowsPage() {
  PageTexts t;
  t.layout = PageLayout::kExport;
  t.nav = NavBlock::kAfterBody;
  t.heading =
      "EXPORTAR DATOS MENSUALES EN HILERAS DE LAS SIRVELA CLIMATOLOGICAS "
      "(EXP3)";
  return t;
}

}  // namespace

std::string MonthRowsTitle() {
  return "Export 3  (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

MonthRowsExport::MonthRowsExport() : LetteredProgram('3', MonthRowsPage()) {}

void MonthRowsExport::Station(const std::string& station_path, StateRun& run,
                              BatchReport& report) {
  // Marker and flags are read anew for each station before they are used, so a change made during
  // the run reaches the next station. A missing station file then ends the call before either
  // output is touched.
  ReadExportConfig(&run.marker, &run.flags);
  TextFile station_file;
  if (!station_file.ResetIfFile(station_path)) return;
  StationMonthLines station = ReadStationMonthLines(station_file);
  CellText block = MonthRowsBlock(station, run.marker, run.flags);
  // The station's block reaches the state CSV in one write call.
  run.AppendCsv(block.bytes());  // WriteMonthRowsCsv
  run.WriteStationOutput(StationTxtPath(station_path), block.bytes(),
                         report);  // WriteMonthRowsTxt
}

TForm1::TForm1()
    : BatchForm(MonthRowsTexts(), std::make_unique<MonthRowsExport>()) {}

}  // namespace sirvela::stationdb::monthrows
