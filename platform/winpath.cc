#include "platform/winpath.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <limits>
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

// Set by SIGIO when the inotify descriptor has something to read, so that a
// check finds "nothing changed" without a system call. Starts set: the first
// check reads.
std::atomic<int> g_events_signalled{1};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnEventsSignal(int) {
  g_events_signalled.store(1, std::memory_order_relaxed);
}

// Asks for SIGIO on the inotify descriptor `fd` whenever an event is queued.
// False, leaving the signal as it was, when the process handles, ignores or
// blocks SIGIO itself: every check then reads the descriptor. Once taken, the
// signal stays this code's for the life of the process (nothing in the suite
// uses it otherwise).
bool SignalEvents(int fd) {
  struct sigaction old = {};
  if (::sigaction(SIGIO, nullptr, &old) != 0) return false;
  if ((old.sa_flags & SA_SIGINFO) ||
      (old.sa_handler != SIG_DFL && old.sa_handler != OnEventsSignal))
    return false;
  sigset_t blocked;
  if (::pthread_sigmask(SIG_BLOCK, nullptr, &blocked) != 0 ||
      sigismember(&blocked, SIGIO))
    return false;
  struct sigaction on = {};
  on.sa_handler = OnEventsSignal;
  sigemptyset(&on.sa_mask);
  on.sa_flags = SA_RESTART;  // calls it interrupts carry on
  if (::sigaction(SIGIO, &on, nullptr) != 0) return false;
  int flags = ::fcntl(fd, F_GETFL);
  return ::fcntl(fd, F_SETOWN, ::getpid()) == 0 && flags >= 0 &&
         ::fcntl(fd, F_SETFL, flags | O_ASYNC) == 0;
}

enum class Lookup { kFound, kAbsent, kNoFolder };

// What a listed folder's watch tells on the signalled queue, creations apart.
constexpr std::uint32_t kFolderEvents = IN_DELETE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_DELETE_SELF |
                                        IN_MOVE_SELF | IN_ONLYDIR;

// What a listing said of a name: whether the listing was trusted, and the
// entry's type as readdir gave it.
struct ListedAs {
  bool trusted = false;
  unsigned char type = DT_UNKNOWN;
};

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path += folder;
  path += '/';
  path += name;
  return path;
}

// Each folder's entries, read once and found by their case-folded names, so
// that a run that asks for thousands of files not there yet reads each folder
// once instead of once per file. inotify keeps every listing right when files
// are created, renamed or deleted, by this process or any other; where it is
// unavailable each lookup reads the folder again.
//
// Creations are told on a queue of their own that raises no signal, read only
// by an answer they could change: a name not listed, a name listed in
// another case than asked, or a check of a watched file looked up in another
// case. A run that writes a file per station then pays no signal for each.
// The folders above a trusted one, which remembered resolutions depend on,
// have their creations signalled as well. Since the two queues' events cannot
// be put in one order, a name that one queue adds and the other removes
// between their reads is settled by an lstat.
//
// A listing is trusted, and answers with no system call at all, while every
// folder from the drive folder down to it is watched and nothing has changed
// what their paths name: a folder created, renamed or deleted in any of them,
// an entry of a name one of them has (a symbolic link gives no folder event),
// or a watched folder itself moved or deleted withdraws all trust, and the
// next lookup of each folder checks it with a stat again.
class FolderListings {
 public:
  // Starts a lookup: what inotify reported since the last one is applied
  // when the lookup first needs a listing or a resolution, once.
  void BeginLookup() {
    fresh_ = false;
    creations_fresh_ = false;
  }

  // `name` in `folder` from its trusted listing, or nothing if it has none.
  // An entry spelt as asked wins over other cases.
  std::optional<Lookup> FindListed(const std::string& folder,
                                   const std::string& name, std::string* found,
                                   ListedAs* as) {
    for (;;) {
      auto it = listings_.find(folder);
      if (it == listings_.end() || !it->second.trusted) return std::nullopt;
      if (!fresh_) {
        Refresh();
        continue;
      }
      Lookup answer = FindIn(it->second, name, found, as);
      if (creations_fresh_ || SpeltAsAsked(answer, *found, name)) return answer;
      FreshCreations();
    }
  }

