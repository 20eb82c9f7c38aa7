// The suite's windows on the desktops people run: one table of cases over two
// window managers, openbox and metacity (whose focus-stealing prevention is
// the GNOME family's). A window the user starts comes up active with no help
// from the test, a dialog is framed and closes on Alt+F4, windows started
// together keep each other's title bars in view and every title bar stays on
// the screen. Keys and clicks go through the X server (xdotool). Run under a
// private X server (testing/with_xvfb.sh), with the screen size each group
// names in shell/CMakeLists.txt.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_drive.h"
#include "testing/x_desktop.h"

namespace sirvela::testing {
namespace {

using std::chrono::milliseconds;

const std::string kBin = SIRVELA_BIN_DIR;

struct Rect {
  int x, y, w, h;
};

bool Intersect(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

Rect FrameOf(const ClientWindow& c) {
  return {c.x - c.frame_left, c.y - c.frame_top,
          c.width + c.frame_left + c.frame_right,
          c.height + c.frame_top + c.frame_bottom};
}

Rect TitleBarOf(const ClientWindow& c) {
  Rect f = FrameOf(c);
  return {f.x, f.y, f.w, c.frame_top};
}

std::string Where(const ClientWindow& c) {
  return c.name.substr(0, 24) + " at " + std::to_string(c.x) + "," +
         std::to_string(c.y);
}

// A window on the screen whose name holds `title`, once the window manager
// has framed it; an empty one after `seconds`.
ClientWindow WaitForWindow(const std::string& title, int seconds = 30) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    for (const ClientWindow& c : ClientWindows())
      if (c.viewable && c.frame_top > 0 &&
          c.name.find(title) != std::string::npos)
        return c;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return {};
}

// Waits up to `seconds` for the window to have the keyboard focus, and
// tells whether it has it. The test never gives it the focus.
bool ComesUpActive(const ClientWindow& c, int seconds = 10) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (FocusedWindow() == c.id) return true;
    std::this_thread::sleep_for(milliseconds(50));
  }
  return false;
}

bool Allows(const ClientWindow& c, const char* action) {
  return std::count(c.allowed_actions.begin(), c.allowed_actions.end(),
                    action) == 1;
}

// The screen's size.
Rect Screen() {
  std::string out = Xdotool({"getdisplaygeometry"});
  int w = 0, h = 0;
  std::sscanf(out.c_str(), "%d %d", &w, &h);
  return {0, 0, w, h};
}

// Every title bar on the screen, its left end (the caption) at least, and
// whole when the window is not wider than the screen.
void ExpectTitleBarOnTheScreen(const ClientWindow& c) {
  Rect screen = Screen();
  Rect bar = TitleBarOf(c);
  EXPECT_GE(bar.x, 0) << Where(c);
  EXPECT_GE(bar.y, 0) << Where(c);
  EXPECT_LE(bar.y + bar.h, screen.h) << Where(c);
  if (bar.w <= screen.w) {
    EXPECT_LE(bar.x + bar.w, screen.w) << Where(c);
  }
}

class Desktop : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "needs a display";
    if (!HaveProgram("xdotool")) GTEST_SKIP() << "needs xdotool";
    ::unsetenv("SIRVELA_HEADLESS");
    ::unsetenv("SIRVELA_FAST_TIMERS");
    ::unsetenv("SIRVELA_SHOW");
    ::unsetenv("DESKTOP_STARTUP_ID");
    wm_ = std::make_unique<WindowManager>(GetParam());
    if (!wm_->running()) GTEST_SKIP() << "needs " << GetParam();
  }
  void TearDown() override {
    // Programs the menu started live on by themselves.
    for (pid_t pid : strays_) ::kill(pid, SIGTERM);
  }

  // A sample installation with the record editor where the menu looks for
  // it.
  void Install() {
    ProcessResult made = RunProgram(
        {kBin + "/make-sample-install", drive_.root(), "--max-per-state", "1"},
        {});
    ASSERT_EQ(made.status, 0) << made.output;
    ASSERT_EQ(::symlink((kBin + "/cropedit").c_str(),
                        drive_.Host("vnd\\sirv24\\cropedit.exe").c_str()),
              0);
  }

  TempDrive drive_;
  std::unique_ptr<WindowManager> wm_;
  std::vector<pid_t> strays_;
};

