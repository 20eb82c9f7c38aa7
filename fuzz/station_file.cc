// The station file readers on any bytes and the results computed from what
// they read, and the writer's promise: what it writes for a record read reads
// back to the same text, and derivecols' estimates of a writable record stay
// writable.

#include "stationdb/core/station_file.h"

#include <string>

#include "cropclim/chillhours/chill_hours.h"
#include "cropclim/common/water_balance.h"
#include "cropclim/growperiod/growing.h"
#include "cropclim/irrigcal/irrigcal.h"
#include "cropclim/thermeff/thermal.h"
#include "cropclim/waterneed/waterneed.h"
#include "fuzz/fuzz_target.h"
#include "platform/io_error.h"
#include "stationdb/core/month_lines.h"
#include "stationdb/derivecols/derivecols.h"
#include "stationdb/monthmeans/monthmeans.h"

namespace sirvela::fuzz {

namespace {

namespace sd = stationdb;

constexpr char kInput[] = "c:\\vnd\\sirv24\\in.cli";
constexpr char kWritten[] = "c:\\vnd\\sirv24\\out.cli";

bool Writable(const sd::StationRecord& r) {
  if (!sd::StationRealWritable(r.altitude, 0)) return false;
  for (int m = 1; m <= 13; ++m)
    for (const auto& field : sd::kStationFields)
      if (field.is_real &&
          !sd::StationRealWritable(r.real[field.index][m], field.decimals))
        return false;
  return true;
}

// The other readers of a station file, and what the programs compute from
// what they read: an input error is the only way to refuse the bytes, and no
// value, however extreme, makes the arithmetic undefined.
void OtherReadersAndResults() {
  namespace cc = cropclim;
  const cc::CropRecord crop = cc::NewCropRecord();
  const cc::SoilRecord soil = cc::NewSoilRecord();
  sd::VariableFlags all{};
  all.fill(1);
  try {
    sd::TextFile file(kInput);
    sd::StationMonthLines lines = sd::ReadStationMonthLines(file);
    sd::monthmeans::MonthMeansRow(lines, "****", 11, 3, all);
    cc::StationMonths months;
    months.record = lines.record;
    months.latitude = lines.lat_decimal;
    months.longitude = lines.lon_decimal;
    cc::thermeff::WriteThermalRows(months, crop, all, "****");
    cc::chillhours::WriteChillHoursRow(months, crop, all, "****");
    cc::growperiod::WriteGrowingPeriodRow(months, crop, "****");
  } catch (const platform::IoError&) {
  }
  try {
    sd::TextFile file(kInput);
    cc::BalanceStation balance = cc::ReadBalanceStation(file);
    cc::irrigcal::IrrigFlags irrig{};
    irrig.fill(1);
    cc::irrigcal::IrrigationCalendar(balance, crop, soil, "s", irrig);
    cc::waterneed::NeedFlags need{};
    need.fill(1);
    cc::waterneed::WaterNeedIndex(balance, crop, soil, "s", need);
  } catch (const platform::IoError&) {
  }
}

}  // namespace

void StationFileTarget(const std::uint8_t* data, std::size_t size) {
  WriteDriveFile(kInput, {reinterpret_cast<const char*>(data), size});
  OtherReadersAndResults();
  sd::StationRecord record;
  sd::PresetStationRecord(&record);
  try {
    sd::ReadStationClimateFile(kInput, &record, {.altitude_as_real = true});
  } catch (const platform::IoError&) {
    return;  // damaged: refused, as it must be
  }
  if (!Writable(record)) return;  // derivecols refuses to write it back
  const std::string text = sd::StationFileText(record);
  WriteDriveFile(kWritten, text);
  sd::StationRecord back;
  sd::PresetStationRecord(&back);
  try {
    sd::ReadStationClimateFile(kWritten, &back, {.altitude_as_real = true});
  } catch (const platform::IoError& e) {
    Fail(std::string("written station file does not read back: ") + e.what());
  }
  if (sd::StationFileText(back) != text)
    Fail("written station file reads back different");

  // Every method, chosen by the input's size, on the record as read.
  const auto method = static_cast<std::uint8_t>(size % 6);
  sd::derivecols::DeriveSettings settings{method,
                              method,
                              static_cast<std::uint8_t>(size % 4),
                              static_cast<std::uint8_t>(size % 2),
                              0.83,
                              0.22,
                              0.54};
  sd::derivecols::EstimateRecord(&record, &settings);
  if (!Writable(record)) Fail("an estimate cannot be written back");
}

SIRVELA_FUZZ_TARGET(station_file, StationFileTarget)

}  // namespace sirvela::fuzz
