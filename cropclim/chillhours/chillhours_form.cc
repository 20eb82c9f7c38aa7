/*
 * Fits the chill hours calculation into the shared crop tool frame. TForm1 is built from Texts()
 * and a new ChillHoursTool, which hands Data() to its base. The three overrides supply the CSV and
 * take the flags from the same run, which keeps header, rows and legend in step.
 */
#include "cropclim/chillhours/chillhours_form.h"

#include "cropclim/chillhours/chill_hours.h"
#include "cropclim/common/crop_tool_frame.h"
#include "stationdb/frame/batch_frame.h"

namespace sirvela::cropclim::chillhours {

namespace {

CropToolTexts Texts() {
  CropToolTexts t;
  t.caption = ":.: Total Anual (invierno) de Horas Frio - Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label =
      "Calcula Total Anual (Invierno) de Horas Fr\xED"
      "o";
  t.label1_on_create = ':';
  t.count_in_label2 = true;
  t.first_log_line = "Inicia calculo de HORAS FRIO ";
  t.state_name_in_label1 = true;
  // The same log file as thermeff: the tool that ends last keeps its log.
  t.log_path = "c:\\vnd\\sirv24\\rthermeff1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESHFR.HTM";
  return t;
}

CropToolData Data() {
  CropToolData t;
  t.config = {.marker_line = 3, .flags_line = 5, .flag_count = 49};
  t.crop_fields = CropFields{.cycle_values = 0,
                             .temperature_values = 7,
                             .curve_values = 0,
                             .threshold_values = 2,
                             .options_line = false};
  t.letter = 'J';
  t.page_title = "HORAS FRIO PARA ";
  t.page_heading =
      "HORAS FRIO ANUAL (INVIERNO, NOV-DIC-ENE-FEB), POR LOS METODOS DE "
      "1)DAMOTA 2)WEINBERGER, "
      "Y 3) ROMO";
  t.mso_paragraph_close = true;
  return t;
}

}  // namespace

// The same title as thermeff's: the two tools are started together from one
// menu item.
std::string ApplicationTitle() {
  return "Eficiencia Termica (Sirvela 2.4, " + stationdb::BuildStamp() + " )";
}

// The mask names tmed alone; a method that reads another series needs it added to
// kWinterChillFields.
ChillHoursTool::ChillHoursTool()
    : StationMonthsTool(Data(), kWinterChillFields) {}

TForm1::TForm1() : CropToolForm(Texts(), std::make_unique<ChillHoursTool>()) {}

std::string ChillHoursTool::CsvHeader() const {
  return ChillHoursHeader(run().config.flags);
}

// Gives one row per call, for the station in station_, and reports nothing.
std::string ChillHoursTool::StationRows(stationdb::BatchReport& /*report*/) {
  return WriteChillHoursRow(station_, run().crop, run().config.flags,
                            run().config.marker);
}

std::string ChillHoursTool::CsvLegend() const {
  return ChillHoursLegend(run().config.flags);
}

}  // namespace sirvela::cropclim::chillhours