  // `name` in the folder `folder`, below the drive folder `root`.
  Lookup Find(const std::string& folder, const std::string& name,
              const std::string& root, std::string* found, ListedAs* as) {
    if (auto listed = FindListed(folder, name, found, as)) return *listed;
    struct stat st;
    if (::stat(folder.empty() ? "." : folder.c_str(), &st) != 0 ||
        !S_ISDIR(st.st_mode))
      return Lookup::kNoFolder;
    Listing* listing = Listed(folder, st);
    if (listing == nullptr) {
      ++unwatched_scans_;
      return ScanFolder(folder, name, found) ? Lookup::kFound : Lookup::kAbsent;
    }
    Trust(folder, root, listing);
    Lookup answer = FindIn(*listing, name, found, as);
    if (creations_fresh_ || SpeltAsAsked(answer, *found, name)) return answer;
    FreshCreations();
    auto it = listings_.find(folder);
    if (it == listings_.end()) {  // events were lost: read it as it is now
      ++unwatched_scans_;
      return ScanFolder(folder, name, found) ? Lookup::kFound : Lookup::kAbsent;
    }
    return FindIn(it->second, name, found, as);
  }

  // Folders resolved in another case, by their spelling as asked for ("VND/
  // SIRV24/MEXICO" -> "vnd/sirv24/MEXICO"), so that the files of a folder
  // asked for in another case cost at most one stat each, and the spelling as
  // asked need not be tried first. A resolution is kept only while every
  // folder on its way from the drive folder is trusted, so a folder or link
  // spelt as asked that appears later withdraws it; one that no longer exists
  // is dropped by the caller.
  const std::string* ResolvedFolder(const std::string& asked) {
    auto it = resolved_.find(asked);
    if (it == resolved_.end()) return nullptr;
    // A folder spelt as asked may have been made above it: the folders there
    // signal their creations, unless one could not or only just began to.
    if (!creations_fresh_ && (chains_unsure_ || !fresh_)) {
      if (chains_unsure_) {
        FreshCreations();
      } else {
        Refresh();
      }
      it = resolved_.find(asked);
      if (it == resolved_.end()) return nullptr;
    }
    return &it->second;
  }
  void RememberFolder(const std::string& asked, const std::string& resolved,
                      const std::string& root) {
    if (fd_ >= 0 && resolved_.size() < 4096 && Trusted(resolved, root))
      resolved_[asked] = resolved;
  }
  void ForgetFolder(const std::string& asked) { resolved_.erase(asked); }

  // Counts the names found in `folder` by their exact spelling while the
  // folder has no trusted listing (a name asked for again in a row counts
  // once); true at the second, unless files are replaced in the folder.
  bool SecondNameFoundIn(const std::string& folder, const std::string& name) {
    if (direct_finds_.size() >= 4096) direct_finds_.clear();
    DirectFinds& finds = direct_finds_[folder];
    if (finds.count > 0 && finds.last == name) return false;
    finds.last = name;
    return ++finds.count == 2;
  }
  void ReplacesIn(const std::string& folder) {
    direct_finds_[folder].count = std::numeric_limits<int>::min() / 2;
  }

  // The file at host path `host` (a regular file, below the drive folder
  // `root`) watched for changes; see WatchFile.
  std::uint64_t WatchFile(const std::string& host, const std::string& root,
                          bool as_spelt) {
    size_t slash = host.rfind('/');
    if (slash == std::string::npos || slash == 0) return 0;
    // Its folder's events tell of a replacement or a rename; the folders
    // above, of another folder taking the path.
    if (!Trusted(host.substr(0, slash), root) || fd_ < 0) return 0;
    if (!watched_files_.contains(host)) {
      int watch = ::inotify_add_watch(fd_, host.c_str(),
                                      IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF |
                                          IN_MOVE_SELF | IN_DONT_FOLLOW);
      if (watch < 0) return 0;
      watched_files_[host] = watch;
      files_of_watch_[watch] = {host.substr(0, slash), host.substr(slash + 1)};
    }
    // A name spelt as asked keeps its answer whatever is created; one found
    // in another case gives way to a later one spelt as asked.
    if (!as_spelt) inexact_watches_ = true;
    return changes_;
  }

  std::uint64_t QuietStamp() const {
    if (!signalled_ || g_events_signalled.load(std::memory_order_relaxed) != 0)
      return 0;
    return event_reads_;
  }

