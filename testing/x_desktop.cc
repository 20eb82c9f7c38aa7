/*
 * Starts and reaps child processes and reads the state of an X display for tests. Each query opens
 * its own display connection, copies what it finds into plain values and closes the connection
 * again, so no X resource outlives a call. The window list comes from a recursive walk of the
 * window tree that reads properties through small typed helpers. The window manager helper goes by
 * a probe window of its own to learn when the manager has begun to frame windows.
 */
#include "testing/x_desktop.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "testing/test_drive.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sirvela::testing {
namespace {

// Names in the order the property stores them. An absent property or one of another type gives an
// empty list; the length of 64 counts 32-bit units, so at most 64 atoms are read.
std::vector<std::string> AtomList(Display* d, Window w, const char* property) {
  std::vector<std::string> names;
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 64, False,
                         XA_ATOM, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    auto* atoms = reinterpret_cast<Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(d, atoms[i]);
      if (name != nullptr) {
        names.emplace_back(name);
        XFree(name);
      }
    }
    XFree(data);
  }
  return names;
}

// `kind` lets the same reader fetch window ids (XA_WINDOW). A missing property, another type or
// another format gives an empty vector.
std::vector<long> Cardinals(Display* d, Window w, const char* property,
                            Atom kind = XA_CARDINAL) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 4096, False,
                         kind, &type, &format, &count, &after,
                         &data) == Success &&
      data != nullptr) {
    // Xlib hands format-32 items over as C longs, 8 bytes each on 64-bit Linux, so reading them as
    // 32-bit integers would give wrong values.
    if (format == 32) {
      auto* longs = reinterpret_cast<long*>(data);
      values.assign(longs, longs + count);
    }
    XFree(data);
  }
  return values;
}

// For properties with one value: none and several both give 0, which a caller can't tell from a
// stored 0.
long Cardinal(Display* d, Window w, const char* property) {
  std::vector<long> values = Cardinals(d, w, property);
  return values.size() == 1 ? values[0] : 0;
}

// The length of 1024 counts 32-bit units, so up to 4096 bytes of text come back.
std::string Utf8Property(Display* d, Window w, const char* property) {
  Atom type;
  int format;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(d, w, XInternAtom(d, property, False), 0, 1024, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (format == 8) text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return text;
}

// Other programs' windows come and go while the tree is walked: an error
// about one that is gone only leaves it out (Xlib's default handler would end
// the test process and leave its children running).
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Depth-first walk. A window without name and process id is not recorded, but its children are
// still visited, which is how clients inside bare frames are found. A recorded parent comes before
// its descendants in `out`.
void Collect(Display* d, Window w, bool parents_mapped,
             std::vector<ClientWindow>* out) {
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(d, w, &attrs)) return;
  bool mapped = parents_mapped && attrs.map_state == IsViewable;
  ClientWindow c;
  c.id = w;
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name != nullptr) {
    c.name = name;
    XFree(name);
  }
  c.pid = Cardinal(d, w, "_NET_WM_PID");
  if (!c.name.empty() || c.pid != 0) {
    c.viewable = mapped;
    Window child;
    // The attributes give a position relative to the parent, which may be a window manager's
    // frame, so the inner corner is translated to root coordinates.
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &c.x, &c.y, &child);
    c.width = attrs.width;
    c.height = attrs.height;
    c.types = AtomList(d, w, "_NET_WM_WINDOW_TYPE");
    c.allowed_actions = AtomList(d, w, "_NET_WM_ALLOWED_ACTIONS");
    c.user_time =
        static_cast<unsigned long>(Cardinal(d, w, "_NET_WM_USER_TIME"));
    c.startup_id = Utf8Property(d, w, "_NET_STARTUP_ID");
    std::vector<long> frame = Cardinals(d, w, "_NET_FRAME_EXTENTS");
    // The property holds left, right, top, bottom in that order; with any other count the extents
    // stay 0.
    if (frame.size() == 4) {
      c.frame_left = static_cast<int>(frame[0]);
      c.frame_right = static_cast<int>(frame[1]);
      c.frame_top = static_cast<int>(frame[2]);
      c.frame_bottom = static_cast<int>(frame[3]);
    }
    XSizeHints hints;
    long supplied = 0;
    // A client may give one limit without the other. The flags tell which fields hold a value, and
    // a limit not given stays 0.
    if (XGetWMNormalHints(d, w, &hints, &supplied)) {
      if (hints.flags & PMinSize)
        c.min_width = hints.min_width, c.min_height = hints.min_height;
      if (hints.flags & PMaxSize)
        c.max_width = hints.max_width, c.max_height = hints.max_height;
    }
    out->push_back(c);
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) Collect(d, children[i], mapped, out);
    if (children != nullptr) XFree(children);
  }
}

}  // namespace

