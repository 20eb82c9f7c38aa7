#ifndef SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_FORM_H_
#define SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_FORM_H_

#include <string>

#include "stationdb/frame/batch_frame.h"

namespace sirvela::stationdb::monthcols {

// Application title and help file of the main block.
std::string MonthColsTitle();
inline constexpr char kMonthColsHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The monthly export in columns: per station its rows, handed to the state CSV
// in one write at the station's end, and the station TXT. The page's state line shows the list
// path less ".li2", folder included.
class MonthColsExport : public LetteredProgram {
 public:
  MonthColsExport();
  StateNames NamesOf(int entry) const override;
  void Station(const std::string& station_path, StateRun& run,
               BatchReport& report) override;
};

class TForm1 : public BatchForm {
 public:
  TForm1();
};

}  // namespace sirvela::stationdb::monthcols

#endif  // SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_FORM_H_
