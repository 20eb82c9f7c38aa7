#include <cstdio>
#include <string>

#include "platform/system_text.h"
#include "platform/ui/backends.h"

namespace sirvela::platform::ui {
namespace {

// Draws nothing. Message boxes go to standard error and close at once, as if
// OK was pressed; a Yes/No question gets No, the answer that changes nothing,
// since nobody read it.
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
    WriteMessageLine(std::string(error ? "error: " : "") +
                     (caption.empty() ? "" : caption + ": ") + text);
    *result = buttons == kMbYesNo ? kIdNo : kIdOk;
  }
  void Beep() override {
    std::fputc('\a', stderr);
    std::fflush(stderr);
  }
};

}  // namespace

std::string EscapeControlBytes(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b == '\r') {
      out += "\\r";
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0)) {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

void WriteMessageLine(const std::string& text) {
  // Standard error is the system's: the line goes out in UTF-8, its letters
  // as a window shows them.
  std::string line = ToScreenText(EscapeControlBytes(text));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

std::unique_ptr<Backend> MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace sirvela::platform::ui
