#ifndef SIRVELA_PLATFORM_WINPATH_H_
#define SIRVELA_PLATFORM_WINPATH_H_

#include <string>

namespace sirvela::platform {

// Host folder that stands for the drive "c:\": $SIRVELA_DRIVE_C, by default
// $HOME/.sirvela/drive_c. Other drive letters map to sibling folders
// drive_<letter>.
std::string DriveFolder(char drive_letter = 'c');

// Maps a Windows path ("c:\vnd\sirv24\X.TXT") to a host path. Backslashes
// become slashes; a path that starts with "/" is a host path and is taken as
// it stands. The path text follows the Windows rules: "." is dropped, ".."
// stops at the drive's root ("c:\.." is "c:\"), and trailing blanks and dots
// of a component are dropped. A path without a drive is relative to the
// current folder; when that folder lies on the drive "c:\", its ".." stops
// at the drive's root too.
//
// Each component is looked up in its folder's entries, spelt as written
// first, then ignoring ASCII case; from the first one that matches nothing
// the path keeps its spelling, so a new file is created with the case it was
// given. A folder is read once per process and kept right by NotePathChange,
// so a file another process makes during a run is found under its exact
// spelling at once and under any spelling at the next run (a name its folder
// already had in another case answers in that case until then, as on
// Windows, where the two cannot both exist). The Windows path is suite text;
// the host path is system text (UTF-8).
std::string HostPath(const std::string& windows_path);

// Tells the folder cache behind HostPath that this process made (`exists`)
// or removed the file or folder at `host_path`, a path HostPath gave. Every
// create, rename (both names) and delete made by platform code calls it
// after the system call succeeded, so the next lookup sees the change in any
// spelling. A folder removed or replaced takes what was read below it along.
void NotePathChange(const std::string& host_path, bool exists);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_WINPATH_H_
