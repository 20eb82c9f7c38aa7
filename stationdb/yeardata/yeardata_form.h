#ifndef SIRVELA_STATIONDB_YEARDATA_YEARDATA_FORM_H_
#define SIRVELA_STATIONDB_YEARDATA_YEARDATA_FORM_H_

#include <string>

#include "stationdb/frame/batch_frame.h"

namespace sirvela::stationdb::yeardata {

// Application title and help file of the main block.
std::string YearDataTitle();
inline constexpr char kYearDataHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The annual export's states: one row per station to the state CSV and the
// station TXT.
class YearDataExport : public LetteredProgram {
 public:
  YearDataExport();
  void Station(const std::string& station_path, StateRun& run,
               BatchReport& report) override;

 private:
  std::string row_;  // kept across stations
};

class TForm1 : public BatchForm {
 public:
  TForm1();
};

}  // namespace sirvela::stationdb::yeardata

#endif  // SIRVELA_STATIONDB_YEARDATA_YEARDATA_FORM_H_
