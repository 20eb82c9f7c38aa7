// The soil record readers on any bytes, and the water balances on a record
// read: any real, never undefined behaviour.

#include "cropclim/common/soil_record.h"

#include "cropclim/irrigcal/irrigcal.h"
#include "cropclim/irrigcal/irrigcal_form.h"
#include "cropclim/waterneed/waterneed.h"
#include "cropclim/waterneed/waterneed_form.h"
#include "fuzz/fuzz_target.h"
#include "platform/io_error.h"

namespace sirvela::fuzz {

namespace cc = cropclim;

void SoilRecordTarget(const std::uint8_t* data, std::size_t size) {
  constexpr char kPath[] = "c:\\vnd\\sirv24\\fuzz.sue";
  WriteDriveFile(kPath, {reinterpret_cast<const char*>(data), size});
  // The editor reads every field; each water balance reads the fields it names.
  enum Tool { kEditor, kIrrigCal, kWaterNeed };
  const struct {
    Tool tool;
    cc::SoilFields fields;
  } readers[] = {
      {kEditor, cc::kAllSoilFields},
      {kIrrigCal, cc::irrigcal::IrrigCalTool().data().soil_fields},
      {kWaterNeed, cc::waterneed::WaterNeedTool().data().soil_fields},
  };
  for (const auto& [reader, fields] : readers) {
    cc::SoilRecord soil;
    try {
      soil = cc::ReadSoilRecord(kPath, fields);
    } catch (const platform::IoError&) {
      continue;
    }
    cc::CropRecord crop = cc::NewCropRecord();
    if (reader == kIrrigCal) {
      cc::irrigcal::IrrigFlags flags{};
      flags.fill(1);
      cc::irrigcal::IrrigationCalendar(SeedBalanceStation(), crop, soil, kPath, flags);
    } else if (reader == kWaterNeed) {
      cc::waterneed::NeedFlags flags{};
      flags.fill(1);
      cc::waterneed::WaterNeedIndex(SeedBalanceStation(), crop, soil, kPath, flags);
    }
  }
}

SIRVELA_FUZZ_TARGET(soil_record, SoilRecordTarget)

}  // namespace sirvela::fuzz
