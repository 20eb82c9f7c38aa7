#ifndef SIRVELA_PLATFORM_REPLACE_FILE_H_
#define SIRVELA_PLATFORM_REPLACE_FILE_H_

#include <string>
#include <string_view>

#include "platform/files.h"

namespace sirvela::platform {

// Whether a replacement waits for the bytes to reach the disk before the new
// file takes the old one's name. A user's save of one file is worth the few
// milliseconds; a batch that replaces thousands of stations is not (each wait
// multiplies its time), and the rename still never shows a part file to a
// reader or to a process killed half way.
enum class Durability { kWritten, kSynced };

// Replaces the file at a Windows path with `bytes`, all or nothing: they go
// to a new temporary file of a unique name in the same folder (created
// exclusively, never through a link), which is then renamed over the old
// file. The new file keeps the old one's permission bits, and its owner and
// group where this process may set them; a link keeps being a link and the
// file it names is replaced. A file that may not be written (no write bit at
// all, as Windows' read-only attribute, or no write access) is refused. On
// any failure the old file is left byte for byte, the temporary is removed
// and platform::IoError names the file with the reason. SIGTERM, SIGINT and
// SIGHUP are held back meanwhile, so a program they end leaves either file
// whole and no temporary.
void ReplaceFile(const std::string& path, std::string_view bytes,
                 Durability durability = Durability::kWritten);

// Opens a file for writing with this process holding its advisory lock
// (flock) until the descriptor is given to CloseLocked, so that a writer of
// the same file in another run waits for this one instead of interleaving
// with it (see SetLockWaiter). With `append` the file must exist; without it
// the file is created or emptied, emptied only once the lock is held, so a
// file another run is still writing is never cut under it. Returns the
// descriptor, or -1 with errno set. A file this process already holds locked
// throws platform::IoError at once: a second lock would wait on itself
// forever. A file system without locks leaves the file unlocked. A file the
// drive protects is left as it is: -1 with errno EEXIST.
int OpenLockedForWriting(const std::string& path, bool append);

// Closes a descriptor of OpenLockedForWriting and gives up its lock. Returns
// what close(2) returns.
int CloseLocked(int fd);

// Sets the current drive's lock waiter (see LockWaiter); without one, the
// lock is waited for in silence.
void SetLockWaiter(LockWaiter waiter);

// Holds the advisory lock of an existing file while it lives (see
// OpenLockedForWriting), for a run that rewrites what the file lists rather
// than the file itself. A file that cannot be opened is not locked: whoever
// reads it next reports it.
class FileLock {
 public:
  explicit FileLock(const std::string& path);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_REPLACE_FILE_H_
