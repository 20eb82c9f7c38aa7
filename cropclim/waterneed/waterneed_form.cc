/*
 * Fits the ISNH calculation into the shared crop-tool form through texts, run settings and
 * overrides. ReadStation keeps a station in station_, and StationRows combines it with the run's
 * crop, soil and chosen soil path. Header, rows and legend all draw on Flags(), so their columns
 * agree.
 */
#include "cropclim/waterneed/waterneed_form.h"

#include "stationdb/frame/batch_frame.h"

namespace sirvela::cropclim::waterneed {

namespace {

CropToolTexts WaterNeedTexts() {
  CropToolTexts t;
  t.caption = ":.: ISNH, Sirvela 2.4.0.3 (" + stationdb::BuildStamp() + " )";
  t.title_label = "Calcula el ISNH ";
  t.label3 = "Indice de Satisfaccion de las Necesidades Hidricas de cultivos";
  t.first_log_line =
      "Inicia calculo de INDICE DE SATISFACCION DE LAS NECESIDADES HIDRICAS DE "
      "CULTIVOS ";
  t.log_path = "c:\\vnd\\sirv24\\risnh1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESISNH.HTM";
  return t;
}

CropToolData Data() {
  CropToolData t;
  t.config = {0, 7, 14, 0};
  t.crop_fields = CropFields{.balance_name = true,
                             .cycle_values = 3,
                             .temperature_values = 0,
                             .curve_values = 1,
                             .threshold_values = 0};
  // StationRows passes run().soil to the balance, so the soil record is needed along with the
  // crop.
  t.reads_soil_record = true;
  t.soil_fields = SoilFields{.values = 3};
  t.letter = 'A';
  t.page_title =
      "CALCULO DE INDICE DE SATISFACCION DE LAS NECESIDADES HIDRICAS DE "
      "CULTIVOS PARA ";
  t.page_title_names_list = true;
  t.page_heading =
      "CALCULO DE INDICE DE SATISFACCION DE LAS NECESIDADES HIDRICAS DE "
      "CULTIVOS";
  return t;
}

}  // namespace

std::string WaterNeedTitle() {
  return "Satisfaccion de las Necesidades H\xED"
         "dricas de Cultivos  (Sirvela 2.4, " +
         stationdb::BuildStamp() + " )";
}

WaterNeedTool::WaterNeedTool() : CropTool(Data()) {}

TForm1::TForm1()
    : CropToolForm(WaterNeedTexts(), std::make_unique<WaterNeedTool>()) {}

// Copies items 1 to 14 under the same numbers; slot 0 stays 0, as no column uses it.
NeedFlags WaterNeedTool::Flags() const {
  NeedFlags f{};
  for (int k = 1; k <= 14; ++k) f[k] = run().config.flags[k];
  return f;
}

std::string WaterNeedTool::CsvHeader() const { return NeedHeader(Flags()); }
std::string WaterNeedTool::CsvLegend() const { return NeedLegend(Flags()); }

void WaterNeedTool::ReadStation(stationdb::TextFile& station_file) {
  station_ = ReadBalanceStation(station_file);
}

std::string WaterNeedTool::StationRows(stationdb::BatchReport& report) {
  NeedStationResult r = WaterNeedIndex(station_, run().crop, run().soil,
                                       run().choice.soil_path, Flags());
  // There are lines to log only when no rows could be calculated; the returned CSV is then empty.
  for (const auto& line : r.log) report.Log(line);
  // r.csv is a member of a local, so without std::move it would be copied.
  return std::move(r.csv);
}

}  // namespace sirvela::cropclim::waterneed
