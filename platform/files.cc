#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "platform/system_text.h"
#include "platform/winpath.h"

namespace sirvela::platform {
namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool MaskMatch(std::string_view s, std::string_view m) {
  // Iterative wildcard match with backtracking on the last '*'.
  size_t si = 0, mi = 0, star = std::string_view::npos, mark = 0;
  while (si < s.size()) {
    if (mi < m.size() && (m[mi] == '?' || Lower(m[mi]) == Lower(s[si]))) {
      ++si;
      ++mi;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      mark = si;
    } else if (star != std::string_view::npos) {
      mi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (mi < m.size() && m[mi] == '*') ++mi;
  return mi == m.size();
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to,
              bool fail_if_exists) {
  std::string src = HostPath(from);
  std::string dst = HostPath(to);
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  int flags =
      O_WRONLY | O_CREAT | O_CLOEXEC | (fail_if_exists ? O_EXCL : O_TRUNC);
  int out = ::open(dst.c_str(), flags, 0644);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buf[65536];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t off = 0; off < n;) {
      ssize_t w = ::write(out, buf + off, size_t(n - off));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      off += w;
    }
    if (!ok) break;
  }
  ::close(in);
  if (::close(out) != 0) ok = false;
  return ok;
}

bool CreateDir(const std::string& path) {
  return ::mkdir(HostPath(path).c_str(), 0755) == 0;
}

bool ForceDirectories(const std::string& path) {
  std::string host = HostPath(path);
  for (size_t i = 1; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '/') {
      std::string part = host.substr(0, i);
      struct stat st;
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return false;
        continue;
      }
      if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

bool DeleteFile(const std::string& path) {
  return ::unlink(HostPath(path).c_str()) == 0;
}

bool RenameFile(const std::string& from, const std::string& to) {
  return ::rename(HostPath(from).c_str(), HostPath(to).c_str()) == 0;
}

std::string GetCurrentDir() {
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return ".";
  return FromSystemText(buf);
}

bool SetCurrentDir(const std::string& path) { return ::chdir(HostPath(path).c_str()) == 0; }

bool MatchesMask(const std::string& name, const std::string& mask) {
  if (mask.empty() || mask == "*.*") return true;
  return MaskMatch(name, mask);
}

std::vector<std::string> ListFiles(const std::string& folder,
                                   const std::string& mask) {
  std::vector<std::string> names;
  std::string host = HostPath(folder);
  DIR* dir = ::opendir(host.empty() ? "." : host.c_str());
  if (dir == nullptr) return names;
  while (dirent* e = ::readdir(dir)) {
    std::string host_name = e->d_name;
    if (host_name == "." || host_name == "..") continue;
    struct stat st;
    if (::stat((host + "/" + host_name).c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode))
      continue;
    std::string name = FromSystemText(host_name);
    if (MatchesMask(name, mask)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) {
              return std::lexicographical_compare(
                  a.begin(), a.end(), b.begin(), b.end(),
                  [](char x, char y) { return Lower(x) < Lower(y); });
            });
  return names;
}

}  // namespace sirvela::platform

namespace sirvela::platform {
namespace {
std::vector<Flushable*>& OpenFiles() {
  static std::vector<Flushable*> files;
  return files;
}
}  // namespace

void RegisterOpenFile(Flushable* file) { OpenFiles().push_back(file); }

void UnregisterOpenFile(Flushable* file) {
  auto& v = OpenFiles();
  v.erase(std::remove(v.begin(), v.end(), file), v.end());
}

void FlushOpenFiles() noexcept {
  for (Flushable* f : OpenFiles()) f->FlushToOs();
}

}  // namespace sirvela::platform
