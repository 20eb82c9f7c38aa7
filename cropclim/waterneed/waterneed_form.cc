#include "cropclim/waterneed/waterneed_form.h"

#include "stationdb/core/batch_frame.h"

namespace sirvela::cropclim::waterneed {

namespace {

CropToolTexts WaterNeedTexts() {
  CropToolTexts t;
  t.caption = ":.: ISNH, Sirvela 2.4.0.3 (" + stationdb::BuildStamp() + " )";
  t.title_label = "Calcula el ISNH ";
  t.label3 = "Indice de Satisfaccion de las Necesidades Hidricas de cultivos";
  t.config = {0, 7, 14, 0};
  t.first_log_line =
      "Inicia calculo de INDICE DE SATISFACCION DE LAS NECESIDADES HIDRICAS DE "
      "CULTIVOS ";
  t.crop_reader = CropReader::kWaterNeed;
  t.reads_soil_record = true;
  t.soil_reader = SoilReader::kWaterNeed;
  t.letter = 'A';
  t.page_title =
      "CALCULO DE INDICE DE SATISFACCION DE LAS NECESIDADES HIDRICAS DE "
      "CULTIVOS PARA ";
  t.page_title_with_state_name = false;
  t.page_heading =
      "CALCULO DE INDICE DE SATISFACCION DE LAS NECESIDADES HIDRICAS DE "
      "CULTIVOS";
  t.log_path = "c:\\vnd\\sirv24\\risnh1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESISNH.HTM";
  return t;
}

}  // namespace

std::string WaterNeedTitle() {
  return "Satisfaccion de las Necesidades H\xED"
         "dricas de Cultivos  (Sirvela 2.4, " +
         stationdb::BuildStamp() + " )";
}

TForm1::TForm1() : CropToolForm(WaterNeedTexts()) {}

NeedFlags TForm1::Flags() const {
  NeedFlags f{};
  for (int k = 1; k <= 14; ++k) f[k] = config_.flags[k];
  return f;
}

std::string TForm1::CsvHeader() const { return NeedHeader(Flags()); }
std::string TForm1::CsvLegend() const { return NeedLegend(Flags()); }

void TForm1::ReadStation(const std::string& station_path) {
  station_ = ReadBalanceStation(station_path);
}

std::string TForm1::StationRows() {
  NeedStationResult r =
      WaterNeedIndex(station_, crop_, soil_, choice_.soil_path, Flags());
  for (const auto& line : r.log) Log(line);
  return r.csv;
}

}  // namespace sirvela::cropclim::waterneed
