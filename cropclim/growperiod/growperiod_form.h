/*
 * Declares the growing-period tool and its form. The tool overrides the header, row and legend
 * steps of the station tool it derives from, and the form adds just a constructor that passes its
 * texts and the tool on.
 */
#ifndef SIRVELA_CROPCLIM_GROWPERIOD_GROWPERIOD_FORM_H_
#define SIRVELA_CROPCLIM_GROWPERIOD_GROWPERIOD_FORM_H_

#include <string>

#include "cropclim/common/crop_tool.h"
#include "cropclim/common/crop_tool_frame.h"

namespace sirvela::cropclim::growperiod {

// Application title of the main block.
std::string ApplicationTitle();

class GrowPeriodTool : public StationMonthsTool {
 public:
  GrowPeriodTool();

 protected:
  std::string CsvHeader() const override;
  std::string StationRows(stationdb::BatchReport& report) override;
  std::string CsvLegend() const override;
};

class TForm1 : public CropToolForm {
 public:
  TForm1();
};

}  // namespace sirvela::cropclim::growperiod

#endif  // SIRVELA_CROPCLIM_GROWPERIOD_GROWPERIOD_FORM_H_