// A freshly started menu takes Alt+A N; the record editor it starts comes up
// active, the letters typed land in its crop name and Alt+G saves them.
TEST_P(Desktop, MenuStartsAnEditorThatTakesTheKeys) {
  Install();
  Child menu({kBin + "/suitemenu"});
  ClientWindow menu_window = WaitForWindow("Sirvela 2");
  ASSERT_NE(menu_window.id, 0u);
  ASSERT_TRUE(ComesUpActive(menu_window)) << "the menu";
  Xdotool({"key", "alt+a"});
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "n"});
  ClientWindow editor = WaitForWindow("Datos del Cultivo");
  ASSERT_NE(editor.id, 0u);
  strays_.push_back(static_cast<pid_t>(editor.pid));
  ASSERT_TRUE(ComesUpActive(editor)) << "the editor";
  // Through the desktop's startup notification: the menu gave the editor an
  // identifier with the time of the key press, which its window carries.
  EXPECT_EQ(editor.startup_id.rfind("sirvela-", 0), 0u) << editor.startup_id;
  EXPECT_EQ(editor.startup_id.substr(editor.startup_id.rfind("_TIME")),
            "_TIME" + std::to_string(editor.user_time));
  Xdotool({"type", "TRIGO"});
  Xdotool({"key", "alt+g"});
  const std::string record = "vnd\\sirv24\\cu0001.cul";
  std::string text;
  for (int i = 0; i < 200 && text.find("TRIGO") == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(50));
    text = drive_.Read(record);
  }
  // The name is the record's second line.
  size_t line2 = text.find("\r\n") + 2;
  EXPECT_NE(text.substr(line2, text.find("\r\n", line2) - line2).find("TRIGO"),
            std::string::npos)
      << text;
  EXPECT_EQ(menu.Wait(0), -1) << "the menu ended";
}

