/*
 * Fits the irrigation calendar into the shared crop tool: fixed texts and settings go to the base
 * classes at construction, and the overrides deal with one station at a time. ReadStation fills
 * station_, then StationRows combines it with the crop, soil and choice of the current run, so the
 * two must run in that order. Header, legend and rows take their columns from the same Flags().
 */
#include "cropclim/irrigcal/irrigcal_form.h"

#include "stationdb/frame/batch_frame.h"

namespace sirvela::cropclim::irrigcal {

namespace {

CropToolTexts IrrigCalTexts() {
  CropToolTexts t;
  t.caption = ":.: Calendario de Riego de Cultivos Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "Calcula Calendario de Riego de Cultivos";
  t.label1_on_create = "Calcula Calendario de Riego ";
  t.first_log_line = "Inicia CALCULO DEL Calendario de Riego de Cultivos ";
  t.list_start_log.clear();
  t.log_path = "c:\\vnd\\sirv24\\rriego1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESRIE.HTM";
  return t;
}

CropToolData Data() {
  CropToolData t;
  t.config = {0, 8, 12, 2};
  t.crop_fields = CropFields{.balance_name = true,
                             .cycle_values = 4,
                             .temperature_values = 0,
                             .curve_values = 2,
                             .threshold_values = 0};
  t.reads_soil_record = true;
  t.soil_fields = SoilFields{.values = 2};
  // Ends the output names: the MEXICO list gives MEXICB.CSV and MEXICB.HTM.
  t.letter = 'B';
  t.page_title = "CALCULO DEL Calendario de Riego de Cultivos PARA ";
  t.page_title_names_list = true;
  t.page_heading = "CALCULO DEL Calendario de Riego de Cultivos";
  return t;
}

}  // namespace

std::string IrrigCalTitle() {
  return "Calendario de Riego de Cultivos  (Sirvela 2.4, " +
         stationdb::BuildStamp() + " )";
}

IrrigCalTool::IrrigCalTool() : CropTool(Data()) {}

TForm1::TForm1()
    : CropToolForm(IrrigCalTexts(), std::make_unique<IrrigCalTool>()) {}

IrrigFlags IrrigCalTool::Flags() const {
  IrrigFlags f{};
  // Indexes are kept, so f[12] is flag 12; f[0] stays 0 from the initializer.
  for (int k = 1; k <= 12; ++k) f[k] = run().config.flags[k];
  return f;
}

std::string IrrigCalTool::CsvHeader() const { return IrrigHeader(Flags()); }
std::string IrrigCalTool::CsvLegend() const { return IrrigLegend(Flags()); }

void IrrigCalTool::ReadStation(stationdb::TextFile& station_file) {
  station_ = ReadBalanceStation(station_file);
}

std::string IrrigCalTool::StationRows(stationdb::BatchReport& report) {
  // The calculation returns its log lines instead of writing them, so they are passed to the
  // report here, in order.
  IrrigStationResult r = IrrigationCalendar(station_, run().crop, run().soil,
                                            run().choice.soil_path, Flags());
  for (const auto& line : r.log) report.Log(line);
  return r.csv;
}

}  // namespace sirvela::cropclim::irrigcal
