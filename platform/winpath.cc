#include "platform/winpath.h"

#include <dirent.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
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

// Reads the entries of `folder` ("" is the current folder) by folded suite
// name; false when it cannot be read.
template <typename Names>
bool ReadFolder(std::string_view folder, Names* names) {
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

Drive* top = nullptr;  // the current drive; each drive keeps the one below

}  // namespace

Drive::Drive() : below_(top) { top = this; }

Drive::~Drive() {
  if (top == this) {
    top = below_;
    return;
  }
  for (Drive* d = top; d != nullptr; d = d->below_) {
    if (d->below_ == this) {
      d->below_ = below_;
      break;
    }
  }
}

Drive& Drive::Current() {
  if (top == nullptr) {
    std::fputs("sirvela: el programa no tiene unidad c: (falta Drive)\n",
               stderr);
    std::abort();
  }
  return *top;
}

bool Drive::Exists() { return top != nullptr; }

Drive::Scan::~Scan() {
  if (--drive_.scans_ == 0) drive_.folders_.clear();
}

std::string Drive::Folder(char drive_letter) {
  drive_letter = AsciiLower(drive_letter);
  // Tests name another folder for the same drive now and then.
  std::string configured = ConfiguredDriveC();
  if (configured != configured_) {
    configured_ = std::move(configured);
    for (std::string& c : canonical_) c.clear();
    folders_.clear();
  }
  const bool letter = drive_letter >= 'a' && drive_letter <= 'z';
  if (letter && !canonical_[drive_letter - 'a'].empty())
    return canonical_[drive_letter - 'a'];
  std::string folder;
  if (drive_letter == 'c') {
    folder = configured_;
  } else {
    // Beside the drive "c:\" as it really is, however it is named.
    const std::string c = Folder('c');
    const size_t slash = c.rfind('/');
    folder =
        (slash == std::string::npos || slash == 0 ? "" : c.substr(0, slash)) +
        "/drive_" + std::string(1, drive_letter);
  }
  std::string canonical;
  if (CanonicalFolder(folder, &canonical) && letter)
    canonical_[drive_letter - 'a'] = canonical;
  return canonical;
}

const std::string* Drive::Spelling(std::string_view folder,
                                   std::string_view name,
                                   std::string_view host_name, bool* earlier) {
  // A relative folder moves with the current folder: never kept.
  const bool keep = scans_ > 0 && !folder.empty() && folder[0] == '/';
  const Names* names = nullptr;
  if (keep) {
    auto f = folders_.find(std::string(folder));
    if (f != folders_.end()) {
      names = &f->second;
      *earlier = true;
    }
  }
  if (names == nullptr) {
    Names read;
    if (!ReadFolder(folder, &read)) return nullptr;
    Names& kept = keep ? folders_[std::string(folder)] : scratch_;
    kept = std::move(read);
    names = &kept;
  }
  auto n = names->find(Folded(name));
  if (n == names->end() || n->second.empty()) return nullptr;
  // Of several twins the exact spelling, else the lowest in byte order: the
  // same in every program, whatever order the system lists them in.
  const std::vector<std::string>& spellings = n->second;
  for (const std::string& spelling : spellings)
    if (spelling == host_name) return &spelling;
  return &*std::min_element(spellings.begin(), spellings.end());
}

