#include "platform/winpath.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/io_error.h"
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
// renames and deletes change what it holds (NotePathChange). What another
// process does meanwhile is seen where it matters: a name missing here is
// looked for as written, and a spelling found gone from the disk makes the
// caller look again (HostPath's `on_disk` resolution).
class FolderCache {
 public:
  // How `name` (suite text; `host_name` as the system spells it) is spelt in
  // `folder`, read the first time: `host_name` itself when the folder has
  // it, else the lowest in byte order of the entries equal to it ignoring
  // case, so that every program picks the same one of several twins whatever
  // the order the system lists them in; nullptr when the folder has none or
  // cannot be read.
  const std::string* Find(std::string_view folder, std::string_view name,
                          std::string_view host_name) {
    const Names* names = Listing(folder);
    if (names == nullptr) return nullptr;
    auto n = names->find(Folded(name));
    if (n == names->end() || n->second.empty()) return nullptr;
    const std::vector<std::string>& spellings = n->second;
    if (spellings.size() == 1) return &spellings.front();
    for (const std::string& spelling : spellings)
      if (spelling == host_name) return &spelling;
    return &*std::min_element(spellings.begin(), spellings.end());
  }

  // Drops what was read of `folder`, which is read again when next asked.
  void Forget(std::string_view folder) {
    auto f = folders_.find(folder);
    if (f != folders_.end()) folders_.erase(f);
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
// false when the current folder is not on it. `drive` is the drive's
// canonical folder, the form the system gives the current folder in.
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

// The folder $SIRVELA_DRIVE_C names, as written.
std::string ConfiguredDriveC() {
  const char* env = std::getenv("SIRVELA_DRIVE_C");
  if (env != nullptr && *env) return env;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.sirvela/drive_c";
}

// A folder in the one form the system gives for it: links, ".", ".." and
// doubled slashes resolved. A folder that is not there (yet) gets the same
// from its text alone, and false, so that it is looked at again later.
bool CanonicalFolder(const std::string& folder, std::string* canonical) {
  if (char* real = ::realpath(folder.c_str(), nullptr)) {
    *canonical = real;
    std::free(real);
    return true;
  }
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(folder, ec);
  *canonical = (ec ? std::filesystem::path(folder) : p).lexically_normal();
  while (canonical->size() > 1 && canonical->back() == '/')
    canonical->pop_back();
  return false;
}

// The canonical drive folders, worked out once per process for each value
// of SIRVELA_DRIVE_C (tests change it).
struct DriveFolders {
  std::string configured;
  std::array<std::string, 26> canonical;
};

DriveFolders& Drives() {
  static DriveFolders* drives = new DriveFolders();  // kept for good
  return *drives;
}

}  // namespace

std::string DriveFolder(char drive_letter) {
  drive_letter = AsciiLower(drive_letter);
  DriveFolders& drives = Drives();
  std::string configured = ConfiguredDriveC();
  if (configured != drives.configured) {
    drives.configured = std::move(configured);
    drives.canonical.fill(std::string());
  }
  const bool letter = drive_letter >= 'a' && drive_letter <= 'z';
  if (letter && !drives.canonical[drive_letter - 'a'].empty())
    return drives.canonical[drive_letter - 'a'];
  std::string folder;
  if (drive_letter == 'c') {
    folder = drives.configured;
  } else {
    // Beside the drive "c:\" as it really is, however it is named.
    const std::string c = DriveFolder('c');
    const size_t slash = c.rfind('/');
    folder =
        (slash == std::string::npos || slash == 0 ? "" : c.substr(0, slash)) +
        "/drive_" + std::string(1, drive_letter);
  }
  std::string canonical;
  if (CanonicalFolder(folder, &canonical) && letter)
    drives.canonical[drive_letter - 'a'] = canonical;
  return canonical;
}

namespace {

// Maps a Windows path as HostPath says. With `on_disk` every spelling taken
// from the folder cache is looked at on the disk; *cached says whether one
// was taken without such a look.
std::string Resolve(const std::string& windows_path, bool on_disk, bool* cached,
                    bool* name_cached) {
  *cached = false;
  *name_cached = false;
  std::string_view w = windows_path;
  if (w.size() >= 2 && IsSeparator(w[0]) && IsSeparator(w[1])) {
    ThrowIoError(windows_path,
                 "ruta de red no admitida: solo se usan las unidades de este "
                 "equipo (c:\\...)");
  }
  std::string root;  // the host folder the parts lie below; "": current
  std::vector<std::string_view> parts;
  if (!w.empty() && IsSeparator(w[0])) {
    // Rooted: on the current drive, which is always "c:\".
    root = DriveFolder('c');
    AddComponents(w, true, &parts);
  } else if (w.size() >= 2 && w[1] == ':' &&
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
    if (out.size() >= PATH_MAX) break;
    const std::string_view folder(out.data(), folder_end);
    const std::string_view host_name = std::string_view(out).substr(name_at);
    const std::string* found = Cache().Find(folder, parts[i], host_name);
    if (found == nullptr) {
      if (i + 1 < parts.size() && ::lstat(out.c_str(), &st) != 0)
        break;  // (the last part is kept as written either way: no look)
      continue;
    }
    if (*found != host_name) {
      const std::string spelling = *found;
      out.resize(name_at);
      out += spelling;
    }
    if (!on_disk) {
      *cached = true;
      *name_cached = i + 1 == parts.size();
      continue;
    }
    if (::lstat(out.c_str(), &st) == 0) continue;
    // Gone since the folder was read: the name as written when another
    // program made it so, else what the folder holds now, read again.
    Cache().Note(out, false);
    const std::string folder_text = out.substr(0, folder_end);
    const size_t sep = name_at - folder_end;
    const std::string written =
        direct.substr(start + sep, ends[i] - start - sep);
    out.resize(name_at);
    out += written;
    if (::lstat(out.c_str(), &st) == 0) {
      Cache().Note(out, true);
      continue;
    }
    Cache().Forget(folder_text);
    if (const std::string* again =
            Cache().Find(folder_text, parts[i], written)) {
      const std::string spelling = *again;
      out.resize(name_at);
      out += spelling;
    } else if (i + 1 < parts.size()) {
      break;
    }
  }
  if (i < parts.size()) out.append(direct, ends[i]);
  return out;
}

}  // namespace

std::string HostPath(const std::string& windows_path) {
  bool cached, name_cached;
  return Resolve(windows_path, false, &cached, &name_cached);
}

std::string HostPath(const std::string& windows_path, bool* cached,
                     bool* name_cached) {
  bool name;
  return Resolve(windows_path, false, cached,
                 name_cached != nullptr ? name_cached : &name);
}

std::string HostPathOnDisk(const std::string& windows_path) {
  bool cached, name_cached;
  return Resolve(windows_path, true, &cached, &name_cached);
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
