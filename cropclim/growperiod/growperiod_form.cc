/*
 * Sets up the growing-period tool on top of the shared crop tool classes. The texts and settings
 * built here go to the base constructors once, and the overrides then supply the CSV header, the
 * rows of a station and the legend, all taken from the growing-period functions.
 */
#include "cropclim/growperiod/growperiod_form.h"

#include "cropclim/growperiod/growing.h"
#include "stationdb/frame/batch_frame.h"

namespace sirvela::cropclim::growperiod {

namespace {

CropToolTexts Texts() {
  CropToolTexts t;
  t.caption = ":.: Periodo de Crecimiento Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "Calcula Periodo de Crecimiento de Cultivos";
  // The accented letter is one Latin-1 byte, not UTF-8; re-encoding the file must not change it.
  t.title_label_on_create =
      "Calcula Per\xED"
      "odo de Crecimiento de Cultivos";
  t.first_log_line = "Inicia calculo de Periodo de Crecimiento de Cultivos";
  t.log_path = "c:\\vnd\\sirv24\\rpecr1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESPCR.HTM";
  return t;
}

CropToolData Data() {
  CropToolData t;
  t.config = {.marker_line = 2};
  t.crop_fields = CropFields{.cycle_values = 2,
                             .temperature_values = 8,
                             .curve_values = 0,
                             .threshold_values = 2,
                             .options_line = false};
  t.letter = 'D';
  t.page_title = "CALCULO DE PERIODO DE CRECIMIENTO DE CULTIVOS PARA ";
  t.page_title_names_list = true;
  t.page_heading = "CALCULO DE PERIODO DE CRECIMIENTO DE CULTIVOS";
  return t;
}

}  // namespace

std::string ApplicationTitle() {
  return "Periodo de Crecimiento  (Sirvela 2.4, " + stationdb::BuildStamp() +
         " )";
}

GrowPeriodTool::GrowPeriodTool()
    : StationMonthsTool(Data(), kGrowingPeriodFields) {}

// The form receives the tool as a unique_ptr and so takes over its ownership.
TForm1::TForm1() : CropToolForm(Texts(), std::make_unique<GrowPeriodTool>()) {}

std::string GrowPeriodTool::CsvHeader() const { return GrowingPeriodHeader(); }

// The report is left unused: missing data shows up as the configured marker inside the row.
std::string GrowPeriodTool::StationRows(stationdb::BatchReport& /*report*/) {
  return WriteGrowingPeriodRow(station_, run().crop, run().config.marker);
}

std::string GrowPeriodTool::CsvLegend() const { return GrowingPeriodLegend(); }

}  // namespace sirvela::cropclim::growperiod
