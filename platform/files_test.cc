#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace sirvela::platform {
namespace {

// Only regular files are read; anything else is refused at once, without
// waiting for a pipe's writer or reading a device without end.
TEST(Files, OnlyRegularFilesAreRead) {
  char folder[] = "/tmp/filestestXXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  std::string dir = folder;
  std::FILE* f = std::fopen((dir + "/plain.txt").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("a\r\n", f);
  std::fclose(f);
  ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (dir + "/zero").c_str()), 0);
  ASSERT_EQ(::symlink((dir + "/pipe").c_str(), (dir + "/to_pipe").c_str()), 0);
  ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("sub", (dir + "/to_sub").c_str()), 0);
  // A pipe or a device exists (as on Windows, anything but a folder), so
  // that the reader reports it instead of skipping it as missing.
  struct Case {
    const char* name;
    const char* error;  // nullptr: read
    bool exists;
  } cases[] = {
      {"plain.txt", nullptr, true},
      {"pipe", "is a named pipe, not a file", true},
      {"to_pipe", "is a named pipe, not a file", true},
      {"zero", "is a device, not a file", true},
      {"sub", "is a folder, not a file", false},
      {"to_sub", "is a folder, not a file", false},
      {"none", "cannot open for reading: No such file or directory", false},
  };
  // The same answers by host path, by Windows path (as written, and in
  // another case), and with the file kept by a KnownFile.
  const char* previous_drive = std::getenv("SIRVELA_DRIVE_C");
  std::string kept_drive = previous_drive ? previous_drive : "";
  ::setenv("SIRVELA_DRIVE_C", folder, 1);
  for (int way = 0; way < 4; ++way) {
    for (const auto& c : cases) {
      std::string path = dir + "/" + c.name;
      if (way > 0) path = std::string("c:\\") + c.name;
      if (way == 3)
        for (char& ch : path) ch = static_cast<char>(std::toupper(ch));
      SCOPED_TRACE(path + (way >= 2 ? " kept" : ""));
      std::optional<KnownFile> known;
      if (way >= 2) known.emplace(path);
      EXPECT_EQ(FileExists(path), c.exists);
      EXPECT_EQ(DirectoryExists(path),
                c.error != nullptr &&
                    std::string(c.error).find("folder") != std::string::npos);
      std::string data, error;
      bool ok = ReadWholeFile(path, &data, &error);
      EXPECT_EQ(ok, c.error == nullptr);
      if (c.error != nullptr) {
        EXPECT_EQ(error, c.error);
      } else {
        EXPECT_EQ(data, "a\r\n");
      }
      EXPECT_EQ(CopyFile(path, dir + "/copy", false), c.error == nullptr);
    }
  }
  if (previous_drive) {
    ::setenv("SIRVELA_DRIVE_C", kept_drive.c_str(), 1);
  } else {
    ::unsetenv("SIRVELA_DRIVE_C");
  }
  // Files read whole at and around the size of one read.
  for (size_t size : {65535u, 65536u, 65537u, 200000u}) {
    SCOPED_TRACE(size);
    std::string bytes(size, 'x');
    bytes.back() = 'y';
    std::FILE* out = std::fopen((dir + "/big").c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    std::string data, error;
    EXPECT_TRUE(ReadWholeFile(dir + "/big", &data, &error));
    EXPECT_EQ(data, bytes);
  }
  std::string data, error;
  EXPECT_FALSE(ReadWholeFile(dir + "/plain.txt", &data, &error, 2));
  EXPECT_EQ(error, "is too large");
  // An output that is a pipe nobody reads fails instead of waiting.
  EXPECT_EQ(OpenFileForWriting(dir + "/pipe", O_WRONLY | O_TRUNC), -1);
  EXPECT_EQ(errno, ENXIO);
  EXPECT_FALSE(CopyFile(dir + "/plain.txt", dir + "/pipe", false));
  int fd = OpenFileForWriting(dir + "/plain.txt", O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fd, F_GETFL) & O_APPEND, 0);
  ::close(fd);
  for (const char* name :
       {"plain.txt", "pipe", "zero", "to_pipe", "to_sub", "copy", "big"})
    ::unlink((dir + "/" + name).c_str());
  ::rmdir((dir + "/sub").c_str());
  ::rmdir(folder);
}

}  // namespace
}  // namespace sirvela::platform
