#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Why a file of this kind is not read, or nullptr for a regular file.
const char* NotAFileReason(mode_t mode) {
  if (S_ISREG(mode)) return nullptr;
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

}  // namespace

int OpenFileForReading(const std::string& path, std::string* error) {
  std::string host = HostPath(path);
  struct stat st;
  // Looked at before opening, since opening a device can already act on it.
  if (::stat(host.c_str(), &st) == 0) {
    if (const char* why = NotAFileReason(st.st_mode)) {
      *error = why;
      return -1;
    }
  }
  // Should the name have become a pipe since, O_NONBLOCK keeps the open from
  // waiting for a writer; the kind is checked again on what was opened. On a
  // regular file O_NONBLOCK changes nothing.
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error = std::string("cannot open for reading: ") + std::strerror(errno);
    return -1;
  }
  const char* why =
      ::fstat(fd, &st) != 0 ? "cannot be examined" : NotAFileReason(st.st_mode);
  if (why != nullptr) {
    ::close(fd);
    *error = why;
    return -1;
  }
  return fd;
}

bool ReadWholeFile(const std::string& path, std::string* data,
                   std::string* error, long long max_bytes) {
  data->clear();
  int fd = OpenFileForReading(path, error);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    if (max_bytes >= 0 && st.st_size > max_bytes) {
      ::close(fd);
      *error = "is too large";
      return false;
    }
    data->reserve(static_cast<size_t>(st.st_size));
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("read failed: ") + std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return true;
}

int OpenFileForWriting(const std::string& path, int flags) {
  int fd = ::open(HostPath(path).c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  // Writes themselves block as usual; on a regular file this changes nothing.
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool FileExists(const std::string& path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return ::stat(HostPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to,
              bool fail_if_exists) {
  std::string error;
  int in = OpenFileForReading(from, &error);
  if (in < 0) return false;
  // An existing target is overwritten in place and then cut to the copied
  // length, not truncated to nothing first: ext4 forces a file that was
  // truncated to zero out to disk when it is closed, which made a run that
  // rewrites thousands of copies wait on the disk for each one. On a failed
  // write the target is cut to what was copied, as a truncating open leaves it.
  int flags = O_WRONLY | O_CREAT | (fail_if_exists ? O_EXCL : 0);
  int out = OpenFileForWriting(to, flags);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char buf[65536];
  bool ok = true;
  off_t copied = 0;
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
      copied += w;
    }
    if (!ok) break;
  }
  ::close(in);
  struct stat st;
  if (::fstat(out, &st) == 0 && S_ISREG(st.st_mode) && st.st_size != copied &&
      ::ftruncate(out, copied) != 0)
    ok = false;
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
