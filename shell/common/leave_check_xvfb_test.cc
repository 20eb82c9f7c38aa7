// The leave checks of the dialogs through their real windows, as a user meets
// them: a window manager (openbox) hands out the focus as on a desktop,
// xdotool moves the pointer and presses keys through the X server, and the
// dialog's trace (SIRVELA_UI_TRACE) tells which leave checks ran and which
// boxes opened. Run under a private X server (testing/with_xvfb.sh).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cropclim/common/crop_record.h"
#include "platform/ui/application.h"
#include "shell/cropedit/cropedit_form.h"
#include "shell/cropsoilsel/cropsoilsel_form.h"
#include "shell/runprefs/runprefs_form.h"
#include "shell/soiledit/soiledit_form.h"
#include "testing/test_drive.h"
#include "testing/x_desktop.h"

namespace sirvela::testing {
namespace {

namespace ui = platform::ui;
using std::chrono::milliseconds;

const std::string kBin = SIRVELA_BIN_DIR;

std::string Flags(int count, int set_every) {
  std::string line;
  for (int k = 1; k <= count; ++k)
    line += set_every > 0 && k % set_every == 0 ? "  1" : "  0";
  return line;
}

std::string RunConfiguration(const std::string& months) {
  return CrLf({"CONF01_SIRV2", "*", "9", months, Flags(49, 2), Flags(23, 3),
               Flags(14, 1), Flags(12, 4), Flags(8, 8), " 1", Flags(33, 5),
               "65"});
}

class LeaveCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "needs a display";
    if (!HaveProgram("xdotool")) GTEST_SKIP() << "needs xdotool";
    ::unsetenv("SIRVELA_HEADLESS");
    ::unsetenv("SIRVELA_FAST_TIMERS");
    ::unsetenv("SIRVELA_SHOW");
    wm_ = std::make_unique<WindowManager>();
    if (!wm_->running()) GTEST_SKIP() << "needs a window manager (openbox)";
    trace_ = drive_.Host("c:\\trace.txt");
  }

