/*
 * Classifies the stations of a state one by one into a shared CSV. The form hands its texts and a
 * Classification to the batch frame. The frame calls Station with a path and the state's run, and
 * the text made from the station file is appended to that run.
 */
#include "cropclim/zoneclass/zoneclass_form.h"

#include "cropclim/zoneclass/classification_block.h"

namespace sirvela::cropclim::zoneclass {

namespace {

stationdb::BatchTexts ZoneClassTexts() {
  stationdb::BatchTexts t;
  t.caption = ":.: Programa Papadakis, Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "CASIFICACION CLIMATICA DE PAPADAKIS";
  t.index_page = "c:\\vnd\\sirv24\\RESPAP.HTM";
  return t;
}

stationdb::PageTexts ZoneClassPage() {
  stationdb::PageTexts t;
  t.layout = stationdb::PageLayout::kAnalysis;
  t.title_line = "<title>SIRVELA CLIMATOLOGICAS</title>";
  t.heading = "CASIFICACION CLIMATICA DE PAPADAKIS";
  t.rights_line = false;
  t.variable_list = false;
  return t;
}

}  // namespace

std::string ZoneClassTitle() {
  return ":.: Programa Papadakis (Sirvela 2.4.0.3 " + stationdb::BuildStamp() +
         " )";
}

Classification::Classification() : LetteredProgram('I', ZoneClassPage()) {}

void Classification::Station(const std::string& station_path,
                             stationdb::StateRun& run,
                             stationdb::BatchReport&) {
  stationdb::TextFile station_file;
  // A listed path with no file behind it adds nothing to the CSV.
  if (!station_file.ResetIfFile(station_path)) return;
  // record_ is reused from station to station, so ClassifyStation must replace what the last one
  // left, even when no climate rule matches.
  run.AppendCsv(ClassifyStation(station_file, record_));
}

TForm1::TForm1()
    : BatchForm(ZoneClassTexts(), std::make_unique<Classification>()) {}

}  // namespace sirvela::cropclim::zoneclass
