#ifndef SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_FORM_H_
#define SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_FORM_H_

#include <string>

#include "stationdb/frame/batch_frame.h"

namespace sirvela::stationdb::stationsheet {

// Application title and help file of the main block.
std::string StationSheetTitle();
inline constexpr char kStationSheetHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The normals report run: its own lower-case list names and display names,
// "g.csv"/"g.htm" outputs, and per station the report to the state CSV and
// the station TXT.
class NormalsReports : public LetteredProgram {
 public:
  NormalsReports();
  StateNames NamesOf(int entry) const override;
  void Station(const std::string& station_path, StateRun& run,
               BatchReport& report) override;
};

class TForm1 : public BatchForm {
 public:
  TForm1();
};

}  // namespace sirvela::stationdb::stationsheet

#endif  // SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_FORM_H_
