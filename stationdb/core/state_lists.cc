#include "stationdb/core/state_lists.h"

#include "platform/replace_file.h"
#include "platform/winpath.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

std::string StateNameFromListPath(const std::string& list_path) {
  if (list_path.size() < 15) return {};
  std::string rest = list_path.substr(14);
  size_t dot = rest.find('.');
  return dot == std::string::npos ? rest : rest.substr(0, dot);
}

void StationPathFromListLine(std::string_view line, std::string* path) {
  size_t comma = line.find(',');
  path->assign(line.substr(0, comma == std::string_view::npos ? 0 : comma));
  UpperCaseInPlace(path);
}

std::string StationPathFromListLine(std::string_view line) {
  std::string path;
  StationPathFromListLine(line, &path);
  return path;
}

ListStatus WalkStateList(const std::string& list_path, bool check_magic,
                         const std::function<void()>& on_open,
                         const std::function<void(const std::string&)>& step) {
  TextFile list;
  if (!list.ResetIfFile(list_path)) return ListStatus::kMissing;
  // The first line is read whether it is checked or not.
  bool magic = list.ReadLnView() == kListMagic;
  if (check_magic && !magic) {
    list.Close();
    return ListStatus::kWrongMagic;
  }
  list.SkipLn();
  if (on_open) on_open();
  std::string path;  // one buffer for every line
  do {
    StationPathFromListLine(list.ReadLnView(), &path);
    step(path);
  } while (!list.Eof());
  list.Close();
  return ListStatus::kOk;
}

void WalkRestoreList(const std::function<void(const std::string&, int)>& step) {
  // Its walkers rewrite the stations it lists: a second run (derivecols
  // beside restoredata, or either twice) waits for the first, rather than
  // reading a station the other is replacing.
  platform::FileLock lock(kRestoreListPath);
  // The folders of its stations are read once for the walk.
  platform::Drive::Scan scan(platform::Drive::Current());
  TextFile list;
  list.Reset(kRestoreListPath);
  int count = 0;
  std::string relative_path;  // one buffer for every line
  do {
    std::string_view line = list.ReadLnView();
    ++count;
    relative_path.assign(line.size() > 18 ? line.substr(18) : "");
    step(relative_path, count);
  } while (!list.Eof());
  list.Close();
}

int ProgressPercent(int count, int total) {
  if (total <= 0) return 0;
  return static_cast<int>(static_cast<long long>(count) * 100 / total);
}

}  // namespace sirvela::stationdb
