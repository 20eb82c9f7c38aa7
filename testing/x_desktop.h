#ifndef SIRVELA_TESTING_X_DESKTOP_H_
#define SIRVELA_TESTING_X_DESKTOP_H_

// Helpers for tests that look at real windows on the X display named by
// DISPLAY (a private Xvfb, see testing/with_xvfb.sh): child processes, the
// windows on the screen and their properties, a window manager, xdotool.

#include <sys/types.h>

#include <string>
#include <vector>

namespace sirvela::testing {

// A program started without waiting for it; killed when still running at
// destruction.
class Child {
 public:
  explicit Child(const std::vector<std::string>& argv,
                 const std::vector<std::string>& extra_env = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  pid_t pid() const { return pid_; }
  // Exit status, or -1 when it did not end within `seconds`.
  int Wait(int seconds);

 private:
  pid_t pid_ = -1;
};

// True while a process with this id exists.
bool ProcessAlive(pid_t pid);

// A top-level window of a client as the X server holds it.
struct ClientWindow {
  unsigned long id = 0;
  std::string name;                          // WM_NAME
  long pid = 0;                              // _NET_WM_PID, 0 when not set
  bool viewable = false;                     // mapped, and its parents too
  std::vector<std::string> types;            // _NET_WM_WINDOW_TYPE atom names
  std::vector<std::string> allowed_actions;  // _NET_WM_ALLOWED_ACTIONS
  int min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  // What the window manager drew around it (_NET_FRAME_EXTENTS); the top
  // holds the title bar.
  int frame_left = 0, frame_right = 0, frame_top = 0, frame_bottom = 0;
  // Startup notification: _NET_STARTUP_ID, and _NET_WM_USER_TIME (0 when
  // not set).
  std::string startup_id;
  unsigned long user_time = 0;
  // Where its inside stands on the screen, and its size.
  int x = 0, y = 0, width = 0, height = 0;
};

// Every window of the display that carries a name or a process id (a window
// manager's frames are looked through).
std::vector<ClientWindow> ClientWindows();

// Runs a window manager while it lives (openbox or metacity), when it is
// installed; running() tells whether it came up.
class WindowManager {
 public:
  explicit WindowManager(const std::string& name = "openbox");
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return running_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  bool running_ = false;
};

// The window that has the keyboard focus (the client window inside a
// frame), 0 when none.
unsigned long FocusedWindow();

// The managed windows from the bottom of the stack to the top
// (_NET_CLIENT_LIST_STACKING).
std::vector<unsigned long> StackingOrder();

// True when a program of this name is on the PATH.
bool HaveProgram(const std::string& name);

// Runs xdotool with these arguments; returns its standard output.
std::string Xdotool(const std::vector<std::string>& args);

}  // namespace sirvela::testing

#endif  // SIRVELA_TESTING_X_DESKTOP_H_
