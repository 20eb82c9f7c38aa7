#ifndef SIRVELA_TESTING_TEST_DRIVE_H_
#define SIRVELA_TESTING_TEST_DRIVE_H_

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/winpath.h"

namespace sirvela::testing {

// A temporary folder that stands for drive "c:\" while it lives: it sets
// SIRVELA_DRIVE_C, makes the test's own platform::Drive (the current one
// while it lives) and removes the folder afterwards.
class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  const std::string& root() const { return root_; }
  // Host path of a Windows path on this drive ("c:\vnd\x.txt" or "vnd\x.txt").
  std::string Host(const std::string& windows_path) const;
  // Writes bytes, creating folders as needed.
  void Write(const std::string& windows_path, const std::string& bytes) const;
  // Reads bytes; empty when missing (use Exists to tell apart).
  std::string Read(const std::string& windows_path) const;
  bool Exists(const std::string& windows_path) const;
  void Remove(const std::string& windows_path) const;

 private:
  std::string root_;
  std::string previous_;
  bool had_previous_ = false;
  std::unique_ptr<platform::Drive> drive_;
};

// Joins lines, each ended by CR LF.
std::string CrLf(const std::vector<std::string>& lines);

// Starts a program (found on the PATH when not a path) with arguments and the
// caller's environment, each entry of `extra_env` ("NAME=value") replacing
// the caller's of that name; standard input from /dev/null and, when
// `output_path` is given, standard output and error into that file; does not
// wait for it. Returns its process id, -1 when it cannot be started.
pid_t StartProgram(const std::vector<std::string>& argv,
                   const std::vector<std::string>& extra_env,
                   const std::string& output_path = "");

// Runs a program with arguments and extra environment; returns its exit status
// and collects standard output and error.
struct ProcessResult {
  int status = -1;
  std::string output;
};
ProcessResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extra_env,
                         int timeout_seconds = 120);

}  // namespace sirvela::testing

#endif  // SIRVELA_TESTING_TEST_DRIVE_H_
