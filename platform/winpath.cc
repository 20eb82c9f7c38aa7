#include "platform/winpath.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/system_text.h"

namespace sirvela::platform {
namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

struct FoldedHash {
  size_t operator()(std::string_view s) const {
    size_t h = 14695981039346656037ull;  // FNV-1a over the lower-cased bytes
    for (char c : s)
      h = (h ^ static_cast<unsigned char>(AsciiLower(c))) * 1099511628211ull;
    return h;
  }
};
struct FoldedEqual {
  bool operator()(std::string_view a, std::string_view b) const {
    return EqualsIgnoreAsciiCase(a, b);
  }
};

bool PathExists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Finds the entry of the host folder `folder` whose name, as suite text,
// equals `name` ignoring ASCII case, by reading the whole folder; *found is
// the entry's host spelling.
bool ScanFolder(const std::string& folder, const std::string& name,
                std::string* found) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return false;
  bool ok = false;
  while (dirent* e = ::readdir(dir)) {
    if (EqualsIgnoreAsciiCase(FromSystemText(e->d_name), name)) {
      *found = e->d_name;
      ok = true;
      break;
    }
  }
  ::closedir(dir);
  return ok;
}

enum class Lookup { kFound, kAbsent, kNoFolder };

// Each folder's entries, read once and found by their case-folded names, so
// that a run that asks for thousands of files not there yet reads each folder
// once instead of once per file. inotify keeps every listing right when files
// are created, renamed or deleted, by this process or any other; where it is
// unavailable each lookup reads the folder again.
class FolderListings {
 public:
  Lookup Find(const std::string& folder, const std::string& name,
              std::string* found) {
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
      return Lookup::kNoFolder;
    Listing* listing = Listed(folder, st);
    if (listing == nullptr) {
      ++unwatched_scans_;
      return ScanFolder(folder, name, found) ? Lookup::kFound : Lookup::kAbsent;
    }
    auto it = listing->names.find(name);
    if (it == listing->names.end()) return Lookup::kAbsent;
    *found = it->second;
    return Lookup::kFound;
  }

  // Folders resolved in another case, by their spelling as asked for ("VND/
  // SIRV24/MEXICO" -> "vnd/sirv24/MEXICO"), so that the files of a folder
  // asked for in another case cost one stat each. A resolution holds while
  // no folder is created, renamed or deleted in the watched folders (where
  // every other-case match was made); one that no longer exists is dropped
  // by the caller.
  std::optional<std::string> ResolvedFolder(const std::string& asked) {
    if (fd_ < 0) return std::nullopt;
    ApplyEvents();
    auto it = resolved_.find(asked);
    if (it == resolved_.end()) return std::nullopt;
    return it->second;
  }
  void RememberFolder(const std::string& asked, const std::string& resolved) {
    if (fd_ >= 0 && resolved_.size() < 4096) resolved_[asked] = resolved;
  }
  void ForgetFolder(const std::string& asked) { resolved_.erase(asked); }
  // Lookups made by reading a folder that is not watched: a resolution that
  // needed one is not remembered.
  int unwatched_scans() const { return unwatched_scans_; }

 private:
  struct Listing {
    int watch = -1;
    dev_t dev = 0;
    ino_t ino = 0;
    // Suite-text name -> host spelling.
    std::unordered_multimap<std::string, std::string, FoldedHash, FoldedEqual>
        names;
  };

  // The up-to-date listing of `folder` (stat'ed as `st`), or null when it
  // cannot be kept.
  Listing* Listed(const std::string& folder, const struct stat& st) {
    // A relative folder moves with the current folder: not kept.
    if (folder.empty() || folder[0] != '/') return nullptr;
    if (fd_ == -2) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return nullptr;
    ApplyEvents();
    auto it = listings_.find(folder);
    if (it != listings_.end() && it->second.dev == st.st_dev &&
        it->second.ino == st.st_ino)
      return &it->second;
    if (it != listings_.end()) Forget(folder);
    // Watch first, then read: a change made during the read is applied next.
    int watch = ::inotify_add_watch(fd_, folder.c_str(),
                                    IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR);
    if (watch < 0) return nullptr;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return nullptr;
    Listing& listing = listings_[folder];
    listing.watch = watch;
    listing.dev = st.st_dev;
    listing.ino = st.st_ino;
    while (dirent* e = ::readdir(dir))
      listing.names.emplace(FromSystemText(e->d_name), e->d_name);
    ::closedir(dir);
    folders_of_watch_[watch].push_back(folder);
    return &listing;
  }

  void Forget(const std::string& folder) {
    auto it = listings_.find(folder);
    if (it == listings_.end()) return;
    auto& folders = folders_of_watch_[it->second.watch];
    std::erase(folders, folder);
    if (folders.empty()) folders_of_watch_.erase(it->second.watch);
    listings_.erase(it);
  }

  void ApplyEvents() {
    alignas(inotify_event) char buf[16384];
    for (;;) {
      ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) return;  // EAGAIN: nothing more
      for (ssize_t off = 0; off < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
        off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        if (e->mask & (IN_Q_OVERFLOW | IN_ISDIR)) resolved_.clear();
        if (e->mask & IN_Q_OVERFLOW) {
          listings_.clear();  // events were lost: read every folder again
          folders_of_watch_.clear();
          continue;
        }
        auto w = folders_of_watch_.find(e->wd);
        if (w == folders_of_watch_.end()) continue;
        if (e->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
          resolved_.clear();
          for (const std::string& folder : std::vector(w->second))
            Forget(folder);
          continue;
        }
        if (e->len == 0) continue;
        std::string name = e->name;  // the kernel pads the name with NULs
        for (const std::string& folder : w->second) {
          auto& names = listings_[folder].names;
          std::string key = FromSystemText(name);
          auto [first, last] = names.equal_range(key);
          auto exact = first;
          while (exact != last && exact->second != name) ++exact;
          if (e->mask & (IN_CREATE | IN_MOVED_TO)) {
            if (exact == last) names.emplace(key, name);
          } else if (exact != last) {
            names.erase(exact);
          }
        }
      }
    }
  }

  int fd_ = -2;  // -2: not opened yet; -1: inotify unavailable
  std::unordered_map<std::string, Listing> listings_;
  std::unordered_map<int, std::vector<std::string>> folders_of_watch_;
  std::unordered_map<std::string, std::string> resolved_;
  int unwatched_scans_ = 0;
};

