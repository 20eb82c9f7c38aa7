#include "stationdb/monthmeans/monthmeans_form.h"

#include "stationdb/core/month_lines.h"
#include "stationdb/monthmeans/monthmeans.h"

namespace sirvela::stationdb::monthmeans {

namespace {

BatchTexts MonthMeansTexts() {
  BatchTexts t;
  t.caption = ":.: Export 4 Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Exporta Promedios Mensuales";
  t.index_page = "c:\\vnd\\sirv24\\REXPM.HTM";
  t.reads_month_window = true;
  return t;
}

PageTexts MonthMeansPage() {
  PageTexts t;
  t.layout = PageLayout::kExport;
  t.nav = NavBlock::kAfterBody;
  return t;
}

}  // namespace

std::string MonthMeansTitle() {
  return "Export 4  (Sirvela 2.4.0.3 (" + BuildStamp() + " )";
}

MonthMeansExport::MonthMeansExport() : LetteredProgram('4', MonthMeansPage()) {}

void MonthMeansExport::SetMonthWindow(int first_month, int last_month) {
  first_month_ = first_month;
  last_month_ = last_month;
}

PageTexts MonthMeansExport::PageOf(const StateNames&) const {
  PageTexts page = page_;
  page.heading = "DATOS PROMEDIOS MENSUALES DEL MES " +
                 std::to_string(first_month_) + " AL " +
                 std::to_string(last_month_) +
                 " DE LAS SIRVELA CLIMATOLOGICAS (EXP4)";
  return page;
}

void MonthMeansExport::Station(const std::string& station_path, StateRun& run,
                               BatchReport& report) {
  ReadExportConfig(&run.marker, &first_month_, &last_month_, &run.flags);
  TextFile station_file;
  if (!station_file.ResetIfFile(station_path)) return;
  // Only what the row uses is converted; every number is still checked.
  const MonthMeansReads reads =
      MonthMeansReadsFor(first_month_, last_month_, run.flags);
  StationMonthLines station =
      ReadStationMonthLines(station_file, reads.fields, reads.months);
  std::string row =
      MonthMeansRow(station, run.marker, first_month_, last_month_, run.flags);
  run.AppendCsv(row);  // WriteMonthMeansRow
  run.WriteStationOutput(StationTxtPath(station_path), row,
                         report);  // WriteMonthMeansTxt
}

TForm1::TForm1() : TForm1(std::make_unique<MonthMeansExport>()) {}

// The frame owns the program; the window keeps its address to give it the
// month window read at creation. Binding the reference moves nothing, so the
// address is taken before the frame takes the program.
TForm1::TForm1(std::unique_ptr<MonthMeansExport> program)
    : TForm1(std::move(program), program.get()) {}

TForm1::TForm1(std::unique_ptr<MonthMeansExport>&& program,
               MonthMeansExport* window_reader)
    : BatchForm(MonthMeansTexts(), std::move(program)),
      window_reader_(window_reader) {
  OnCreate = [this] {
    FormCreate();
    window_reader_->SetMonthWindow(config().first_month, config().last_month);
  };
}

}  // namespace sirvela::stationdb::monthmeans
