#ifndef SIRVELA_STATIONDB_RESTOREDATA_RESTOREDATA_H_
#define SIRVELA_STATIONDB_RESTOREDATA_RESTOREDATA_H_

// Copies the kept station files of "c:\vnd\sirv24\orig\" back over the working
// ones, line by line.

#include <cstddef>
#include <string>

namespace sirvela::stationdb::restoredata {

// The paths of the station file R of the restore list (the relative path below
// the install folder).
struct RestorePaths {
  std::string source;      // "C:\vnd\sirv24\orig\" + R
  std::string target;      // "C:\vnd\sirv24\" + R
  std::string short_name;  // R after its first backslash, R itself without one
};
RestorePaths RestorePathsOf(const std::string& relative_path);

// The most a restored file may hold: a station file of 21 lines, each at the
// longest a line may be, is about 350 KB.
inline constexpr size_t kMaxRestoreBytes = 1 << 20;

// Copies one file from source to target line by line, every line ended with
// CR LF (an empty source gives one empty line). A target that already holds
// those bytes is not written; any other is replaced through a temporary file,
// so a failure leaves it as it was. A source whose copy would hold more than
// kMaxRestoreBytes is refused, naming it, and the target left as it was.
// Throws platform::IoError.
void RestoreStationFile(const std::string& relative_path);

}  // namespace sirvela::stationdb::restoredata

#endif  // SIRVELA_STATIONDB_RESTOREDATA_RESTOREDATA_H_
