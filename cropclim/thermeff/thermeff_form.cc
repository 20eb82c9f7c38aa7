/*
 * Supplies what sets the thermal-efficiency tool apart from the shared crop-tool form: window
 * texts, run settings and three overrides that produce the CSV. Data() goes to the base tool and
 * Texts() to the form, which is also handed the tool itself. The overrides calculate nothing; they
 * pass the flags, marker and crop of the current run to the functions of thermal.h.
 */
#include "cropclim/thermeff/thermeff_form.h"

#include "stationdb/frame/batch_frame.h"

namespace sirvela::cropclim::thermeff {

namespace {

CropToolTexts Texts() {
  CropToolTexts t;
  t.caption = ":.: Eficiencia Termica Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "Calcula Eficiencia Termica de Cultivos";
  t.label1_on_create = ':';
  t.count_in_label2 = true;
  t.first_log_line = "Inicia calculo de EFICIENCIA TERMICA ";
  t.state_name_in_label1 = true;
  t.log_path = "c:\\vnd\\sirv24\\rthermeff1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESEFT.HTM";
  return t;
}

CropToolData Data() {
  CropToolData t;
  t.config = {.marker_line = 3, .flags_line = 5, .flag_count = 49};
  t.crop_fields = CropFields{.cycle_values = 0,
                             .temperature_values = 5,
                             .curve_values = 0,
                             .threshold_values = 2,
                             .options_line = false};
  t.letter = 'F';
  t.page_title = "EFICIENCIA TERMICA PARA ";
  t.page_heading = "EFICIENCIA TERMICA";
  t.mso_paragraph_close = true;
  return t;
}

}  // namespace

std::string ApplicationTitle() {
  return "Eficiencia Termica (Sirvela 2.4, " + stationdb::BuildStamp() + " )";
}

ThermEffTool::ThermEffTool() : StationMonthsTool(Data()) {}

TForm1::TForm1() : CropToolForm(Texts(), std::make_unique<ThermEffTool>()) {}

std::string ThermEffTool::CsvHeader() const {
  return ThermalHeader(run().config.flags);
}

// station_ is inherited from StationMonthsTool and must already hold the station. Nothing is
// logged here, as missing values show in the rows as the marker.
std::string ThermEffTool::StationRows(stationdb::BatchReport& /*report*/) {
  return WriteThermalRows(station_, run().crop, run().config.flags,
                          run().config.marker);
}

std::string ThermEffTool::CsvLegend() const {
  return ThermalLegend(run().config.flags);
}

}  // namespace sirvela::cropclim::thermeff
