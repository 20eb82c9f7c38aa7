// The shell programs with real windows: run under a private X server
// (testing/with_xvfb.sh), never headless.

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testing/test_drive.h"
#include "testing/test_jpeg.h"
#include "testing/x_desktop.h"

// Last: Xlib's macros clash with names in the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace sirvela::shell {
namespace {

using sirvela::testing::Child;
using sirvela::testing::ClientWindow;
using sirvela::testing::CrLf;
using sirvela::testing::TempDrive;

const std::string kBin = SIRVELA_BIN_DIR;

// Red-ish and blue-ish pixels on the whole screen.
struct Colours {
  long red = 0, blue = 0, other = 0;
};

Colours CountScreenColours() {
  Colours c;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return c;
  Window root = DefaultRootWindow(display);
  XWindowAttributes attrs;
  XGetWindowAttributes(display, root, &attrs);
  XImage* image =
      XGetImage(display, root, 0, 0, static_cast<unsigned>(attrs.width),
                static_cast<unsigned>(attrs.height), AllPlanes, ZPixmap);
  if (image != nullptr) {
    auto shift_of = [](unsigned long mask) {
      int s = 0;
      while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++s;
      return s;
    };
    int rs = shift_of(image->red_mask), gs = shift_of(image->green_mask),
        bs = shift_of(image->blue_mask);
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        int r = static_cast<int>((p & image->red_mask) >> rs);
        int g = static_cast<int>((p & image->green_mask) >> gs);
        int b = static_cast<int>((p & image->blue_mask) >> bs);
        if (r > 160 && g < 90 && b < 90) {
          ++c.red;
        } else if (b > 160 && r < 90 && g < 110) {
          ++c.blue;
        } else {
          ++c.other;
        }
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return c;
}

bool WaitForFile(const TempDrive& drive, const std::string& path, int seconds) {
  for (int i = 0; i < seconds * 50; ++i) {
    if (drive.Exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class Windows : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "needs a display";
    ::unsetenv("SIRVELA_HEADLESS");
    ::unsetenv("SIRVELA_FAST_TIMERS");
    ::unsetenv("SIRVELA_SHOW");
  }
  // A small installation: run configuration with a 1 s pause, links, tips,
  // the product picture (left half red, right half blue) and one program.
  void WriteInstallation(const TempDrive& drive) {
    drive.Write("vnd\\sirv24\\conf01.txt",
                CrLf({"CONF01_SIRV2", "*", "9", "   2   8", "  1", "  0", "  1",
                      "  1", "  1", " 1", "  1", "1"}));
    drive.Write("vnd\\sirv24\\sites.txt",
                CrLf({"http://a.example/", "", "", ""}));
    drive.Write("vnd\\sirv24\\tips1.txt", CrLf({"Una sugerencia."}));
    drive.Write("vnd\\sirv24\\portada.jpg",
                sirvela::testing::EncodeJpeg(sirvela::testing::TwoColourPicture(
                    200, 120, 0xE01010, 0x1010E0)));
    drive.Write("vnd\\sirv24\\YEARDATA.EXE", "");
  }
};

TEST_F(Windows, MenuStartedWithExitEndsWithStatus0) {
  TempDrive drive;
  WriteInstallation(drive);
  auto result =
      sirvela::testing::RunProgram({kBin + "/suitemenu", "exit"}, {}, 60);
  EXPECT_EQ(result.status, 0) << result.output;
}

TEST_F(Windows, MenuShowsItsWindowAndClosesOnTheStopFile) {
  TempDrive drive;
  WriteInstallation(drive);
  drive.Write("vnd\\sirv24\\salir.txt", "");
  auto start = std::chrono::steady_clock::now();
  auto result =
      sirvela::testing::RunProgram({kBin + "/suitemenu", "beep"}, {}, 60);
  EXPECT_EQ(result.status, 0) << result.output;
  // The stop file is seen at the first tick, one second (line 12) after start.
  EXPECT_GE(std::chrono::steady_clock::now() - start,
            std::chrono::milliseconds(900));
}

TEST_F(Windows, StartUpScreenShowsThePictureThenStartsTheMenu) {
  TempDrive drive;
  WriteInstallation(drive);
  // The installed menu: records that it was started, then runs the real one.
  std::string menu = drive.Host("vnd\\sirv24\\suitemenu.exe");
  drive.Write("vnd\\sirv24\\suitemenu.exe",
              "#!/bin/sh\necho \"args:$#\" > "
              "\"$SIRVELA_DRIVE_C/menu-started.txt\"\nexec " +
                  kBin + "/suitemenu exit\n");
  ASSERT_EQ(::chmod(menu.c_str(), 0755), 0);

  Colours before = CountScreenColours();
  Child openscreen({kBin + "/openscreen"});
  // Look at the screen until the picture is there; on a busy machine the
  // window may take a while to appear. The menu starts 5 s after the window.
  Colours shown;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline &&
         !drive.Exists("menu-started.txt")) {
    shown = CountScreenColours();
    if (shown.red > 50000 && shown.blue > 50000) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_EQ(openscreen.Wait(60), 0);
  ASSERT_TRUE(WaitForFile(drive, "menu-started.txt", 30));
  EXPECT_EQ(drive.Read("menu-started.txt"), "args:0\n");

  // The picture is stretched over 480 x 270 pixels: half of it red, half blue.
  EXPECT_EQ(before.red, 0);
  EXPECT_GT(shown.red, 50000);
  EXPECT_GT(shown.blue, 50000);
}

TEST_F(Windows, StartUpScreenWithoutPictureStillStartsTheMenu) {
  TempDrive drive;
  WriteInstallation(drive);
  drive.Write("vnd\\sirv24\\portada.jpg", "damaged");
  drive.Write(
      "vnd\\sirv24\\suitemenu.exe",
      "#!/bin/sh\necho started > \"$SIRVELA_DRIVE_C/menu-started.txt\"\n");
  std::string menu = drive.Host("vnd\\sirv24\\suitemenu.exe");
  ASSERT_EQ(::chmod(menu.c_str(), 0755), 0);
  Child openscreen({kBin + "/openscreen"});
  EXPECT_EQ(openscreen.Wait(60), 0);
  EXPECT_TRUE(WaitForFile(drive, "menu-started.txt", 30));
}

// The process id written by a script, once it is there whole.
pid_t ReadPid(const TempDrive& drive, const std::string& path) {
  for (int i = 0; i < 1000; ++i) {
    std::string text = drive.Read(path);
    if (!text.empty() && text.back() == '\n') return std::atoi(text.c_str());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}

// The window of a process, looked for while the process runs (at most
// `seconds`); an empty id when it has none.
ClientWindow WindowOf(pid_t pid, int seconds, bool want_mapped) {
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  ClientWindow found;
  while (std::chrono::steady_clock::now() < deadline &&
         sirvela::testing::ProcessAlive(pid)) {
    for (const ClientWindow& w : sirvela::testing::ClientWindows())
      if (w.pid == pid && (w.viewable || !want_mapped)) found = w;
    if (found.id != 0 && (found.viewable || !want_mapped)) return found;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return found;
}

// "&Configurar" starts a batch file hidden, and the windowed program that the
// batch file starts shows its window; "&Reporte" starts its program hidden,
// and that program keeps its window hidden. Both through the real menu and
// the real program start.
TEST_F(Windows, MenuHiddenStartHidesTheStartedProgramOnly) {
  TempDrive drive;
  WriteInstallation(drive);
  drive.Write("vnd\\sirv24\\runprefs.EXE", "");
  drive.Write("vnd\\sirv24\\cropsoilsel.EXE", "");
  drive.Write("vnd\\sirv24\\conf01.bat",
              "\"" + kBin +
                  "/holdwin\" 20000 2>\"$SIRVELA_DRIVE_C/shown.err\" &\n"
                  "echo $! > \"$SIRVELA_DRIVE_C/shown.pid\"\nwait\n");
  drive.Write("vnd\\sirv24\\STATIONSHEET.EXE",
              "#!/bin/sh\necho $$ > \"$SIRVELA_DRIVE_C/hidden.pid\"\n"
              "exec \"" +
                  kBin + "/holdwin\" 20000\n");
  ASSERT_EQ(::chmod(drive.Host("vnd\\sirv24\\STATIONSHEET.EXE").c_str(), 0755),
            0);
  drive.Write("menu.txt", "menu Configurar1\nmenu Reporte1\nhalt\n");
  auto result = sirvela::testing::RunProgram(
      {kBin + "/suitemenu"}, {"SIRVELA_UI_SCRIPT=" + drive.Host("menu.txt")},
      60);
  EXPECT_EQ(result.status, 0) << result.output;

  pid_t shown = ReadPid(drive, "shown.pid");
  pid_t hidden = ReadPid(drive, "hidden.pid");
  ASSERT_GT(shown, 0);
  ASSERT_GT(hidden, 0);
  ClientWindow window = WindowOf(shown, 30, true);
  EXPECT_TRUE(window.viewable)
      << "the program the batch file started; running "
      << sirvela::testing::ProcessAlive(shown) << "; menu: " << result.output
      << "; program: " << drive.Read("shown.err");
  // The hidden program runs, with no window on the screen.
  EXPECT_TRUE(sirvela::testing::ProcessAlive(hidden));
  EXPECT_FALSE(WindowOf(hidden, 3, true).viewable);
  EXPECT_TRUE(sirvela::testing::ProcessAlive(hidden));
  ::kill(shown, SIGTERM);
  ::kill(hidden, SIGTERM);
}

// Tool windows are ordinary windows (a window manager gives a utility window
// no focus when it opens); windows of fixed size cannot be resized or
// maximised; the tip of the day and the installation finish are dialogs
// that ask for a close box alone (desktop_xvfb_test.cc looks at them under
// each window manager).
TEST_F(Windows, WindowHintsForToolAndFixedWindows) {
  TempDrive drive;
  WriteInstallation(drive);
  drive.Write("vnd\\sirv24\\go.sh", "#!/bin/sh\n");
  ASSERT_EQ(::chmod(drive.Host("vnd\\sirv24\\go.sh").c_str(), 0755), 0);
  sirvela::testing::WindowManager wm;
  Child pause({kBin + "/holdwin", "20000"});       // a tool window
  Child batch({kBin + "/yeardata"});               // its box
  Child tip({kBin + "/dailytip", "vnd\\sirv24"});  // close box only
  Child setup({kBin + "/setupwiz", "Suite", "vnd\\sirv24", "\\go.sh"});
  ClientWindow tool = WindowOf(pause.pid(), 30, true);
  // On this small installation the batch program opens its error box: a
  // window of fixed size, and a dialog.
  ClientWindow fixed = WindowOf(batch.pid(), 30, true);
  ClientWindow tip_window = WindowOf(tip.pid(), 30, true);
  ClientWindow setup_window = WindowOf(setup.pid(), 30, true);
  ASSERT_TRUE(tool.viewable);
  ASSERT_TRUE(fixed.viewable);
  ASSERT_TRUE(tip_window.viewable);
  ASSERT_TRUE(setup_window.viewable);
  EXPECT_TRUE(tool.types.empty());
  for (const ClientWindow& w : {fixed, tip_window, setup_window})
    EXPECT_EQ(w.types,
              (std::vector<std::string>{"_NET_WM_WINDOW_TYPE_DIALOG"}));
  auto allows = [](const ClientWindow& w, const char* action) {
    return std::count(w.allowed_actions.begin(), w.allowed_actions.end(),
                      action) == 1;
  };
  for (const ClientWindow& w : {tool, fixed, tip_window, setup_window}) {
    SCOPED_TRACE(w.name);
    EXPECT_GT(w.min_width, 0);
    EXPECT_EQ(w.min_width, w.max_width);
    EXPECT_EQ(w.min_height, w.max_height);
    if (!wm.running()) continue;
    // What the window manager allows.
    for (const char* action :
         {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
          "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_FALSE(allows(w, action)) << action;
    EXPECT_TRUE(allows(w, "_NET_WM_ACTION_CLOSE"));
  }
}

// "Eficiencia Termica y Hfr" starts two crop tools at once, whose windows
// would open at the same place: the second opens a step down and to the
// right, so both show, on the screen.
TEST_F(Windows, CascadeOfTwoToolsStartedTogether) {
  TempDrive drive;
  auto made = sirvela::testing::RunProgram(
      {kBin + "/make-sample-install", drive.root(), "--max-per-state", "1"},
      {});
  ASSERT_EQ(made.status, 0) << made.output;
  for (const char* tool : {"thermeff", "chillhours"})
    ASSERT_EQ(
        ::symlink(
            (kBin + "/" + tool).c_str(),
            drive.Host(std::string("vnd\\sirv24\\") + tool + ".exe").c_str()),
        0);
  drive.Write("menu.txt", "menu EficienciaTermica1\nhalt\n");
  sirvela::testing::WindowManager wm;
  std::string path = std::getenv("PATH");
  ::setenv("PATH", drive.root().c_str(), 1);  // no results page opened
  auto menu = sirvela::testing::RunProgram(
      {kBin + "/suitemenu"}, {"SIRVELA_UI_SCRIPT=" + drive.Host("menu.txt")},
      60);
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_EQ(menu.status, 0) << menu.output;

  // Both windows on the screen at once (each run lasts a few seconds).
  ClientWindow first, second;  // thermeff's, chillhours'
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline &&
         (!first.viewable || !second.viewable)) {
    first = second = ClientWindow();
    for (const ClientWindow& w : sirvela::testing::ClientWindows()) {
      if (w.name.find("Eficiencia Termica") != std::string::npos) first = w;
      if (w.name.find("Horas Frio") != std::string::npos) second = w;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(first.viewable);
  ASSERT_TRUE(second.viewable);
  EXPECT_EQ(first.width, second.width);  // both would stand at the centre
  int dx = std::abs(first.x - second.x), dy = std::abs(first.y - second.y);
  EXPECT_GE(dx, 24) << first.x << "," << first.y << " " << second.x << ","
                    << second.y;
  EXPECT_EQ(dx, dy);  // one step down and to the right
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  int screen_w = DisplayWidth(display, DefaultScreen(display));
  int screen_h = DisplayHeight(display, DefaultScreen(display));
  XCloseDisplay(display);
  for (const ClientWindow& w : {first, second}) {
    EXPECT_GE(w.x, 0);
    EXPECT_GE(w.y, 0);
    EXPECT_LE(w.x + w.width, screen_w);
    EXPECT_LE(w.y + w.height, screen_h);
  }
  // The runs end by themselves, before their drive goes.
  for (int i = 0; i < 600; ++i) {
    bool shown = false;
    for (const ClientWindow& w : sirvela::testing::ClientWindows())
      shown = shown || w.id == first.id || w.id == second.id;
    if (!shown) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

TEST_F(Windows, PauseAndTipWindowsEndByThemselves) {
  TempDrive drive;
  WriteInstallation(drive);
  Child holdwin({kBin + "/holdwin", "1500"});
  Child dailytip({kBin + "/dailytip",
                  "vnd\\nowhere"});  // missing tip file: ends after 4.3 s
  EXPECT_EQ(holdwin.Wait(60), 0);
  EXPECT_EQ(dailytip.Wait(60), 1);
}

TEST_F(Windows, InstallationFinishStartsTheProgramAndSavesItsLog) {
  TempDrive drive;
  WriteInstallation(drive);
  drive.Write("vnd\\sirv24\\SETUPWIZ.exe", "");
  drive.Write("vnd\\sirv24\\go.sh",
              "#!/bin/sh\necho go > \"$SIRVELA_DRIVE_C/started.txt\"\n");
  std::string go = drive.Host("vnd\\sirv24\\go.sh");
  ASSERT_EQ(::chmod(go.c_str(), 0755), 0);
  // Started by its path below the drive, as an installer would.
  std::string self = drive.Host("vnd\\sirv24\\SETUPWIZ.exe");
  ASSERT_EQ(::unlink(self.c_str()), 0);
  ASSERT_EQ(::symlink((kBin + "/setupwiz").c_str(), self.c_str()), 0);
  Child setupwiz({self, "Suite", "vnd\\sirv24", "\\go.sh"});
  EXPECT_TRUE(WaitForFile(drive, "started.txt", 30));
  EXPECT_EQ(setupwiz.Wait(60), 0);
  std::string log = drive.Read("vnd\\sirv24\\err1.txt");
  EXPECT_NE(
      log.find("\r\nC:\\VND\\SIRV24\\\r\nPROCESO DE INSTALACION TERMINADO\r\n"),
      std::string::npos)
      << log;
}

}  // namespace
}  // namespace sirvela::shell
