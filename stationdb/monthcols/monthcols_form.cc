/*
 * Joins the monthly column rows to the batch frame. TForm1 gives the frame its window texts and a
 * MonthColsExport, which builds on LetteredProgram. For each station the export reads its settings
 * and the station file, formats the rows once, and sends those same bytes to the state CSV and the
 * station TXT.
 */
#include "stationdb/monthcols/monthcols_form.h"

#include "stationdb/core/month_lines.h"
#include "stationdb/monthcols/monthcols.h"

namespace sirvela::stationdb::monthcols {

namespace {

BatchTexts MonthColsTexts() {
  BatchTexts t;
  // This caption has no closing text.
  t.caption = ":.: Export 2 Sirvela 2.4.0.3 (" + BuildStamp();
  t.title_label = "Exporta Datos Mensuales en Columnas";
  t.index_page = "c:\\vnd\\sirv24\\REXMC.HTM";
  return t;
}

PageTexts MonthColsPage() {
  PageTexts t;
  t.layout = PageLayout::kExport;
  t.nav = NavBlock::kInHead;
  // Closes the bold and font tags that are still open after the state name.
  t.state_line_end = " </b></font><h2 align=\"left\"><br></h2>";
  t.heading = "DATOS MENSUALES DE LAS SIRVELA CLIMATOLOGICAS (EXP2)";
  return t;
}

}  // namespace

std::string MonthColsTitle() {
  return ":.: Export 2  (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

MonthColsExport::MonthColsExport() : LetteredProgram('2', MonthColsPage()) {}

StateNames MonthColsExport::NamesOf(int entry) const {
  StateNames names = LetteredProgram::NamesOf(entry);
  const std::string& list = names.list;
  // Cuts the four characters of ".li2"; the size test keeps a shorter name from wrapping the
  // unsigned length.
  names.page_state =
      list.size() >= 4 ? list.substr(0, list.size() - 4) : std::string();
  return names;
}

void MonthColsExport::Station(const std::string& station_path, StateRun& run,
                              BatchReport& report) {
  // Marker and flags must be filled before the rows are formatted.
  ReadExportConfig(&run.marker, &run.flags);
  TextFile station_file;
  // A listed station whose file is absent adds no rows and gets no TXT.
  if (!station_file.ResetIfFile(station_path)) return;
  StationMonthLines station = ReadStationMonthLines(station_file);
  CellText rows = MonthColsRows(station, run.marker, run.flags);
  // The station's rows reach the state CSV in one write call.
  run.AppendCsv(rows.bytes());  // WriteMonthColsRows
  run.WriteStationOutput(StationTxtPath(station_path), rows.bytes(),
                         report);  // WriteMonthColsTxt
}

TForm1::TForm1()
    : BatchForm(MonthColsTexts(), std::make_unique<MonthColsExport>()) {}

}  // namespace sirvela::stationdb::monthcols