  // Starts a dialog and waits until its window is up and has the focus;
  // returns the window id.
  std::string Start(const std::string& program, const std::string& title,
                    const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv = {kBin + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    dialog_ = std::make_unique<Child>(
        argv, std::vector<std::string>{"SIRVELA_UI_TRACE=" + trace_});
    std::string id;
    for (int i = 0; i < 600 && id.empty(); ++i) {
      std::string out = Xdotool({"search", "--onlyvisible", "--name", title});
      if (!out.empty() && out[0] >= '0' && out[0] <= '9')
        id = out.substr(0, out.find('\n'));
      else
        std::this_thread::sleep_for(milliseconds(50));
    }
    if (id.empty()) {
      std::string seen;
      for (const ClientWindow& c : ClientWindows())
        seen += " [" + c.name + (c.viewable ? " shown" : "") + "]";
      ADD_FAILURE() << "no window " << title << "; status " << dialog_->Wait(0)
                    << "; window manager alive " << ProcessAlive(wm_->pid())
                    << "; windows:" << seen;
    }
    for (int i = 0; i < 600 && Focused() != id; ++i) {
      if (i % 20 == 0) Xdotool({"windowactivate", id});
      std::this_thread::sleep_for(milliseconds(50));
    }
    EXPECT_EQ(Focused(), id);
    return id;
  }

  static std::string Focused() {
    std::string out = Xdotool({"getwindowfocus"});
    return out.substr(0, out.find('\n'));
  }

  // A real click into a control, at the middle of its bounds; returns once
  // the control has the focus.
  void Click(const std::string& window, const ui::Control& c) {
    Xdotool({"mousemove", "--window", window,
             std::to_string(c.Left + c.Width / 2),
             std::to_string(c.Top + c.Height / 2), "click", "1"});
    for (int i = 0; i < 600; ++i) {
      std::string last;
      for (const std::string& line : Trace())
        if (line.rfind("focus ", 0) == 0) last = line;
      if (last == "focus " + c.name()) return;
      std::this_thread::sleep_for(milliseconds(50));
    }
    ADD_FAILURE() << "the focus did not reach " << c.name();
  }

  // Clears the field that has the focus and types a text into it.
  void Retype(const std::string& text) {
    Xdotool({"key", "End"});
    Xdotool({"key", "--repeat", "8", "BackSpace"});
    Xdotool({"type", text});
  }

  // The leave checks run and the boxes opened, in order.
  std::vector<std::string> Trace() const {
    std::vector<std::string> lines;
    std::ifstream in(trace_);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
  }
  std::vector<std::string> Checks() const {
    std::vector<std::string> checks;
    for (const std::string& line : Trace())
      if (line.rfind("focus ", 0) != 0) checks.push_back(line);
    return checks;
  }

  // Waits until `count` checks and boxes are traced (or several seconds have
  // passed), then a little longer, so that one too many would show.
  std::vector<std::string> ChecksAfter(size_t count) const {
    for (int i = 0; i < 400 && Checks().size() < count; ++i)
      std::this_thread::sleep_for(milliseconds(50));
    std::this_thread::sleep_for(milliseconds(800));
    return Checks();
  }

  // Expects the checks and boxes so far and then the box `text`, and
  // presses its button.
  void AnswerBox(const std::string& main_window, std::vector<std::string>* want,
                 const std::string& text) {
    want->push_back("box " + text);
    EXPECT_EQ(ChecksAfter(want->size()), *want);
    CloseBox(main_window);
  }

  // Presses a key (Enter: its default button) in the message box that is
  // up, once it has the focus.
  void CloseBox(const std::string& main_window,
                const std::string& key = "Return") {
    for (int i = 0; i < 400; ++i) {
      std::string focus = Focused();
      if (!focus.empty() && focus != main_window) break;
      std::this_thread::sleep_for(milliseconds(50));
    }
    Xdotool({"key", key});
  }

  TempDrive drive_;
  std::string trace_;
  std::unique_ptr<WindowManager> wm_;
  std::unique_ptr<Child> dialog_;
};

// One out-of-range month window: the leave check runs once and shows its
// boxes once each; the focus that each box takes and gives back is no leave.
TEST_F(LeaveCheck, RunPrefsShowsTheBoxesOfOneLeaveOnce) {
  const std::string conf = "c:\\vnd\\sirv24\\conf01.txt";
  drive_.Write(conf, RunConfiguration("   2  12"));
  ui::Application::ResetForTest();
  shell::runprefs::TForm1 form;  // where the controls stand
  std::string w = Start("runprefs", "Configurar Sirvela");

  Click(w, form.EMesf);  // leaves EMesi: months 2 and 12 are fine
  Retype("8");
  Click(w, form.EMesi);  // leaves EMesf: 2 and 8 are fine and saved
  EXPECT_EQ(ChecksAfter(2),
            (std::vector<std::string>{"exit EMesi", "exit EMesf"}));
  EXPECT_EQ(drive_.Read(conf), RunConfiguration("   2   8"));

  Retype("9");
  Click(w, form.EMesf);  // leaves EMesi: 9 then 8
  std::vector<std::string> want = {"exit EMesi", "exit EMesf", "exit EMesi"};
  AnswerBox(w, &want, "Error2. Valor fuera de rango");
  AnswerBox(w, &want, "Error3. Mes Inicial debe ser menor que Mes-Final");
  AnswerBox(w, &want, "Algun error");
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(Checks(), want);  // no further box
  EXPECT_EQ(drive_.Read(conf), RunConfiguration("   2   8"));

  // The boxes reset the months to 1 and 12; the next leave saves them.
  Click(w, form.Ecfal);
  want.push_back("exit EMesf");
  EXPECT_EQ(ChecksAfter(want.size()), want);
  EXPECT_EQ(drive_.Read(conf), RunConfiguration("   1  12"));
}

TEST_F(LeaveCheck, SoilEditChecksItsFieldsOncePerLeave) {
  const std::string soil = "c:\\vnd\\sirv24\\franco1.sue";
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               "c:\\vnd\\sirv24\\maiz.cul\r\n" + soil + "\r\n");
  drive_.Write(soil, CrLf({"VAND_SIRV1_SUE", "99.0", "   50.00", " 1.0", "   0",
                           " 1.3", "30.0", "20.0", " 0"}));
  ui::Application::ResetForTest();
  shell::soiledit::TForm1 form;
  std::string w = Start("soiledit", "Datos del Suelo");

  Click(w, form.EditDA);
  Retype("abc");  // not a number: 1.2
  Click(w, form.EditCC);
  EXPECT_EQ(ChecksAfter(1), (std::vector<std::string>{"exit EditDA"}));
  Click(w, form.BGuardar);
  EXPECT_EQ(ChecksAfter(2),
            (std::vector<std::string>{"exit EditDA", "exit EditCC"}));
  EXPECT_EQ(drive_.Read(soil),
            CrLf({"VAND_SIRV1_SUE", "120.0", "   50.00", " 1.0", "   0", " 1.2",
                  "30.0", "20.0", " 0"}));
}

TEST_F(LeaveCheck, CropEditChecksItsFieldsOncePerLeave) {
  const std::string crop = "c:\\vnd\\sirv24\\trigo.cul";
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               crop + "\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  ui::Application::ResetForTest();
  shell::cropedit::TForm1 form;
  // A missing record opens with zeros; a save writes the reset values.
  std::string w = Start("cropedit", "Datos del Cultivo");

  Click(w, form.EHi);
  Retype("abc");  // not a number: 0.25
  Click(w, form.Egddr);
  EXPECT_EQ(ChecksAfter(1), (std::vector<std::string>{"exit EHi"}));
  Click(w, form.BGuardar);
  EXPECT_EQ(ChecksAfter(2),
            (std::vector<std::string>{"exit EHi", "exit Egddr"}));
  std::string record = drive_.Read(crop);
  ASSERT_FALSE(record.empty());
  // Line 3 ends with the harvest index.
  size_t line3 = record.find("\r\n", record.find("\r\n") + 2) + 2;
  std::string cycle = record.substr(line3, record.find("\r\n", line3) - line3);
  EXPECT_EQ(cycle.substr(cycle.size() - 8), "    0.25") << cycle;
}

