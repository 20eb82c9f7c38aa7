#include "platform/ui/application.h"

#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/files.h"
#include "platform/replace_file.h"
#include "platform/system_text.h"
#include "platform/ui/backends.h"

namespace sirvela::platform::ui {
namespace {

bool EnvIs(const char* name, const char* value) {
  const char* v = std::getenv(name);
  return v != nullptr && std::strcmp(v, value) == 0;
}

long long SteadyMs() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - start).count();
}

// The program's file name, which starts each headless error line.
std::string ProgramName(const std::vector<std::string>& args) {
  std::string program = args.empty() ? "sirvela" : args[0];
  size_t slash = program.rfind('/');
  if (slash != std::string::npos) program = program.substr(slash + 1);
  return program;
}

Application*& InstancePtr() {
  static Application* app = nullptr;
  return app;
}

}  // namespace

bool StartedHidden() { return EnvIs("SIRVELA_SHOW", "hidden"); }

Application& Application::Instance() {
  Application*& app = InstancePtr();
  if (app == nullptr) app = new Application();  // lives until the process ends
  return *app;
}

Application& Application::Instance(int argc, char** argv) {
  // A file-size limit (ulimit -f) then fails the write that passes it, which
  // is reported with the file's name like a full disk, instead of ending the
  // program with no word and its temporary files left behind.
  ::signal(SIGXFSZ, SIG_IGN);
  Application& app = Instance();
  if (!Drive::Exists()) app.drive_ = std::make_unique<Drive>();
  SetLockWaiter([](const std::string& path, int fd) {
    Instance().WaitForLock(path, fd);
  });
  app.args_.clear();
  for (int i = 0; i < argc; ++i) app.args_.push_back(FromSystemText(argv[i]));
  return app;
}

void Application::Initialize() {
  initialized_ = true;
  fast_timers_ = EnvIs("SIRVELA_FAST_TIMERS", "1");
  if (!backend_) {
    if (!EnvIs("SIRVELA_HEADLESS", "1")) backend_ = LoadWindowBackend();
    if (!backend_) backend_ = MakeHeadlessBackend();
  }
}

Backend& Application::backend() {
  if (!backend_) Initialize();
  return *backend_;
}

bool Application::HasDisplay() const {
  return backend_ && backend_->HasDisplay();
}

long long Application::NowMs() const {
  if (test_clock_ || fast_timers_) return virtual_now_;
  return SteadyMs();
}

std::string Application::ParamStr(int i) const {
  if (i < 0 || i >= static_cast<int>(args_.size())) return {};
  return args_[static_cast<size_t>(i)];
}

void Application::AddForm(std::unique_ptr<Form> form) {
  backend();
  Form* raw = form.get();
  forms_.push_back(std::move(form));
  if (raw->OnCreate) Dispatch(raw->OnCreate);
}

// ---------------------------------------------------------------- timers

void Application::RegisterTimer(Timer* t) { timers_.push_back(t); }

