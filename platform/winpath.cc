#include "platform/winpath.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/system_text.h"

namespace sirvela::platform {
namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The key under which a name (suite text) is found in any case.
std::string Folded(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = AsciiLower(c);
  return key;
}

struct ViewHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const {
    return std::hash<std::string_view>{}(s);
  }
};

// The entries of each folder read so far, by case-folded suite name. A folder
// is read once per process; after that only this process's own creates,
// renames and deletes change what it holds (NotePathChange). A name that
// another process makes meanwhile is missing here until the next run; HostPath
// then looks for it as written, so it is found under its exact spelling.
class FolderCache {
 public:
  // How `name` (suite text; `host_name` as the system spells it) is spelt in
  // `folder`, read the first time: `host_name` itself when the folder has
  // it, else the spelling of an entry equal to it ignoring case; nullptr
  // when the folder has neither or cannot be read.
  const std::string* Find(std::string_view folder, std::string_view name,
                          std::string_view host_name) {
    const Names* names = Listing(folder);
    if (names == nullptr) return nullptr;
    auto n = names->find(Folded(name));
    if (n == names->end() || n->second.empty()) return nullptr;
    for (const std::string& spelling : n->second)
      if (spelling == host_name) return &spelling;
    return &n->second.front();
  }

  void Note(const std::string& host_path, bool exists) {
    // A folder gone, or made or renamed in place of another, is read anew.
    std::erase_if(folders_, [&host_path](const auto& folder) {
      const std::string& f = folder.first;
      return f.starts_with(host_path) &&
             (f.size() == host_path.size() || f[host_path.size()] == '/');
    });
    const size_t slash = host_path.rfind('/');
    if (slash == std::string::npos) return;
    auto f = folders_.find(std::string_view(host_path).substr(0, slash));
    if (f == folders_.end()) return;
    const std::string host_name = host_path.substr(slash + 1);
    std::vector<std::string>& spellings =
        f->second[Folded(FromSystemText(host_name))];
    auto at = std::find(spellings.begin(), spellings.end(), host_name);
    if (exists && at == spellings.end()) spellings.push_back(host_name);
    if (!exists && at != spellings.end()) spellings.erase(at);
  }

 private:
  // Folded suite name -> the host spellings of the entries with that name.
  using Names = std::unordered_map<std::string, std::vector<std::string>>;

  static bool Read(std::string_view folder, Names* names) {
    DIR* dir = ::opendir(folder.empty() ? "." : std::string(folder).c_str());
    if (dir == nullptr) return false;
    while (const dirent* e = ::readdir(dir)) {
      const std::string_view host_name = e->d_name;
      if (host_name == "." || host_name == "..") continue;
      (*names)[Folded(FromSystemText(host_name))].emplace_back(host_name);
    }
    ::closedir(dir);
    return true;
  }

  const Names* Listing(std::string_view folder) {
    // A relative folder moves with the current folder: read every time.
    if (folder.empty() || folder[0] != '/') {
      uncached_.clear();
      return Read(folder, &uncached_) ? &uncached_ : nullptr;
    }
    auto f = folders_.find(folder);
    if (f != folders_.end()) return &f->second;
    Names names;
    if (!Read(folder, &names)) return nullptr;
    return &folders_.emplace(std::string(folder), std::move(names))
                .first->second;
  }

  std::unordered_map<std::string, Names, ViewHash, std::equal_to<>> folders_;
  Names uncached_;
};

FolderCache& Cache() {
  static FolderCache* cache = new FolderCache();  // kept for good
  return *cache;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Adds the components of `path` (suite text) to `parts` by the Windows rules:
// empty ones and "." are dropped, ".." takes back the one before it, and
// trailing blanks and dots are dropped (a name of dots alone goes whole).
// With `at_root` the parts start at a drive's root, where ".." stops; below
// the current folder a ".." with nothing to take back is kept.
void AddComponents(std::string_view path, bool at_root,
                   std::vector<std::string_view>* parts) {
  size_t i = 0;
  while (i < path.size()) {
    size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view part = path.substr(i, end - i);
    i = end + 1;
    if (part == "..") {
      if (!parts->empty() && parts->back() != "..") {
        parts->pop_back();
      } else if (!at_root) {
        parts->push_back(part);
      }
      continue;
    }
    while (!part.empty() && (part.back() == ' ' || part.back() == '.'))
      part.remove_suffix(1);
    if (!part.empty()) parts->push_back(part);
  }
}

// The current folder below the drive "c:\" (suite text, "" at its root), or
// false when the current folder is not on it.
bool CurrentFolderOnDrive(const std::string& drive, std::string* below) {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return false;
  const std::string_view cwd = buf;
  if (!cwd.starts_with(drive) ||
      (cwd.size() > drive.size() && cwd[drive.size()] != '/'))
    return false;
  *below = FromSystemText(cwd.substr(drive.size()));
  return true;
}

}  // namespace

