#ifndef SIRVELA_PLATFORM_FILES_H_
#define SIRVELA_PLATFORM_FILES_H_

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/winpath.h"

namespace sirvela::platform {

// All paths are Windows paths, mapped by the current Drive. Every file or
// folder these calls create, rename or delete is told to its folder cache.

// True when the path names an existing file: anything but a folder, as on
// Windows. A named pipe or a device "exists", so the reader that opens it
// next reports it by name rather than the file being skipped as missing.
bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
// stat(2) of what the path names, following links; false when there is
// nothing.
bool StatPath(const std::string& path, struct stat* st);

// Opens an existing regular file for reading and never blocks: a folder, a
// named pipe, a device or a socket is refused (a pipe would wait for a writer
// forever, "/dev/zero" would never end). Returns the descriptor, or -1 with
// *error saying why ("cannot open for reading: ...", "is a named pipe, not a
// file", ...). Every reader of the suite opens its files through here.
int OpenFileForReading(const std::string& path, std::string* error,
                       struct stat* st = nullptr);
// Reads a whole file opened as above. False, with *error, when it cannot or
// when it holds more than max_bytes. With `missing`, a path where FileExists
// finds nothing (no file, or a folder) is not opened and sets *missing: one
// look at the path serves both questions. With `id`, it is set to the
// identity of the file read.
bool ReadWholeFile(const std::string& path, std::string* data,
                   std::string* error, long long max_bytes = -1,
                   bool* missing = nullptr, FileId* id = nullptr);

// open(2) for writing with `flags` (O_WRONLY and O_CREAT, O_TRUNC or
// O_APPEND) that never waits: a named pipe that nobody reads is an error
// (ENXIO) rather than a stall. A file the drive protects (Drive::Protect: a
// file the suite reads, during a run) is not opened: -1 with errno EEXIST.
// Returns the descriptor, or -1 with errno set.
int OpenFileForWriting(const std::string& path, int flags);

// Writes all of `size` bytes to `fd`; *written grows by what reached it.
// False, with errno set, when the system takes no more.
bool WriteAll(int fd, const char* data, size_t size, off_t* written);

// Copies a file; with fail_if_exists an existing target is left alone and the
// copy fails. Returns false on any failure, leaving no part of the copy (see
// WriteFileBytes).
bool CopyFile(const std::string& from, const std::string& to,
              bool fail_if_exists);

// Creates or overwrites a file with `bytes`: false, with errno set, on any
// failure. A write that fails part way removes the file, so a reader finds
// the whole copy or none; a file the user keeps is saved with ReplaceFile.
bool WriteFileBytes(const std::string& path, std::string_view bytes);

// Creates one folder (its parent must exist). False when it cannot be created.
bool CreateDir(const std::string& path);
// Creates the folder and any missing parents.
bool ForceDirectories(const std::string& path);

bool DeleteFile(const std::string& path);
// Renames over an existing target in one step (same folder).
bool RenameFile(const std::string& from, const std::string& to);

// Current folder as a host path, in suite text.
std::string GetCurrentDir();
// Makes a folder the current folder. False when it cannot.
bool SetCurrentDir(const std::string& path);

// Names (not paths) of the regular files of a folder whose names match a
// Windows mask such as "*.cul" (ASCII case ignored), sorted ignoring case
// (names equal but for case in byte order).
// Names are suite text.
std::vector<std::string> ListFiles(const std::string& folder,
                                   const std::string& mask);

// Case-insensitive match of a name against a mask with '*' and '?'.
bool MatchesMask(const std::string& name, const std::string& mask);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_FILES_H_