void Application::UnregisterTimer(Timer* t) {
  timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

void Application::TimerChanged(Timer* t) {
  if (t->Enabled()) t->set_due_ms(NowMs() + std::max(t->Interval(), 0));
}

Timer* Application::NextTimer() const {
  Timer* best = nullptr;
  for (Timer* t : timers_) {
    if (!t->Enabled() || t->Interval() <= 0) continue;
    if (best == nullptr || t->due_ms() < best->due_ms()) best = t;
  }
  return best;
}

bool Application::FireOneDueTimer(long long now) {
  Timer* t = NextTimer();
  if (t == nullptr || t->due_ms() > now) return false;
  long long next = t->due_ms() + t->Interval();
  if (!test_clock_ && !fast_timers_ && next <= now) next = now + t->Interval();
  t->set_due_ms(next);
  if (t->OnTimer) {
    auto handler = t->OnTimer;  // the handler may free or destroy the timer
    Dispatch(handler);
  }
  return true;
}

void Application::AdvanceClock(long long ms) {
  long long end = virtual_now_ + ms;
  for (;;) {
    Timer* t = NextTimer();
    if (t == nullptr || t->due_ms() > end || terminated_) break;
    virtual_now_ = std::max(virtual_now_, t->due_ms());
    FireOneDueTimer(virtual_now_);
  }
  virtual_now_ = std::max(virtual_now_, end);
}

void Application::RunTimersUntilIdle(long long max_ms) {
  long long end = virtual_now_ + max_ms;
  while (!terminated_) {
    Timer* t = NextTimer();
    if (t == nullptr || t->due_ms() > end) break;
    virtual_now_ = std::max(virtual_now_, t->due_ms());
    FireOneDueTimer(virtual_now_);
  }
}

// ---------------------------------------------------------------- loop

void Application::LoopOnce(bool blocking) {
  long long now = NowMs();
  if (FireOneDueTimer(now)) return;
  Timer* next = NextTimer();
  bool virtual_clock = test_clock_ || fast_timers_;
  if (HasDisplay()) {
    double wait = -1;
    if (next != nullptr)
      wait = virtual_clock ? 0.0 : std::max(0LL, next->due_ms() - now) / 1000.0;
    if (!blocking) wait = 0;
    backend_->Wait(wait);
    if (virtual_clock && next != nullptr)
      virtual_now_ = std::max(virtual_now_, next->due_ms());
    return;
  }
  if (next == nullptr) return;
  if (virtual_clock) {
    virtual_now_ = std::max(virtual_now_, next->due_ms());
  } else {
    std::this_thread::sleep_for(
        std::chrono::milliseconds(std::max(0LL, next->due_ms() - now)));
  }
}

void Application::RunNested(const std::function<bool()>& done) {
  while (!done() && !terminated_) {
    if (!HasDisplay() && NextTimer() == nullptr) break;
    LoopOnce(true);
  }
}

// Another run writes the file: the user is told at once what this one waits
// for, and may end it meanwhile (the box's Cancelar, the window's close box,
// Ctrl-C), which stops it before it has written anything of that file. The
// window keeps being drawn and answering; this run's own timers wait, so no
// step of it starts twice.
void Application::WaitForLock(const std::string& path, int fd) {
  const std::string text =
      path + ": en uso por otro programa; se espera a que termine";
  if (!HasDisplay()) {
    WriteMessageLine(ProgramName(args_) + ": " + text +
                     " (Ctrl-C deja de esperar)");
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return;
  }
  int result = 0;
  backend_->OpenMessageBox(
      text + ".\n\nCancelar deja de esperar y termina este programa.", Title,
      kMbOkCancel, false, &result);
  const bool was_terminated = terminated_;
  for (;;) {
    int r = ::flock(fd, LOCK_EX | LOCK_NB);
    if (r == 0 || (errno != EWOULDBLOCK && errno != EINTR)) break;
    if (result == kIdCancel || (terminated_ && !was_terminated)) Halt(1);
    backend_->Wait(0.05);
  }
  if (result == 0) backend_->CloseMessageBox(&result);
}

int Application::Run() {
  backend();
  Form* main = MainForm();
  if (main == nullptr) return 0;
  int code = 0;
  try {
    // Without a display, a window that waits for a user, and any shown
    // window with nothing to run, ends here alike: one line, status 1, and
    // none of its timers runs (they would only save or refresh for a user).
    const bool shown = ShowMainForm && !StartedHidden();
    if (!HasDisplay() && !terminated_ &&
        (main->NeedsDisplay || (shown && NextTimer() == nullptr))) {
      WriteMessageLine(ProgramName(args_) +
                       ": error: esta ventana necesita una pantalla");
      return 1;
    }
    if (shown && !terminated_) main->Show();
    while (!terminated_) {
      if (!HasDisplay() && NextTimer() == nullptr) break;
      LoopOnce(true);
    }
    for (auto& form : forms_)
      if (form->OnDestroy) Dispatch(form->OnDestroy);
  } catch (const HaltRequested& halt) {
    code = halt.code;
  }
  return code == 0 && error_reported_ ? 1 : code;
}

void Application::FormClosed(Form* form) {
  if (form == MainForm()) Terminate();
}

void Application::Halt(int code) {
  if (code == 0 && error_reported_) code = 1;
  if (halt_hook_) halt_hook_(code);
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(code);
}

// ---------------------------------------------------------------- events

void Application::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::bad_alloc&) {
    // The readers and writers name their file; an allocation that fails
    // anywhere else still says what happened in the suite's words.
    ShowError("no hay memoria suficiente");
  } catch (const std::length_error&) {
    ShowError("no hay memoria suficiente");
  } catch (const std::exception& e) {
    ShowError(e.what());
  }
  if (HasDisplay()) {
    for (auto& form : forms_)
      if (form->Visible()) backend_->Sync(*form);
  }
}

void Application::ShowError(const std::string& text) {
  if (!HasDisplay()) {
    WriteMessageLine(ProgramName(args_) + ": error: " + text);
    Halt(1);
  }
  int result = 0;
  backend_->OpenMessageBox(text, Title, kMbOk, true, &result);
  RunNested([&] { return result != 0; });
}

void Application::ReportError(const std::string& text) {
  error_reported_ = true;
  if (!HasDisplay()) WriteMessageLine(ProgramName(args_) + ": error: " + text);
}

int Application::MessageBox(const std::string& text, const std::string& caption,
                            int buttons) {
  int result = 0;
  backend().OpenMessageBox(text, caption, buttons, false, &result);
  RunNested([&] { return result != 0; });
  if (buttons == kMbYesNo && yes_no_answer_ != 0) return yes_no_answer_;
  return result == 0 ? kIdCancel : result;
}

void Application::Beep() { backend().Beep(); }

// ---------------------------------------------------------------- tests

Application& Application::ResetForTest(std::vector<std::string> args) {
  Application& app = Instance();
  app.forms_.clear();  // destroys their timers too
  app.timers_.clear();
  app.args_ = std::move(args);
  app.backend_ = MakeHeadlessBackend();
  app.terminated_ = false;
  app.error_reported_ = false;
  app.test_clock_ = true;
  app.fast_timers_ = false;
  app.virtual_now_ = 0;
  app.Title.clear();
  app.HelpFile.clear();
  app.ShowMainForm = true;
  app.halt_hook_ = [](int code) { throw HaltRequested{code}; };
  app.yes_no_answer_ = 0;
  return app;
}

}  // namespace sirvela::platform::ui
