#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

unsigned long (*&UserTimeSource())() {
  static unsigned long (*source)() = nullptr;
  return source;
}

// Starts argv detached: the child is reaped by an intermediate process so no
// zombie is left, and the caller does not wait for the program itself.
void SpawnDetached(const std::vector<std::string>& argv, bool hidden) {
  if (argv.empty()) return;
  std::vector<std::string> env_strings = ChildEnvironment(hidden);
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

// What an opener's exit status means, in the words the user sees; empty for
// success. The opener's own statuses: 2 the file is gone, 3 no program to
// open this kind of page, 4 the program failed.
std::string OpenerVerdict(int status) {
  if (WIFSIGNALED(status))
    return "xdg-open no pudo abrirlo (estado " +
           std::to_string(128 + WTERMSIG(status)) + ")";
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  switch (code) {
    case 0:
      return {};
    case 2:
      return "no existe";
    case 3:
      return "no hay un programa para abrirlo";
    default:
      return "xdg-open no pudo abrirlo (estado " + std::to_string(code) + ")";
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
    std::string why = StartOpener(path_or_link);
    if (why.empty()) return {};
    return "No se puede abrir " + path_or_link + ": " + why;
  }

  // Reaps the openers that ended, without waiting for the others.
  std::vector<std::string> OpenFailures() override {
    std::vector<std::string> failures;
    for (size_t i = 0; i < openers_.size();) {
      int status = 0;
      pid_t done = ::waitpid(openers_[i].pid, &status, WNOHANG);
      if (done == 0 || (done < 0 && errno == EINTR)) {
        ++i;
        continue;
      }
      // Ended (or reaped elsewhere, which says nothing of a failure).
      std::string why = done == openers_[i].pid ? OpenerVerdict(status) : "";
      if (!why.empty())
        failures.push_back("No se puede abrir " + openers_[i].page + ": " +
                           why);
      openers_.erase(openers_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return failures;
  }
  bool OpenersRunning() const override { return !openers_.empty(); }

  void MessageBeep() override {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }

 private:
  struct Opener {
    pid_t pid;
    std::string page;
  };

  // Starts the desktop's opener on the page, in a session of its own so that
  // it outlives this program; empty when it runs, else why the page cannot
  // be opened.
  std::string StartOpener(const std::string& path_or_link) {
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
    std::vector<char*> args = {const_cast<char*>("xdg-open"), target.data(),
                               nullptr};
    std::vector<std::string> env_strings = ChildEnvironment(false);
    std::vector<char*> envp;
    for (auto& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawnattr_t attrs;
    ::posix_spawnattr_init(&attrs);
    ::posix_spawnattr_setflags(&attrs, POSIX_SPAWN_SETSID);
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, args[0], nullptr, &attrs, args.data(),
                            envp.data());
    ::posix_spawnattr_destroy(&attrs);
    if (rc != 0) return "no hay un programa para abrirlo (falta xdg-open)";
    openers_.push_back({pid, path_or_link});
    return {};
  }

  std::vector<Opener> openers_;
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

void SetUserTimeSource(unsigned long (*source)()) { UserTimeSource() = source; }

std::vector<std::string> ChildEnvironment(bool hidden) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "SIRVELA_SHOW=", 13) == 0) continue;
    if (std::strncmp(*e, "DESKTOP_STARTUP_ID=", 19) == 0) continue;
    env.emplace_back(*e);
  }
  if (hidden) env.emplace_back("SIRVELA_SHOW=hidden");
  unsigned long time = UserTimeSource() != nullptr ? UserTimeSource()() : 0;
  if (time != 0) {
    static int started = 0;
    env.push_back("DESKTOP_STARTUP_ID=sirvela-" + std::to_string(::getpid()) +
                  "-" + std::to_string(++started) + "_TIME" +
                  std::to_string(time));
  }
  return env;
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
