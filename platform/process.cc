#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/system_text.h"
#include "platform/winpath.h"

extern char** environ;

namespace sirvela::platform {
namespace {

bool EndsWithIgnoreCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    char a = s[s.size() - suffix.size() + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != suffix[i]) return false;
  }
  return true;
}

// Starts argv detached: the child is reaped by an intermediate process so no
// zombie is left, and the caller does not wait for the program itself.
void SpawnDetached(const std::vector<std::string>& argv, bool hidden) {
  if (argv.empty()) return;
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "SIRVELA_SHOW=", 13) == 0) continue;
    env_strings.emplace_back(*e);
  }
  if (hidden) env_strings.emplace_back("SIRVELA_SHOW=hidden");
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (auto& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  pid_t middle = ::fork();
  if (middle < 0) return;
  if (middle == 0) {
    ::setsid();
    pid_t child;
    int rc = ::posix_spawn(&child, args[0], nullptr, nullptr, args.data(),
                           envp.data());
    ::_exit(rc == 0 ? 0 : 127);
  }
  int status;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
}

class RealLauncher : public Launcher {
 public:
  void WinExec(const std::string& command_line, ShowMode mode) override {
    // The show mode belongs to the started program alone. A batch file has no
    // window of its own, and whatever it starts must not inherit the mode.
    std::vector<std::string> argv = SplitCommandLine(command_line);
    bool batch = !argv.empty() && EndsWithIgnoreCase(argv[0], ".bat");
    SpawnDetached(HostArgv(command_line), mode == ShowMode::kHidden && !batch);
  }
  void ShellOpen(const std::string& path_or_link) override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0 || path_or_link.empty()) return;
    std::string target = path_or_link;
    bool is_link = target.find("://") != std::string::npos ||
                   target.rfind("mailto:", 0) == 0;
    target = is_link ? ToSystemText(target) : HostPath(target);
    SpawnDetached({"/usr/bin/xdg-open", target}, false);
  }
  void MessageBeep() override {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
};

Launcher*& TestLauncher() {
  static Launcher* launcher = nullptr;
  return launcher;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0, n = line.size();
  for (;;) {
    while (i < n && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= n) break;
    std::string arg;
    bool quoted = false;
    while (i < n) {
      char c = line[i];
      if (!quoted && (c == ' ' || c == '\t')) break;
      if (c == '\\') {
        size_t count = 0;
        while (i < n && line[i] == '\\') ++count, ++i;
        if (i < n && line[i] == '"') {
          arg.append(count / 2, '\\');
          if (count % 2 == 1) {
            arg += '"';
            ++i;
          }
        } else {
          arg.append(count, '\\');
        }
        continue;
      }
      if (c == '"') {
        // Inside quotes, a doubled quote is a literal quote.
        if (quoted && i + 1 < n && line[i + 1] == '"') {
          arg += '"';
          i += 2;
          continue;
        }
        quoted = !quoted;
        ++i;
        continue;
      }
      arg += c;
      ++i;
    }
    out.push_back(std::move(arg));
  }
  return out;
}

std::vector<std::string> HostArgv(const std::string& command_line) {
  std::vector<std::string> argv = SplitCommandLine(command_line);
  if (argv.empty()) return argv;
  std::string program = HostPath(argv[0]);
  for (size_t i = 1; i < argv.size(); ++i) argv[i] = ToSystemText(argv[i]);
  if (EndsWithIgnoreCase(argv[0], ".bat")) {
    argv[0] = program;
    argv.insert(argv.begin(), "/bin/sh");
  } else {
    argv[0] = program;
  }
  return argv;
}

Launcher& CurrentLauncher() {
  static RealLauncher real;
  return TestLauncher() != nullptr ? *TestLauncher() : real;
}

void SetLauncherForTest(Launcher* launcher) { TestLauncher() = launcher; }

}  // namespace sirvela::platform
