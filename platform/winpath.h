#ifndef SIRVELA_PLATFORM_WINPATH_H_
#define SIRVELA_PLATFORM_WINPATH_H_

#include <string>

namespace sirvela::platform {

// Host folder that stands for the drive "c:\": $SIRVELA_DRIVE_C, by default
// $HOME/.sirvela/drive_c. Other drive letters map to sibling folders
// drive_<letter>. The folders are given in canonical form (links, "/." and
// "//" resolved), worked out once per process.
std::string DriveFolder(char drive_letter = 'c');

// Maps a Windows path ("c:\vnd\sirv24\X.TXT") to a host path. Backslashes
// become slashes. A rooted path ("\X\Y", "/X/Y") is on the current drive,
// always "c:\" here, never a host path; a network path ("\\server\share")
// throws IoError naming it. The path text follows the Windows rules: "." is
// dropped, ".." stops at the drive's root ("c:\.." is "c:\"), and trailing
// blanks and dots of a component are dropped. A path without a drive is
// relative to the current folder; when that folder lies on the drive "c:\",
// its ".." stops at the drive's root too.
//
// Each component is looked up in its folder's entries, spelt as written
// first, then ignoring ASCII case; of several entries equal ignoring case
// the lowest in byte order is taken. From the first one that matches nothing
// the path keeps its spelling, so a new file is created with the case it was
// given. A folder is read once per process and kept right by NotePathChange;
// a file another process makes during a run is found under its exact
// spelling at once, and one it removes is seen through HostPathOnDisk. The
// Windows path is suite text; the host path is system text (UTF-8).
std::string HostPath(const std::string& windows_path);
// The same; *cached says whether a spelling was taken from a folder read
// earlier without a look at the disk, which another process may have
// changed since (*name_cached: the last part's), so that a caller that then
// finds nothing asks HostPathOnDisk.
std::string HostPath(const std::string& windows_path, bool* cached,
                     bool* name_cached = nullptr);
// HostPath with every spelling taken from a folder read earlier looked at
// on the disk: one found gone is replaced by the name as written when that
// exists, else by what the folder, read again once, holds now.
std::string HostPathOnDisk(const std::string& windows_path);

// Tells the folder cache behind HostPath that this process made (`exists`)
// or removed the file or folder at `host_path`, a path HostPath gave. Every
// create, rename (both names) and delete made by platform code calls it
// after the system call succeeded, so the next lookup sees the change in any
// spelling. A folder removed or replaced takes what was read below it along.
void NotePathChange(const std::string& host_path, bool exists);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_WINPATH_H_
