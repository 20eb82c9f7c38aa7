#ifndef SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_FORM_H_
#define SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_FORM_H_

#include <string>

#include "stationdb/core/batch_frame.h"

namespace sirvela::stationdb::monthmeans {

// Application title and help file of the main block.
std::string MonthMeansTitle();
inline constexpr char kMonthMeansHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

class TForm1 : public BatchForm {
 public:
  TForm1();
  // The page heading shows the month window as last read: the window read at
  // creation for the first state, later the last station's re-read.
  void ProcessStateList(const std::string& list_path) override;
  void ProcessStation(const std::string& station_path) override;

  int first_month() const { return first_month_; }
  int last_month() const { return last_month_; }

 private:
  int first_month_ = 0;
  int last_month_ = 0;
};

}  // namespace sirvela::stationdb::monthmeans

#endif  // SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_FORM_H_
