// The crop record readers on any bytes, and what the crop tools compute from
// a record read: any 32-bit value, any real, never undefined behaviour.

#include "cropclim/common/crop_record.h"

#include "cropclim/chillhours/chillhours_form.h"
#include "cropclim/growperiod/growing.h"
#include "cropclim/growperiod/growperiod_form.h"
#include "cropclim/irrigcal/irrigcal.h"
#include "cropclim/irrigcal/irrigcal_form.h"
#include "cropclim/thermeff/thermal.h"
#include "cropclim/thermeff/thermeff_form.h"
#include "cropclim/waterneed/waterneed.h"
#include "cropclim/waterneed/waterneed_form.h"
#include "fuzz/fuzz_target.h"
#include "platform/io_error.h"
#include "testing/station_kit.h"

namespace sirvela::fuzz {

namespace cc = cropclim;

// The input is written once and then read six times, with each reader's own field set, so one
// input exercises the parsing for all of them.
void CropRecordTarget(const std::uint8_t* data, std::size_t size) {
  constexpr char kPath[] = "c:\\vnd\\sirv24\\fuzz.cul";
  WriteDriveFile(kPath, {reinterpret_cast<const char*>(data), size});
  // The editor reads every field; each tool reads the fields it names.
  enum Tool { kEditor, kThermeff, kChillHours, kGrowPeriod, kIrrigCal, kWaterNeed };
  const struct {
    Tool tool;
    cc::CropFields fields;
  } readers[] = {
      {kEditor, cc::kAllCropFields},
      {kThermeff, cc::thermeff::ThermEffTool().data().crop_fields},
      {kChillHours, cc::chillhours::ChillHoursTool().data().crop_fields},
      {kGrowPeriod, cc::growperiod::GrowPeriodTool().data().crop_fields},
      {kIrrigCal, cc::irrigcal::IrrigCalTool().data().crop_fields},
      {kWaterNeed, cc::waterneed::WaterNeedTool().data().crop_fields},
  };
  for (const auto& [reader, fields] : readers) {
    // A fresh record per reader keeps fields parsed for one tool from reaching the next.
    cc::CropRecord crop;
    try {
      crop = cc::ReadCropRecord(kPath, fields);
    } catch (const platform::IoError&) {
      // Goes on instead of returning, because bytes refused under one field set can pass under
      // another that leaves the bad field out.
      continue;
    }
    // Soil and station are fixed samples, so only the crop values vary with the input. The tool
    // calls below stand outside the try: an IoError thrown there escapes the target instead of
    // counting as refused input.
    cc::SoilRecord soil = cc::NewSoilRecord();
    cc::BalanceStation balance = SeedBalanceStation();
    cc::StationMonths station;
    station.record = testing::SampleStationRecord();
    station.name = balance.name;
    switch (reader) {
      case kIrrigCal: {
        cc::irrigcal::IrrigFlags flags{};
        // The braces alone would leave the flags at zero; setting them to 1 keeps flagged parts of
        // the calculation in the run.
        flags.fill(1);
        cc::irrigcal::IrrigationCalendar(balance, crop, soil, "s", flags);
        break;
      }
      case kWaterNeed: {
        cc::waterneed::NeedFlags flags{};
        flags.fill(1);
        cc::waterneed::WaterNeedIndex(balance, crop, soil, "s", flags);
        break;
      }
      case kGrowPeriod:
        cc::growperiod::WriteGrowingPeriodRow(station, crop, "****");
        break;
      case kThermeff: {
        stationdb::VariableFlags flags{};
        flags.fill(1);
        cc::thermeff::WriteThermalRows(station, crop, flags, "****");
        break;
      }
      // kEditor and kChillHours end here: for them the read itself is the whole test.
      default:
        break;
    }
  }
}

SIRVELA_FUZZ_TARGET(crop_record, CropRecordTarget)

}  // namespace sirvela::fuzz
