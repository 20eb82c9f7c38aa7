#ifndef SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_FORM_H_
#define SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_FORM_H_

#include <string>

#include "stationdb/core/batch_frame.h"

namespace sirvela::stationdb::stationsheet {

// Application title and help file of the main block.
std::string StationSheetTitle();
inline constexpr char kStationSheetHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The normals report run: its own lower-case list names and display names,
// "g.csv"/"g.htm" outputs, and the end through Timer2 2000 ms after the run.
class TForm1 : public BatchForm {
 public:
  TForm1();
  void ProcessStation(const std::string& station_path) override;

 protected:
  std::string ListPathOf(int k) const override;
  StateNames StateNamesOf(const std::string& list_path) const override;
};

}  // namespace sirvela::stationdb::stationsheet

#endif  // SIRVELA_STATIONDB_STATIONSHEET_STATIONSHEET_FORM_H_
