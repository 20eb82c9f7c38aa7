/*
 * Connects the ISNH calculation to the shared crop-tool framework: the form creates the tool,
 * which keeps the station between reading it and writing its rows.
 */
#ifndef SIRVELA_CROPCLIM_WATERNEED_WATERNEED_FORM_H_
#define SIRVELA_CROPCLIM_WATERNEED_WATERNEED_FORM_H_

#include <string>

#include "cropclim/common/crop_tool.h"
#include "cropclim/common/crop_tool_frame.h"
#include "cropclim/common/water_balance.h"
#include "cropclim/waterneed/waterneed.h"

namespace sirvela::cropclim::waterneed {

// Application title of the main block.
std::string WaterNeedTitle();

class WaterNeedTool : public CropTool {
 public:
  WaterNeedTool();

 protected:
  std::string CsvHeader() const override;
  void ReadStation(stationdb::TextFile& station_file) override;
  std::string StationRows(stationdb::BatchReport& report) override;
  std::string CsvLegend() const override;

 private:
  NeedFlags Flags() const;
  // Set by ReadStation and used by StationRows, so reading has to come first.
  BalanceStation station_;
};

class TForm1 : public CropToolForm {
 public:
  TForm1();
};

}  // namespace sirvela::cropclim::waterneed

#endif  // SIRVELA_CROPCLIM_WATERNEED_WATERNEED_FORM_H_