  bool Current(std::uint64_t stamp) {
    if (stamp == 0 || fd_ < 0) return false;
    // Every check reads what is waiting, so that a change made after the
    // latest lookup is seen too; with the signal, only when there is some.
    fresh_ = false;
    Refresh();
    fresh_ = false;
    if (inexact_watches_) ApplyCreations();
    return stamp == changes_;
  }
  // Lookups made by reading a folder that is not watched: a resolution that
  // needed one is not remembered.
  int unwatched_scans() const { return unwatched_scans_; }

 private:
  struct Entry {
    std::string host;  // the name's host spelling
    // d_type from readdir; a name that an event added or replaced is
    // DT_UNKNOWN, since the event does not say what it is now.
    unsigned char type = DT_UNKNOWN;
  };
  // Suite-text name -> entry.
  using Names =
      std::unordered_multimap<std::string, Entry, FoldedHash, FoldedEqual>;
  struct Listing {
    int watch = -1;
    int creation_watch = -1;
    bool chain = false;  // above a trusted folder: creations signalled too
    dev_t dev = 0;
    ino_t ino = 0;
    bool trusted = false;
    Names names;
  };

  static Lookup FindIn(const Listing& listing, const std::string& name,
                       std::string* found, ListedAs* as) {
    as->trusted = listing.trusted;
    auto [first, last] = listing.names.equal_range(name);
    if (first == last) return Lookup::kAbsent;
    auto chosen = first;
    if (std::next(first) != last) {
      std::string exact = ToSystemText(name);
      for (auto e = first; e != last; ++e)
        if (e->second.host == exact) chosen = e;
    }
    *found = chosen->second.host;
    as->type = chosen->second.type;
    return Lookup::kFound;
  }

  // Marks `listing`, just checked against `folder`'s stat, trusted when
  // every folder above it up to `root` is.
  void Trust(const std::string& folder, const std::string& root,
             Listing* listing) {
    if (root.empty() || root[0] != '/' ||
        folder.find("/.") != std::string::npos ||
        folder.find("//") != std::string::npos)
      return;
    if (folder != root) {
      size_t slash = folder.rfind('/');
      if (folder.size() <= root.size() || !folder.starts_with(root) ||
          folder[root.size()] != '/' || !Trusted(folder.substr(0, slash), root))
        return;
      chain_names_.insert(FromSystemText(folder.substr(slash + 1)));
      MakeChain(folder.substr(0, slash));
    }
    listing->trusted = true;
  }

  // Has the listed `folder`, above a trusted one, signal its creations.
  void MakeChain(const std::string& folder) {
    auto it = listings_.find(folder);
    if (it == listings_.end() || it->second.chain) return;
    // The creations told only on the other queue until now are read at the
    // next resolution used.
    chains_unsure_ = true;
    if (::inotify_add_watch(fd_, folder.c_str(),
                            kFolderEvents | IN_CREATE | IN_MASK_ADD) ==
        it->second.watch)
      it->second.chain = true;
    else
      chain_failed_ = true;  // every resolution reads the creations then
  }

  // Whether `folder` has a trusted listing, listing it (and the folders
  // above it) when it has none yet.
  bool Trusted(const std::string& folder, const std::string& root) {
    auto it = listings_.find(folder);
    if (it != listings_.end() && it->second.trusted) return true;
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    Listing* listing = Listed(folder, st);
    if (listing == nullptr) return false;
    Trust(folder, root, listing);
    return listing->trusted;
  }

