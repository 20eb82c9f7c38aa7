#include "stationdb/yeardata/yeardata_form.h"

#include "platform/files.h"
#include "stationdb/core/text.h"
#include "stationdb/yeardata/yeardata.h"

namespace sirvela::stationdb::yeardata {

namespace {

BatchTexts YearDataTexts() {
  BatchTexts t;
  t.caption = ":.: Export 1(generales) Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Exporta Datos Anuales";
  t.letter = '1';
  t.page.layout = PageLayout::kExport;
  t.page.nav = NavBlock::kInHead;
  t.page.heading = "DATOS GENERALES DE LAS SIRVELA CLIMATOLOGICAS (EXP1)";
  t.index_page = "c:\\vnd\\sirv24\\REXAN.HTM";
  return t;
}

}  // namespace

std::string YearDataTitle() {
  return ":.: Export 1(generales)  (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

TForm1::TForm1() : BatchForm(YearDataTexts()) {}

void TForm1::ProcessStation(const std::string& station_path) {
  ReadExportConfig(&marker_, &flags_);
  if (!platform::FileExists(station_path)) return;
  StationAnnual station = ReadStationAnnual(station_path);
  std::string row = YearDataRow(station, marker_, flags_);
  AppendToFile(csv_path_, row);                       // WriteYearDataRow
  WriteWholeFile(StationTxtPath(station_path), row);  // WriteYearDataTxt
}

}  // namespace sirvela::stationdb::yeardata
