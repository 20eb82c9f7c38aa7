#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// Starts the desktop's opener on one argument and waits a little for its
// verdict: its exit status, 127 when it could not be started, or -1 when it
// is still running (it has then started something that stays, as some
// openers run the browser in the foreground). It runs detached like any
// started program; a helper process waits for it and reports through a pipe.
int RunOpener(const std::string& target, int wait_ms) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return 127;
  std::vector<char*> args = {const_cast<char*>("xdg-open"),
                             const_cast<char*>(target.c_str()), nullptr};
  pid_t middle = ::fork();
  if (middle < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return 127;
  }
  if (middle == 0) {
    ::setsid();
    if (::fork() == 0) {
      ::signal(SIGPIPE, SIG_IGN);
      pid_t opener = 0;
      int status = 0;
      unsigned char verdict = 127;
      if (::posix_spawnp(&opener, args[0], nullptr, nullptr, args.data(),
                         environ) == 0) {
        verdict = 1;
        if (::waitpid(opener, &status, 0) == opener && WIFEXITED(status))
          verdict = static_cast<unsigned char>(WEXITSTATUS(status));
      }
      ssize_t ignored = ::write(fds[1], &verdict, 1);
      (void)ignored;
      ::_exit(0);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  int status;
  while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  pollfd p{fds[0], POLLIN, 0};
  int verdict = -1;
  unsigned char byte = 0;
  if (::poll(&p, 1, wait_ms) == 1 && ::read(fds[0], &byte, 1) == 1)
    verdict = byte;
  ::close(fds[0]);
  return verdict;
}

// Empty when the page went to the opener; else why it did not, in the words
// the user sees.
std::string WhyNotOpened(const std::string& path_or_link) {
  const char* display = std::getenv("DISPLAY");
  const char* headless = std::getenv("SIRVELA_HEADLESS");
  if (display == nullptr || *display == 0 ||
      (headless != nullptr && std::strcmp(headless, "1") == 0))
    return "no hay pantalla";
  bool is_link = path_or_link.find("://") != std::string::npos ||
                 path_or_link.rfind("mailto:", 0) == 0;
  std::string target =
      is_link ? ToSystemText(path_or_link) : HostPathOnDisk(path_or_link);
  if (!is_link && ::access(target.c_str(), F_OK) != 0) return "no existe";
  // Two seconds cover an opener that fails (it ends within a fraction of a
  // second) without holding the window long when it stays running.
  int verdict = RunOpener(target, 2000);
  // The opener's own statuses: 2 the file is gone, 3 no program to open
  // this kind of page, 4 the program failed.
  switch (verdict) {
    case -1:
    case 0:
      return {};
    case 2:
      return "no existe";
    case 3:
      return "no hay un programa para abrirlo";
    case 127:
      return "no hay un programa para abrirlo (falta xdg-open)";
    default:
      return "xdg-open no pudo abrirlo (estado " + std::to_string(verdict) +
             ")";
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
  std::string ShellOpen(const std::string& path_or_link) override {
    if (path_or_link.empty()) return {};
    std::string why = WhyNotOpened(path_or_link);
    if (why.empty()) return {};
    return "No se puede abrir " + path_or_link + ": " + why;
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
  std::string program = HostPathOnDisk(argv[0]);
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
