#include "stationdb/monthcols/monthcols_form.h"

#include "platform/files.h"
#include "stationdb/core/month_lines.h"
#include "stationdb/monthcols/monthcols.h"

namespace sirvela::stationdb::monthcols {

namespace {

BatchTexts MonthColsTexts() {
  BatchTexts t;
  // This caption has no closing text.
  t.caption = ":.: Export 2 Sirvela 2.4.0.3 (" + BuildStamp();
  t.title_label = "Exporta Datos Mensuales en Columnas";
  t.letter = '2';
  t.page.layout = PageLayout::kExport;
  t.page.nav = NavBlock::kInHead;
  t.page.monthcols_state_line = true;
  t.page.heading = "DATOS MENSUALES DE LAS SIRVELA CLIMATOLOGICAS (EXP2)";
  t.index_page = "c:\\vnd\\sirv24\\REXMC.HTM";
  return t;
}

}  // namespace

std::string MonthColsTitle() {
  return ":.: Export 2  (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

TForm1::TForm1() : BatchForm(MonthColsTexts()) {}

std::string TForm1::PageStateText() const {
  return list_path_.size() >= 4 ? list_path_.substr(0, list_path_.size() - 4)
                                : std::string();
}

void TForm1::ProcessStation(const std::string& station_path) {
  ReadExportConfig(&marker_, &flags_);
  if (!platform::FileExists(station_path)) return;
  StationMonthLines station = ReadStationMonthLines(station_path);
  CellText rows = MonthColsRows(station, marker_, flags_);
  rows.AppendCellByCell(csv_path_);  // WriteMonthColsRows
  WriteWholeFile(StationTxtPath(station_path),
                 rows.bytes());  // WriteMonthColsTxt
}

}  // namespace sirvela::stationdb::monthcols