// A threshold the record cannot hold is refused in the window, at its leave
// and at a save, and the record on disk keeps reading back.
TEST_F(LeaveCheck, CropEditRefusesAThresholdItsRecordCannotHold) {
  const std::string crop = "c:\\vnd\\sirv24\\trigo.cul";
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               crop + "\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  cropclim::CropRecord record = cropclim::NewCropRecord();
  record.kc_estimated = 0;
  cropclim::WriteCropRecord(crop, record);
  const std::string saved = drive_.Read(crop);
  ui::Application::ResetForTest();
  shell::cropedit::TForm1 form;
  std::string w = Start("cropedit", "Datos del Cultivo");
  const std::string refused =
      ": el valor no cabe en su campo del registro de cultivo; se admiten "
      "valores de -999.99 a 9999.99.";

  Click(w, *form.Ectmin[2]);
  Retype("123456");
  Xdotool({"key", "Tab"});
  std::vector<std::string> want = {"exit Ectmin3"};
  AnswerBox(w, &want, "CTMIN al 30 %" + refused);
  // Alt+G presses the button and leaves the focus in the field: the save's
  // own check refuses the value with one box, puts the held value back and
  // saves nothing; the next Alt+G saves what the window shows.
  Click(w, *form.Ectmax[0]);
  Retype("1e100");
  Xdotool({"key", "alt+g"});
  want.push_back("exit Ectmin4");
  AnswerBox(w, &want, "CTMAX al 10 %" + refused);
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(drive_.Read(crop), saved);
  Xdotool({"key", "alt+g"});
  for (int i = 0; i < 100 && drive_.Read(crop) == saved; ++i)
    std::this_thread::sleep_for(milliseconds(50));
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(Checks(), want);
  std::string now = drive_.Read(crop);
  EXPECT_NE(now.find("\r\n   18.00   -2.00  100.00\r\n   21.00   12.00  "
                     "200.00\r\n   24.00   15.00  450.00\r\n"),
            std::string::npos)
      << now;
  EXPECT_EQ(cropclim::CropRecordText(cropclim::ReadCropRecord(crop)), now);
}

// A record with one bad line: the error box, then an empty form. Its save
// asks first, naming the file; Enter (No, the default) leaves the record
// byte for byte, and only Yes replaces it.
TEST_F(LeaveCheck, CropEditAsksBeforeReplacingARecordItCouldNotRead) {
  const std::string crop = "c:\\vnd\\sirv24\\trigo.cul";
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               crop + "\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  std::string damaged = cropclim::CropRecordText(cropclim::NewCropRecord());
  damaged.replace(damaged.find("    1.50"), 8, "    1,50");
  drive_.Write(crop, damaged);
  std::string box = Start("cropedit", "Datos del Cultivo");
  for (int i = 0; i < 200 && Checks().empty(); ++i)
    std::this_thread::sleep_for(milliseconds(50));
  ASSERT_EQ(Checks().size(), 1u);
  EXPECT_EQ(Checks()[0].rfind("box " + crop + ": ", 0), 0u) << Checks()[0];
  Xdotool({"key", "Return"});
  // The editor's window opens once the box is closed: the keys go to it
  // once it has the focus.
  std::string w;
  for (int i = 0; i < 200; ++i) {
    std::this_thread::sleep_for(milliseconds(50));
    w = Focused();
    if (!w.empty() && w != box &&
        Xdotool({"getwindowname", w}).find("Datos del Cultivo") == 0)
      break;
  }
  std::vector<std::string> want = Checks();
  const std::string question =
      crop +
      ": no se pudo leer al abrir la ventana, que no muestra sus datos. "
      "\xBFReemplazarlo con los datos de la ventana? Con No queda como "
      "est\xE1.";
  for (const char* answer : {"Return", "n"}) {
    SCOPED_TRACE(answer);
    Xdotool({"key", "alt+g"});
    want.push_back("box " + question);
    EXPECT_EQ(ChecksAfter(want.size()), want);
    CloseBox(w, answer);
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(drive_.Read(crop), damaged);
  }
  Xdotool({"key", "alt+g"});
  want.push_back("box " + question);
  EXPECT_EQ(ChecksAfter(want.size()), want);
  for (int i = 0; i < 400 && Focused() == w; ++i)
    std::this_thread::sleep_for(milliseconds(50));
  Xdotool({"key", "s"});
  for (int i = 0; i < 100 && drive_.Read(crop) == damaged; ++i)
    std::this_thread::sleep_for(milliseconds(50));
  std::string now = drive_.Read(crop);
  EXPECT_EQ(now.rfind("VAND_SIRV1_CUL\r\n\r\n", 0), 0u) << now;  // no name
}

// Keys as on the original desktop, pressed through the X server.
class Keys : public LeaveCheck {
 protected:
  // Waits until the trace holds a line, or several seconds have passed.
  bool WaitForTrace(const std::string& line) const {
    for (int i = 0; i < 200; ++i) {
      for (const std::string& l : Trace())
        if (l == line) return true;
      std::this_thread::sleep_for(milliseconds(50));
    }
    return false;
  }
  // The focus moves traced so far.
  std::vector<std::string> FocusMoves() const {
    std::vector<std::string> moves;
    for (const std::string& line : Trace())
      if (line.rfind("focus ", 0) == 0) moves.push_back(line);
    return moves;
  }
  // True when the program's window is still on the screen.
  bool StillShown(const std::string& window) const {
    for (const ClientWindow& c : ClientWindows())
      if (std::to_string(c.id) == window) return c.viewable;
    return false;
  }
};

