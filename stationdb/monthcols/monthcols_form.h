#ifndef SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_FORM_H_
#define SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_FORM_H_

#include <string>

#include "stationdb/core/batch_frame.h"

namespace sirvela::stationdb::monthcols {

// Application title and help file of the main block.
std::string MonthColsTitle();
inline constexpr char kMonthColsHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

class TForm1 : public BatchForm {
 public:
  TForm1();
  void ProcessStation(const std::string& station_path) override;

 protected:
  // The state heading shows the list path less ".li2", folder included.
  std::string PageStateText() const override;
};

}  // namespace sirvela::stationdb::monthcols

#endif  // SIRVELA_STATIONDB_MONTHCOLS_MONTHCOLS_FORM_H_
