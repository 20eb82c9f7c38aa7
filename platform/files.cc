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

// OpenFileForReading, with the stat of what was opened. With `missing`, a
// path that names nothing or a folder (FileExists false) is not opened, and
// *missing says so.
int OpenForReading(const std::string& path, std::string* error, struct stat* st,
                   bool* missing = nullptr) {
  std::string host;
  // Looked at before opening, since opening a device can already act on it.
  bool there = Drive::Current().OnHost(path, [&](const std::string& h, bool) {
    host = h;
    return ::stat(h.c_str(), st) == 0;
  });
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

int OpenFileForReading(const std::string& path, std::string* error,
                       struct stat* st) {
  struct stat own;
  return OpenForReading(path, error, st != nullptr ? st : &own);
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
  Drive& drive = Drive::Current();
  std::string host;
  int fd = -1;
  drive.OnHost(path, [&](const std::string& h, bool stale) {
    host = h;
    // A spelling from a folder read earlier is opened as it is, so that a
    // file another process removed or renamed since is looked for again
    // rather than made anew under its old spelling beside the new one.
    const int how = stale && !(flags & O_EXCL) ? flags & ~O_CREAT : flags;
    fd = ::open(h.c_str(), how | O_CLOEXEC | O_NONBLOCK, 0644);
    return fd >= 0;
  });
  *created = fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL);
  if (fd < 0) return -1;
  if (drive.Protects(fd)) {
    ::close(fd);
    errno = EEXIST;
    return -1;
  }
  // Writes themselves block as usual; the status flags asked for are known,
  // so they are set without asking.
  ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (flags & O_CREAT) drive.Noted(host, true);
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
  return Drive::Current().OnHost(path, [st](const std::string& host, bool) {
    return ::stat(host.c_str(), st) == 0;
  });
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return StatPath(path, &st) && S_ISDIR(st.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to,
              bool fail_if_exists) {
  std::string error;
  int in = OpenFileForReading(from, &error);
  if (in < 0) return false;
  // Made new and exclusively when the target must not exist; else written
  // over in place (see CutToLength). Copied a block at a time, so a file's
  // size never sets the memory taken; a copy that fails part way is removed.
  bool created;
  int out = OpenForWriting(
      to, O_WRONLY | O_CREAT | (fail_if_exists ? O_EXCL : 0), &created);
  if (out < 0) {
    ::close(in);
    return false;
  }
  char block[65536];
  off_t written = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!WriteAll(out, block, static_cast<size_t>(n), &written)) {
      ok = false;
      break;
    }
  }
  ok = ok && (created || CutToLength(out, written));
  int err = errno;
  ::close(in);
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    DeleteFile(to);
    errno = err;
  }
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
  Drive& drive = Drive::Current();
  const std::string host = drive.HostPath(path);
  if (::mkdir(host.c_str(), 0755) != 0) return false;
  drive.Noted(host, true);
  return true;
}

bool ForceDirectories(const std::string& path) {
  Drive& drive = Drive::Current();
  const std::string host = drive.HostPath(path);
  for (size_t i = 1; i <= host.size(); ++i) {
    if (i == host.size() || host[i] == '/') {
      std::string part = host.substr(0, i);
      struct stat st;
      if (::stat(part.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) return false;
        continue;
      }
      if (::mkdir(part.c_str(), 0755) == 0) {
        drive.Noted(part, true);
      } else if (errno != EEXIST) {
        return false;
      }
    }
  }
  return true;
}

bool DeleteFile(const std::string& path) {
  Drive& drive = Drive::Current();
  return drive.OnHost(path, [&drive](const std::string& host, bool) {
    if (::unlink(host.c_str()) != 0) return false;
    drive.Noted(host, false);
    return true;
  });
}

bool RenameFile(const std::string& from, const std::string& to) {
  Drive& drive = Drive::Current();
  const std::string host_to = drive.HostPath(to);
  return drive.OnHost(from, [&](const std::string& host_from, bool) {
    if (::rename(host_from.c_str(), host_to.c_str()) != 0) return false;
    drive.Noted(host_from, false);
    drive.Noted(host_to, true);
    return true;
  });
}

std::string GetCurrentDir() {
  char buf[4096];
  if (::getcwd(buf, sizeof buf) == nullptr) return ".";
  return FromSystemText(buf);
}

bool SetCurrentDir(const std::string& path) {
  return Drive::Current().OnHost(path, [](const std::string& host, bool) {
    return ::chdir(host.c_str()) == 0;
  });
}

bool MatchesMask(const std::string& name, const std::string& mask) {
  if (mask.empty() || mask == "*.*") return true;
  return MaskMatch(name, mask);
}

std::vector<std::string> ListFiles(const std::string& folder,
                                   const std::string& mask) {
  std::vector<std::string> names;
  std::string host;
  DIR* dir = nullptr;
  Drive::Current().OnHost(folder, [&](const std::string& h, bool) {
    host = h;
    dir = ::opendir(h.c_str());
    return dir != nullptr;
  });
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
              return !std::lexicographical_compare(
                         b.begin(), b.end(), a.begin(), a.end(), folded) &&
                     a < b;
            });
  return names;
}

}  // namespace sirvela::platform
