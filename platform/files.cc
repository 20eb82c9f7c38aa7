#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

namespace {

// The innermost KnownFile, or null.
const KnownFile* known_files = nullptr;

// The host path of `path` and its stat, following links: false (with *st
// untouched) when there is nothing to stat. With kind_only set, a name that
// the lookup's trusted listing knows as a regular file is answered with
// st_mode alone (and *kind_only stays true); otherwise *kind_only becomes
// false. That listing was brought up to date by the lookup's own inotify
// read (a name is made again only after a removal or a rename, which that read
// takes), and any event that adds or replaces the name leaves its type
// unknown, so it says what a stat would; whoever opens the file still checks
// what was opened (fstat; ReadWholeFile only when something was reported after
// the lookup), so a name replaced after the lookup is refused or followed as
// before. Links and unknown types are stat'ed. *listed_stamp is the listings'
// quiet stamp as the listing answered (0 when it did not).
// Where StatFile leaves the host path: a KnownFile's own, which is not copied,
// or the lookup's, kept in `own`.
struct HostPathRef {
  std::string own;
  const std::string* path = &own;
};

bool StatFile(const std::string& path, HostPathRef* host, struct stat* st,
              bool* kind_only, std::uint64_t* listed_stamp = nullptr) {
  bool kind_will_do = *kind_only;
  *kind_only = false;
  if (listed_stamp != nullptr) *listed_stamp = 0;
  for (const KnownFile* k = known_files; k != nullptr; k = k->outer()) {
    if (k->path() != path) continue;
    host->path = &k->host();
    if (k->kind_only() && !kind_will_do)
      return ::stat(host->path->c_str(), st) == 0;
    *kind_only = k->kind_only();
    if (listed_stamp != nullptr && k->kind_only())
      *listed_stamp = k->listed_stamp();
    if (k->found()) *st = k->st();
    return k->found();
  }
  HostLookup lookup = LookUpHostPath(path);
  host->own = std::move(lookup.path);
  host->path = &host->own;
  if (lookup.stat_known && !S_ISLNK(lookup.st.st_mode)) {
    *st = lookup.st;
    return true;
  }
  if (kind_will_do && lookup.listed_type == DT_REG) {
    *st = {};
    st->st_mode = S_IFREG;
    *kind_only = true;
    if (listed_stamp != nullptr) *listed_stamp = ListingsQuietStamp();
    return true;
  }
  return ::stat(host->path->c_str(), st) == 0;
}

// StatFile for callers that need only the kind of file.
bool KindOfFile(const std::string& path, struct stat* st) {
  HostPathRef host;
  bool kind_only = true;
  return StatFile(path, &host, st, &kind_only);
}

// OpenFileForReading, with the stat of what was opened. With `stat_later`
// set, a name that a trusted listing gives as a regular file is opened
// without following a link and without the stat (*stat_later stays true, and
// *listed_stamp is the listings' quiet stamp as the listing answered): the
// caller takes the stat after reading unless the stamp is still the same
// (CheckReadKind). Otherwise *stat_later comes back false.
int OpenForReading(const std::string& path, std::string* error, struct stat* st,
                   bool* stat_later = nullptr,
                   std::uint64_t* listed_stamp = nullptr) {
  HostPathRef host_ref;
  bool kind_only = true;
  std::uint64_t stamp = 0;
  // Looked at before opening, since opening a device can already act on it.
  const bool stated = StatFile(path, &host_ref, st, &kind_only, &stamp);
  const std::string& host = *host_ref.path;
  if (stated) {
    if (const char* why = NotAFileReason(st->st_mode)) {
      *error = why;
      return -1;
    }
  }
  constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  if (stat_later != nullptr && *stat_later) {
    *stat_later = false;
    if (stamp != 0) {
      // A link put in its place since is refused here (ELOOP) and then
      // opened the usual way below.
      int fd = ::open(host.c_str(), kFlags | O_NOFOLLOW);
      if (fd >= 0) {
        *stat_later = true;
        *listed_stamp = stamp;
        return fd;
      }
    }
  }
  // Should the name have become a pipe since, O_NONBLOCK keeps the open from
  // waiting for a writer; the kind is checked again on what was opened. On a
  // regular file O_NONBLOCK changes nothing.
  int fd = ::open(host.c_str(), kFlags);
  if (fd < 0) {
    *error = std::string("cannot open for reading: ") + std::strerror(errno);
    return -1;
  }
  const char* why =
      ::fstat(fd, st) != 0 ? "cannot be examined" : NotAFileReason(st->st_mode);
  if (why != nullptr) {
    ::close(fd);
    *error = why;
    return -1;
  }
  return fd;
}

// What is wrong with what `fd` (opened with its stat left for later) turned
// out to be, or nullptr for a regular file.
const char* CheckReadKind(int fd) {
  struct stat st;
  return ::fstat(fd, &st) != 0 ? "cannot be examined"
                               : NotAFileReason(st.st_mode);
}

// Existing files are overwritten in place and then cut to the length written,
// not truncated to nothing first: ext4 forces a file that was truncated to
// zero out to disk when it is closed, which made a run that rewrites
// thousands of copies wait on the disk for each one. After a failed write the
// file is cut to what was written, as a truncating open leaves it.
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

KnownFile::KnownFile(const std::string& path) : path_(path) {
  kind_only_ = true;
  HostPathRef host;
  found_ = StatFile(path, &host, &st_, &kind_only_, &listed_stamp_);
  host_ = host.path == &host.own ? std::move(host.own) : *host.path;
  outer_ = known_files;
  known_files = this;
}

KnownFile::~KnownFile() { known_files = outer_; }

int OpenFileForReading(const std::string& path, std::string* error) {
  struct stat st;
  return OpenForReading(path, error, &st);
}

bool ReadWholeFile(const std::string& path, std::string* data,
                   std::string* error, long long max_bytes) {
  struct stat st;
  // A file that a trusted listing knows as regular is read without asking
  // its size first; against a limit, then, by reading no more than one byte
  // past it.
  bool stat_later = true;
  std::uint64_t stamp = 0;
  int fd = OpenForReading(path, error, &st, &stat_later, &stamp);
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
  if (max_bytes >= 0 && !stat_later && st.st_size > max_bytes)
    return fail("is too large");
  const size_t cap = max_bytes >= 0 ? static_cast<size_t>(max_bytes) + 2
                                    : static_cast<size_t>(-1);
  // Read straight into the string, sized from the fstat with one byte to
  // spare (or to the room it already has when the size was not asked): a
  // read that comes short of what was asked has reached the end of a regular
  // file, so no second read is needed to see it. A file that grows meanwhile
  // is read on in larger steps.
  const long long size = stat_later ? 0 : static_cast<long long>(st.st_size);
  // Unasked, the size is guessed from the file read before (files read one
  // after another are mostly alike). The string is sized to it first; what it
  // held before is read over, so only the room it lacks is filled.
  thread_local size_t last_size = 8192;
  size_t got = 0;
  data->resize(
      std::min(cap, stat_later ? last_size + last_size / 2 + 1
                               : static_cast<size_t>(std::max(size, 0LL)) + 1));
  for (;;) {
    if (got == data->size()) {
      if (got >= cap) break;  // past the limit
      data->resize(std::min(cap, got + std::max<size_t>(got, 65536)));
    }
    ssize_t n = ::read(fd, data->data() + got, data->size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int read_errno = errno;
      if (const char* why = stat_later ? CheckReadKind(fd) : nullptr)
        return fail(why);
      *error = std::string("read failed: ") + std::strerror(read_errno);
      ::close(fd);
      data->resize(got);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
    if (got < data->size() && static_cast<long long>(got) >= size) break;
  }
  if (max_bytes >= 0 && got > static_cast<size_t>(max_bytes))
    return fail("is too large");
  data->resize(got);
  last_size = std::max<size_t>(got, 4096);
  // The listing said a regular file when the path was looked up; unless it
  // is known that nothing was reported since, what was read is checked.
  if (stat_later && ListingsQuietStamp() != stamp) {
    if (const char* why = CheckReadKind(fd)) return fail(why);
  }
  ::close(fd);
  return true;
}

namespace {

// OpenFileForWriting; *created says whether the file was made new by this
// open (exclusively, so it holds nothing but what is written to it next).
int OpenForWriting(const std::string& path, int flags, bool* created) {
  *created = false;
  HostLookup lookup = LookUpHostPath(path);
  // A name that a trusted listing has not got is created exclusively: that
  // can only make a new regular file (never open a pipe, a device or a
  // link's target), so it needs no O_NONBLOCK to clear afterwards. Should the
  // name have appeared since, EEXIST sends it the usual way.
  if (lookup.listed_absent && (flags & O_CREAT)) {
    int fd = ::open(lookup.path.c_str(), flags | O_EXCL | O_CLOEXEC, 0644);
    *created = fd >= 0;
    if (fd >= 0 || errno != EEXIST || (flags & O_EXCL)) return fd;
  }
  // The listings' quiet stamp as a trusted listing answered "regular file".
  const std::uint64_t stamp =
      lookup.listed_type == DT_REG ? ListingsQuietStamp() : 0;
  int fd = ::open(lookup.path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  // Writes themselves block as usual. On a regular file O_NONBLOCK changes
  // nothing, so it stays on a name that the listing knew as one when nothing
  // was reported since (a name replaced meanwhile is reported before the open
  // returns); otherwise it is cleared, and as the status flags asked for are
  // known, they are set without asking.
  if (fd >= 0 && (stamp == 0 || ListingsQuietStamp() != stamp))
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  *created = fd >= 0 && (flags & O_CREAT) && (flags & O_EXCL);
  return fd;
}

}  // namespace

int OpenFileForWriting(const std::string& path, int flags) {
  bool created;
  return OpenForWriting(path, flags, &created);
}

bool FileExists(const std::string& path) {
  struct stat st;
  return KindOfFile(path, &st) && !S_ISDIR(st.st_mode);
}

bool StatPath(const std::string& path, struct stat* st) {
  HostPathRef host;
  bool kind_only = false;
  return StatFile(path, &host, st, &kind_only);
}

bool DirectoryExists(const std::string& path) {
  struct stat st;
  return KindOfFile(path, &st) && S_ISDIR(st.st_mode);
}

bool CopyFile(const std::string& from, const std::string& to,
              bool fail_if_exists) {
  std::string error;
  int in = OpenFileForReading(from, &error);
  if (in < 0) return false;
  // An existing target is overwritten in place (see CutToLength).
  int flags = O_WRONLY | O_CREAT | (fail_if_exists ? O_EXCL : 0);
  bool created;
  int out = OpenForWriting(to, flags, &created);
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
    ok = WriteAll(out, buf, static_cast<size_t>(n), &copied);
    if (!ok) break;
  }
  ::close(in);
  // A file made new holds just what was written: nothing to cut.
  if (!created && !CutToLength(out, copied)) ok = false;
  if (::close(out) != 0) ok = false;
  return ok;
}

bool WriteFileBytes(const std::string& path, std::string_view bytes) {
  // Overwritten in place, as CopyFile does (see CutToLength).
  bool created;
  int out = OpenForWriting(path, O_WRONLY | O_CREAT, &created);
  if (out < 0) return false;
  off_t written = 0;
  bool ok = WriteAll(out, bytes.data(), bytes.size(), &written);
  if (!created && !CutToLength(out, written)) ok = false;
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

bool SetCurrentDir(const std::string& path) {
  return ::chdir(HostPath(path).c_str()) == 0;
}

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
