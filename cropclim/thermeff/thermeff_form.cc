#include "cropclim/thermeff/thermeff_form.h"

#include "stationdb/core/batch_frame.h"

namespace sirvela::cropclim::thermeff {

namespace {

CropToolTexts Texts() {
  CropToolTexts t;
  t.caption = ":.: Eficiencia Termica Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "Calcula Eficiencia Termica de Cultivos";
  t.colon_in_label1 = true;
  t.count_in_label2 = true;
  t.config = {.marker_line = 3, .flags_line = 5, .flag_count = 49};
  t.first_log_line = "Inicia calculo de EFICIENCIA TERMICA ";
  t.crop_reader = CropReader::kThermeff;
  t.state_name_in_label1 = true;
  t.letter = 'F';
  t.page_title = "EFICIENCIA TERMICA PARA ";
  t.page_heading = "EFICIENCIA TERMICA";
  t.mso_paragraph_close = true;
  t.log_path = "c:\\vnd\\sirv24\\rthermeff1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESEFT.HTM";
  return t;
}

}  // namespace

std::string ApplicationTitle() {
  return "Eficiencia Termica (Sirvela 2.4, " + stationdb::BuildStamp() + " )";
}

TForm1::TForm1() : StationMonthsForm(Texts()) {}

std::string TForm1::CsvHeader() const { return ThermalHeader(config_.flags); }

std::string TForm1::StationRows() {
  return WriteThermalRows(station_, crop_, config_.flags, config_.marker);
}

std::string TForm1::CsvLegend() const { return ThermalLegend(config_.flags); }

}  // namespace sirvela::cropclim::thermeff
