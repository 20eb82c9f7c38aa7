#include "cropclim/growperiod/growperiod_form.h"

#include "cropclim/growperiod/growing.h"
#include "stationdb/core/batch_frame.h"

namespace sirvela::cropclim::growperiod {

namespace {

CropToolTexts Texts() {
  CropToolTexts t;
  t.caption = ":.: Periodo de Crecimiento Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "Calcula Periodo de Crecimiento de Cultivos";
  t.title_label_on_create =
      "Calcula Per\xED"
      "odo de Crecimiento de Cultivos";
  t.config = {.marker_line = 2};
  t.first_log_line = "Inicia calculo de Periodo de Crecimiento de Cultivos";
  t.crop_reader = CropReader::kGrowPeriod;
  t.letter = 'D';
  t.page_title = "CALCULO DE PERIODO DE CRECIMIENTO DE CULTIVOS PARA ";
  t.page_title_with_state_name = false;
  t.page_heading = "CALCULO DE PERIODO DE CRECIMIENTO DE CULTIVOS";
  t.log_path = "c:\\vnd\\sirv24\\rpecr1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESPCR.HTM";
  return t;
}

}  // namespace

std::string ApplicationTitle() {
  return "Periodo de Crecimiento  (Sirvela 2.4, " + stationdb::BuildStamp() +
         " )";
}

TForm1::TForm1() : StationMonthsForm(Texts()) {}

std::string TForm1::CsvHeader() const { return GrowingPeriodHeader(); }

std::string TForm1::StationRows() {
  return WriteGrowingPeriodRow(station_, crop_, config_.marker);
}

std::string TForm1::CsvLegend() const { return GrowingPeriodLegend(); }

}  // namespace sirvela::cropclim::growperiod