// Escape closes no form: not the menu (Alt+A opens "Archivo", the first
// Escape closes it, the second reaches the window), not an editor with an
// edit in it. The record is left as it was.
TEST_F(Keys, EscapeClosesNeitherTheMenuNorAnEditedSoilRecord) {
  std::string menu = Start("suitemenu", "Sirvela 2");
  Xdotool({"key", "alt+a"});
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "Escape"});
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "Escape"});
  EXPECT_EQ(dialog_->Wait(2), -1) << "the menu ended";
  EXPECT_TRUE(StillShown(menu));
  dialog_.reset();

  const std::string soil = "c:\\vnd\\sirv24\\franco1.sue";
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               "c:\\vnd\\sirv24\\maiz.cul\r\n" + soil + "\r\n");
  const std::string record = CrLf({"VAND_SIRV1_SUE", "99.0", "   50.00", " 1.0",
                                   "   0", " 1.3", "30.0", "20.0", " 0"});
  drive_.Write(soil, record);
  ui::Application::ResetForTest();
  shell::soiledit::TForm1 form;
  std::string w = Start("soiledit", "Datos del Suelo");
  Click(w, form.EditDA);
  Retype("1.5");
  Xdotool({"key", "Escape"});
  EXPECT_EQ(dialog_->Wait(2), -1) << "the editor ended";
  EXPECT_TRUE(StillShown(w));
  EXPECT_EQ(drive_.Read(soil), record);
}

// A batch window ignores Escape in its first seconds too: the run goes on
// and writes its results.
TEST_F(Keys, EscapeLeavesABatchRunGoing) {
  ProcessResult made = RunProgram(
      {kBin + "/make-sample-install", drive_.root(), "--max-per-state", "1"},
      {});
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string csv = "c:\\vnd\\sirv24\\Aguasca1.CSV";
  drive_.Remove(csv);
  std::string path = std::getenv("PATH");
  ::setenv("PATH", drive_.root().c_str(), 1);  // no results page opened
  Start("yeardata", "Export 1");
  ::setenv("PATH", path.c_str(), 1);
  Xdotool({"key", "Escape"});
  EXPECT_EQ(dialog_->Wait(60), 0);
  EXPECT_TRUE(drive_.Exists(csv));
}

// Enter presses the focused button and keeps the focus in an edit box.
TEST_F(Keys, EnterPressesTheFocusedButton) {
  const std::string conf = "c:\\vnd\\sirv24\\conf01.txt";
  drive_.Write(conf, RunConfiguration("   2   8"));
  std::string w = Start("runprefs", "Configurar Sirvela");
  ASSERT_TRUE(WaitForTrace("focus EMesi"));
  Xdotool({"key", "Return"});  // stays in the first month
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(Trace(), std::vector<std::string>{"focus EMesi"});
  // On through the top rows to their last button; each leave saves.
  for (int i = 0; i < 7; ++i) Xdotool({"key", "Tab"});
  ASSERT_TRUE(WaitForTrace("focus BTerminar"));
  ASSERT_TRUE(WaitForTrace("exit EPaus"));
  std::this_thread::sleep_for(milliseconds(300));
  drive_.Remove(conf);  // what is there next is the button's save
  Xdotool({"key", "Return"});
  EXPECT_EQ(dialog_->Wait(10), 0);
  EXPECT_EQ(drive_.Read(conf), RunConfiguration("   2   8"));
}