  // The up-to-date listing of `folder` (stat'ed as `st`), or null when it
  // cannot be kept.
  Listing* Listed(const std::string& folder, const struct stat& st) {
    // A relative folder moves with the current folder: not kept.
    if (folder.empty() || folder[0] != '/') return nullptr;
    if (fd_ == -2) {
      fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      // Before any watch, so that no event comes before the signal is on.
      signalled_ = fd_ >= 0 && SignalEvents(fd_);
      creations_fd_ = fd_ >= 0 ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
      if (creations_fd_ < 0 && fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
      }
    }
    if (fd_ < 0) return nullptr;
    Refresh();
    auto it = listings_.find(folder);
    if (it != listings_.end() && it->second.dev == st.st_dev &&
        it->second.ino == st.st_ino)
      return &it->second;
    if (it != listings_.end()) Forget(folder);
    // Watch first, then read: a change made during the read is applied next.
    int watch = ::inotify_add_watch(fd_, folder.c_str(), kFolderEvents);
    if (watch < 0) return nullptr;
    int creation_watch = ::inotify_add_watch(creations_fd_, folder.c_str(),
                                             IN_CREATE | IN_ONLYDIR);
    if (creation_watch < 0) return nullptr;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return nullptr;
    Listing& listing = listings_[folder];
    listing.watch = watch;
    listing.creation_watch = creation_watch;
    listing.dev = st.st_dev;
    listing.ino = st.st_ino;
    while (dirent* e = ::readdir(dir))
      listing.names.emplace(FromSystemText(e->d_name),
                            Entry{e->d_name, e->d_type});
    ::closedir(dir);
    folders_of_watch_[watch].push_back(folder);
    creation_folders_[creation_watch].push_back(folder);
    return &listing;
  }

  void Forget(const std::string& folder) {
    auto it = listings_.find(folder);
    if (it == listings_.end()) return;
    auto& folders = folders_of_watch_[it->second.watch];
    std::erase(folders, folder);
    if (folders.empty()) folders_of_watch_.erase(it->second.watch);
    if (auto c = creation_folders_.find(it->second.creation_watch);
        c != creation_folders_.end()) {
      std::erase(c->second, folder);
      if (c->second.empty()) creation_folders_.erase(c);
    }
    listings_.erase(it);
  }

  void Refresh() {
    if (!fresh_ && fd_ >= 0) {
      // Cleared before the read: an event queued after it signals again.
      // The creations remembered against a removal still unread are kept
      // in bounds by reading the queue, which empties them.
      if (!signalled_ || g_events_signalled.exchange(0) != 0 ||
          created_since_.size() > 4096)
        ApplyEvents();
    }
    fresh_ = true;
  }

  // Applies the creations, after the other events, once in a lookup.
  void FreshCreations() {
    Refresh();
    if (!creations_fresh_) ApplyCreations();
    creations_fresh_ = true;
  }

  // Whether `answer` is `name` spelt as asked, which no creation can change.
  static bool SpeltAsAsked(Lookup answer, const std::string& found,
                           const std::string& name) {
    if (answer != Lookup::kFound) return false;
    if (found == name && IsPlainAscii(name)) return true;
    return found == ToSystemText(name);
  }

  // The entry `name` of `folder` as a number. Two entries that share one
  // cost an lstat more, never a wrong answer.
  static std::uint64_t EntryKey(std::string_view folder,
                                std::string_view name) {
    const std::uint64_t f = std::hash<std::string_view>()(folder);
    return f ^ (std::hash<std::string_view>()(name) + 0x9e3779b97f4a7c15ull +
                (f << 6) + (f >> 2));
  }

  // Whether the entry `name` of `folder` is there, for a name that both
  // queues told of since their last reads.
  static bool StillThere(const std::string& folder, const std::string& name) {
    return PathExists(Join(folder, name));
  }