std::string DriveFolder(char drive_letter) {
  const char* env = std::getenv("SIRVELA_DRIVE_C");
  std::string base;
  if (env != nullptr && *env) {
    base = env;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.sirvela/drive_c";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  drive_letter = AsciiLower(drive_letter);
  if (drive_letter == 'c') return base;
  size_t slash = base.rfind('/');
  std::string parent = slash == std::string::npos ? "." : base.substr(0, slash);
  return parent + "/drive_" + std::string(1, drive_letter);
}

std::string HostPath(const std::string& windows_path) {
  std::string_view w = windows_path;
  if (!w.empty() && IsSeparator(w[0])) {
    // A host path given by the user or a test: taken as it stands.
    std::string host = ToSystemText(w);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
  }
  std::string root;  // the host folder the parts lie below; "": current
  std::vector<std::string_view> parts;
  if (w.size() >= 2 && w[1] == ':' &&
      ((w[0] >= 'a' && w[0] <= 'z') || (w[0] >= 'A' && w[0] <= 'Z'))) {
    root = DriveFolder(w[0]);
    AddComponents(w.substr(2), true, &parts);
  } else {
    AddComponents(w, false, &parts);
  }
  // A relative path keeps its meaning, the current folder, unless it climbs
  // above it from a folder on the drive "c:\": it is then a path on the drive,
  // and its ".." stops at the drive's root as every other one does.
  std::string current;
  if (root.empty() && !parts.empty() && parts.front() == ".." &&
      CurrentFolderOnDrive(DriveFolder('c'), &current)) {
    root = DriveFolder('c');
    std::vector<std::string_view> climbing;
    climbing.swap(parts);
    AddComponents(current, true, &parts);
    for (std::string_view part : climbing) {
      if (part != "..") {
        parts.push_back(part);
      } else if (!parts.empty()) {
        parts.pop_back();
      }
    }
  }
  // The path as written, in system text; ends[i] is where part i ends in it.
  const bool ascii = IsPlainAscii(windows_path) && IsPlainAscii(current);
  std::string direct = root;
  std::vector<size_t> ends;
  ends.reserve(parts.size());
  for (std::string_view part : parts) {
    if (!direct.empty() || !root.empty()) direct += '/';
    if (ascii) {
      direct += part;
    } else {
      direct += ToSystemText(part);
    }
    ends.push_back(direct.size());
  }
  if (direct.empty()) return ".";
  if (parts.empty()) return direct;
  // Part by part, from the folders as they were read: a name is taken as
  // written when its folder has it so, else in the case its folder has it.
  // A name the folder did not have when it was read may have been made
  // since by another program, so it is looked for as written; from the
  // first part that matches nothing, the rest keeps its spelling. The path
  // grows in place, so resolving costs time linear in its length; nothing
  // past PATH_MAX exists.
  std::string out = root;
  struct stat st;
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    const size_t folder_end = out.size();
    const size_t start = i == 0 ? root.size() : ends[i - 1];
    out.append(direct, start, ends[i] - start);
    const size_t name_at = out[folder_end] == '/' ? folder_end + 1 : folder_end;
    const std::string_view folder(out.data(), folder_end);
    const std::string_view host_name = std::string_view(out).substr(name_at);
    if (out.size() >= PATH_MAX) break;
    if (const std::string* found = Cache().Find(folder, parts[i], host_name)) {
      if (*found != host_name) {
        out.resize(name_at);
        out += *found;
      }
    } else if (i + 1 < parts.size() && ::lstat(out.c_str(), &st) != 0) {
      break;  // (the last part is kept as written either way: no look)
    }
  }
  if (i < parts.size()) out.append(direct, ends[i]);
  return out;
}

void NotePathChange(const std::string& host_path, bool exists) {
  if (!host_path.empty() && host_path[0] == '/') {
    Cache().Note(host_path, exists);
    return;
  }
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) != nullptr)
    Cache().Note(std::string(buf) + "/" + host_path, exists);
}

}  // namespace sirvela::platform
