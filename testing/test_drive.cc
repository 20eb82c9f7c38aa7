/*
 * Gives a test a private folder in place of drive C and runs other programs against it. TempDrive
 * points SIRVELA_DRIVE_C at the folder for its lifetime, and its file methods turn Windows paths
 * into host paths and report created or removed files to the drive object. StartProgram passes on
 * the environment as it stands at the call, so a child started while a TempDrive lives gets its
 * folder. RunProgram builds on StartProgram, adding a time limit and the collected output. The
 * environment belongs to the whole process, so nested drives must end in reverse order.
 */
#include "testing/test_drive.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "platform/files.h"
#include "platform/winpath.h"

extern char** environ;

namespace sirvela::testing {

namespace fs = std::filesystem;

TempDrive::TempDrive() {
  std::string tmpl =
      (fs::temp_directory_path() / "sirvela-drive-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs a writable buffer and not a constant.
  char* made = ::mkdtemp(tmpl.data());
  root_ = made ? made : tmpl;
  // The old value is copied before setenv may invalidate the pointer. The flag keeps a variable
  // that was set but empty apart from one that was not set.
  if (const char* prev = std::getenv("SIRVELA_DRIVE_C")) {
    previous_ = prev;
    had_previous_ = true;
  }
  ::setenv("SIRVELA_DRIVE_C", root_.c_str(), 1);
  drive_ = std::make_unique<platform::Drive>();
}

TempDrive::~TempDrive() {
  std::error_code ec;
  // The error_code form reports failure without throwing, which matters inside a destructor.
  fs::remove_all(root_, ec);
  drive_.reset();
  if (had_previous_) {
    ::setenv("SIRVELA_DRIVE_C", previous_.c_str(), 1);
  } else {
    ::unsetenv("SIRVELA_DRIVE_C");
  }
}

std::string TempDrive::Host(const std::string& windows_path) const {
  std::string p = windows_path;
  // A path without a drive letter is taken from the root: "vnd\x.txt" becomes "c:\vnd\x.txt".
  if (!(p.size() >= 2 && p[1] == ':')) p = "c:\\" + p;
  return platform::HostPath(p);
}

void TempDrive::Write(const std::string& windows_path,
                      const std::string& bytes) const {
  // Made as the suite makes files, so that its lookups see them at once.
  const std::string host = Host(windows_path);
  // Either slash ends the folder part: "vnd\x.txt" gives "vnd", made as "c:\vnd". A bare file name
  // has no folder to make.
  const size_t folder_end = windows_path.find_last_of("\\/");
  if (folder_end != std::string::npos && folder_end > 0) {
    std::string folder = windows_path.substr(0, folder_end);
    if (!(folder.size() >= 2 && folder[1] == ':')) folder = "c:\\" + folder;
    platform::ForceDirectories(folder);
  }
  {
    // The inner block closes the stream, so the bytes are written out before the drive is told of
    // the file. Binary mode keeps CR LF as given.
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  drive_->Noted(host, true);
}

std::string TempDrive::Read(const std::string& windows_path) const {
  std::ifstream in(Host(windows_path), std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool TempDrive::Exists(const std::string& windows_path) const {
  return fs::exists(Host(windows_path));
}

void TempDrive::Remove(const std::string& windows_path) const {
  std::error_code ec;
  const std::string host = Host(windows_path);
  // The drive is told only when a file was really removed; a missing file is passed over silently.
  if (fs::remove(host, ec)) drive_->Noted(host, false);
}

std::string CrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\r\n";
  return out;
}

pid_t StartProgram(const std::vector<std::string>& argv,
                   const std::vector<std::string>& extra_env,
                   const std::string& output_path) {
  // The extra entries replace the caller's of the same name: a program takes
  // the first SIRVELA_DRIVE_C it finds, and it must be the test's own.
  auto name_of = [](std::string_view entry) {
    return entry.substr(0, entry.find('='));
  };
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const auto& extra : extra_env)
      replaced = replaced || name_of(extra) == name_of(entry);
    if (!replaced) env.emplace_back(entry);
  }
  for (const auto& e : extra_env) env.push_back(e);
  // These arrays point into the strings of argv and env, so env must be complete by now: a later
  // push_back could move its strings.
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!output_path.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, output_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Error output shares the file opened for standard output, and with it the write position, so
    // neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid;
  int rc =
      posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number instead of setting errno, and pid is meaningful only when
  // that is 0.
  return rc == 0 ? pid : -1;
}

// Polls every 5 ms instead of blocking, so that the deadline can be enforced. A status of -1 means
// not started and -2 killed at the deadline.
ProcessResult RunProgram(const std::vector<std::string>& argv,
                         const std::vector<std::string>& extra_env,
                         int timeout_seconds) {
  ProcessResult result;
  std::string out_path = (fs::temp_directory_path() /
                          ("sirvela-out-" + std::to_string(::getpid()) + "-" +
                           std::to_string(std::rand())))
                             .string();
  pid_t pid = StartProgram(argv, extra_env, out_path);
  if (pid < 0) {
    result.output = std::string("cannot start ") + argv[0];
    return result;
  }
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(timeout_seconds);
  int status = 0;
  for (;;) {
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      result.output = "timed out\n";
      result.status = -2;
      return result;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Death by a signal is reported as a shell does: SIGKILL, number 9, gives 137.
  result.status =
      WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream in(out_path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  result.output += ss.str();
  std::error_code ec;
  fs::remove(out_path, ec);
  return result;
}

}  // namespace sirvela::testing
