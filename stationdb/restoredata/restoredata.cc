#include "stationdb/restoredata/restoredata.h"

#include "platform/files.h"
#include "platform/io_error.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb::restoredata {

RestorePaths RestorePathsOf(const std::string& r) {
  size_t slash = r.find('\\');
  return RestorePaths{"C:\\vnd\\sirv24\\orig\\" + r, "C:\\vnd\\sirv24\\" + r,
                      slash == std::string::npos ? r : r.substr(slash + 1)};
}

void RestoreStationFile(const std::string& relative_path) {
  RestorePaths paths = RestorePathsOf(relative_path);
  TextFile source;
  source.Reset(paths.source);
  // Kept across calls: a restore run copies some thousand files of about the
  // same size.
  static std::string copy, current;
  copy.clear();
  // The end test comes after the copy: an empty source still gives one line,
  // and every line, the last one too, is ended with CR LF. The copy is held
  // whole to replace the target in one step, so a source too large to be a
  // station file is refused rather than held.
  do {
    copy += source.ReadLnView();
    copy += "\r\n";
    if (copy.size() > kMaxRestoreBytes)
      platform::ThrowIoError(
          paths.source, "tiene m\xE1s de " + std::to_string(kMaxRestoreBytes) +
                            " bytes; no es un archivo de estaci\xF3n");
  } while (!source.Eof());
  source.Close();
  // A working file that already holds these bytes is left as it is: nothing
  // written is nothing a crash or a full disk can spoil, and restoring an
  // installation whose files are mostly unchanged costs reads only. Any other
  // is replaced whole, through a temporary file.
  std::string error;
  if (platform::ReadWholeFile(paths.target, &current, &error,
                              static_cast<long long>(copy.size())) &&
      current == copy)
    return;
  ReplaceFileBytes(paths.target, copy);
}

}  // namespace sirvela::stationdb::restoredata