FolderListings& Listings() {
  static FolderListings* listings = new FolderListings();  // kept for good
  return *listings;
}

Lookup FindEntryIgnoringCase(const std::string& folder, const std::string& name,
                             std::string* found) {
  return Listings().Find(folder, name, found);
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder + "/" + name;
}

// Resolves `rest` below `root` component by component, keeping the exact
// spelling where it exists; from the first component that matches nothing,
// the rest keeps its spelling.
std::string ResolveComponents(const std::string& root,
                              const std::string& rest) {
  std::string out = root;
  bool resolving = true;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = rest.find('/', i);
    if (j == std::string::npos) j = rest.size();
    std::string comp = rest.substr(i, j - i);
    i = j + 1;
    if (comp.empty()) {
      if (j == rest.size()) break;
      continue;
    }
    std::string candidate = Join(out, ToSystemText(comp));
    if (resolving && comp != "." && comp != ".." && !PathExists(candidate)) {
      std::string found;
      if (FindEntryIgnoringCase(out, comp, &found) == Lookup::kFound) {
        candidate = Join(out, found);
      } else {
        resolving = false;
      }
    }
    out = candidate;
    if (j == rest.size()) break;
  }
  if (out.empty()) out = root.empty() ? "." : root;
  return out;
}

}  // namespace

std::string DriveFolder(char drive_letter) {
  drive_letter = AsciiLower(drive_letter);
  std::string base;
  if (const char* env = std::getenv("SIRVELA_DRIVE_C");
      env != nullptr && *env) {
    base = env;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.sirvela/drive_c";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (drive_letter == 'c') return base;
  size_t slash = base.rfind('/');
  std::string parent = slash == std::string::npos ? "." : base.substr(0, slash);
  return parent + "/drive_" + std::string(1, drive_letter);
}

HostLookup LookUpHostPath(const std::string& windows_path) {
  HostLookup out;
  // The lstat of a path that exists, kept for the caller.
  auto exists = [&out](const std::string& path) {
    out.stat_known = ::lstat(path.c_str(), &out.st) == 0;
    return out.stat_known;
  };
  auto done = [&out](std::string path) {
    out.path = std::move(path);
    return out;
  };
  std::string p = windows_path;
  for (char& c : p)
    if (c == '\\') c = '/';
  std::string root;
  std::string rest;
  if (p.size() >= 2 && p[1] == ':' &&
      ((p[0] >= 'a' && p[0] <= 'z') || (p[0] >= 'A' && p[0] <= 'Z'))) {
    root = DriveFolder(p[0]);
    rest = p.substr(2);
  } else if (!p.empty() && p[0] == '/') {
    // A host path from a test or a command line; resolved as it stands.
    return done(ToSystemText(p));
  } else {
    rest = p;
  }
  // The common case costs one stat: the whole path exists as written. Next
  // most common: its folder exists as written and only the name is asked
  // for in another case, or is not there yet.
  if (!rest.empty() && rest.back() != '/' &&
      rest.find("//") == std::string::npos &&
      rest.find("/.") == std::string::npos && rest[0] != '.') {
    std::string host_rest = ToSystemText(rest);
    std::string direct = root.empty()
                             ? host_rest
                             : root + (rest[0] == '/' ? "" : "/") + host_rest;
    if (exists(direct)) return done(direct);
    size_t slash = direct.rfind('/');
    std::string folder =
        slash == std::string::npos ? "" : direct.substr(0, slash);
    std::string host_name = direct.substr(slash + 1);
    size_t rest_slash = rest.rfind('/');
    std::string name =
        rest_slash == std::string::npos ? rest : rest.substr(rest_slash + 1);
    // `name` in a folder that exists: its spelling there, or as given.
    auto in_folder = [&](const std::string& at) -> std::optional<std::string> {
      std::string path = Join(at, host_name);
      if (at != folder && exists(path)) return path;
      std::string found;
      switch (FindEntryIgnoringCase(at, name, &found)) {
        case Lookup::kFound:
          return Join(at, found);
        case Lookup::kAbsent:
          return path;
        case Lookup::kNoFolder:
          break;
      }
      return std::nullopt;
    };
    if (auto resolved = Listings().ResolvedFolder(folder)) {
      if (auto path = in_folder(*resolved)) return done(*path);
      Listings().ForgetFolder(folder);
    }
    if (slash > 0)
      if (auto path = in_folder(folder)) return done(*path);
    // The folder is spelt otherwise: resolve it and remember how.
    size_t last = rest.rfind('/');
    if (last != std::string::npos && last > 0) {
      int scans = Listings().unwatched_scans();
      std::string at = ResolveComponents(root, rest.substr(0, last));
      struct stat st;
      if (at != folder && ::stat(at.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (at[0] == '/' && Listings().unwatched_scans() == scans)
          Listings().RememberFolder(folder, at);
        if (auto path = in_folder(at)) return done(*path);
      }
    }
  }
  return done(ResolveComponents(root, rest));
}

std::string HostPath(const std::string& windows_path) {
  return LookUpHostPath(windows_path).path;
}

}  // namespace sirvela::platform
