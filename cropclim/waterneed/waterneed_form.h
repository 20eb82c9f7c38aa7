#ifndef SIRVELA_CROPCLIM_WATERNEED_WATERNEED_FORM_H_
#define SIRVELA_CROPCLIM_WATERNEED_WATERNEED_FORM_H_

#include <string>

#include "cropclim/common/crop_tool_frame.h"
#include "cropclim/common/water_balance.h"
#include "cropclim/waterneed/waterneed.h"

namespace sirvela::cropclim::waterneed {

std::string WaterNeedTitle();

class TForm1 : public CropToolForm {
 public:
  TForm1();

 protected:
  std::string CsvHeader() const override;
  void ReadStation(const std::string& station_path) override;
  std::string StationRows() override;
  std::string CsvLegend() const override;

 private:
  NeedFlags Flags() const;
  BalanceStation station_;
};

}  // namespace sirvela::cropclim::waterneed

#endif  // SIRVELA_CROPCLIM_WATERNEED_WATERNEED_FORM_H_
