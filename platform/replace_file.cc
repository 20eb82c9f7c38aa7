#include "platform/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/winpath.h"

namespace sirvela::platform {
namespace {

// The file that a host path finally names: links are followed one by one, so
// that a link to a file not there yet gives the path that file takes. *st is
// that file's stat and *exists whether there is one. False, with errno set,
// for a loop or an unreadable link.
bool FollowLinks(std::string* host, struct stat* st, bool* exists) {
  for (int hops = 0; hops < 40; ++hops) {
    *exists = ::lstat(host->c_str(), st) == 0;
    if (!*exists || !S_ISLNK(st->st_mode)) return true;
    char target[PATH_MAX];
    ssize_t n = ::readlink(host->c_str(), target, sizeof target);
    if (n < 0) return false;
    if (n == static_cast<ssize_t>(sizeof target)) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string next(target, static_cast<size_t>(n));
    if (next.front() != '/') {
      size_t slash = host->rfind('/');
      if (slash != std::string::npos) next.insert(0, *host, 0, slash + 1);
    }
    *host = std::move(next);
  }
  errno = ELOOP;
  return false;
}

// A name no other writer picks, in the folder of `host`: hidden, and kept
// short enough for the longest file names.
std::string TemporaryName(const std::string& host) {
  static std::mt19937_64 random{std::random_device{}() ^
                                static_cast<std::uint64_t>(::getpid())};
  size_t slash = host.rfind('/');
  size_t base = slash == std::string::npos ? 0 : slash + 1;
  char tag[24];
  std::snprintf(tag, sizeof tag, ".%012llx~",
                static_cast<unsigned long long>(random() >> 16));
  return host.substr(0, base) + "." + host.substr(base, 200) + tag;
}

// Creates the temporary exclusively (never opening what is there, nor through
// a link); a name taken meanwhile is drawn again.
int CreateTemporary(const std::string& host, mode_t mode, std::string* tmp) {
  for (int tries = 0; tries < 16; ++tries) {
    *tmp = TemporaryName(host);
    int fd = ::open(tmp->c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Holds back the signals that end a program from the keyboard, the session or
// `kill` while it lives: the process ends once they are let through again,
// after a replacement is done or undone, so none leaves its temporary. A
// signal with no handler needs none, and this process's writes are all made
// by one thread.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    ::sigemptyset(&ending);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) ::sigaddset(&ending, sig);
    ::pthread_sigmask(SIG_BLOCK, &ending, &previous_);
  }
  ~EndingSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

[[noreturn]] void Fail(const std::string& path, const char* what, int err) {
  ThrowIoError(path, std::string(what) + ": " + SystemErrorText(err));
}

}  // namespace

void ReplaceFile(const std::string& path, std::string_view bytes,
                 Durability durability) {
  Drive& drive = Drive::Current();
  std::string host;
  struct stat old;
  bool exists = false;
  int link_error = 0;
  // A file another process renamed since its folder was read is replaced
  // under its new name.
  drive.OnHost(path, [&](const std::string& h, bool) {
    host = h;
    link_error = FollowLinks(&host, &old, &exists) ? 0 : errno;
    errno = exists ? 0 : ENOENT;
    return exists || link_error != 0;
  });
  if (link_error != 0) Fail(path, "no se puede escribir", link_error);
  if (exists) {
    if (S_ISDIR(old.st_mode))
      ThrowIoError(path, "es una carpeta, no un archivo");
    if (!S_ISREG(old.st_mode)) ThrowIoError(path, "no es un archivo normal");
    // Renaming needs only the folder's permission: the file's own is checked
    // here. A file without any write bit is read-only as Windows marks it,
    // also for root, whom access() never refuses.
    if ((old.st_mode & 0222) == 0 || ::access(host.c_str(), W_OK) != 0)
      ThrowIoError(path, "acceso denegado: el archivo es de solo lectura");
  }
  EndingSignalsHeld held;
  std::string tmp;
  // A new file gets what the umask leaves; a replacement starts private and
  // is given the old file's bits below.
  int fd = CreateTemporary(host, exists ? 0600 : 0666, &tmp);
  if (fd < 0) Fail(path, "no se puede escribir", errno);
  int err = 0;
  if (exists) {
    // The owner only root may keep; the group, the owner may set to any of
    // theirs. Neither failing is an error: the file is the user's new one.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0)
      (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    // After the owner: a change of owner clears the set-id bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) err = errno;
  }
  off_t written = 0;
  if (err == 0 && !WriteAll(fd, bytes.data(), bytes.size(), &written))
    err = errno;
  if (err == 0 && durability == Durability::kSynced && ::fsync(fd) != 0)
    err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(tmp.c_str(), host.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    Fail(path, "error al escribir", err);
  }
  drive.Noted(host, true);
}

int OpenLockedForWriting(const std::string& path, bool append) {
  for (;;) {
    int fd = OpenFileForWriting(path, O_WRONLY | (append ? O_APPEND : O_CREAT));
    if (fd < 0) return -1;
    try {
      Drive::Current().Lock(path, fd);
    } catch (...) {
      // An error, or the process ending through a test's halt.
      ::close(fd);
      throw;
    }
    if (append) return fd;
    // One look at what was opened serves the questions below.
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (known && st.st_nlink == 0) {
      // The run this one waited for removed the file (its write failed):
      // this run's output goes under the name, not into the removed file.
      CloseLocked(fd);
      continue;
    }
    // An empty file, such as one this open made, is not cut: cutting a file
    // to nothing makes ext4 start writing it out at its close, which for a
    // run that makes thousands of files cost more than all their writes. A
    // pipe or a device cannot be cut (EINVAL) and holds nothing to keep.
    if ((!known || st.st_size != 0) && ::ftruncate(fd, 0) != 0 &&
        errno != EINVAL) {
      int err = errno;
      CloseLocked(fd);
      errno = err;
      return -1;
    }
    return fd;
  }
}

int CloseLocked(int fd) { return Drive::Current().Unlock(fd); }

void SetLockWaiter(LockWaiter waiter) {
  Drive::Current().SetLockWaiter(std::move(waiter));
}

FileLock::FileLock(const std::string& path) {
  std::string error;
  fd_ = OpenFileForReading(path, &error);
  if (fd_ < 0) return;
  try {
    Drive::Current().Lock(path, fd_);
  } catch (...) {
    ::close(fd_);
    throw;
  }
}

FileLock::~FileLock() {
  if (fd_ >= 0) CloseLocked(fd_);
}

}  // namespace sirvela::platform