// Every editor opens with the focus on its first field, never on a save:
// Enter there writes nothing.
TEST_F(Keys, FirstFieldHasTheFocusAndEnterSavesNothing) {
  const std::string conf = "c:\\vnd\\sirv24\\conf01.txt";
  const std::string choice = "c:\\vnd\\sirv24\\conf1b.txt";
  const std::string soil = "c:\\vnd\\sirv24\\franco1.sue";
  const std::string crop = "c:\\vnd\\sirv24\\trigo.cul";
  drive_.Write(conf, RunConfiguration("   2   8"));
  drive_.Write(choice, crop + "\r\n" + soil + "\r\n");
  drive_.Write(soil, CrLf({"VAND_SIRV1_SUE", "99.0", "   50.00", " 1.0", "   0",
                           " 1.3", "30.0", "20.0", " 0"}));
  struct Case {
    std::vector<std::string> argv;
    const char* title;
    const char* focus;
  } cases[] = {
      {{"runprefs"}, "Configurar Sirvela", "focus EMesi"},
      {{"soiledit"}, "Datos del Suelo", "focus EditDA"},
      {{"cropedit"}, "Datos del Cultivo", "focus ECultivo"},
      {{"cropedit", "NUEVO"}, "Datos del Cultivo", "focus ECultivo"},
      {{"cropsoilsel"}, "Configurar Sirvela", "focus FileListBox1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv.back());
    std::filesystem::remove(trace_);
    std::vector<std::string> args(c.argv.begin() + 1, c.argv.end());
    std::string before =
        drive_.Read(conf) + drive_.Read(choice) + drive_.Read(soil);
    std::string w = Start(c.argv[0], c.title, args);
    ASSERT_TRUE(WaitForTrace(c.focus));
    EXPECT_EQ(Trace().front(), c.focus);
    Xdotool({"key", "Return"});
    std::this_thread::sleep_for(milliseconds(800));
    EXPECT_EQ(dialog_->Wait(0), -1) << "the dialog ended";
    EXPECT_EQ(drive_.Read(conf) + drive_.Read(choice) + drive_.Read(soil),
              before);
    EXPECT_FALSE(drive_.Exists(crop));  // no record saved, new or named
    EXPECT_FALSE(drive_.Exists("c:\\vnd\\sirv24\\cu0001.cul"));
    dialog_.reset();
  }
}

// A check list is worked from the keyboard: it takes the focus as a whole,
// its current item moves with the arrows, the page keys, Home and End, Space
// ticks or unticks that item, and Tab leaves the list. The keyboard reaches
// it after the rows above it.
TEST_F(Keys, CheckListWorksFromTheKeyboard) {
  const std::string conf = "c:\\vnd\\sirv24\\conf01.txt";
  drive_.Write(conf, RunConfiguration("   2   8"));  // even variables ticked
  Start("runprefs", "Configurar Sirvela");
  ASSERT_TRUE(WaitForTrace("focus EMesi"));
  for (int i = 0; i < 8; ++i) Xdotool({"key", "Tab"});
  ASSERT_TRUE(WaitForTrace("focus CLBVar1"));
  const std::vector<std::string> rows = {
      "focus EMesi",   "focus EMesf",     "focus Ecfal",
      "focus Ecsep",   "focus EPaus",     "focus CBEditar",
      "focus BTo2To2", "focus BTerminar", "focus CLBVar1"};
  auto focus_moves = [this] {
    std::vector<std::string> moves;
    for (const std::string& line : Trace())
      if (line.rfind("focus ", 0) == 0) moves.push_back(line);
    return moves;
  };
  EXPECT_EQ(focus_moves(), rows);
  for (const char* key :
       {"Down", "Down", "Down", "space",                  // item 4
        "Next", "Next", "Next", "Next", "Next", "space",  // the last, 49
        "Up", "space",                                    // 48
        "Home", "space",                                  // 1
        "Next", "space",                                  // a page further
        "Prior", "Down", "space"})                        // back to 1, then 2
    Xdotool({"key", key});
  std::this_thread::sleep_for(milliseconds(300));
  EXPECT_EQ(focus_moves(), rows);  // every key stayed in the list
  Xdotool({"key", "Tab"});
  ASSERT_TRUE(WaitForTrace("focus BTo2Var1"));
  Xdotool({"key", "shift+Tab"});
  Xdotool({"key", "shift+Tab"});
  ASSERT_TRUE(WaitForTrace("exit CLBVar1"));
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "Return"});  // "Guardar y Terminar"
  ASSERT_EQ(dialog_->Wait(10), 0);

  std::string text = drive_.Read(conf);
  size_t line5 = 0;
  for (int i = 0; i < 4; ++i) line5 = text.find("\r\n", line5) + 2;
  std::string flags = text.substr(line5, 49 * 3);
  std::vector<bool> ticked;
  for (int k = 0; k < 49; ++k) ticked.push_back(flags[k * 3 + 2] == '1');
  std::vector<bool> want;
  for (int k = 1; k <= 49; ++k) want.push_back(k % 2 == 0);
  want[3] = false;   // 4
  want[48] = true;   // 49
  want[47] = false;  // 48
  want[0] = true;    // 1
  want[1] = false;   // 2
  // One page down from the first item lies inside the list.
  std::vector<int> page;
  for (int k = 0; k < 49; ++k)
    if (ticked[k] != want[k]) page.push_back(k + 1);
  ASSERT_EQ(page.size(), 1u) << flags;
  EXPECT_GT(page[0], 2);
  EXPECT_LT(page[0], 48);
}

