#include "stationdb/restoredata/restoredata.h"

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
  std::string copy;
  // The end test comes after the copy: an empty source still gives one line,
  // and every line, the last one too, is ended with CR LF.
  do {
    copy += source.ReadLn();
    copy += "\r\n";
  } while (!source.Eof());
  source.Close();
  ReplaceFileBytes(paths.target, copy);
}

}  // namespace sirvela::stationdb::restoredata
