#ifndef SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_FORM_H_
#define SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_FORM_H_

#include <string>

#include "stationdb/core/batch_frame.h"

namespace sirvela::stationdb::monthrows {

// Application title and help file of the main block.
std::string MonthRowsTitle();
inline constexpr char kMonthRowsHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

class TForm1 : public BatchForm {
 public:
  TForm1();
  void ProcessStation(const std::string& station_path) override;
};

}  // namespace sirvela::stationdb::monthrows

#endif  // SIRVELA_STATIONDB_MONTHROWS_MONTHROWS_FORM_H_