  // Reads the queue `fd` to its end, handing each event to `apply`; returns
  // how many reads returned events.
  template <class Apply>
  static int ReadQueue(int fd, Apply&& apply) {
    alignas(inotify_event) char buf[16384];
    int reads = 0;
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;  // EAGAIN: nothing more
      ++reads;
      for (ssize_t off = 0; off < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + off);
        off += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        apply(*e);
      }
      // A read that left room for another event of the longest name took
      // all there was: the queue is empty, so no second read is needed.
      if (static_cast<size_t>(n) + sizeof(inotify_event) + NAME_MAX + 1 <=
          sizeof buf)
        break;
    }
    return reads;
  }

  // The entry of `names` spelt `name` (its host spelling) under `key`.
  static Names::iterator ExactEntry(Names& names, const std::string& key,
                                    const std::string& name) {
    auto [first, last] = names.equal_range(key);
    while (first != last && first->second.host != name) ++first;
    return first == last ? names.end() : first;
  }

  // `name` made, or renamed into place: added, or its type no longer known.
  static void NoteMade(Names& names, const std::string& key,
                       const std::string& name) {
    auto exact = ExactEntry(names, key, name);
    if (exact == names.end()) {
      names.emplace(key, Entry{name});
    } else {
      exact->second.type = DT_UNKNOWN;
    }
  }

  // Reads the creations queue to the end. A name removed since its last read
  // may have been created before that removal or after it: lstat says which.
  void ApplyCreations() {
    if (creations_fd_ < 0) return;
    ReadQueue(creations_fd_, [this](const inotify_event& e) {
      if (e.mask & IN_Q_OVERFLOW) {
        LoseEverything();
        return;
      }
      if (e.mask & IN_IGNORED) {
        creation_folders_.erase(e.wd);
        return;
      }
      if (e.len == 0) return;
      std::string name = e.name;  // padded with NULs
      std::string key = FromSystemText(name);
      if ((e.mask & IN_ISDIR) || chain_names_.contains(key)) WithdrawTrust();
      auto w = creation_folders_.find(e.wd);
      if (w == creation_folders_.end()) return;
      NoteWatchedName(w->second, name);
      for (const std::string& folder : w->second) {
        auto l = listings_.find(folder);
        if (l == listings_.end()) continue;
        const std::uint64_t entry = EntryKey(folder, name);
        if (removed_since_.contains(entry) && !StillThere(folder, name)) {
          auto& names = l->second.names;
          if (auto exact = ExactEntry(names, key, name); exact != names.end())
            names.erase(exact);
          continue;
        }
        NoteMade(l->second.names, key, name);
        created_since_.insert(entry);
      }
    });
    // Every creation made before the removals applied so far has been read.
    removed_since_.clear();
    chains_unsure_ = chain_failed_;
  }

  // Events were lost: every folder is read again.
  void LoseEverything() {
    WithdrawTrust();
    listings_.clear();
    folders_of_watch_.clear();
    creation_folders_.clear();
    removed_since_.clear();
    created_since_.clear();
  }

  // A watched file's name in one of `folders` replaced, removed or made.
  void NoteWatchedName(const std::vector<std::string>& folders,
                       const std::string& name) {
    for (const auto& [watch, file] : files_of_watch_)
      if (file.second == name && std::find(folders.begin(), folders.end(),
                                           file.first) != folders.end())
        ++changes_;
  }

  // Something may have changed what a folder path names.
  void WithdrawTrust() {
    ++changes_;
    resolved_.clear();
    for (auto& [folder, listing] : listings_) listing.trusted = false;
  }

  void ApplyEvents() {
    event_reads_ += ReadQueue(fd_, [this](const inotify_event& e) {
      if (auto f = files_of_watch_.find(e.wd); f != files_of_watch_.end()) {
        ++changes_;  // a watched file written, replaced or gone
        if (e.mask & IN_IGNORED) {
          watched_files_.erase(f->second.first + "/" + f->second.second);
          files_of_watch_.erase(f);
        }
        return;
      }
      std::string name = e.len ? e.name : "";  // padded with NULs
      std::string key = FromSystemText(name);
      if ((e.mask & (IN_Q_OVERFLOW | IN_ISDIR | IN_IGNORED | IN_DELETE_SELF |
                     IN_MOVE_SELF)) ||
          (e.len != 0 && chain_names_.contains(key)))
        WithdrawTrust();
      if (e.mask & IN_Q_OVERFLOW) {
        LoseEverything();
        return;
      }
      auto w = folders_of_watch_.find(e.wd);
      if (w == folders_of_watch_.end()) return;
      if (e.len != 0) NoteWatchedName(w->second, name);
      if (e.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
        for (const std::string& folder : std::vector(w->second)) Forget(folder);
        return;
      }
      if (e.len == 0) return;
      for (const std::string& folder : w->second) {
        auto& names = listings_[folder].names;
        if (e.mask & (IN_CREATE | IN_MOVED_TO)) {  // creations: chains
          NoteMade(names, key, name);
          continue;
        }
        const std::uint64_t entry = EntryKey(folder, name);
        // A creation read before this removal may have come after it.
        auto exact = ExactEntry(names, key, name);
        if (exact != names.end() &&
            (!created_since_.contains(entry) || !StillThere(folder, name)))
          names.erase(exact);
        removed_since_.insert(entry);
      }
    });
    // Every removal made before the creations applied so far has been read.
    created_since_.clear();
    // Removals waiting for the creations queue are kept in bounds by reading
    // it.
    if (removed_since_.size() > 4096) ApplyCreations();
  }

  int fd_ = -2;                   // -2: not opened yet; -1: inotify unavailable
  bool signalled_ = false;        // events raise SIGIO (g_events_signalled)
  int creations_fd_ = -1;         // the creations queue, read when they matter
  bool creations_fresh_ = false;  // creations applied during this lookup
  // Entries (EntryKey) removed since the creations queue was last read, and
  // made since the other queue was last read.
  std::unordered_set<std::uint64_t> removed_since_;
  std::unordered_set<std::uint64_t> created_since_;
  // Some watched file was found in another case than asked.
  bool inexact_watches_ = false;
  // Some folder above a trusted one did not signal its creations (for good),
  // or has since the creations queue was last read.
  bool chain_failed_ = false;
  bool chains_unsure_ = false;
  std::uint64_t event_reads_ = 1;  // reads that returned events, from 1
  bool fresh_ = false;             // events applied during this lookup
  std::unordered_map<std::string, Listing> listings_;
  std::unordered_map<int, std::vector<std::string>> folders_of_watch_;
  std::unordered_map<int, std::vector<std::string>> creation_folders_;
  std::unordered_map<std::string, std::string> resolved_;
  // Names found by their exact spelling in each folder without a listing.
  struct DirectFinds {
    int count = 0;
    std::string last;  // the latest name counted
  };
  std::unordered_map<std::string, DirectFinds> direct_finds_;
  // Watched files: host path -> watch, and watch -> (folder, name).
  std::unordered_map<std::string, int> watched_files_;
  std::unordered_map<int, std::pair<std::string, std::string>> files_of_watch_;
  // Grows with every change that a WatchFile stamp must not outlive.
  std::uint64_t changes_ = 1;
  // Case-folded names of the trusted folders, below the drive folder.
  std::unordered_set<std::string, FoldedHash, FoldedEqual> chain_names_;
  int unwatched_scans_ = 0;
};

