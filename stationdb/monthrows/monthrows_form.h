#ifndef SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_FORM_H_
#define SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_FORM_H_

#include <string>

#include "stationdb/frame/batch_frame.h"

namespace sirvela::stationdb::monthrows {

// Application title and help file of the main block.
std::string MonthRowsTitle();
inline constexpr char kMonthRowsHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The monthly export in rows: per station its block, handed to the state CSV
// in one write at the station's end, and the station TXT.
class MonthRowsExport : public LetteredProgram {
 public:
  MonthRowsExport();
  void Station(const std::string& station_path, StateRun& run,
               BatchReport& report) override;
};

class TForm1 : public BatchForm {
 public:
  TForm1();
};

}  // namespace sirvela::stationdb::monthrows

#endif  // SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_FORM_H_
