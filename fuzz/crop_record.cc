// The crop record readers on any bytes, and what the crop tools compute from
// a record read: any 32-bit value, any real, never undefined behaviour.

#include "cropclim/common/crop_record.h"

#include "cropclim/growperiod/growing.h"
#include "cropclim/irrigcal/irrigcal.h"
#include "cropclim/thermeff/thermal.h"
#include "cropclim/waterneed/waterneed.h"
#include "fuzz/fuzz_target.h"
#include "platform/io_error.h"

namespace sirvela::fuzz {

namespace cc = cropclim;

void CropRecordTarget(const std::uint8_t* data, std::size_t size) {
  constexpr char kPath[] = "c:\\vnd\\sirv24\\fuzz.cul";
  WriteDriveFile(kPath, {reinterpret_cast<const char*>(data), size});
  for (cc::CropReader reader :
       {cc::CropReader::kEditor, cc::CropReader::kThermeff,
        cc::CropReader::kChillHours, cc::CropReader::kGrowPeriod,
        cc::CropReader::kIrrigCal, cc::CropReader::kWaterNeed}) {
    cc::CropRecord crop;
    try {
      crop = cc::ReadCropRecord(kPath, reader);
    } catch (const platform::IoError&) {
      continue;
    }
    cc::SoilRecord soil = cc::NewSoilRecord();
    cc::BalanceStation balance = SeedBalanceStation();
    cc::StationMonths station;
    station.record = SeedStationRecord();
    station.name = balance.name;
    switch (reader) {
      case cc::CropReader::kIrrigCal: {
        cc::IrrigFlags flags{};
        flags.fill(1);
        cc::IrrigationCalendar(balance, crop, soil, "s", flags);
        break;
      }
      case cc::CropReader::kWaterNeed: {
        cc::NeedFlags flags{};
        flags.fill(1);
        cc::WaterNeedIndex(balance, crop, soil, "s", flags);
        break;
      }
      case cc::CropReader::kGrowPeriod:
        cc::WriteGrowingPeriodRow(station, crop, "****");
        break;
      case cc::CropReader::kThermeff: {
        stationdb::VariableFlags flags{};
        flags.fill(1);
        cc::WriteThermalRows(station, crop, flags, "****");
        break;
      }
      default:
        break;
    }
  }
}

SIRVELA_FUZZ_TARGET(crop_record, CropRecordTarget)

}  // namespace sirvela::fuzz
