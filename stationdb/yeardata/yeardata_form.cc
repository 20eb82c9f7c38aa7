/*
 * Sets up the annual export for the batch frame: window texts, page settings and the output letter
 * '1'. For each station it reads the export settings, reduces the station file to one row, and
 * gives that row to both the state CSV and the station TXT.
 */
#include "stationdb/yeardata/yeardata_form.h"

#include "stationdb/core/text.h"
#include "stationdb/yeardata/yeardata.h"

namespace sirvela::stationdb::yeardata {

namespace {

BatchTexts YearDataTexts() {
  BatchTexts t;
  t.caption = ":.: Export 1(generales) Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Exporta Datos Anuales";
  t.index_page = "c:\\vnd\\sirv24\\REXAN.HTM";
  return t;
}

PageTexts YearDataPage() {
  PageTexts t;
  t.layout = PageLayout::kExport;
  t.nav = NavBlock::kInHead;
  t.heading = "DATOS GENERALES DE LAS SIRVELA CLIMATOLOGICAS (EXP1)";
  return t;
}

}  // namespace

std::string YearDataTitle() {
  return ":.: Export 1(generales)  (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

YearDataExport::YearDataExport() : LetteredProgram('1', YearDataPage()) {}

void YearDataExport::Station(const std::string& station_path, StateRun& run,
                             BatchReport& report) {
  // Sets the marker and flags that YearDataRow needs below, so it must come first.
  ReadExportConfig(&run.marker, &run.flags);
  TextFile station_file;
  // A listed station without a file is passed over and adds no row.
  if (!station_file.ResetIfFile(station_path)) return;
  StationAnnual station = ReadStationAnnual(station_file);
  YearDataRow(station, run.marker, run.flags, &row_);
  run.AppendCsv(row_);  // WriteYearDataRow
  run.WriteStationOutput(StationTxtPath(station_path), row_,
                         report);  // WriteYearDataTxt
}

TForm1::TForm1()
    : BatchForm(YearDataTexts(), std::make_unique<YearDataExport>()) {}

}  // namespace sirvela::stationdb::yeardata
