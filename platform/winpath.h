#ifndef SIRVELA_PLATFORM_WINPATH_H_
#define SIRVELA_PLATFORM_WINPATH_H_

#include <sys/stat.h>

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace sirvela::platform {

// What makes a file the same file under any name, case or link.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};
inline FileId FileIdOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

// How this process waits when another process holds the lock of the file at
// `path`, open here as `fd`: the waiter says what it waits for and returns
// once flock(fd, LOCK_EX) holds, or ends the process when the user gives up.
using LockWaiter = std::function<void(const std::string& path, int fd)>;

// Why a result is not written over a file the suite reads (after the name).
inline constexpr char kSuiteInputText[] =
    "es un archivo que la suite lee; no se escribe sobre \xE9l";

// The drive "c:\" as one object: the map from Windows paths to host paths,
// the folder cache of a state's run, the locks this process holds and the
// files a run must not replace. A program's start makes one and each test
// makes its own; while it lives it is the current drive, which every call of
// platform/files and platform/replace_file uses.
class Drive {
 public:
  Drive();
  ~Drive();
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

  // The drive made last of those alive. There is always one: a program
  // without it is wrongly built, and ends saying so.
  static Drive& Current();
  static bool Exists();

  // Host folder that stands for the drive "c:\": $SIRVELA_DRIVE_C, by default
  // $HOME/.sirvela/drive_c. Other drive letters map to sibling folders
  // drive_<letter>. The folders are given in canonical form (links, "/." and
  // "//" resolved).
  std::string Folder(char drive_letter);

  // Maps a Windows path ("c:\vnd\sirv24\X.TXT") to a host path. Backslashes
  // become slashes. A rooted path ("\X\Y", "/X/Y") is on the drive "c:\",
  // never a host path; a network path ("\\server\share") throws IoError
  // naming it. "." is dropped, ".." stops at the drive's root, and trailing
  // blanks and dots of a component are dropped. A path without a drive is
  // relative to the current folder; when that folder lies on the drive
  // "c:\", its ".." stops at the drive's root too.
  //
  // Each component is taken as written when it exists so, else as its
  // folder spells it ignoring ASCII case (of several twins the lowest in
  // byte order); from the first one that matches nothing the path keeps its
  // spelling, so a new file is made with the case it was given. The Windows
  // path is suite text; the host path is system text (UTF-8).
  std::string HostPath(const std::string& windows_path);

  // Runs `op` on the host path of `windows_path`. `stale` tells `op` that
  // the file's name was spelt as a folder read earlier in this state's run
  // had it, which another process may have changed since. When `op` fails
  // with ENOENT or ENOTDIR and any spelling came from such a folder, each is
  // looked at on the disk (a folder that lost it is read anew) and `op` runs
  // once more (stale false). Returns what `op` last returned, with errno.
  bool OnHost(
      const std::string& windows_path,
      const std::function<bool(const std::string& host, bool stale)>& op);

  // While a Scan lives, folders read by lookups are kept (one read per folder
  // instead of one per lookup); it is dropped when the last Scan ends. A
  // state's run holds one, and ends it before anything else can change the
  // disk.
  class Scan {
   public:
    explicit Scan(Drive& drive) : drive_(drive) { ++drive_.scans_; }
    ~Scan();
    Scan(const Scan&) = delete;
    Scan& operator=(const Scan&) = delete;

   private:
    Drive& drive_;
  };

  // Tells the folder cache that this process made (`exists`) or removed the
  // file or folder at `host_path`, a path HostPath gave.
  void Noted(const std::string& host_path, bool exists);

  // Takes the advisory lock (flock) of the file at `path`, open as `fd`,
  // through the lock waiter when another process holds it. A file this
  // process holds already throws IoError: the lock would wait on itself.
  void Lock(const std::string& path, int fd);
  // Closes a descriptor given to Lock, giving up its lock; what close(2)
  // returns.
  int Unlock(int fd);
  void SetLockWaiter(LockWaiter waiter) { waiter_ = std::move(waiter); }

  // The files a run must not replace, by identity. Opening one of them for
  // writing fails with EEXIST (files.h, OpenFileForWriting).
  void Protect(const FileId& id) { protected_.insert(id); }
  void ClearProtected() { protected_.clear(); }
  bool Protects(int fd) const;

 private:
  struct IdHash {
    size_t operator()(const FileId& id) const {
      return std::hash<unsigned long long>{}(id.ino * 31 + id.dev);
    }
  };
  // Folded suite name -> the host spellings of a folder's entries.
  using Names = std::unordered_map<std::string, std::vector<std::string>>;

  // HostPath; *stale when a spelling came from a folder read earlier,
  // *name_stale when the last one did. With `verify` such spellings are
  // looked at on the disk first.
  std::string Resolve(const std::string& windows_path, bool verify, bool* stale,
                      bool* name_stale);
  // The host spelling of `name` in `folder`, or nullptr; *earlier when it
  // came from a folder read before.
  const std::string* Spelling(std::string_view folder, std::string_view name,
                              std::string_view host_name, bool* earlier);

  Drive* below_;  // the drive that was current before this one
  std::string configured_;
  std::string canonical_[26];
  int scans_ = 0;
  std::unordered_map<std::string, Names> folders_;
  Names scratch_;
  struct Held {
    int fd;
    FileId id;
  };
  std::vector<Held> held_;
  LockWaiter waiter_;
  std::unordered_set<FileId, IdHash> protected_;
};

// The current drive's Folder and HostPath.
std::string DriveFolder(char drive_letter = 'c');
std::string HostPath(const std::string& windows_path);
// The same: outside a state's run no folder is kept, so every lookup is made
// on the disk as it is now.
inline std::string HostPathOnDisk(const std::string& windows_path) {
  return HostPath(windows_path);
}

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_WINPATH_H_
