#include "cropclim/irrigcal/irrigcal_form.h"

#include "stationdb/core/batch_frame.h"

namespace sirvela::cropclim::irrigcal {

namespace {

CropToolTexts IrrigCalTexts() {
  CropToolTexts t;
  t.caption = ":.: Calendario de Riego de Cultivos Sirvela 2.4.0.3 (" +
              stationdb::BuildStamp() + " )";
  t.title_label = "Calcula Calendario de Riego de Cultivos";
  t.label1_before_count = "Calcula Calendario de Riego ";
  t.config = {0, 8, 12, 2};
  t.first_log_line = "Inicia CALCULO DEL Calendario de Riego de Cultivos ";
  t.crop_reader = CropReader::kIrrigCal;
  t.reads_soil_record = true;
  t.soil_reader = SoilReader::kIrrigCal;
  t.logs_list_start = false;
  t.letter = 'B';
  t.page_title = "CALCULO DEL Calendario de Riego de Cultivos PARA ";
  t.page_title_with_state_name = false;
  t.page_heading = "CALCULO DEL Calendario de Riego de Cultivos";
  t.log_path = "c:\\vnd\\sirv24\\rriego1.txt";
  t.index_page = "c:\\vnd\\sirv24\\RESRIE.HTM";
  return t;
}

}  // namespace

std::string IrrigCalTitle() {
  return "Calendario de Riego de Cultivos  (Sirvela 2.4, " +
         stationdb::BuildStamp() + " )";
}

TForm1::TForm1() : CropToolForm(IrrigCalTexts()) {}

IrrigFlags TForm1::Flags() const {
  IrrigFlags f{};
  for (int k = 1; k <= 12; ++k) f[k] = config_.flags[k];
  return f;
}

std::string TForm1::CsvHeader() const { return IrrigHeader(Flags()); }
std::string TForm1::CsvLegend() const { return IrrigLegend(Flags()); }

void TForm1::ReadStation(const std::string& station_path) {
  station_ = ReadBalanceStation(station_path);
}

std::string TForm1::StationRows() {
  IrrigStationResult r =
      IrrigationCalendar(station_, crop_, soil_, choice_.soil_path, Flags());
  for (const auto& line : r.log) Log(line);
  return r.csv;
}

}  // namespace sirvela::cropclim::irrigcal
