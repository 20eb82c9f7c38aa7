/*
 * Ties the thermal CSV functions to the shared crop-tool framework: the form creates the tool, and
 * the tool overrides the base class's calls for header, station rows and legend.
 */
#ifndef SIRVELA_CROPCLIM_THERMEFF_THERMEFF_FORM_H_
#define SIRVELA_CROPCLIM_THERMEFF_THERMEFF_FORM_H_

#include <string>

#include "cropclim/common/crop_tool.h"
#include "cropclim/common/crop_tool_frame.h"
#include "cropclim/thermeff/thermal.h"

namespace sirvela::cropclim::thermeff {

// Application title of the main block.
std::string ApplicationTitle();

class ThermEffTool : public StationMonthsTool {
 public:
  ThermEffTool();

 protected:
  std::string CsvHeader() const override;
  std::string StationRows(stationdb::BatchReport& report) override;
  std::string CsvLegend() const override;
};

class TForm1 : public CropToolForm {
 public:
  TForm1();
};

}  // namespace sirvela::cropclim::thermeff

#endif  // SIRVELA_CROPCLIM_THERMEFF_THERMEFF_FORM_H_
