#ifndef SIRVELA_PLATFORM_UI_UI_H_
#define SIRVELA_PLATFORM_UI_UI_H_

// The window model that stands in for the Windows component library. It is
// plain C++ and the source of truth: a Form owns controls whose state is
// ordinary members; a backend (headless or FLTK) draws it. Handlers are
// std::function members set by the form.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/grow_array.h"
#include "platform/picture.h"

namespace sirvela::platform::ui {

class Form;
class Application;

// Colours are 0x00BBGGRR as on the original platform.
using Color = std::uint32_t;
inline constexpr Color clDefault = 0xFF000000;
inline constexpr Color clBlack = 0x000000;
inline constexpr Color clMaroon = 0x000080;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clOlive = 0x008080;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clPurple = 0x800080;
inline constexpr Color clTeal = 0x808000;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clLime = 0x00FF00;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clFuchsia = 0xFF00FF;
inline constexpr Color clAqua = 0xFFFF00;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clMoneyGreen = 0xC0DCC0;
inline constexpr Color clSkyBlue = 0xF0CAA6;
inline constexpr Color clCream = 0xF0FBFF;
inline constexpr Color clMedGray = 0xA4A0A0;
inline constexpr Color clBtnFace = 0xF0F0F0;
inline constexpr Color clGradientInactiveCaption = 0xF2E4D7;

enum class ControlKind {
  kLabel,
  kEdit,
  kButton,
  kCheckBox,
  kRadioGroup,
  kCheckListBox,
  kFileListBox,
  kMemo,
  kRichEdit,
  kGauge,
  kProgressBar,
  kImage,
};

// A list of text lines (the original's string list). The lines are kept end
// to end in one array, so that a run log of many thousand lines costs no
// allocation of its own for each line, and grows without copies (GrowArray).
class Lines {
 public:
  void Add(std::string_view line) {
    text_.Append(line.data(), line.size());
    ends_.push_back(text_.size());
    ++version_;
  }
  void Clear() {
    text_.clear();
    ends_.clear();
    ++version_;
  }
  int Count() const { return static_cast<int>(ends_.size()); }
  // Line i (throws std::out_of_range past the lines), as a view that holds
  // until the lines change, or as a copy.
  std::string_view View(int i) const;
  std::string operator[](int i) const { return std::string(View(i)); }
  void Set(int i, std::string_view line);
  std::vector<std::string> items() const;
  void Assign(const std::vector<std::string>& items);
  // Lines joined with CR LF, each line ended.
  std::string Text() const;
  // Writes every line ended by CR LF, replacing the file (a Windows path);
  // throws platform::IoError.
  void SaveToFile(const std::string& path) const;
  // Replaces the lines with those of a text file (platform::TextReader: LF or
  // CR LF, a byte-order mark skipped, damage refused); throws
  // platform::IoError.
  void LoadFromFile(const std::string& path);
  unsigned version() const { return version_; }

 private:
  size_t Start(int i) const { return i == 0 ? 0 : ends_[i - 1]; }

  GrowArray<char> text_;    // the lines, end to end
  GrowArray<size_t> ends_;  // where each line ends in text_
  unsigned version_ = 0;
};

class Control {
 public:
  Control(Form* owner, std::string name, ControlKind kind);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  ControlKind kind() const { return kind_; }
  Form* owner() const { return owner_; }
  const std::string& name() const { return name_; }
  void SetBounds(int left, int top, int width, int height) {
    Left = left, Top = top, Width = width, Height = height;
  }

  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Visible = true;
  bool Enabled = true;
  // False: Tab passes the control by and a click does not focus it (a text
  // that is only there to be read).
  bool TabStop = true;
  Color BackColor = clDefault;
  Color FontColor = clDefault;
  int FontSize = 0;  // 0: the backend's default
  bool FontBold = false;
  // Empty: the backend's default font. A fixed-pitch name ("Courier New")
  // gives a fixed-pitch font.
  std::string FontName;
  std::string Hint;

  std::function<void()> OnClick;
  std::function<void()> OnDblClick;
  std::function<void()> OnExit;  // focus leaves the control
  std::function<void()> OnChange;

 private:
  Form* owner_;
  std::string name_;
  ControlKind kind_;
};

class Label : public Control {
 public:
  Label(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kLabel) {}
  std::string Caption;
  bool WordWrap = false;
};

class Edit : public Control {
 public:
  Edit(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kEdit) {}
  std::string Text;
  int MaxLength = 0;  // 0: no limit
  bool ReadOnly = false;
};

class Button : public Control {
 public:
  Button(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kButton) {}
  std::string Caption;  // "&" marks the access key
};

// Setting Checked from code runs OnClick when the state changes, as a click
// does.
class CheckBox : public Control {
 public:
  CheckBox(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kCheckBox) {}
  std::string Caption;
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);

 private:
  bool checked_ = false;
};

// Setting ItemIndex from code runs OnClick when the selection changes.
class RadioGroup : public Control {
 public:
  RadioGroup(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kRadioGroup) {}
  std::string Caption;
  std::vector<std::string> Items;
  int Columns = 1;
  int ItemIndex() const { return item_index_; }
  void SetItemIndex(int index);

 private:
  int item_index_ = -1;
};

class CheckListBox : public Control {
 public:
  CheckListBox(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kCheckListBox) {}
  std::vector<std::string> Items;
  std::vector<bool> Checked;  // kept as long as Items by SetItems
  int ItemIndex = -1;
  void SetItems(std::vector<std::string> items) {
    Items = std::move(items);
    Checked.assign(Items.size(), false);
  }
  bool IsChecked(int i) const {
    return i >= 0 && static_cast<size_t>(i) < Checked.size() &&
           Checked[static_cast<size_t>(i)];
  }
  void SetChecked(int i, bool checked);
  std::function<void()> OnClickCheck;
};

