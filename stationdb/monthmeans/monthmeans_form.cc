#include "stationdb/monthmeans/monthmeans_form.h"

#include "platform/files.h"
#include "stationdb/core/month_lines.h"
#include "stationdb/monthmeans/monthmeans.h"

namespace sirvela::stationdb::monthmeans {

namespace {

BatchTexts MonthMeansTexts() {
  BatchTexts t;
  t.caption = ":.: Export 4 Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Exporta Promedios Mensuales";
  t.letter = '4';
  t.page.layout = PageLayout::kExport;
  t.page.nav = NavBlock::kAfterBody;
  t.index_page = "c:\\vnd\\sirv24\\REXPM.HTM";
  t.month_window = true;
  return t;
}

}  // namespace

std::string MonthMeansTitle() {
  return "Export 4  (Sirvela 2.4.0.3 (" + BuildStamp() + " )";
}

TForm1::TForm1() : BatchForm(MonthMeansTexts()) {
  OnCreate = [this] {
    FormCreate();
    first_month_ = config_.first_month;
    last_month_ = config_.last_month;
  };
}

void TForm1::ProcessStateList(const std::string& list_path) {
  texts_.page.heading = "DATOS PROMEDIOS MENSUALES DEL MES " +
                        std::to_string(first_month_) + " AL " +
                        std::to_string(last_month_) +
                        " DE LAS SIRVELA CLIMATOLOGICAS (EXP4)";
  BatchForm::ProcessStateList(list_path);
}

void TForm1::ProcessStation(const std::string& station_path) {
  ReadExportConfig(&marker_, &first_month_, &last_month_, &flags_);
  if (!platform::FileExists(station_path)) return;
  StationMonthLines station = ReadStationMonthLines(station_path);
  std::string row =
      MonthMeansRow(station, marker_, first_month_, last_month_, flags_);
  AppendToFile(csv_path_, row);                       // WriteMonthMeansRow
  WriteWholeFile(StationTxtPath(station_path), row);  // WriteMonthMeansTxt
}

}  // namespace sirvela::stationdb::monthmeans