std::string Drive::Resolve(const std::string& windows_path, bool verify,
                           bool* stale, bool* name_stale) {
  *stale = false;
  *name_stale = false;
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
    root = Folder('c');
    AddComponents(w, true, &parts);
  } else if (w.size() >= 2 && w[1] == ':' &&
             ((w[0] >= 'a' && w[0] <= 'z') || (w[0] >= 'A' && w[0] <= 'Z'))) {
    root = Folder(w[0]);
    AddComponents(w.substr(2), true, &parts);
  } else {
    AddComponents(w, false, &parts);
  }
  // A relative path keeps its meaning, the current folder, unless it climbs
  // above it from a folder on the drive "c:\": it is then a path on the drive,
  // and its ".." stops at the drive's root as every other one does.
  std::string current;
  if (root.empty() && !parts.empty() && parts.front() == ".." &&
      CurrentFolderOnDrive(Folder('c'), &current)) {
    root = Folder('c');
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
  // Outside a state's run the path as written is looked at first, so the
  // common case costs one stat.
  struct stat st;
  if (scans_ == 0 && ::lstat(direct.c_str(), &st) == 0) return direct;
  // Part by part: a name is taken as its folder spells it; one the folder
  // does not have is kept as written, and from the first such folder that is
  // not on the disk the rest keeps its spelling. The path grows in place, so
  // resolving costs time linear in its length; nothing past PATH_MAX exists.
  std::string out = root;
  size_t i = 0;
  for (; i < parts.size(); ++i) {
    const size_t folder_end = out.size();
    const size_t start = i == 0 ? root.size() : ends[i - 1];
    out.append(direct, start, ends[i] - start);
    const size_t name_at = out[folder_end] == '/' ? folder_end + 1 : folder_end;
    if (out.size() >= PATH_MAX) break;
    const std::string_view folder(out.data(), folder_end);
    const std::string_view host_name = std::string_view(out).substr(name_at);
    bool earlier = false;
    const std::string* found = Spelling(folder, parts[i], host_name, &earlier);
    if (found != nullptr && earlier && verify &&
        ::lstat((out.substr(0, name_at) + *found).c_str(), &st) != 0) {
      // Gone since its folder was read: the folder is read anew.
      folders_.erase(std::string(folder));
      earlier = false;
      found = Spelling(folder, parts[i], host_name, &earlier);
    }
    if (found == nullptr) {
      if (i + 1 < parts.size() && ::lstat(out.c_str(), &st) != 0) break;
      continue;
    }
    *stale = *stale || earlier;
    *name_stale = earlier && i + 1 == parts.size();
    if (*found != host_name) {
      const std::string spelling = *found;
      out.resize(name_at);
      out += spelling;
    }
  }
  if (i < parts.size()) out.append(direct, ends[i]);
  return out;
}

std::string Drive::HostPath(const std::string& windows_path) {
  bool stale, name_stale;
  return Resolve(windows_path, false, &stale, &name_stale);
}

bool Drive::OnHost(
    const std::string& windows_path,
    const std::function<bool(const std::string& host, bool stale)>& op) {
  bool stale, name_stale;
  const std::string host = Resolve(windows_path, false, &stale, &name_stale);
  if (op(host, name_stale)) return true;
  if (!stale || (errno != ENOENT && errno != ENOTDIR)) return false;
  // Nothing there, where another program may have changed a folder read
  // earlier: each spelling taken from one is looked at on the disk.
  return op(Resolve(windows_path, true, &stale, &name_stale), false);
}

void Drive::Noted(const std::string& host_path, bool exists) {
  if (folders_.empty() || host_path.empty()) return;
  std::string path = host_path;
  if (path[0] != '/') {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf) == nullptr) return;
    path = std::string(buf) + "/" + path;
  }
  // A folder gone, or made or renamed in place of another, is read anew.
  std::erase_if(folders_, [&path](const auto& folder) {
    const std::string& f = folder.first;
    return f.starts_with(path) &&
           (f.size() == path.size() || f[path.size()] == '/');
  });
  const size_t slash = path.rfind('/');
  auto f = folders_.find(path.substr(0, slash));
  if (f == folders_.end()) return;
  const std::string host_name = path.substr(slash + 1);
  std::vector<std::string>& spellings =
      f->second[Folded(FromSystemText(host_name))];
  auto at = std::find(spellings.begin(), spellings.end(), host_name);
  if (exists && at == spellings.end()) spellings.push_back(host_name);
  if (!exists && at != spellings.end()) spellings.erase(at);
}

void Drive::Lock(const std::string& path, int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return;
  const FileId id = FileIdOf(st);
  for (const Held& held : held_) {
    if (held.id == id)
      ThrowIoError(path,
                   "este mismo programa ya lo tiene abierto para escribir");
  }
  int r;
  while ((r = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (r != 0) {
    if (errno != EWOULDBLOCK) return;  // a file system without locks
    if (waiter_) {
      waiter_(path, fd);
    } else {
      while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  held_.push_back({fd, id});
}

int Drive::Unlock(int fd) {
  std::erase_if(held_, [fd](const Held& h) { return h.fd == fd; });
  return ::close(fd);
}

bool Drive::Protects(int fd) const {
  struct stat st;
  return !protected_.empty() && ::fstat(fd, &st) == 0 &&
         protected_.contains(FileIdOf(st));
}

std::string DriveFolder(char drive_letter) {
  return Drive::Current().Folder(drive_letter);
}

std::string HostPath(const std::string& windows_path) {
  return Drive::Current().HostPath(windows_path);
}

}  // namespace sirvela::platform
