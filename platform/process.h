#ifndef SIRVELA_PLATFORM_PROCESS_H_
#define SIRVELA_PLATFORM_PROCESS_H_

#include <memory>
#include <string>
#include <vector>

namespace sirvela::platform {

enum class ShowMode { kNormal, kHidden };

// Splits a Windows command line into arguments by the Windows rules: blanks
// separate, double quotes group, 2n backslashes before a quote give n and
// toggle quoting, 2n+1 give n and a literal quote; other backslashes are kept.
std::vector<std::string> SplitCommandLine(const std::string& command_line);

// Starts programs, opens documents and sounds the beep. Programs never learn
// whether a start failed (as the originals never did).
class Launcher {
 public:
  virtual ~Launcher() = default;
  // Starts a command line and returns at once. The program path is mapped as a
  // Windows path and the arguments go to the system as UTF-8; ".bat" files run
  // through /bin/sh; a hidden show mode reaches the started program (not a
  // batch file, which has no window) as SIRVELA_SHOW=hidden, and nothing that
  // program starts in turn. Never runs a shell command string.
  virtual void WinExec(const std::string& command_line, ShowMode mode) = 0;
  // Opens a document or link with the desktop's default program and returns
  // at once. Returns what went wrong, naming the page, for the caller to show
  // when that is known at once (no display, no such file, no opener), else an
  // empty text (also for an empty text: nothing to open). The opener runs on
  // by itself; OpenFailures tells when it fails.
  virtual std::string ShellOpen(const std::string& path_or_link) = 0;
  // The openers started by ShellOpen that ended with a failure since the last
  // call, however late, each as the text naming its page. Never waits: an
  // opener that has not failed is a page opening.
  virtual std::vector<std::string> OpenFailures() = 0;
  // True while an opener started by ShellOpen may still fail.
  virtual bool OpenersRunning() const = 0;
  virtual void MessageBeep() = 0;
};

// The launcher in use (the real one unless a test installed another).
Launcher& CurrentLauncher();
// Installs a launcher for tests; nullptr restores the real one.
void SetLauncherForTest(Launcher* launcher);

// Records every call instead of acting.
class RecordingLauncher : public Launcher {
 public:
  struct Call {
    std::string what;  // "exec", "open" or "beep"
    std::string argument;
    ShowMode mode = ShowMode::kNormal;
  };
  void WinExec(const std::string& command_line, ShowMode mode) override {
    calls.push_back({"exec", command_line, mode});
  }
  std::string ShellOpen(const std::string& path) override {
    calls.push_back({"open", path, ShowMode::kNormal});
    return open_failure;
  }
  std::vector<std::string> OpenFailures() override {
    std::vector<std::string> failures;
    failures.swap(late_failures);
    return failures;
  }
  bool OpenersRunning() const override { return !late_failures.empty(); }
  void MessageBeep() override {
    calls.push_back({"beep", "", ShowMode::kNormal});
  }
  std::vector<Call> calls;
  std::string open_failure;  // what ShellOpen answers
  // What OpenFailures answers next (an opener that failed later).
  std::vector<std::string> late_failures;
};

// Startup notification, the desktop's way to let a window the user asked
// for come up active: every program the real launcher starts (and the page
// opener) gets its own DESKTOP_STARTUP_ID ("sirvela-<pid>-<n>_TIME<t>"),
// where t is what `source` answers, the X server's time of the user's last
// key press or click in this program (or of its start). The window backend
// installs the source; without one, or while it answers 0, no identifier is
// passed, and none inherited either.
void SetUserTimeSource(unsigned long (*source)());

// The environment the real launcher gives a program it starts: this one's,
// without SIRVELA_SHOW (added as SIRVELA_SHOW=hidden for `hidden`) and
// without any DESKTOP_STARTUP_ID but a fresh one.
std::vector<std::string> ChildEnvironment(bool hidden);

// The argument vector the real launcher would start for a command line
// (program mapped to a host path; ".bat" files behind /bin/sh).
std::vector<std::string> HostArgv(const std::string& command_line);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_PROCESS_H_
