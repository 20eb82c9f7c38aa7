#ifndef SIRVELA_PLATFORM_WINPATH_H_
#define SIRVELA_PLATFORM_WINPATH_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace sirvela::platform {

// Host folder that stands for the drive "c:\": $SIRVELA_DRIVE_C, by default
// $HOME/.sirvela/drive_c. Other drive letters map to sibling folders
// drive_<letter>.
std::string DriveFolder(char drive_letter = 'c');

// Maps a Windows path ("c:\vnd\sirv24\X.TXT") to a host path. Backslashes
// become slashes; a path without a drive stays relative to the current folder;
// a path that already starts with "/" is taken as a host path. Each component
// that does not exist as written is matched against its folder's entries
// ignoring ASCII case (exact name first); components that match nothing keep
// their spelling, so a new file is created with the case it was given. Each
// folder is read once per process and kept up to date, so resolving many
// names not there yet costs time linear in their number. The Windows path is
// suite text; the host path is system text (UTF-8).
std::string HostPath(const std::string& windows_path);
// HostPath of a file about to be replaced by a temporary file renamed over
// it. Its folder is then not listed for names asked for as they are spelt
// (LookUpHostPath): every replacement would come back as events to read.
std::string HostPathToReplace(const std::string& windows_path);

// HostPath with what the lookup learnt on its way: when it found the path by
// stat'ing it (mostly: the path exists as written), `st` is that lstat, so a
// caller that needs the file's kind asks no more. A path answered from a
// trusted folder listing comes with no stat, but with what the listing knows
// as of this lookup: the entry's type as readdir gave it (DT_UNKNOWN for a
// name that an event added, or when unknown), or that the name is absent.
struct HostLookup {
  std::string path;
  bool stat_known = false;
  struct stat st {};
  unsigned char listed_type = 0;  // DT_UNKNOWN
  bool listed_absent = false;
  bool as_spelt = false;  // `path` is the one asked for, in its spelling
};
HostLookup LookUpHostPath(const std::string& windows_path);

// Watches the regular file at a Windows path through the inotify events that
// keep the folder listings: the returned stamp stays current
// (FileWatchCurrent) until anything writes, truncates, changes the
// attributes of, replaces, renames or deletes the file, or its folder's path
// may name another folder. Call it before reading the file, so that a change
// made during the read is seen. 0 when it cannot be watched (not a regular
// file, a link, no drive, no inotify); 0 is never current.
std::uint64_t WatchFile(const std::string& windows_path);
// Whether nothing above happened since `stamp` was given. Reads the events
// waiting (one system call; with the change signal, only when one was
// signalled), so a change made before the check is always seen.
bool FileWatchCurrent(std::uint64_t stamp);
// A stamp of what the folder listings have been told, taken without a system
// call: the same nonzero stamp later means that nothing was reported to them
// in between, so what a trusted listing said still holds. 0 when that cannot
// be known (no change signal, or events waiting to be read).
std::uint64_t ListingsQuietStamp();

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_WINPATH_H_