FolderListings& Listings() {
  static FolderListings* listings = new FolderListings();  // kept for good
  return *listings;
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
      ListedAs as;
      if (Listings().Find(out, comp, root, &found, &as) == Lookup::kFound) {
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
  const char* env = std::getenv("SIRVELA_DRIVE_C");
  // The drive "c:\" of the last call, kept while the variable says the same:
  // every lookup asks for it.
  static std::string* kept_env = new std::string();
  static std::string* kept_drive = new std::string();
  const bool from_env = env != nullptr && *env;
  if (drive_letter == 'c' && from_env && *kept_env == env) return *kept_drive;
  std::string base;
  if (from_env) {
    base = env;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home ? home : "") + "/.sirvela/drive_c";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (drive_letter == 'c') {
    if (from_env) {
      *kept_env = env;
      *kept_drive = base;
    }
    return base;
  }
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
  // The host path as asked, when the lookup works it out.
  std::string direct;
  auto done = [&out, &direct](std::string path) {
    out.as_spelt = !direct.empty() && path == direct;
    out.path = std::move(path);
    return std::move(out);
  };
  auto slashed = [](std::string_view text) {
    std::string path(text);
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  };
  const std::string_view w = windows_path;
  std::string root;
  std::string rest;
  if (w.size() >= 2 && w[1] == ':' &&
      ((w[0] >= 'a' && w[0] <= 'z') || (w[0] >= 'A' && w[0] <= 'Z'))) {
    root = DriveFolder(w[0]);
    rest = slashed(w.substr(2));
  } else if (!w.empty() && (w[0] == '/' || w[0] == '\\')) {
    // A host path from a test or a command line; resolved as it stands.
    return done(ToSystemText(slashed(w)));
  } else {
    rest = slashed(w);
  }
  Listings().BeginLookup();
  // The common cases cost at most one stat and one inotify read: the whole
  // path exists as written, or its folder was resolved before (in another
  // case) or exists as written and only the name is asked for in another
  // case, or is not there yet.
  if (!rest.empty() && rest.back() != '/' &&
      rest.find("//") == std::string::npos &&
      rest.find("/.") == std::string::npos && rest[0] != '.') {
    // Plain ASCII, as paths mostly are, is the host text as it stands.
    const bool ascii = IsPlainAscii(rest);
    std::string host_rest = ascii ? std::string() : ToSystemText(rest);
    const std::string& host_text = ascii ? rest : host_rest;
    direct.reserve(root.size() + 1 + host_text.size());
    direct += root;
    if (!root.empty() && rest[0] != '/') direct += '/';
    direct += host_text;
    size_t slash = direct.rfind('/');
    std::string folder =
        slash == std::string::npos ? "" : direct.substr(0, slash);
    std::string host_name = direct.substr(slash + 1);
    size_t rest_slash = rest.rfind('/');
    std::string name =
        rest_slash == std::string::npos ? rest : rest.substr(rest_slash + 1);
    // `name` in a folder that exists: its spelling there, or as given. A
    // trusted listing answers with no system call. Without one, in a folder
    // spelt as asked the name as asked is tried first, which costs the one
    // stat a caller needs anyway; such a folder is listed at the second name
    // found in it that way, for the lookups to come (a program that reads a
    // folder's files by their exact names then pays no stat for each).
    auto in_folder = [&](const std::string& at,
                         bool spelt_as_asked) -> std::optional<std::string> {
      std::string found;
      ListedAs as;
      std::optional<Lookup> listed =
          Listings().FindListed(at, name, &found, &as);
      if (!listed) {
        std::string path = Join(at, host_name);
        if (exists(path)) {
          if (spelt_as_asked && Listings().SecondNameFoundIn(at, host_name))
            (void)Listings().Find(at, name, root, &found, &as);
          return path;
        }
        listed = Listings().Find(at, name, root, &found, &as);
      }
      switch (*listed) {
        case Lookup::kFound:
          if (as.trusted) out.listed_type = as.type;
          return Join(at, found);
        case Lookup::kAbsent:
          out.listed_absent = as.trusted;
          return Join(at, host_name);
        case Lookup::kNoFolder:
          break;
      }
      return std::nullopt;
    };
    // A remembered resolution is withdrawn as soon as the folder could exist
    // as spelt, so it gives the same answer as trying that spelling first.
    if (const std::string* resolved = Listings().ResolvedFolder(folder)) {
      // Copied: the lookup below may change the remembered resolutions.
      std::string at = *resolved;
      if (auto path = in_folder(at, false)) return done(std::move(*path));
      Listings().ForgetFolder(folder);
    }
    if (slash > 0) {
      if (auto path = in_folder(folder, true)) return done(std::move(*path));
    } else if (exists(direct)) {
      return done(direct);
    }
    // The folder is spelt otherwise: resolve it and remember how.
    size_t last = rest.rfind('/');
    if (last != std::string::npos && last > 0) {
      int scans = Listings().unwatched_scans();
      std::string at = ResolveComponents(root, rest.substr(0, last));
      struct stat st;
      if (at != folder && ::stat(at.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (at[0] == '/' && Listings().unwatched_scans() == scans)
          Listings().RememberFolder(folder, at, root);
        if (auto path = in_folder(at, false)) return done(std::move(*path));
      }
    }
  }
  return done(ResolveComponents(root, rest));
}

std::string HostPath(const std::string& windows_path) {
  return LookUpHostPath(windows_path).path;
}

std::string HostPathToReplace(const std::string& windows_path) {
  std::string path = LookUpHostPath(windows_path).path;
  if (size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0)
    Listings().ReplacesIn(path.substr(0, slash));
  return path;
}

std::uint64_t WatchFile(const std::string& windows_path) {
  if (windows_path.size() < 2 || windows_path[1] != ':' ||
      !std::isalpha(static_cast<unsigned char>(windows_path[0])))
    return 0;
  HostLookup lookup = LookUpHostPath(windows_path);
  if (!lookup.stat_known && ::lstat(lookup.path.c_str(), &lookup.st) != 0)
    return 0;
  if (!S_ISREG(lookup.st.st_mode)) return 0;
  return Listings().WatchFile(lookup.path, DriveFolder(windows_path[0]),
                              lookup.as_spelt);
}

bool FileWatchCurrent(std::uint64_t stamp) { return Listings().Current(stamp); }

std::uint64_t ListingsQuietStamp() { return Listings().QuietStamp(); }

}  // namespace sirvela::platform
