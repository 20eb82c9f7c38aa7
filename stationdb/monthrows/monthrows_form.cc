#include "stationdb/monthrows/monthrows_form.h"

#include "platform/files.h"
#include "stationdb/core/month_lines.h"
#include "stationdb/monthrows/monthrows.h"

namespace sirvela::stationdb::monthrows {

namespace {

BatchTexts MonthRowsTexts() {
  BatchTexts t;
  t.caption = ":.: Export 3 Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Exporta Datos Mensuales en Hileras";
  t.letter = '3';
  t.page.layout = PageLayout::kExport;
  t.page.nav = NavBlock::kAfterBody;
  t.page.heading =
      "EXPORTAR DATOS MENSUALES EN HILERAS DE LAS SIRVELA CLIMATOLOGICAS "
      "(EXP3)";
  t.index_page = "c:\\vnd\\sirv24\\REXMHC.HTM";
  return t;
}

}  // namespace

std::string MonthRowsTitle() {
  return "Export 3  (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

TForm1::TForm1() : BatchForm(MonthRowsTexts()) {}

void TForm1::ProcessStation(const std::string& station_path) {
  ReadExportConfig(&marker_, &flags_);
  if (!platform::FileExists(station_path)) return;
  StationMonthLines station = ReadStationMonthLines(station_path);
  CellText block = MonthRowsBlock(station, marker_, flags_);
  block.AppendCellByCell(csv_path_);  // WriteMonthRowsCsv
  WriteWholeFile(StationTxtPath(station_path),
                 block.bytes());  // WriteMonthRowsTxt
}

}  // namespace sirvela::stationdb::monthrows
