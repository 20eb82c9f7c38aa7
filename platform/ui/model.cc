/*
 * Holds the state behind the windows: text lines packed into one array, controls that register
 * with their form, timers that register with the application, and forms that pass showing, hiding
 * and drawing to its backend. Changes to the lines also raise a version number. The check box and
 * radio group setters run OnClick only on a real change, after storing the new state, so a handler
 * reads the current value.
 */
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/replace_file.h"
#include "platform/text_reader.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "platform/winpath.h"

namespace sirvela::platform::ui {

// ---------------------------------------------------------------- Lines

std::string_view Lines::View(int i) const {
  if (i < 0 || i >= Count())
    throw std::out_of_range(
        "Lines: no existe esa l\xED"
        "nea");
  // A line starts where the one before it ends, so only the ends are stored.
  const size_t start = Start(i);
  return std::string_view(text_.data() + start, ends_[i] - start);
}

void Lines::Set(int i, std::string_view line) {
  // View checks the index before anything is changed. The old size is needed below, and this view
  // must not be used once Replace has run.
  const std::string_view old = View(i);
  const size_t start = Start(i);
  const std::ptrdiff_t grow = static_cast<std::ptrdiff_t>(line.size()) -
                              static_cast<std::ptrdiff_t>(old.size());
  text_.Replace(start, old.size(), line.data(), line.size());
  for (size_t k = static_cast<size_t>(i); k < ends_.size(); ++k)
    ends_[k] =
        static_cast<size_t>(static_cast<std::ptrdiff_t>(ends_[k]) + grow);
  ++version_;
}

std::vector<std::string> Lines::items() const {
  std::vector<std::string> out;
  out.reserve(ends_.size());
  for (int i = 0; i < Count(); ++i) out.emplace_back(View(i));
  return out;
}

void Lines::Assign(const std::vector<std::string>& items) {
  text_.clear();
  ends_.clear();
  for (const auto& line : items) {
    text_.Append(line.data(), line.size());
    ends_.push_back(text_.size());
  }
  ++version_;
}

std::string Lines::Text() const {
  std::string out;
  // Two extra bytes per line leave room for its CR LF.
  out.reserve(text_.size() + 2 * ends_.size());
  for (int i = 0; i < Count(); ++i) {
    out += View(i);
    out += "\r\n";
  }
  return out;
}

void Lines::SaveToFile(const std::string& path) const {
  // Locked as the suite's other outputs (two runs at once take turns).
  int fd = OpenLockedForWriting(path, false);
  if (fd < 0)
    ThrowIoError(path, std::string("no se puede crear el archivo: ") +
                           SystemErrorText(errno));
  // Line by line through a buffer of 64 KiB, each line with its CR LF: a run
  // log of many thousand lines is not copied into one string first, nor
  // handed over a line at a time.
  constexpr size_t kChunk = size_t{1} << 16;
  std::string chunk;
  chunk.reserve(kChunk);
  off_t written = 0;
  bool ok = true;
  for (int i = 0; i < Count() && ok; ++i) {
    const std::string_view line = View(i);
    // Flushes before the line would overflow the chunk. A line longer than the chunk still goes in
    // whole, and the empty test avoids a write of nothing before it.
    if (chunk.size() + line.size() + 2 > kChunk && !chunk.empty()) {
      ok = WriteAll(fd, chunk.data(), chunk.size(), &written);
      chunk.clear();
    }
    chunk += line;
    chunk += "\r\n";
  }
  if (ok) ok = WriteAll(fd, chunk.data(), chunk.size(), &written);
  // errno is saved before closing, which may overwrite it; a write error takes precedence over a
  // close error.
  int err = ok ? 0 : errno;
  if (CloseLocked(fd) != 0 && err == 0) err = errno;
  if (err != 0)
    ThrowIoError(path,
                 std::string("error al escribir: ") + SystemErrorText(err));
}

void Lines::LoadFromFile(const std::string& path) {
  // Read line by line into new storage: a file that cannot be read leaves
  // the lines as they were.
  TextReader file;
  file.Open(path, /*check=*/true);
  GrowArray<char> text;
  GrowArray<size_t> ends;
  try {
    while (!file.AtEnd()) {
      const std::string_view line = file.ReadLine();
      text.Append(line.data(), line.size());
      ends.push_back(text.size());
    }
  } catch (const std::bad_alloc&) {
    ThrowIoError(path, "no hay memoria suficiente para leerlo");
  }
  // Reached only once the whole file has been read; both arrays are replaced together because the
  // ends index into the text.
  text_ = std::move(text);
  ends_ = std::move(ends);
  ++version_;
}

// ---------------------------------------------------------------- controls

Control::Control(Form* owner, std::string name, ControlKind kind)
    : owner_(owner), name_(std::move(name)), kind_(kind) {
  // The form keeps a plain pointer, in order of construction; a control without an owner is in no
  // form's list.
  if (owner_ != nullptr) owner_->controls_.push_back(this);
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (OnClick) OnClick();
}

void RadioGroup::SetItemIndex(int index) {
  // An index out of range clears the selection: with three items, 3 becomes -1.
  if (index < -1 || index >= static_cast<int>(Items.size())) index = -1;
  if (index == item_index_) return;
  item_index_ = index;
  if (OnClick) OnClick();
}

void CheckListBox::SetChecked(int i, bool checked) {
  if (i < 0) return;
  // Checked may be shorter than needed; it grows to reach i, the new entries unchecked.
  if (static_cast<size_t>(i) >= Checked.size())
    Checked.resize(static_cast<size_t>(i) + 1, false);
  Checked[static_cast<size_t>(i)] = checked;
}

void FileListBox::Update() {
  Items = ListFiles(Directory, Mask);
  ItemIndex = -1;  // a new list has nothing chosen until the user clicks
}

std::string FileListBox::FileName() const {
  if (ItemIndex < 0 || ItemIndex >= static_cast<int>(Items.size())) return {};
  std::string dir = Directory;
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  return dir + Items[static_cast<size_t>(ItemIndex)];
}

void ProgressBar::SetPosition(int position) {
  // std::clamp needs ordered bounds, so a Max below Min counts as Min: with Min 10 and Max 5 the
  // result is 10.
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
  // Once freed, a timer can't be enabled again.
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
  // The handler runs while the form still counts as visible; the application is told last, after
  // hiding.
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

void Form::MoveToTabEnd(Control& control) {
  // Matched by address, so a control belonging to another form changes nothing.
  auto it = std::find(controls_.begin(), controls_.end(), &control);
  if (it == controls_.end()) return;
  controls_.erase(it);
  controls_.push_back(&control);
}

Control* Form::FindControl(const std::string& name) const {
  // With duplicate names the first in focus order wins.
  for (Control* c : controls_)
    if (c->name() == name) return c;
  return nullptr;
}

}  // namespace sirvela::platform::ui
