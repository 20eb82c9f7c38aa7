#include "fuzz/fuzz_target.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cropclim/common/calendar.h"
#include "platform/winpath.h"

namespace sirvela::fuzz {

namespace {

std::vector<std::pair<std::string, TargetFunction>>& Registry() {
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
  }
  ~Drive() {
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

stationdb::StationRecord SeedStationRecord() {
  namespace sd = stationdb;
  sd::StationRecord r;
  sd::PresetStationRecord(&r);
  r.name = "SEMILLA, VER.";
  r.lat_deg = 19;
  r.lat_min = 30;
  r.lon_deg = 96;
  r.lon_min = 55;
  r.altitude = 1200;
  for (int m = 1; m <= 12; ++m) {
    const double warm = m >= 4 && m <= 9 ? 4 : 0;
    r.real[sd::kTmax][m] = 24 + warm;
    r.real[sd::kTmed][m] = 17 + warm;
    r.real[sd::kTmin][m] = 10 + warm;
    r.real[sd::kHrm][m] = 65;
    r.real[sd::kHbs][m] = 210;
    r.real[sd::kEv][m] = 140;
    r.real[sd::kPpt][m] = warm > 0 ? 180 : 25;
    r.real[sd::kNdlla][m] = warm > 0 ? 15 : 3;
    r.real[sd::kNdd][m] = 10;
    r.real[sd::kNdmn][m] = 10;
    r.real[sd::kNdn][m] = 10;
    r.real[sd::kRg][m] = 420;
    r.real[sd::kEto][m] = 120;
    r.real[sd::kPe][m] = warm > 0 ? 110 : 20;
  }
  for (int s : {sd::kTmax, sd::kTmed, sd::kTmin}) r.real[s][13] = 19;
  r.real[sd::kPpt][13] = 1230;
  return r;
}

cropclim::BalanceStation SeedBalanceStation() {
  const stationdb::StationRecord r = SeedStationRecord();
  cropclim::BalanceStation s;
  s.name = cropclim::PadRight(r.name, 70);
  for (int m = 0; m < 12; ++m)
    s.months[m] = {cropclim::kComputedMidMonthDay[m],
                   r.real[stationdb::kPe][m + 1],
                   r.real[stationdb::kEto][m + 1], cropclim::kDaysInMonth[m]};
  return s;
}

void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz invariant failed: %s\n", what.c_str());
  std::abort();
}

}  // namespace sirvela::fuzz