// The file list shows its focus from the start, a dotted line along its
// first file; the first Down selects that file (as a click does: its check
// runs), and Enter takes it, as a double click does.
TEST_F(Keys, FileListShowsItsFocusAndTheFirstDownSelectsTheFirstFile) {
  const std::string choice = "c:\\vnd\\sirv24\\conf1b.txt";
  drive_.Write(choice,
               "c:\\vnd\\sirv24\\maiz.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
  drive_.Write("c:\\vnd\\sirv24\\avena.cul", "VAND_SIRV1_CUL\r\n");
  drive_.Write("c:\\vnd\\sirv24\\maiz.cul", "VAND_SIRV1_CUL\r\n");
  drive_.Write("c:\\vnd\\sirv24\\franarc.sue", "VAND_SIRV1_SUE\r\n");
  ui::Application::ResetForTest();
  shell::cropsoilsel::TForm1 form;  // where the list stands
  std::string w = Start("cropsoilsel", "Configurar Sirvela");
  ASSERT_TRUE(WaitForTrace("focus FileListBox1"));
  std::this_thread::sleep_for(milliseconds(300));

  // The first pixel rows inside the list, in grey: one of them is a dotted
  // line, every other pixel dark, where the list has nothing else to draw.
  const ui::FileListBox& list = form.FileListBox1;
  const int rows = 6, width = list.Width - 40;
  const std::string pixels = drive_.Host("c:\\rows.gray");
  RunProgram(
      {"import", "-window", w, "-crop",
       std::to_string(width) + "x" + std::to_string(rows) + "+" +
           std::to_string(list.Left + 8) + "+" + std::to_string(list.Top + 1),
       "-depth", "8", "gray:" + pixels},
      {});
  std::ifstream in(pixels, std::ios::binary);
  std::string grey((std::istreambuf_iterator<char>(in)),
                   std::istreambuf_iterator<char>());
  ASSERT_EQ(grey.size(), static_cast<size_t>(rows * width));
  int dotted_rows = 0;
  for (int y = 0; y < rows; ++y) {
    int dark = 0;
    for (int x = 0; x < width; ++x)
      dark += static_cast<unsigned char>(grey[y * width + x]) < 128 ? 1 : 0;
    if (dark > width / 3 && dark < width * 2 / 3) ++dotted_rows;
  }
  EXPECT_EQ(dotted_rows, 1) << "no focus mark on the list";

  Xdotool({"key", "Down"});  // avena.cul, the first file
  ASSERT_TRUE(WaitForTrace("focus FileListBox1"));
  Xdotool({"key", "Return"});
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "alt+g"});  // "Guardar y Terminar"
  EXPECT_EQ(dialog_->Wait(10), 0);
  EXPECT_EQ(drive_.Read(choice),
            "c:\\vnd\\sirv24\\avena.cul\r\nc:\\vnd\\sirv24\\franarc.sue\r\n");
}

// A radio group is one Tab stop, entered on its checked button by Tab and by
// Shift+Tab, and the arrows move the choice, as a click does (the handler
// runs: a method's fields enable, the choice is saved). Disabled groups are
// passed by.
TEST_F(Keys, RadioGroupIsOneTabStopEnteredOnItsCheckedButton) {
  const std::string soil = "c:\\vnd\\sirv24\\franco1.sue";
  const std::string crop = "c:\\vnd\\sirv24\\cu0001.cul";
  const std::string settings = "c:\\vnd\\sirv24\\conf05a.txt";
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt",
               "c:\\vnd\\sirv24\\maiz.cul\r\n" + soil + "\r\n");
  auto soil_record = [](const char* texture) {
    return CrLf({"VAND_SIRV1_SUE", "130.0", "   50.00", " 1.0", texture, " 1.3",
                 "30.0", "20.0", " 0"});
  };
  drive_.Write(soil, soil_record("   3"));  // "Limo"
  drive_.Write(settings, CrLf({"1", "1", "1", "0", "0.83", "0.22", "0.54"}));
  struct Case {
    std::vector<std::string> argv;
    const char* title;
    std::vector<std::string> keys;
    std::vector<std::string> focus;
    std::string file;  // what the last key saved
    std::string saved;
  } cases[] = {
      // The texture: Down from "Limo" to "Arcilla", out and back by
      // Shift+Tab, Down to "Franco" (code 5).
      {{"soiledit"},
       "Datos del Suelo",
       {"Tab", "Tab", "Tab", "Tab", "Tab", "Down", "Tab", "shift+Tab", "Down",
        "Tab", "alt+g"},
       {"focus EditDA", "focus EditCC", "focus EditPMP", "focus EditHumIni",
        "focus EditProf", "focus RGTextura", "focus CBEstimarPF",
        "focus RGTextura", "focus CBEstimarPF"},
       soil,
       soil_record("   5")},
      // Four groups: Pe 1 -> 2, Rg 1 -> 2 (Reddy, whose location group then
      // takes the keyboard), ETo 1 -> 0, location 0 -> 1; Enter saves.
      {{"stationcfg"},
       "Metodos para estimar",
       {"Down", "Tab", "Down", "Tab", "Up", "Tab", "Down", "Tab", "Return"},
       {"focus RGMetPe", "focus RGMetRg", "focus RGmeto2", "focus RGReddy",
        "focus BGuardar"},
       settings,
       CrLf({"2", "2", "0", "1", "0.83", "0.22", "0.54"})},
      // A new crop: back from the name past the save to the Kc methods,
      // "Grassi" down to "Hansen (Curva unica)", which opens the single
      // curves to the keyboard, "TOMATE" down to "SORGO GRANO"; the options
      // line holds 1, 6 and 4.
      {{"cropedit", "NUEVO"},
       "Datos del Cultivo",
       {"shift+Tab", "shift+Tab", "Down", "Down", "Down", "Down", "Tab", "Down",
        "Tab", "Return"},
       {"focus ECultivo", "focus BGuardar", "focus RGKc2", "focus RGKc1",
        "focus BGuardar"},
       crop,
       "\r\n     1     6     4\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[0]);
    std::filesystem::remove(trace_);
    const std::string before = drive_.Read(c.file);
    std::vector<std::string> args(c.argv.begin() + 1, c.argv.end());
    Start(c.argv[0], c.title, args);
    ASSERT_TRUE(WaitForTrace(c.focus.front()));
    for (const std::string& key : c.keys) {
      Xdotool({"key", key});
      std::this_thread::sleep_for(milliseconds(150));
    }
    for (int i = 0; i < 100 && drive_.Read(c.file) == before; ++i)
      std::this_thread::sleep_for(milliseconds(50));
    EXPECT_EQ(FocusMoves(), c.focus);
    const std::string now = drive_.Read(c.file);
    if (c.file == crop) {
      EXPECT_NE(now.find(c.saved), std::string::npos) << now;
    } else {
      EXPECT_EQ(now, c.saved);
    }
    dialog_.reset();
  }
}

