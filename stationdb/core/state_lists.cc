#include "stationdb/core/state_lists.h"

#include "platform/files.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

std::string StateNameFromListPath(const std::string& list_path) {
  if (list_path.size() < 15) return {};
  std::string rest = list_path.substr(14);
  size_t dot = rest.find('.');
  return dot == std::string::npos ? rest : rest.substr(0, dot);
}

std::string StationPathFromListLine(const std::string& line) {
  std::string upper = UpperCaseCopy(line);
  size_t comma = upper.find(',');
  return comma == std::string::npos ? std::string() : upper.substr(0, comma);
}

ListStatus WalkStateList(const std::string& list_path, bool check_magic,
                         const std::function<void()>& on_open,
                         const std::function<void(const std::string&)>& step) {
  if (!platform::FileExists(list_path)) return ListStatus::kMissing;
  TextFile list;
  list.Reset(list_path);
  std::string magic = list.ReadLn();
  if (check_magic && magic != kListMagic) {
    list.Close();
    return ListStatus::kWrongMagic;
  }
  list.SkipLn();
  if (on_open) on_open();
  do {
    step(StationPathFromListLine(list.ReadLn()));
  } while (!list.Eof());
  list.Close();
  return ListStatus::kOk;
}

void WalkRestoreList(const std::function<void(const std::string&, int)>& step) {
  TextFile list;
  list.Reset(kRestoreListPath);
  int count = 0;
  do {
    std::string line = list.ReadLn();
    ++count;
    step(line.size() > 18 ? line.substr(18) : std::string(), count);
  } while (!list.Eof());
  list.Close();
}

int ProgressPercent(int count, int total) {
  if (total <= 0) return 0;
  return static_cast<int>(static_cast<long long>(count) * 100 / total);
}

}  // namespace sirvela::stationdb
