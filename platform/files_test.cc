#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/winpath.h"
#include "testing/test_drive.h"

namespace sirvela::platform {
namespace {

constexpr char kNamedPipe[] =
    "es una tuber\xED"
    "a con nombre, no un archivo";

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
      {"pipe", kNamedPipe, true},
      {"to_pipe", kNamedPipe, true},
      {"zero", "es un dispositivo, no un archivo", true},
      {"sub", "es una carpeta, no un archivo", false},
      {"to_sub", "es una carpeta, no un archivo", false},
      {"none", "no se puede abrir para leer: no existe el archivo o la carpeta",
       false},
  };
  // The same answers by a rooted path (on the drive) and by a path with the
  // drive, as written and in another case.
  const char* previous_drive = std::getenv("SIRVELA_DRIVE_C");
  std::string kept_drive = previous_drive ? previous_drive : "";
  ::setenv("SIRVELA_DRIVE_C", folder, 1);
  Drive drive_c;
  for (int way = 0; way < 3; ++way) {
    for (const auto& c : cases) {
      std::string path = std::string("/") + c.name;
      if (way > 0) path = std::string("c:\\") + c.name;
      if (way == 2)
        for (char& ch : path) ch = static_cast<char>(std::toupper(ch));
      SCOPED_TRACE(path);
      EXPECT_EQ(FileExists(path), c.exists);
      EXPECT_EQ(
          DirectoryExists(path),
          c.error != nullptr &&
              std::string(c.error).find("es una carpeta") != std::string::npos);
      // What the string held before is replaced, or emptied on an error.
      std::string data = "bytes left from an earlier read", error;
      bool ok = ReadWholeFile(path, &data, &error);
      EXPECT_EQ(ok, c.error == nullptr);
      if (c.error != nullptr) {
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(data, "");
      } else {
        EXPECT_EQ(data, "a\r\n");
        // Against a limit: the file's own size is read, a byte less is too
        // large.
        EXPECT_TRUE(ReadWholeFile(path, &data, &error, 3)) << error;
        EXPECT_EQ(data, "a\r\n");
        EXPECT_FALSE(ReadWholeFile(path, &data, &error, 2));
        EXPECT_EQ(error, "es demasiado grande");
      }
      EXPECT_EQ(CopyFile(path, "c:\\copy", false), c.error == nullptr);
    }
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
    EXPECT_TRUE(ReadWholeFile("c:\\big", &data, &error));
    EXPECT_EQ(data, bytes);
    // Copied a block at a time over a longer file, which is cut to length.
    ASSERT_TRUE(CopyFile("c:\\big", "c:\\copy", false));
    EXPECT_TRUE(ReadWholeFile("c:\\copy", &data, &error));
    EXPECT_EQ(data, bytes);
    ASSERT_TRUE(WriteFileBytes("c:\\copy", bytes + bytes));
  }
  std::string data, error;
  EXPECT_FALSE(ReadWholeFile("c:\\plain.txt", &data, &error, 2));
  EXPECT_EQ(error, "es demasiado grande");
  // An output that is a pipe nobody reads fails instead of waiting.
  EXPECT_EQ(OpenFileForWriting("c:\\pipe", O_WRONLY | O_TRUNC), -1);
  EXPECT_EQ(errno, ENXIO);
  EXPECT_FALSE(CopyFile("c:\\plain.txt", "c:\\pipe", false));
  int fd = OpenFileForWriting("c:\\plain.txt", O_WRONLY | O_APPEND);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  EXPECT_NE(::fcntl(fd, F_GETFL) & O_APPEND, 0);
  ::close(fd);
  for (const char* name :
       {"plain.txt", "pipe", "zero", "to_pipe", "to_sub", "copy", "big"})
    ::unlink((dir + "/" + name).c_str());
  ::rmdir((dir + "/sub").c_str());
  ::rmdir(folder);
  if (previous_drive) {
    ::setenv("SIRVELA_DRIVE_C", kept_drive.c_str(), 1);
  } else {
    ::unsetenv("SIRVELA_DRIVE_C");
  }
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::string HostFileBytes(const std::string& host_path) {
  std::ifstream in(host_path, std::ios::binary);
  EXPECT_TRUE(in) << host_path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A name replaced by something else after its folder was read answers for
// what it is now.
TEST(Files, ListedFileReplacedAfterTheListingWasRead) {
  testing::TempDrive drive;
  const std::string dir = drive.root();
  struct Case {
    const char* name;
    // Turns the regular file at `path` in the folder `dir` into something
    // else.
    void (*replace)(const std::string& path, const std::string& dir);
    const char* error;  // nullptr: read, giving what the link's target holds
    bool exists;
  } cases[] = {
      {"pipe",
       [](const std::string& p, const std::string&) {
         ::unlink(p.c_str());
         ::mkfifo(p.c_str(), 0600);
       },
       kNamedPipe, true},
      {"renamed",
       [](const std::string& p, const std::string& d) {
         ::mkfifo((d + "/tmp_fifo").c_str(), 0600);
         ::rename((d + "/tmp_fifo").c_str(), p.c_str());
       },
       kNamedPipe, true},
      {"folder",
       [](const std::string& p, const std::string&) {
         ::unlink(p.c_str());
         ::mkdir(p.c_str(), 0700);
       },
       "es una carpeta, no un archivo", false},
      {"link_to_pipe",
       [](const std::string& p, const std::string& d) {
         ::mkfifo((d + "/fifo").c_str(), 0600);
         ::unlink(p.c_str());
         ::symlink("fifo", p.c_str());
       },
       kNamedPipe, true},
      {"link_to_file",
       [](const std::string& p, const std::string& d) {
         WriteHostFile(d + "/target", "b\r\n");
         ::unlink(p.c_str());
         ::symlink("target", p.c_str());
       },
       nullptr, true},
  };
  {
    // Every file is there before its folder is first read.
    std::string sub = dir + "/looked_up";
    ASSERT_EQ(::mkdir(sub.c_str(), 0700), 0);
    for (const auto& c : cases) WriteHostFile(sub + "/" + c.name, "a\r\n");
    for (const auto& c : cases) {
      std::string host = sub + "/" + c.name;
      std::string path = sub.substr(dir.size()) + "/" + c.name;
      for (char& ch : path) ch = ch == '/' ? '\\' : char(std::toupper(ch));
      path = "c:" + path;
      SCOPED_TRACE(path);
      ASSERT_EQ(HostFileBytes(HostPath(path)), "a\r\n");
      c.replace(host, sub);
      EXPECT_EQ(FileExists(path), c.exists);
      EXPECT_EQ(DirectoryExists(path), !c.exists);
      std::string data, error;
      EXPECT_EQ(ReadWholeFile(path, &data, &error), c.error == nullptr);
      EXPECT_EQ(c.error == nullptr ? data : error,
                c.error == nullptr ? "b\r\n" : c.error);
    }
  }
}

// An output is opened for writes that wait as usual, whenever it appeared:
// one that another program made after its folder was read is overwritten
// and cut to length, and a pipe nobody reads is refused rather than waited
// for.
TEST(Files, OutputThatAppearsAfterTheListingWasRead) {
  testing::TempDrive drive;
  const std::string dir = drive.root();
  WriteHostFile(dir + "/OLD.TXT", "an older and longer text");
  EXPECT_FALSE(FileExists("C:\\NEW.TXT"));
  EXPECT_FALSE(FileExists("C:\\LATE.TXT"));
  EXPECT_FALSE(FileExists("C:\\LATE_PIPE"));
  int fd = OpenFileForWriting("C:\\NEW.TXT", O_WRONLY | O_CREAT | O_TRUNC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_WRONLY);
  ::close(fd);
  struct stat st;
  ASSERT_EQ(::stat((dir + "/NEW.TXT").c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  WriteHostFile(dir + "/LATE.TXT", "an older and longer text");
  EXPECT_TRUE(WriteFileBytes("C:\\LATE.TXT", "new"));
  EXPECT_EQ(HostFileBytes(dir + "/LATE.TXT"), "new");
  ASSERT_EQ(::mkfifo((dir + "/LATE_PIPE").c_str(), 0600), 0);
  EXPECT_EQ(OpenFileForWriting("C:\\LATE_PIPE", O_WRONLY | O_CREAT), -1);
  EXPECT_EQ(errno, ENXIO);

  fd = OpenFileForWriting("C:\\OLD.TXT", O_WRONLY | O_CREAT | O_TRUNC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "new", 3), 3);
  ::close(fd);
  EXPECT_EQ(HostFileBytes(dir + "/OLD.TXT"), "new");
  ASSERT_EQ(::unlink((dir + "/OLD.TXT").c_str()), 0);
  ASSERT_EQ(::mkfifo((dir + "/OLD.TXT").c_str(), 0600), 0);
  int reader = ::open((dir + "/OLD.TXT").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fd = OpenFileForWriting("C:\\OLD.TXT", O_WRONLY | O_CREAT | O_TRUNC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::fcntl(fd, F_GETFL) & (O_NONBLOCK | O_ACCMODE), O_WRONLY);
  ::close(fd);
  ::close(reader);
}

}  // namespace
}  // namespace sirvela::platform
