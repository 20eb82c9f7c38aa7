#ifndef SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_FORM_H_
#define SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_FORM_H_

#include <memory>
#include <string>

#include "stationdb/frame/batch_frame.h"

namespace sirvela::stationdb::monthmeans {

// Application title and help file of the main block.
std::string MonthMeansTitle();
inline constexpr char kMonthMeansHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The monthly window export: per station one row of window means to the state
// CSV and the station TXT. The page heading shows the month window as last
// read: the window read at creation for the first state, later the last
// station's re-read.
class MonthMeansExport : public LetteredProgram {
 public:
  MonthMeansExport();
  void SetMonthWindow(int first_month, int last_month);
  PageTexts PageOf(const StateNames& names) const override;
  void Station(const std::string& station_path, StateRun& run,
               BatchReport& report) override;

 private:
  int first_month_ = 0;
  int last_month_ = 0;
};

class TForm1 : public BatchForm {
 public:
  TForm1();

 private:
  explicit TForm1(std::unique_ptr<MonthMeansExport> program);
  TForm1(std::unique_ptr<MonthMeansExport>&& program,
         MonthMeansExport* window_reader);
  MonthMeansExport* window_reader_;  // the program, owned by the frame
};

}  // namespace sirvela::stationdb::monthmeans

#endif  // SIRVELA_STATIONDB_MONTHMEANS_MONTHMEANS_FORM_H_
