#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/io_error.h"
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
  if (S_ISDIR(mode)) return "es una carpeta, no un archivo";
  if (S_ISFIFO(mode))
    return "es una tuber\xED"
           "a con nombre, no un archivo";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "es un dispositivo, no un archivo";
  if (S_ISSOCK(mode)) return "es un socket, no un archivo";
  return "no es un archivo normal";
}

// Nothing there, where the folder cache gave a spelling that another
// process may have changed since: the path is worth a second look.
bool LookAgain(bool cached) {
  return cached && (errno == ENOENT || errno == ENOTDIR);
}

// OpenFileForReading, with the stat of what was opened. With `missing`, a
// path that names nothing or a folder (FileExists false) is not opened, and
// *missing says so.
int OpenForReading(const std::string& path, std::string* error, struct stat* st,
                   bool* missing = nullptr) {
  bool cached;
  std::string host = HostPath(path, &cached);
  // Looked at before opening, since opening a device can already act on it.
  bool there = ::stat(host.c_str(), st) == 0;
  if (!there && LookAgain(cached)) {
    host = HostPathOnDisk(path);
    there = ::stat(host.c_str(), st) == 0;
  }
  if (missing != nullptr && (!there || S_ISDIR(st->st_mode))) {
    *missing = true;
    *error = there ? "es una carpeta, no un archivo" : SystemErrorText(errno);
    return -1;
  }
  if (there) {
    if (const char* why = NotAFileReason(st->st_mode)) {
      *error = why;
      return -1;
    }
  }
  // Should the name have become a pipe since, O_NONBLOCK keeps the open from
  // waiting for a writer; the kind is checked again on what was opened. On a
  // regular file O_NONBLOCK changes nothing.
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    *error =
        std::string("no se puede abrir para leer: ") + SystemErrorText(errno);
    return -1;
  }
  const char* why = ::fstat(fd, st) != 0 ? "no se puede examinar"
                                         : NotAFileReason(st->st_mode);
  if (why != nullptr) {
    ::close(fd);
    *error = why;
    return -1;
  }
  return fd;
}

// Existing files are overwritten in place and then cut to the length written,
// not truncated to nothing first: ext4 forces a file that was truncated to
// zero out to disk when it is closed, which made a run that rewrites
// thousands of copies wait on the disk for each one.
bool CutToLength(int fd, off_t length) {
  struct stat st;
  return ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
         st.st_size == length || ::ftruncate(fd, length) == 0;
}

}  // namespace

bool WriteAll(int fd, const char* data, size_t size, off_t* written) {
  for (size_t off = 0; off < size;) {
    ssize_t w = ::write(fd, data + off, size - off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;  // the system took nothing more
      return false;
    }
    off += static_cast<size_t>(w);
    *written += w;
  }
  return true;
}

int OpenFileForReading(const std::string& path, std::string* error) {
  struct stat st;
  return OpenForReading(path, error, &st);
}

bool ReadWholeFile(const std::string& path, std::string* data,
                   std::string* error, long long max_bytes, bool* missing,
                   FileId* id) {
  struct stat st;
  if (missing != nullptr) *missing = false;
  int fd = OpenForReading(path, error, &st, missing);
  if (fd < 0) {
    data->clear();
    return false;
  }
  auto fail = [&](const char* why) {
    ::close(fd);
    *error = why;
    data->clear();
    return false;
  };
  if (id != nullptr) *id = FileIdOf(st);
  if (max_bytes >= 0 && st.st_size > max_bytes)
    return fail("es demasiado grande");
  const size_t cap = max_bytes >= 0 ? static_cast<size_t>(max_bytes) + 2
                                    : static_cast<size_t>(-1);
  // Read straight into the string, sized from the fstat with one byte to
  // spare: a read that comes short of what was asked has reached the end of a
  // regular file, so no second read is needed to see it. A file that grows
  // meanwhile is read on in larger steps. What the string held before is
  // read over, so only the room it lacks is filled.
  const size_t size = static_cast<size_t>(std::max<off_t>(st.st_size, 0));
  size_t got = 0;
  data->resize(std::min(cap, size + 1));
  for (;;) {
    if (got == data->size()) {
      if (got >= cap) break;  // past the limit
      data->resize(std::min(cap, got + std::max<size_t>(got, 65536)));
    }
    ssize_t n = ::read(fd, data->data() + got, data->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *error = std::string("error al leer: ") + SystemErrorText(errno);
      ::close(fd);
      data->resize(got);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got < data->size() && got >= size) break;
  }
  if (max_bytes >= 0 && got > static_cast<size_t>(max_bytes))
    return fail("es demasiado grande");
  data->resize(got);
  ::close(fd);
  return true;
}

