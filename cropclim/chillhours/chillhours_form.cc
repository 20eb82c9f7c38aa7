#include "cropclim/chillhours/chillhours_form.h"

#include "cropclim/chillhours/chill_hours.h"
#include "cropclim/common/crop_tool_frame.h"
#include "stationdb/core/batch_frame.h"

namespace sirvela::cropclim::chillhours {

namespace {

CropToolTexts Texts() {
  CropToolTexts t;
  t.caption = ":.: Total Anual (invierno) de Horas Frio - Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label =
      "Calcula Total Anual (Invierno) de Horas Fr\xED"
      "o";
  t.colon_in_label1 = true;
  t.count_in_label2 = true;
  t.config = {.marker_line = 3, .flags_line = 5, .flag_count = 49};
  t.first_log_line = "Inicia calculo de HORAS FRIO ";
  t.crop_reader = CropReader::kChillHours;
  t.state_name_in_label1 = true;
  t.letter = 'J';
  t.page_title = "HORAS FRIO PARA ";
  t.page_heading =
      "HORAS FRIO ANUAL (INVIERNO, NOV-DIC-ENE-FEB), POR LOS METODOS DE "
      "1)DAMOTA 2)WEINBERGER, "
      "Y 3) ROMO";
  t.mso_paragraph_close = true;
  // The same log file as thermeff: the tool that ends last keeps its log.
  t.log_path = "c:\\vnd\\sirv24\\rthermeff1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESHFR.HTM";
  return t;
}

}  // namespace

// The same title as thermeff's: the two tools are started together from one
// menu item.
std::string ApplicationTitle() {
  return "Eficiencia Termica (Sirvela 2.4, " + stationdb::BuildStamp() + " )";
}

TForm1::TForm1() : StationMonthsForm(Texts()) {}

std::string TForm1::CsvHeader() const {
  return ChillHoursHeader(config_.flags);
}

std::string TForm1::StationRows() {
  return WriteChillHoursRow(station_, crop_, config_.flags, config_.marker);
}

std::string TForm1::CsvLegend() const {
  return ChillHoursLegend(config_.flags);
}

}  // namespace sirvela::cropclim::chillhours
