#include <cstdio>

#include "platform/ui/backends.h"

namespace sirvela::platform::ui {
namespace {

// Draws nothing. Message boxes go to standard error and close at once, as if
// OK (or Yes) was pressed.
class HeadlessBackend : public Backend {
 public:
  bool HasDisplay() const override { return false; }
  void ShowForm(Form&) override {}
  void HideForm(Form&) override {}
  void DestroyForm(Form&) override {}
  void Sync(Form&) override {}
  void Flush() override {}
  void Wait(double) override {}
  void OpenMessageBox(const std::string& text, const std::string& caption,
                      int buttons, bool error, int* result) override {
    std::fprintf(stderr, "%s%s%s\n", error ? "error: " : "",
                 caption.empty() ? "" : (caption + ": ").c_str(), text.c_str());
    std::fflush(stderr);
    *result = buttons == kMbYesNo ? kIdYes : kIdOk;
  }
  void Beep() override {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace sirvela::platform::ui