// A button's access key presses it and leaves the focus in the field the
// user is in: a save that fails shows its box once, not once for the leave
// of the field and again for the button. The window stays open.
TEST_F(Keys, OneKeyOnASaveThatFailsShowsOneBox) {
  const std::string conf = "c:\\vnd\\sirv24\\conf01.txt";
  const std::string soil = "c:\\vnd\\sirv24\\franco1.sue";
  const std::string crop = "c:\\vnd\\sirv24\\trigo.cul";
  const std::string settings = "c:\\vnd\\sirv24\\conf05a.txt";
  drive_.Write(conf, RunConfiguration("   2   8"));
  drive_.Write("c:\\vnd\\sirv24\\conf1b.txt", crop + "\r\n" + soil + "\r\n");
  drive_.Write(soil, CrLf({"VAND_SIRV1_SUE", "99.0", "   50.00", " 1.0", "   0",
                           " 1.3", "30.0", "20.0", " 0"}));
  drive_.Write(crop, cropclim::CropRecordText(cropclim::NewCropRecord()));
  drive_.Write(settings, CrLf({"1", "1", "1", "0", "0.83", "0.22", "0.54"}));
  struct Case {
    const char* program;
    const char* title;
    const char* focus;  // the first field, where the focus stays
    const char* key;
    std::string file;
  } cases[] = {
      {"runprefs", "Configurar Sirvela", "focus EMesi", "alt+t", conf},
      {"soiledit", "Datos del Suelo", "focus EditDA", "alt+g", soil},
      {"cropedit", "Datos del Cultivo", "focus ECultivo", "alt+g", crop},
      {"stationcfg", "Metodos para estimar", "focus RGMetPe", "alt+g",
       settings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    std::filesystem::remove(trace_);
    const std::string host = drive_.Host(c.file);
    ASSERT_EQ(::chmod(host.c_str(), 0444), 0);
    const std::string before = drive_.Read(c.file);
    std::string w = Start(c.program, c.title);
    ASSERT_TRUE(WaitForTrace(c.focus));
    Xdotool({"key", c.key});
    std::vector<std::string> want = {
        "box " + c.file + ": acceso denegado: el archivo es de solo lectura"};
    EXPECT_EQ(ChecksAfter(1), want);
    CloseBox(w);
    std::this_thread::sleep_for(milliseconds(800));
    EXPECT_EQ(Checks(), want);
    EXPECT_EQ(FocusMoves(), std::vector<std::string>{c.focus});
    EXPECT_EQ(dialog_->Wait(0), -1) << "the dialog ended";
    EXPECT_EQ(drive_.Read(c.file), before);
    dialog_.reset();
    ASSERT_EQ(::chmod(host.c_str(), 0644), 0);
  }
}

// The tip of the day is there to be read: Tab goes between the two buttons
// only, and a click on the tip leaves the focus where it was.
TEST_F(Keys, TipTextIsNoTabStop) {
  drive_.Write("c:\\vnd\\sirv24\\tips1.txt", "Una sugerencia\r\n");
  std::string w = Start("dailytip", "Sugerencia del D", {"vnd\\sirv24"});
  // The first tip enables "Siguiente sugerencia": Tab until it is reached,
  // then round the window twice more.
  auto reached = [this] {
    std::vector<std::string> moves = FocusMoves();
    return std::find(moves.begin(), moves.end(), "focus Bsuger") != moves.end();
  };
  for (int i = 0; i < 50 && !reached(); ++i) {
    Xdotool({"key", "Tab"});
    std::this_thread::sleep_for(milliseconds(100));
  }
  for (int i = 0; i < 4; ++i) {
    Xdotool({"key", "Tab"});
    std::this_thread::sleep_for(milliseconds(150));
  }
  Xdotool({"mousemove", "--window", w, "100", "100", "click", "1"});
  std::this_thread::sleep_for(milliseconds(500));
  std::vector<std::string> moves = FocusMoves();
  EXPECT_TRUE(reached());
  EXPECT_GE(moves.size(), 5u);
  for (const std::string& move : moves)
    EXPECT_TRUE(move == "focus Bsuger" || move == "focus BSalir") << move;
  EXPECT_EQ(dialog_->Wait(0), -1);
}

// After a leave check's boxes the focus is where the user was taking it;
// going straight back to the field the boxes were about asks nothing, and
// the corrected value is saved at its leave.
TEST_F(Keys, FocusGoesOnAfterTheBoxesAndBackToCorrectTheField) {
  const std::string conf = "c:\\vnd\\sirv24\\conf01.txt";
  drive_.Write(conf, RunConfiguration("   2   8"));
  std::string w = Start("runprefs", "Configurar Sirvela");
  ASSERT_TRUE(WaitForTrace("focus EMesi"));
  Xdotool({"key", "Tab"});
  ASSERT_TRUE(WaitForTrace("focus EMesf"));
  Retype("13");
  Xdotool({"key", "Tab"});
  std::vector<std::string> want = {"exit EMesi", "exit EMesf"};
  AnswerBox(w, &want, "Error2. Valor fuera de rango");
  AnswerBox(w, &want, "Algun error");
  ASSERT_TRUE(WaitForTrace("focus Ecfal"));
  std::this_thread::sleep_for(milliseconds(500));
  Xdotool({"key", "shift+Tab"});
  std::this_thread::sleep_for(milliseconds(500));
  Retype("12");
  Xdotool({"key", "Tab"});
  want.push_back("exit EMesf");
  EXPECT_EQ(ChecksAfter(want.size()), want);
  EXPECT_EQ(drive_.Read(conf), RunConfiguration("   2  12"));
  std::vector<std::string> focus;
  for (const std::string& line : Trace())
    if (line.rfind("focus ", 0) == 0) focus.push_back(line);
  EXPECT_EQ(focus, (std::vector<std::string>{"focus EMesi", "focus EMesf",
                                             "focus Ecfal", "focus EMesf",
                                             "focus Ecfal"}));
}

// A results page with no program to open it: one box naming the page. The
// menu is reached by its access key and by F10, which opens the first menu,
// from where the arrows go on to "Resultados".
TEST_F(Keys, APageWithNoOpenerGetsABoxNamingIt) {
  drive_.Write("c:\\vnd\\sirv24\\SIRV2A.htm", "<html></html>\r\n");
  const std::vector<std::string> ways[] = {{"alt+r", "p"},
                                           {"F10", "Right", "Right", "p"}};
  for (const std::vector<std::string>& keys : ways) {
    SCOPED_TRACE(keys.front());
    std::filesystem::remove(trace_);
    std::string path = std::getenv("PATH");
    ::setenv("PATH", drive_.root().c_str(), 1);  // no xdg-open there
    std::string w = Start("suitemenu", "Sirvela 2");
    ::setenv("PATH", path.c_str(), 1);
    for (const std::string& key : keys) {
      Xdotool({"key", key});
      std::this_thread::sleep_for(milliseconds(300));
    }
    std::vector<std::string> want = {
        "box No se puede abrir c:\\vnd\\sirv24\\SIRV2A.htm: no hay un "
        "programa para abrirlo (falta xdg-open)"};
    EXPECT_EQ(ChecksAfter(1), want);
    CloseBox(w);
    std::this_thread::sleep_for(milliseconds(500));
    EXPECT_EQ(Checks(), want);
    EXPECT_EQ(dialog_->Wait(0), -1);
    dialog_.reset();
  }
}

// An opener that fails late, while the menu goes on, still gets its box; the
// menu is not held meanwhile (a page that does not exist is named at once).
TEST_F(Keys, APageWhoseOpenerFailsLateGetsItsBoxToo) {
  drive_.Write("c:\\vnd\\sirv24\\SIRV2A.htm", "<html></html>\r\n");
  drive_.Write("c:\\bin\\xdg-open", "#!/bin/sh\n/bin/sleep 3\nexit 3\n");
  ASSERT_EQ(::chmod(drive_.Host("c:\\bin\\xdg-open").c_str(), 0755), 0);
  std::string path = std::getenv("PATH");
  ::setenv("PATH", drive_.Host("c:\\bin").c_str(), 1);
  std::string w = Start("suitemenu", "Sirvela 2");
  ::setenv("PATH", path.c_str(), 1);
  Xdotool({"key", "alt+r"});
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "p"});  // "Por_Estados": the opener takes 3 s to fail
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "alt+r"});
  std::this_thread::sleep_for(milliseconds(300));
  Xdotool({"key", "e"});  // "Por_Estacion": no such page
  std::vector<std::string> want = {
      "box No se puede abrir c:\\vnd\\sirv24\\SIRV2B.htm: no existe",
      "box No se puede abrir c:\\vnd\\sirv24\\SIRV2A.htm: no hay un programa "
      "para abrirlo"};
  EXPECT_EQ(ChecksAfter(2), want);
  CloseBox(w);
  std::this_thread::sleep_for(milliseconds(300));
  CloseBox(w);
  std::this_thread::sleep_for(milliseconds(500));
  EXPECT_EQ(Checks(), want);
  EXPECT_EQ(dialog_->Wait(0), -1);
}

// setupwiz without its arguments: the error box stays until OK, then the
// program ends.
TEST_F(Keys, SetupWithoutArgumentsWaitsForTheBoxsOk) {
  std::string box = Start("setupwiz", "Instalaci");
  ASSERT_TRUE(WaitForTrace("box ERROR 01: El programa debe cerrar."));
  EXPECT_EQ(dialog_->Wait(2), -1) << "the box went by itself";
  EXPECT_TRUE(StillShown(box));
  Xdotool({"key", "Return"});
  EXPECT_EQ(dialog_->Wait(10), 1);
}

}  // namespace
}  // namespace sirvela::testing
