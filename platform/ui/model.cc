#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "platform/winpath.h"

namespace sirvela::platform::ui {

// ---------------------------------------------------------------- Lines

std::string Lines::Text() const {
  std::string out;
  for (const auto& line : items_) {
    out += line;
    out += "\r\n";
  }
  return out;
}

void Lines::SaveToFile(const std::string& path) const {
  int fd = OpenFileForWriting(path, O_WRONLY | O_CREAT | O_TRUNC);
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (f == nullptr) {
    if (fd >= 0) ::close(fd);
    ThrowIoError(path, "cannot create file");
  }
  // Line by line through a large buffer: a run log of many thousand lines is
  // not copied into one string first.
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  bool ok = true;
  for (const auto& line : items_) {
    if (std::fwrite(line.data(), 1, line.size(), f) != line.size() ||
        std::fwrite("\r\n", 1, 2, f) != 2) {
      ok = false;
      break;
    }
  }
  ok = std::fclose(f) == 0 && ok;
  if (!ok) ThrowIoError(path, "write failed");
}

void Lines::LoadFromFile(const std::string& path) {
  std::string data, error;
  if (!ReadWholeFile(path, &data, &error)) ThrowIoError(path, error);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < data.size()) {
    size_t end = data.find('\n', start);
    size_t stop = end == std::string::npos ? data.size() : end;
    size_t cut = (stop > start && data[stop - 1] == '\r') ? stop - 1 : stop;
    lines.push_back(data.substr(start, cut - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  Assign(std::move(lines));
}

// ---------------------------------------------------------------- controls

Control::Control(Form* owner, std::string name, ControlKind kind)
    : owner_(owner), name_(std::move(name)), kind_(kind) {
  if (owner_ != nullptr) owner_->controls_.push_back(this);
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (OnClick) OnClick();
}

void RadioGroup::SetItemIndex(int index) {
  if (index < -1 || index >= static_cast<int>(Items.size())) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  if (OnClick) OnClick();
}

void CheckListBox::SetChecked(int i, bool checked) {
  if (i < 0) return;
  if (static_cast<size_t>(i) >= Checked.size())
    Checked.resize(static_cast<size_t>(i) + 1, false);
  Checked[static_cast<size_t>(i)] = checked;
}

void FileListBox::Update() {
  Items = ListFiles(Directory, Mask);
  if (ItemIndex >= static_cast<int>(Items.size())) ItemIndex = -1;
}

std::string FileListBox::FileName() const {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size())) return {};
  std::string dir = Directory;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir + Items[static_cast<size_t>(ItemIndex)];
}

void ProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, Min, std::max(Min, Max));
}

// ---------------------------------------------------------------- Timer

Timer::Timer() { Application::Instance().RegisterTimer(this); }
Timer::~Timer() { Application::Instance().UnregisterTimer(this); }

void Timer::SetInterval(int ms) {
  interval_ = ms;
  Application::Instance().TimerChanged(this);
}

void Timer::SetEnabled(bool enabled) {
  if (freed_) return;
  enabled_ = enabled;
  Application::Instance().TimerChanged(this);
}

// ---------------------------------------------------------------- Form

Form::Form() = default;
Form::~Form() = default;

void Form::Show() {
  visible_ = true;
  Application::Instance().backend().ShowForm(*this);
}

void Form::Hide() {
  visible_ = false;
  Application::Instance().backend().HideForm(*this);
}

void Form::Close() {
  if (OnClose) OnClose();
  Hide();
  Application::Instance().FormClosed(this);
}

void Form::Repaint() {
  if (!visible_) return;
  auto& backend = Application::Instance().backend();
  backend.Sync(*this);
  backend.Flush();
}

void Form::TextOut(int x, int y, std::string text, Color color) {
  canvas_texts_.push_back(CanvasText{x, y, std::move(text), color});
}

Control* Form::FindControl(const std::string& name) const {
  for (Control* c : controls_)
    if (c->name() == name) return c;
  return nullptr;
}

}  // namespace sirvela::platform::ui
