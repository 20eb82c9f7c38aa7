#include "stationdb/cropfeed/cropfeed_form.h"

#include <cerrno>

#include "platform/files.h"
#include "platform/io_error.h"
#include "stationdb/core/month_lines.h"
#include "stationdb/cropfeed/cropfeed.h"

namespace sirvela::stationdb::cropfeed {

namespace {

BatchTexts CropFeedTexts() {
  BatchTexts t;
  t.caption =
      ":.: Export a Vandro Exp5 Sirvela 2.4.0.3 (" + BuildStamp() + " )";
  t.title_label = "Exporta datos al Programa Vandro";
  t.title_label_name = "LTitulo";
  t.index_page = "c:\\vnd\\sirv24\\REXVND.HTM";
  return t;
}

PageTexts CropFeedPage() {
  PageTexts t;
  t.layout = PageLayout::kExport;
  t.nav = NavBlock::kAfterBody;
  t.heading =
      "DATOS EXPORTADOS A VANDRO 2.9 DE LAS SIRVELA CLIMATOLOGICAS (EXP5)";
  return t;
}

}  // namespace

std::string CropFeedTitle() {
  return "Export a Vandro Exp5  (Sirvela 2.4.0.3 " + BuildStamp() + " )";
}

CropFeedExport::CropFeedExport() : LetteredProgram('5', CropFeedPage()) {}

void CropFeedExport::Station(const std::string& station_path, StateRun& run,
                             BatchReport& report) {
  ReadExportConfig(&run.marker, &first_month_, &last_month_, &run.flags);
  TextFile station_file;
  if (!station_file.ResetIfFile(station_path)) return;
  StationMonthLines station = ReadStationMonthLines(station_file);
  // The block's 9999 -> 999.0 replacement is made in the record, so both
  // writings carry the same bytes; it is built once.
  std::string block = ClimateBlockText(&station);
  run.AppendCsv(block);  // AppendClimateBlock
  // WriteClimateFile: the station TXT, then its copy for the crop model,
  // written from the same bytes rather than read back. The copy takes the
  // place of an earlier run's; one that fails (a full disk) is removed and
  // named, as any failed write. Without the folder the crop model is not
  // installed, and there is nothing to copy to.
  run.WriteStationOutput(StationTxtPath(station_path), block, report);
  const std::string copy = CropModelFilePath(station_path);
  if (platform::WriteFileBytes(copy, block) || errno == ENOENT) return;
  if (errno == EEXIST) return ReportSuiteInput(copy, report);
  platform::ThrowIoError(copy, std::string("error al escribir: ") +
                                   platform::SystemErrorText(errno));
}

TForm1::TForm1()
    : BatchForm(CropFeedTexts(), std::make_unique<CropFeedExport>()) {}

}  // namespace sirvela::stationdb::cropfeed
