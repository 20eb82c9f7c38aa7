// The estimation settings reader on any bytes, and derivecols with the
// settings read: whatever the methods and coefficients, every estimate it
// keeps can be written back to the station file.

#include "stationdb/climate/est_settings.h"

#include "fuzz/fuzz_target.h"
#include "platform/io_error.h"
#include "stationdb/derivecols/derivecols.h"
#include "testing/station_kit.h"

namespace sirvela::fuzz {

namespace sd = stationdb;

void EstSettingsTarget(const std::uint8_t* data, std::size_t size) {
  WriteDriveFile(sd::kEstimationSettingsPath,
                 {reinterpret_cast<const char*>(data), size});
  sd::derivecols::DeriveSettings settings;
  try {
    settings = sd::derivecols::ReadDeriveSettings();
  } catch (const platform::IoError&) {
    return;
  }
  sd::StationRecord record = testing::SampleStationRecord();
  sd::derivecols::EstimateRecord(&record, &settings);
  for (int series : {sd::kPe, sd::kEto, sd::kRg})
    for (int m = 1; m <= 13; ++m)
      if (!sd::StationRealWritable(record.real[series][m], 1))
        Fail("an estimate cannot be written back");
}

SIRVELA_FUZZ_TARGET(est_settings, EstSettingsTarget)

}  // namespace sirvela::fuzz
