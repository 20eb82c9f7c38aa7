/*
 * Declares the form and the tool that run the irrigation calendar inside the shared crop tool
 * frame; the tool holds one station between reading it and producing its rows.
 */
#ifndef SIRVELA_CROPCLIM_IRRIGCAL_IRRIGCAL_FORM_H_
#define SIRVELA_CROPCLIM_IRRIGCAL_IRRIGCAL_FORM_H_

#include <string>

#include "cropclim/common/crop_tool.h"
#include "cropclim/common/crop_tool_frame.h"
#include "cropclim/common/water_balance.h"
#include "cropclim/irrigcal/irrigcal.h"

namespace sirvela::cropclim::irrigcal {

// Application title of the main block.
std::string IrrigCalTitle();

class IrrigCalTool : public CropTool {
 public:
  IrrigCalTool();

 protected:
  std::string CsvHeader() const override;
  void ReadStation(stationdb::TextFile& station_file) override;
  std::string StationRows(stationdb::BatchReport& report) override;
  std::string CsvLegend() const override;

 private:
  IrrigFlags Flags() const;
  // Filled by ReadStation and used by StationRows; each read replaces the previous station.
  BalanceStation station_;
};

class TForm1 : public CropToolForm {
 public:
  TForm1();
};

}  // namespace sirvela::cropclim::irrigcal

#endif  // SIRVELA_CROPCLIM_IRRIGCAL_IRRIGCAL_FORM_H_
