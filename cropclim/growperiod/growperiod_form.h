#ifndef SIRVELA_CROPCLIM_GROWPERIOD_GROWPERIOD_FORM_H_
#define SIRVELA_CROPCLIM_GROWPERIOD_GROWPERIOD_FORM_H_

#include <string>

#include "cropclim/common/crop_tool_frame.h"

namespace sirvela::cropclim::growperiod {

// Application title of the main block.
std::string ApplicationTitle();

class TForm1 : public StationMonthsForm {
 public:
  TForm1();

 protected:
  std::string CsvHeader() const override;
  std::string StationRows() override;
  std::string CsvLegend() const override;
};

}  // namespace sirvela::cropclim::growperiod

#endif  // SIRVELA_CROPCLIM_GROWPERIOD_GROWPERIOD_FORM_H_
