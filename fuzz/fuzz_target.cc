/*
 * Keeps the list of fuzz targets and gives them a disk, a sample station and a way to fail.
 * Registration objects fill the list during static initialization, and Targets hands it out later.
 * The drive folder is made at the first WriteDriveFile call and serves the later ones until the
 * process exits.
 */
#include "fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/winpath.h"
#include "stationdb/climate/calendar.h"
#include "stationdb/core/text.h"
#include "testing/station_kit.h"

namespace sirvela::fuzz {

namespace {

std::vector<std::pair<std::string, TargetFunction>>& Registry() {
  // A local static is built on first use, so a Registration in another source file can add to it
  // before main, whatever the initialization order.
  static std::vector<std::pair<std::string, TargetFunction>> targets;
  return targets;
}

struct Drive {
  std::filesystem::path root;
  Drive() {
    char pattern[] = "/tmp/sirvela-fuzz-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) Fail("cannot make a drive folder");
    root = pattern;
    std::filesystem::create_directories(root / "vnd" / "sirv24");
    ::setenv("SIRVELA_DRIVE_C", root.c_str(), 1);
    drive = std::make_unique<platform::Drive>();
  }
  std::unique_ptr<platform::Drive> drive;
  ~Drive() {
    // With an error code, remove_all reports a failed deletion without throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

}  // namespace

Registration::Registration(const char* name, TargetFunction function) {
  Registry().emplace_back(name, function);
}

const std::vector<std::pair<std::string, TargetFunction>>& Targets() {
  return Registry();
}

void WriteDriveFile(const std::string& windows_path, std::string_view bytes) {
  static Drive drive;
  std::ofstream out(platform::HostPath(windows_path),
                    std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Fail("cannot write " + windows_path);
}

cropclim::BalanceStation SeedBalanceStation() {
  const stationdb::StationRecord r = testing::SampleStationRecord();
  cropclim::BalanceStation s;
  s.name = stationdb::PadRight(r.name, 70);
  // The record counts months from 1 and the balance from 0: months[11] takes index 12, December,
  // and the annual value at 13 stays out.
  for (int m = 0; m < 12; ++m)
    s.months[m] = {stationdb::kComputedMidMonthDay[m],
                   r.real[stationdb::kPe][m + 1],
                   r.real[stationdb::kEto][m + 1], stationdb::kDaysInMonth[m]};
  return s;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace sirvela::fuzz
