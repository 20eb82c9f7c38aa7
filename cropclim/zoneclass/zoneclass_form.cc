#include "cropclim/zoneclass/zoneclass_form.h"

#include "cropclim/zoneclass/classification_block.h"
#include "platform/files.h"

namespace sirvela::cropclim::zoneclass {

namespace {

stationdb::BatchTexts ZoneClassTexts() {
  stationdb::BatchTexts t;
  t.caption = ":.: Programa Papadakis, Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "CASIFICACION CLIMATICA DE PAPADAKIS";
  t.letter = 'I';
  t.page.layout = stationdb::PageLayout::kAnalysis;
  t.page.title_line = "<title>SIRVELA CLIMATOLOGICAS</title>";
  t.page.heading = "CASIFICACION CLIMATICA DE PAPADAKIS";
  t.page.rights_line = false;
  t.page.variable_list = false;
  t.index_page = "c:\\vnd\\sirv24\\RESPAP.HTM";
  return t;
}

}  // namespace

std::string ZoneClassTitle() {
  return ":.: Programa Papadakis (Sirvela 2.4.0.3 " + stationdb::BuildStamp() +
         " )";
}

TForm1::TForm1() : BatchForm(ZoneClassTexts()) {}

void TForm1::ProcessStation(const std::string& station_path) {
  if (!platform::FileExists(station_path)) return;
  ClassifyStation(station_path, csv_path_, record_);
}

}  // namespace sirvela::cropclim::zoneclass
