#ifndef SIRVELA_FUZZ_FUZZ_TARGET_H_
#define SIRVELA_FUZZ_FUZZ_TARGET_H_

// What the fuzz targets share. Each target is one .cc in this folder with a
// plain function taking the input bytes; SIRVELA_FUZZ_TARGET turns it into
// the libFuzzer entry point (SIRVELA_FUZZ_ENTRY, fuzz/run.sh) or registers it
// for the replay test, which runs every kept input of fuzz/corpus/<name>/
// through it in the normal build. A target returns normally on any input the
// programs handle soundly (an input error included) and calls Fail when an
// invariant breaks; the sanitizers catch the rest.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cropclim/common/water_balance.h"
#include "stationdb/core/station_file.h"

namespace sirvela::fuzz {

using TargetFunction = void (*)(const std::uint8_t* data, std::size_t size);

struct Registration {
  Registration(const char* name, TargetFunction function);
};
// The registered targets, by corpus folder name.
const std::vector<std::pair<std::string, TargetFunction>>& Targets();

// Writes bytes to a Windows path ("c:\vnd\sirv24\conf01.txt") on a drive
// folder of this process, made once and removed at exit.
void WriteDriveFile(const std::string& windows_path, std::string_view bytes);

// A plausible station (normals of a warm, rainy place) for the targets that
// feed what they read into the crop tools and derivecols.
stationdb::StationRecord SeedStationRecord();
cropclim::BalanceStation SeedBalanceStation();

// An invariant failed: says what on standard error and aborts, so libFuzzer
// keeps the input and the replay test fails.
[[noreturn]] void Fail(const std::string& what);

}  // namespace sirvela::fuzz

#ifdef SIRVELA_FUZZ_ENTRY
#define SIRVELA_FUZZ_TARGET(name, function)                       \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, \
                                        std::size_t size) {       \
    function(data, size);                                         \
    return 0;                                                     \
  }
#else
#define SIRVELA_FUZZ_TARGET(name, function)                              \
  static const ::sirvela::fuzz::Registration kRegistration_##name(#name, \
                                                                  function);
#endif

#endif  // SIRVELA_FUZZ_FUZZ_TARGET_H_