// The tip of the day and the installation finish are ordinary dialogs: a
// title bar, a close box, no maximising (metacity offers no minimising
// either; openbox does, for every dialog). Started beside the menu, each
// comes up active; Alt+Tab goes to the menu and back; Alt+F4 ends it.
TEST_P(Desktop, DialogsAreFramedActiveAndCloseOnAltF4) {
  drive_.Write("vnd\\sirv24\\tips1.txt", CrLf({"Una sugerencia."}));
  drive_.Write("vnd\\sirv24\\go.sh", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(drive_.Host("vnd\\sirv24\\go.sh").c_str(), 0755), 0);
  Child menu({kBin + "/suitemenu"});
  ClientWindow menu_window = WaitForWindow("Sirvela 2");
  ASSERT_TRUE(ComesUpActive(menu_window)) << "the menu";
  struct Case {
    std::vector<std::string> argv;
    const char* title;
  } cases[] = {
      {{kBin + "/dailytip", "vnd\\sirv24"}, "Sugerencia del D"},
      {{kBin + "/setupwiz", "Suite", "vnd\\sirv24", "\\go.sh"}, "Instalaci"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Child dialog(c.argv);
    ClientWindow w = WaitForWindow(c.title);
    ASSERT_NE(w.id, 0u);
    EXPECT_TRUE(ComesUpActive(w));
    EXPECT_EQ(w.types,
              (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"}));
    EXPECT_GE(w.frame_top, 10);  // a title bar
    EXPECT_TRUE(Allows(w, "_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(Allows(w, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    if (std::string(GetParam()) == "metacity") {
      EXPECT_FALSE(Allows(w, "_NET_WM_ACTION_MINIMIZE"));
    }
    Xdotool({"key", "alt+Tab"});
    for (int i = 0; i < 100 && FocusedWindow() != menu_window.id; ++i)
      std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(FocusedWindow(), menu_window.id) << "Alt+Tab";
    Xdotool({"key", "alt+Tab"});
    EXPECT_TRUE(ComesUpActive(w, 5)) << "Alt+Tab back";
    Xdotool({"key", "alt+F4"});
    EXPECT_EQ(dialog.Wait(10), 0) << "Alt+F4";
  }
}

// The focus is the user's to give: a window whose start is older than the
// user's last action in the active window does not take it (metacity judges
// by the window's user time; openbox only by the startup records of a
// launcher, which the suite's starters do not write).
TEST_P(Desktop, AWindowStartedBeforeTheUserMovedOnStaysInactive) {
  if (std::string(GetParam()) != "metacity") GTEST_SKIP() << "openbox";
  drive_.Write("vnd\\sirv24\\tips1.txt", CrLf({"Una sugerencia."}));
  Child menu({kBin + "/suitemenu"});
  ClientWindow menu_window = WaitForWindow("Sirvela 2");
  ASSERT_TRUE(ComesUpActive(menu_window)) << "the menu";
  Xdotool({"key", "alt+a"});  // the user works in the menu
  Xdotool({"key", "Escape"});
  Child tip({kBin + "/dailytip", "vnd\\sirv24"},
            {"DESKTOP_STARTUP_ID=old-start_TIME1"});
  ClientWindow w = WaitForWindow("Sugerencia del D");
  ASSERT_NE(w.id, 0u);
  EXPECT_EQ(w.startup_id, "old-start_TIME1");
  EXPECT_EQ(w.user_time, 1u);
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(FocusedWindow(), menu_window.id);
}

// Keeps every processor busy while it lives.
class Load {
 public:
  Load() {
    unsigned n = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i) {
      pid_t pid = ::fork();
      if (pid == 0) {
        volatile unsigned long k = 0;
        while (true) k = k + 1;
      }
      if (pid > 0) spinners_.push_back(pid);
    }
  }
  ~Load() {
    for (pid_t pid : spinners_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  }
  Load(const Load&) = delete;
  Load& operator=(const Load&) = delete;

 private:
  std::vector<pid_t> spinners_;
};

// Three record editors started together, with every processor busy, five
// times: no window covers another's title bar, and every title bar is on
// the screen (the cascade may run past the bottom edge of the screen).
TEST_P(Desktop, ThreeEditorsStartedTogetherKeepTheirTitleBarsInView) {
  drive_.Write("vnd\\sirv24\\conf1b.txt",
               "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<ClientWindow> shown;
    {
      Load load;
      std::vector<std::unique_ptr<Child>> editors;
      for (int i = 0; i < 3; ++i)
        editors.push_back(std::make_unique<Child>(
            std::vector<std::string>{kBin + "/cropedit"}));
      for (int i = 0; i < 1200 && shown.size() < 3; ++i) {
        std::this_thread::sleep_for(milliseconds(50));
        shown.clear();
        for (const ClientWindow& c : ClientWindows())
          if (c.viewable && c.frame_top > 0 &&
              c.name.find("Datos del Cultivo") != std::string::npos)
            shown.push_back(c);
      }
      ASSERT_EQ(shown.size(), 3u);
      std::this_thread::sleep_for(milliseconds(300));
      shown.clear();
      for (const ClientWindow& c : ClientWindows())
        if (c.viewable && c.name.find("Datos del Cultivo") != std::string::npos)
          shown.push_back(c);
      ASSERT_EQ(shown.size(), 3u);
      std::vector<unsigned long> order = StackingOrder();
      auto level = [&](const ClientWindow& c) {
        return std::find(order.begin(), order.end(), c.id) - order.begin();
      };
      for (const ClientWindow& lower : shown) {
        ExpectTitleBarOnTheScreen(lower);
        for (const ClientWindow& upper : shown)
          if (level(upper) > level(lower)) {
            EXPECT_FALSE(Intersect(FrameOf(upper), TitleBarOf(lower)))
                << Where(upper) << " covers the title bar of " << Where(lower);
          }
      }
    }
    // The editors end before the next round.
  }
}

// On a small screen (800x600) the largest dialogs keep their title bars on
// the screen.
TEST_P(Desktop, LargeDialogsKeepTheirTitleBarsOnASmallScreen) {
  drive_.Write("vnd\\sirv24\\conf1b.txt",
               "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  struct Case {
    const char* program;
    const char* title;
  } cases[] = {
      {"runprefs", "Configurar Sirvela"},
      {"cropedit", "Datos del Cultivo"},
      {"stationcfg", "Metodos para estimar Pe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    Child dialog({kBin + "/" + c.program});
    ClientWindow w = WaitForWindow(c.title);
    ASSERT_NE(w.id, 0u);
    std::this_thread::sleep_for(milliseconds(300));
    for (const ClientWindow& now : ClientWindows())
      if (now.id == w.id) w = now;
    ExpectTitleBarOnTheScreen(w);
    EXPECT_TRUE(ComesUpActive(w));
  }
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, Desktop,
                         ::testing::Values("openbox", "metacity"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
}  // namespace sirvela::testing