Child::Child(const std::vector<std::string>& argv,
             const std::vector<std::string>& extra_env)
    : pid_(StartProgram(argv, extra_env)) {}

// After Wait has reaped the child pid_ is -1, so a later process that got the same id is not
// killed here. The waitpid keeps a killed child from staying behind as a zombie.
Child::~Child() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Polls every 20 ms. An end by signal gives 128 plus its number, as in a shell: SIGKILL gives 137.
// After a timeout the child still runs and Wait can be called again; once it is reaped, further
// calls return -1 at once.
int Child::Wait(int seconds) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (pid_ > 0) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (std::chrono::steady_clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// Signal 0 delivers nothing and only makes the kernel's checks. Ids of 0 and below are turned away
// first because kill takes them as process groups. An ended child counts as existing until it is
// reaped.
bool ProcessAlive(pid_t pid) { return pid > 0 && ::kill(pid, 0) == 0; }

std::vector<ClientWindow> ClientWindows() {
  std::vector<ClientWindow> out;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return out;
  // Xlib has one error handler for the whole process, so the earlier one must be put back once
  // this connection is closed.
  auto* previous = XSetErrorHandler(IgnoreXError);
  Window root = DefaultRootWindow(d);
  Window r, parent, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, root, &r, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) Collect(d, children[i], true, &out);
    if (children != nullptr) XFree(children);
  }
  XSync(d, False);  // errors still on their way are handled here too
  XCloseDisplay(d);
  XSetErrorHandler(previous);
  return out;
}

bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  // With no colon left, end becomes the length and start passes it, which ends the loop: for
  // "/usr/bin:/bin", 13 long, start goes 0, 9, 14.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

unsigned long FocusedWindow() {
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  // PointerRoot means the focus follows the pointer's screen, not that a window holds it, so it is
  // reported as none.
  if (focus == PointerRoot || focus == 0) focus = 0;
  XCloseDisplay(d);
  return focus;
}

// The window manager keeps this list on the root window; when the property is absent the result is
// empty.
std::vector<unsigned long> StackingOrder() {
  std::vector<unsigned long> order;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return order;
  for (long w : Cardinals(d, DefaultRootWindow(d), "_NET_CLIENT_LIST_STACKING",
                          XA_WINDOW))
    order.push_back(static_cast<unsigned long>(w));
  XCloseDisplay(d);
  return order;
}

WindowManager::WindowManager(const std::string& name) {
  if (!HaveProgram(name)) return;
  std::vector<std::string> argv = {name, "--sm-disable"};
  // Without compositing, as on the desktops of the machines the suite runs
  // on and as Xvfb serves best.
  if (name == "metacity") argv.push_back("--no-composite");
  pid_ = StartProgram(argv, {}, "/dev/null");
  if (pid_ <= 0) return;
  // Up when it manages windows: a probe window, mapped until it is framed.
  // (Having claimed the screen is not enough: a window mapped while it still
  // starts up can stay unmapped.)
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) return;
  Window root = DefaultRootWindow(d);
  Window probe = XCreateSimpleWindow(d, root, 0, 0, 10, 10, 0, 0, 0);
  // 400 rounds of 25 ms give the manager about 10 seconds. The map request is repeated about each
  // half second; on a probe that is already mapped it does nothing.
  for (int i = 0; i < 400 && !running_; ++i) {
    if (i % 20 == 0) {
      XMapWindow(d, probe);
      XSync(d, False);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    XWindowAttributes attrs;
    Window r, parent, *children = nullptr;
    unsigned int n = 0;
    if (XGetWindowAttributes(d, probe, &attrs) &&
        attrs.map_state == IsViewable &&
        XQueryTree(d, probe, &r, &parent, &children, &n)) {
      // Without a manager the probe becomes viewable too, but stays a child of the root. A
      // different parent shows that it has been framed.
      running_ = parent != root;
      if (children != nullptr) XFree(children);
    }
  }
  // When the time runs out running_ stays false, yet pid_ is kept so that the destructor still
  // ends the process.
  XDestroyWindow(d, probe);
  XCloseDisplay(d);
}

WindowManager::~WindowManager() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string Xdotool(const std::vector<std::string>& args) {
  std::vector<std::string> argv = {"/usr/bin/xdotool"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, {}, 30).output;
}

}  // namespace sirvela::testing
