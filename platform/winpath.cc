#include "platform/winpath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>
#include <unordered_map>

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

bool PathExists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

// Finds the entry of the host folder `folder` whose name, as suite text,
// equals `name` ignoring ASCII case; *found is the entry's host spelling.
bool FindEntryIgnoringCase(const std::string& folder, const std::string& name,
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

// The spelling found last time for a folder and a name in another case
// ("<folder>/<name in lower case>"). A batch run resolves the same upper-cased
// folders for every station, so a hit saves a folder scan; a hit is used only
// while it still exists, so a stale entry just falls back to the scan.
bool FindEntryRemembered(const std::string& folder, const std::string& name,
                         std::string* found) {
  static std::unordered_map<std::string, std::string> remembered;
  std::string key = folder + '/';
  for (char c : name) key += AsciiLower(c);
  auto it = remembered.find(key);
  if (it != remembered.end() &&
      PathExists(folder.empty() ? it->second : folder + "/" + it->second)) {
    *found = it->second;
    return true;
  }
  if (!FindEntryIgnoringCase(folder, name, found)) return false;
  remembered[key] = *found;
  return true;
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

std::string HostPath(const std::string& windows_path) {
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
    return ToSystemText(p);
  } else {
    rest = p;
  }
  // The common case costs one stat: the whole path exists as written.
  if (!rest.empty() && rest.back() != '/' && rest.find("//") == std::string::npos &&
      rest.find("/.") == std::string::npos && rest[0] != '.') {
    std::string host_rest = ToSystemText(rest);
    std::string direct = root.empty()
                             ? host_rest
                             : root + (rest[0] == '/' ? "" : "/") + host_rest;
    if (PathExists(direct)) return direct;
  }
  // Walk the components, keeping the exact spelling when it exists.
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
    std::string host_comp = ToSystemText(comp);
    std::string candidate = out.empty() ? host_comp : out + "/" + host_comp;
    if (resolving && comp != "." && comp != ".." && !PathExists(candidate)) {
      std::string found;
      if (FindEntryRemembered(out, comp, &found)) {
        candidate = out.empty() ? found : out + "/" + found;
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

}  // namespace sirvela::platform