namespace {

// OpenFileForWriting; *created says whether the file was made new by this
// open (exclusively, so it holds nothing but what is written to it next).
int OpenForWriting(const std::string& path, int flags, bool* created) {
  bool cached, name_cached;
  std::string host = HostPath(path, &cached, &name_cached);
  int fd;
  if (name_cached && (flags & O_CREAT) && !(flags & O_EXCL)) {
    // The folder held the file when it was read: opened as it is, so that
    // a file another process removed or renamed since is looked for again
    // rather than made anew under its old spelling beside the new one.
    fd = ::open(host.c_str(), (flags & ~O_CREAT) | O_CLOEXEC | O_NONBLOCK);
  } else {
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  }
  if (fd < 0 && LookAgain(cached)) {
    host = HostPathOnDisk(path);
    fd = ::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  }
  *created = fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL);
  if (fd < 0) return -1;
  // Writes themselves block as usual; the status flags asked for are known,
  // so they are set without asking.
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (flags & O_CREAT) NotePathChange(host, true);
  return fd;
}

}  // namespace

int OpenFileForWriting(const std::string& path, int flags) {
  bool created;
  return OpenForWriting(path, flags, &created);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return StatPath(path, &st) && !S_ISDIR(st.st_mode);
}

bool StatPath(const std::string& path, struct stat* st) {
  bool cached;
  if (::stat(HostPath(path, &cached).c_str(), st) == 0) return true;
  return LookAgain(cached) && ::stat(HostPathOnDisk(path).c_str(), st) == 0;
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to,
              bool fail_if_exists) {
  std::string bytes, error;
  if (!ReadWholeFile(from, &bytes, &error)) return false;
  if (!fail_if_exists) return WriteFileBytes(to, bytes);
  // Made new and exclusively: a copy that fails part way is removed, and
  // nothing older was there to keep.
  bool created;
  int out = OpenForWriting(to, O_WRONLY | O_CREAT | O_EXCL, &created);
  if (out < 0) return false;
  off_t written = 0;
  bool ok = WriteAll(out, bytes.data(), bytes.size(), &written);
  if (::close(out) != 0) ok = false;
  if (!ok) DeleteFile(to);
  return ok;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  // Overwritten in place (see CutToLength); a write that fails part way
  // removes the file, so no part of a copy is left behind.
  bool created;
  int out = OpenForWriting(path, O_WRONLY | O_CREAT, &created);
  if (out < 0) return false;
  off_t written = 0;
  bool ok = WriteAll(out, bytes.data(), bytes.size(), &written) &&
            (created || CutToLength(out, written));
  int err = errno;
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    DeleteFile(path);
    errno = err;
  }
  return ok;
}

bool CreateDir(const std::string& path) {
  // Looked at on the disk: a folder another process renamed is not made
  // again under its old spelling.
  const std::string host = HostPathOnDisk(path);
  if (::mkdir(host.c_str(), 0755) != 0) return false;
  NotePathChange(host, true);
  return true;
}

bool ForceDirectories(const std::string& path) {
  std::string host = HostPathOnDisk(path);
  for (size_t i = 1; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '/') {
      std::string part = host.substr(0, i);
      struct stat st;
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return false;
        continue;
      }
      if (::mkdir(part.c_str(), 0755) == 0) {
        NotePathChange(part, true);
      } else if (errno != EEXIST) {
        return false;
      }
    }
  }
  return true;
}

bool DeleteFile(const std::string& path) {
  bool cached;
  std::string host = HostPath(path, &cached);
  if (::unlink(host.c_str()) != 0) {
    if (!LookAgain(cached)) return false;
    host = HostPathOnDisk(path);
    if (::unlink(host.c_str()) != 0) return false;
  }
  NotePathChange(host, false);
  return true;
}

bool RenameFile(const std::string& from, const std::string& to) {
  const std::string host_from = HostPathOnDisk(from);
  const std::string host_to = HostPathOnDisk(to);
  if (::rename(host_from.c_str(), host_to.c_str()) != 0) return false;
  NotePathChange(host_from, false);
  NotePathChange(host_to, true);
  return true;
}

std::string GetCurrentDir() {
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return ".";
  return FromSystemText(buf);
}

bool SetCurrentDir(const std::string& path) {
  bool cached;
  if (::chdir(HostPath(path, &cached).c_str()) == 0) return true;
  return LookAgain(cached) && ::chdir(HostPathOnDisk(path).c_str()) == 0;
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  if (mask.empty() || mask == "*.*") return true;
  return MaskMatch(name, mask);
}

std::vector<std::string> ListFiles(const std::string& folder,
                                   const std::string& mask) {
  std::vector<std::string> names;
  bool cached;
  std::string host = HostPath(folder, &cached);
  DIR* dir = ::opendir(host.empty() ? "." : host.c_str());
  if (dir == nullptr && LookAgain(cached)) {
    host = HostPathOnDisk(folder);
    dir = ::opendir(host.c_str());
  }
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
  // Names equal but for case follow in byte order, as they resolve: never
  // in the order the system happens to list them.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) {
              auto folded = [](char x, char y) { return Lower(x) < Lower(y); };
              if (std::lexicographical_compare(a.begin(), a.end(), b.begin(),
                                               b.end(), folded))
                return true;
              return !std::lexicographical_compare(b.begin(), b.end(),
                                                   a.begin(), a.end(),
                                                   folded) &&
                     a < b;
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