// The file names of a folder that match a mask.
class FileListBox : public Control {
 public:
  FileListBox(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kFileListBox) {}
  std::string Directory;  // Windows path
  std::string Mask = "*.*";
  std::vector<std::string> Items;
  int ItemIndex = -1;
  // Re-reads the folder; no file is selected afterwards.
  void Update();
  // Full path of the selected file (Directory + "\" + name), empty when none.
  std::string FileName() const;
};

class Memo : public Control {
 public:
  Memo(Form* owner, std::string name, ControlKind kind = ControlKind::kMemo)
      : Control(owner, std::move(name), kind) {}
  ui::Lines Lines;
  bool ReadOnly = false;
  bool ScrollBars = false;
  bool WordWrap = true;
};

class RichEdit : public Memo {
 public:
  RichEdit(Form* owner, std::string name)
      : Memo(owner, std::move(name), ControlKind::kRichEdit) {}
};

class Gauge : public Control {
 public:
  Gauge(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kGauge) {}
  int MinValue = 0, MaxValue = 100, Progress = 0;
};

class ProgressBar : public Control {
 public:
  ProgressBar(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kProgressBar) {}
  int Min = 0, Max = 100;
  int Position() const { return position_; }
  // Clamped to Min..Max, as the original control does.
  void SetPosition(int position);

 private:
  int position_ = 0;
};

using Picture = platform::Picture;

class Image : public Control {
 public:
  Image(Form* owner, std::string name)
      : Control(owner, std::move(name), ControlKind::kImage) {}
  ui::Picture Picture;
  bool Stretch = false;
};

class MenuItem {
 public:
  MenuItem(std::string name, std::string caption)
      : Name(std::move(name)), Caption(std::move(caption)) {}
  std::string Name;
  std::string Caption;  // "&" marks the access key; "-" is a separator
  bool Enabled = true;
  bool Visible = true;
  std::function<void()> OnClick;
  std::vector<MenuItem*> Items;  // sub-items (owned by the form as members)
  MenuItem& Add(MenuItem& child) {
    Items.push_back(&child);
    return *this;
  }
};

class MainMenu {
 public:
  std::vector<MenuItem*> Items;
  MainMenu& Add(MenuItem& item) {
    Items.push_back(&item);
    return *this;
  }
};

// Fires OnTimer every Interval ms while enabled. Free() stops it for good.
class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Interval() const { return interval_; }
  void SetInterval(int ms);
  bool Enabled() const { return enabled_ && !freed_; }
  void SetEnabled(bool enabled);
  void Free() {
    freed_ = true;
    enabled_ = false;
  }
  bool freed() const { return freed_; }
  std::function<void()> OnTimer;

  // Used by the event loop.
  long long due_ms() const { return due_ms_; }
  void set_due_ms(long long due) { due_ms_ = due; }

 private:
  int interval_ = 1000;
  bool enabled_ = false;
  bool freed_ = false;
  long long due_ms_ = 0;
};

enum class BorderStyle { kSizeable, kSingle, kDialog, kNone, kToolWindow };
enum class FormPosition { kDesigned, kScreenCenter };

struct CanvasText {
  int x, y;
  std::string text;
  Color color;
};

class Form {
 public:
  Form();
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  std::string Caption;
  Color BackColor = clBtnFace;
  int Left = 0, Top = 0, Width = 480, Height = 320;
  BorderStyle Border = BorderStyle::kSingle;
  FormPosition Position = FormPosition::kScreenCenter;
  MainMenu* Menu = nullptr;
  std::string HelpFile;  // the window's own help file (Windows path)
  // A window that waits for a user (the menu, the start-up screen, the
  // dialogs): with no display the program says that it needs one and ends
  // with status 1 at once, running none of its timers and writing nothing.
  bool NeedsDisplay = false;

  std::function<void()> OnCreate;  // run by Application::CreateForm
  std::function<void()> OnClick;   // a click on the window's background
  std::function<void()> OnPaint;
  std::function<void()> OnClose;  // the window is being closed
  std::function<void()> OnDestroy;

  bool Visible() const { return visible_; }
  void Show();
  void Hide();
  // Closes the window (runs OnClose); closing the main form ends the
  // application.
  void Close();
  // Draws the current state of every control at once.
  void Repaint();
  // Draws a text on the window's surface.
  void TextOut(int x, int y, std::string text, Color color = clBlack);
  const std::vector<CanvasText>& canvas_texts() const { return canvas_texts_; }
  void ClearCanvas() { canvas_texts_.clear(); }

  // The controls in the order they were made, which is the order the
  // keyboard focus goes through the window.
  const std::vector<Control*>& controls() const { return controls_; }
  // Moves a control to the end of that order (a control made early, such as
  // a save button, that stands last in the window).
  void MoveToTabEnd(Control& control);
  Control* FindControl(const std::string& name) const;

  // Backend data attached to the form.
  struct BackendData {
    virtual ~BackendData() = default;
  };
  std::unique_ptr<BackendData> backend_data;

 private:
  friend class Control;
  friend class Application;
  std::vector<Control*> controls_;
  std::vector<CanvasText> canvas_texts_;
  bool visible_ = false;
};

}  // namespace sirvela::platform::ui

#endif  // SIRVELA_PLATFORM_UI_UI_H_
