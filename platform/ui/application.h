#ifndef SIRVELA_PLATFORM_UI_APPLICATION_H_
#define SIRVELA_PLATFORM_UI_APPLICATION_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/winpath.h"

namespace sirvela::platform::ui {

// Message box buttons and results, as on the original platform.
enum MessageButtons { kMbOk = 0, kMbOkCancel = 1, kMbYesNo = 4 };
enum MessageResult { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

// Draws forms. The headless backend draws nothing; the FLTK one opens windows.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool HasDisplay() const = 0;
  virtual void ShowForm(Form& form) = 0;
  virtual void HideForm(Form& form) = 0;
  virtual void DestroyForm(Form& form) = 0;
  // Mirrors the model of a shown form into its widgets.
  virtual void Sync(Form& form) = 0;
  // Draws what changed now, without handling input.
  virtual void Flush() = 0;
  // Handles window events for at most `seconds` (< 0: until one arrives).
  virtual void Wait(double seconds) = 0;
  // Opens a modal box; *result is set when the user closes it. Headless
  // backends set it at once.
  virtual void OpenMessageBox(const std::string& text,
                              const std::string& caption, int buttons,
                              bool error, int* result) = 0;
  // Closes a box of OpenMessageBox that the user has not closed (*result is
  // still 0), leaving *result as it is. Headless boxes are closed at once.
  virtual void CloseMessageBox(int* result) { (void)result; }
  virtual void Beep() = 0;
};

// Thrown by Halt in tests (see SetHaltHook); not a std::exception, so event
// handlers' error handling lets it through.
struct HaltRequested {
  int code;
};

class Application {
 public:
  static Application& Instance();
  static Application& Instance(int argc, char** argv);

  void Initialize();
  std::string Title;
  std::string HelpFile;
  bool ShowMainForm = true;

  // Creates a form; the first one is the main form. Its OnCreate runs now.
  template <class T>
  T* CreateForm() {
    auto form = std::make_unique<T>();
    T* raw = form.get();
    AddForm(std::move(form));
    return raw;
  }
  Form* MainForm() const {
    return forms_.empty() ? nullptr : forms_.front().get();
  }

  // Shows the main form (unless started hidden) and runs the event loop until
  // Terminate, Halt, or, without a display, until no enabled timer is left.
  // Returns the process exit status.
  int Run();
  // Ends the loop after the current event.
  void Terminate() { terminated_ = true; }
  bool terminated() const { return terminated_; }
  // Ends the process at once: no destructor runs, so a file being written
  // must be closed before. A status of 0 becomes 1 once an error was reported
  // (ReportError): the run skipped something.
  [[noreturn]] void Halt(int code);

  // Runs a handler as an event: an exception that escapes it shows the error
  // box and skips the rest of the event; shown forms are mirrored afterwards.
  void Dispatch(const std::function<void()>& handler);
  // Shows the error box (headless: one line on standard error, then exit 1).
  void ShowError(const std::string& text);
  // An error the window shows in a label, a memo or a run log rather than in
  // a box (a missing state list, a missing record). Headless nobody sees the
  // window, so it is one line on standard error. Either way the run goes on
  // as before but ends with status 1.
  void ReportError(const std::string& text);
  // Modal message box; timers keep running while it is up.
  int MessageBox(const std::string& text, const std::string& caption,
                 int buttons = kMbOk);
  void ShowMessage(const std::string& text) { MessageBox(text, Title, kMbOk); }
  void Beep();

  // Command-line arguments as suite text: ParamStr(0) is the program.
  int ParamCount() const { return static_cast<int>(args_.size()) - 1; }
  std::string ParamStr(int i) const;

  bool HasDisplay() const;
  Backend& backend();
  // Milliseconds on the application clock.
  long long NowMs() const;

  // --- used by the platform layer
  void RegisterTimer(Timer* t);
  void UnregisterTimer(Timer* t);
  void TimerChanged(Timer* t);
  void FormClosed(Form* form);

  // --- test support
  // Fresh application state: headless backend, test clock at 0, Halt throws
  // HaltRequested. Destroys the forms of the previous test.
  static Application& ResetForTest(std::vector<std::string> args = {"test"});
  // Advances the test clock by `ms`, firing due timers in order.
  void AdvanceClock(long long ms);
  // Fires timers in order until none is enabled (at most `max_ms` of clock).
  void RunTimersUntilIdle(long long max_ms = 24LL * 3600 * 1000);
  void SetHaltHook(std::function<void(int)> hook) {
    halt_hook_ = std::move(hook);
  }
  // The answer Yes/No boxes get from now on in place of the backend's
  // (kIdYes or kIdNo; 0: the backend's own).
  void SetYesNoAnswerForTest(int answer) { yes_no_answer_ = answer; }

 private:
  Application() = default;
  void AddForm(std::unique_ptr<Form> form);
  bool FireOneDueTimer(long long now);
  Timer* NextTimer() const;
  void RunNested(const std::function<bool()>& done);
  void WaitForLock(const std::string& path, int fd);
  void LoopOnce(bool blocking);

  std::vector<std::string> args_;
  std::vector<std::unique_ptr<Form>> forms_;
  std::vector<Timer*> timers_;
  std::unique_ptr<Backend> backend_;
  // The program's drive, made at its start unless a test made one already.
  std::unique_ptr<Drive> drive_;
  bool terminated_ = false;
  bool test_clock_ = false;
  bool fast_timers_ = false;
  long long virtual_now_ = 0;
  std::function<void(int)> halt_hook_;
  bool initialized_ = false;
  bool error_reported_ = false;
  int yes_no_answer_ = 0;
};

// True when SIRVELA_SHOW=hidden asks for the main form to stay hidden.
bool StartedHidden();

}  // namespace sirvela::platform::ui

#endif  // SIRVELA_PLATFORM_UI_APPLICATION_H_
