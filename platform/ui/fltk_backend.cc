// Real windows through FLTK 1.3. Each shown form gets one window whose widgets
// mirror the model; user input updates the model and then runs the handler
// through Application::Dispatch, as a click or a focus change would.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Browser_.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Light_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/process.h"
#include "platform/system_text.h"
#include "platform/ui/backends.h"
#include "platform/ui/placement.h"

// The launcher is linked only into the programs that start others; in the
// others this is null.
namespace sirvela::platform {
void SetUserTimeSource(unsigned long (*source)()) __attribute__((weak));
}  // namespace sirvela::platform

namespace sirvela::platform::ui {
namespace {

Fl_Color ToFl(Color c, Fl_Color fallback) {
  if (c == clDefault) return fallback;
  return fl_rgb_color(static_cast<uchar>(c & 0xFF),
                      static_cast<uchar>((c >> 8) & 0xFF),
                      static_cast<uchar>((c >> 16) & 0xFF));
}

void Run(const std::function<void()>& handler) {
  if (handler) Application::Instance().Dispatch(handler);
}

// Test hook: with SIRVELA_UI_TRACE naming a file, every move of the focus
// between the controls of a window, every leave check run and every message
// box opened is appended to it, one line each. The test hooks belong to this
// process alone: they are taken out of the environment that the programs it
// starts inherit.
std::FILE*& TraceFile() {
  static std::FILE* file = nullptr;
  return file;
}

void OpenTrace() {
  const char* path = std::getenv("SIRVELA_UI_TRACE");
  if (path != nullptr && *path != 0) TraceFile() = std::fopen(path, "a");
  ::unsetenv("SIRVELA_UI_TRACE");
}

void Trace(const std::string& what) {
  std::FILE* file = TraceFile();
  if (file == nullptr) return;
  std::fprintf(file, "%s\n", what.c_str());
  std::fflush(file);
}

// Labels drawn as plain text: FLTK's normal labels take "@..." as a symbol,
// which would mangle a path or an address that holds "@".
constexpr Fl_Labeltype kPlainLabel = FL_FREE_LABELTYPE;

void DrawPlainLabel(const Fl_Label* o, int x, int y, int w, int h,
                    Fl_Align align) {
  fl_font(o->font, o->size);
  fl_color(static_cast<Fl_Color>(o->color));
  fl_draw(o->value, x, y, w, h, align, const_cast<Fl_Image*>(o->image), 0);
}

void MeasurePlainLabel(const Fl_Label* o, int& w, int& h) {
  fl_font(o->font, o->size);
  fl_measure(o->value, w, h, 0);
}

bool IsFixedPitch(const std::string& font_name) {
  for (const char* name : {"Courier New", "Courier", "Lucida Console",
                           "Consolas", "Fixedsys", "Terminal"})
    if (font_name == name) return true;
  return false;
}

Fl_Font FontOf(const Control& c) {
  if (IsFixedPitch(c.FontName))
    return c.FontBold ? FL_COURIER_BOLD : FL_COURIER;
  return c.FontBold ? FL_HELVETICA_BOLD : FL_HELVETICA;
}

// The dotted frame that shows where the keyboard is in a list or a text:
// around the band from `top`, `height` high, of the area (x, y, w, h), on a
// background of this colour.
void DrawFocusFrame(int x, int y, int w, int h, int top, int height,
                    Fl_Color background) {
  fl_push_clip(x, y, w, h);
  fl_color(fl_contrast(FL_FOREGROUND_COLOR, background));
  fl_line_style(FL_DOT);
  fl_rect(x, top, w, height);
  fl_line_style(0);
  fl_pop_clip();
}

// A check list worked from the keyboard as on the original desktop: it takes
// the focus as a whole (so leaving it can be seen), shows its current item
// with a dotted frame while it has the focus, moves that item with Up, Down,
// PageUp, PageDown, Home and End (scrolling to it), and Space ticks or
// unticks it as a click does. Tab is left to the window: it leaves the list.
class FocusCheckBrowser : public Fl_Check_Browser {
 public:
  FocusCheckBrowser(int x, int y, int w, int h)
      : Fl_Check_Browser(x, y, w, h) {}
  // The current item, from 1; 0 while the list is empty.
  int current() const { return std::min(current_, nitems()); }

  int handle(int e) override {
    switch (e) {
      case FL_FOCUS:
      case FL_UNFOCUS:
        if (current_ == 0 && nitems() > 0) current_ = 1;
        Fl_Check_Browser::handle(e);
        redraw();
        return 1;
      case FL_PUSH:
        // The clicked item becomes the current one before the click's
        // handler runs.
        if (int item = ItemAt(Fl::event_y())) current_ = item;
        break;
      case FL_KEYBOARD:
        if (Key()) return 1;
        break;
      default:
        break;
    }
    return Fl_Check_Browser::handle(e);
  }

  void draw() override {
    Fl_Check_Browser::draw();
    if (Fl::focus() != this || current() == 0) return;
    int X, Y, W, H;
    bbox(X, Y, W, H);
    int top = Y + (current() - 1) * ItemHeight() - position();
    DrawFocusFrame(X, Y, W, H, top, ItemHeight(), color());
  }

 private:
  // Every line of a check list has the same height.
  int ItemHeight() const {
    return nitems() > 0 ? std::max(1, full_height() / nitems()) : 1;
  }
  int VisibleLines() const {
    int X, Y, W, H;
    bbox(X, Y, W, H);
    return std::max(1, H / ItemHeight());
  }
  int ItemAt(int window_y) const {
    int X, Y, W, H;
    bbox(X, Y, W, H);
    if (window_y < Y || window_y >= Y + H) return 0;
    int item = (window_y - Y + position()) / ItemHeight() + 1;
    return item <= nitems() ? item : 0;
  }

  bool Key() {
    if (Fl::event_state(FL_ALT | FL_META) || nitems() == 0) return false;
    int item = std::max(current(), 1);
    int page = std::max(1, VisibleLines() - 1);
    switch (Fl::event_key()) {
      case FL_Up:
        item -= 1;
        break;
      case FL_Down:
        item += 1;
        break;
      case FL_Page_Up:
        item -= page;
        break;
      case FL_Page_Down:
        item += page;
        break;
      case FL_Home:
        item = 1;
        break;
      case FL_End:
        item = nitems();
        break;
      case ' ':
        current_ = item;
        checked(item, checked(item) ? 0 : 1);
        set_changed();
        do_callback();
        return true;
      default:
        return false;
    }
    current_ = std::clamp(item, 1, nitems());
    ScrollTo(current_);
    redraw();
    return true;
  }

  void ScrollTo(int item) {
    int X, Y, W, H;
    bbox(X, Y, W, H);
    int top = (item - 1) * ItemHeight();
    if (top < position()) {
      position(top);
    } else if (top + ItemHeight() > position() + H) {
      position(top + ItemHeight() - H);
    }
  }

  int current_ = 0;
};

// A file list worked from the keyboard as on the original desktop: while it
// has the focus a dotted frame marks its current line (the selected file, or
// the first one while none is), and Up, Down, PageUp, PageDown, Home and End
// select from there, scrolling to it: the first Down or Up of a list with no
// selection selects its first file. A file selected by a key is clicked.
class FileListBrowser : public Fl_Hold_Browser {
 public:
  FileListBrowser(int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h) {}

  int handle(int e) override {
    switch (e) {
      case FL_FOCUS:
      case FL_UNFOCUS:
        Fl_Hold_Browser::handle(e);
        redraw();
        return 1;
      case FL_KEYBOARD:
        if (Key()) return 1;
        break;
      default:
        break;
    }
    return Fl_Hold_Browser::handle(e);
  }

  void draw() override {
    Fl_Hold_Browser::draw();
    if (Fl::focus() != this) return;
    int X, Y, W, H;
    bbox(X, Y, W, H);
    int top = Y, height = H;
    if (size() > 0) {
      top = Y + (std::max(value(), 1) - 1) * ItemHeight() - position();
      height = ItemHeight();
    }
    DrawFocusFrame(X, Y, W, H, top, height, color());
  }

 private:
  // Every line of a file list has the same height.
  int ItemHeight() const {
    return size() > 0 ? std::max(1, full_height() / size()) : 1;
  }

  bool Key() {
    if (Fl::event_state(FL_ALT | FL_CTRL | FL_META) || size() == 0)
      return false;
    int X, Y, W, H;
    bbox(X, Y, W, H);
    const int page = std::max(1, H / ItemHeight() - 1);
    const int now = value();  // 0 while no file is selected
    int line = std::max(now, 1);
    switch (Fl::event_key()) {
      case FL_Up:
        if (now > 0) line -= 1;
        break;
      case FL_Down:
        if (now > 0) line += 1;
        break;
      case FL_Page_Up:
        line -= page;
        break;
      case FL_Page_Down:
        line += page;
        break;
      case FL_Home:
        line = 1;
        break;
      case FL_End:
        line = size();
        break;
      default:
        return false;
    }
    line = std::clamp(line, 1, size());
    if (line == now) return true;
    select_only(find_line(line), 0);
    redraw();
    Fl::e_clicks = 0;  // a key ends any run of clicks: this is no double click
    do_callback();
    return true;
  }
};

// A radio group worked from the keyboard as on the original desktop: it is
// one Tab stop, entered (by Tab, Shift+Tab or the window getting the focus
// back) on its checked button, or on its first one while none is checked;
// Tab and Shift+Tab leave it, and the arrows move to the next or previous
// button, round the ends, and check it as a click does.
class RadioGroupBox : public Fl_Group {
 public:
  RadioGroupBox(int x, int y, int w, int h) : Fl_Group(x, y, w, h) {}

  int handle(int e) override {
    if (e == FL_FOCUS) {
      Fl_Widget* entry = Entry();
      return entry != nullptr && entry->take_focus() ? 1 : 0;
    }
    if (e != FL_KEYBOARD) return Fl_Group::handle(e);
    if (Fl::event_state(FL_ALT | FL_CTRL | FL_META)) return 0;
    switch (Fl::event_key()) {
      case FL_Up:
      case FL_Left:
        return Move(-1);
      case FL_Down:
      case FL_Right:
        return Move(1);
      default:
        return 0;  // Tab leaves the group: the window moves the focus on
    }
  }

 private:
  std::vector<Fl_Round_Button*> Buttons() const {
    std::vector<Fl_Round_Button*> buttons;
    for (int i = 0; i < children(); ++i)
      if (auto* b = dynamic_cast<Fl_Round_Button*>(child(i)))
        buttons.push_back(b);
    return buttons;
  }
  static bool Usable(Fl_Widget* b) {
    return b->visible() && b->active() && b->visible_focus();
  }
  Fl_Widget* Entry() const {
    Fl_Widget* first = nullptr;
    for (Fl_Round_Button* b : Buttons()) {
      if (!Usable(b)) continue;
      if (b->value() != 0) return b;
      if (first == nullptr) first = b;
    }
    return first;
  }
  int Move(int step) {
    std::vector<Fl_Round_Button*> buttons = Buttons();
    const int n = static_cast<int>(buttons.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
      if (buttons[static_cast<size_t>(i)] == Fl::focus()) at = i;
    if (at < 0) return 0;
    for (int k = 1; k < n; ++k) {
      Fl_Round_Button* b =
          buttons[static_cast<size_t>(((at + step * k) % n + n) % n)];
      if (!Usable(b)) continue;
      b->take_focus();
      if (b->value() == 0) b->do_callback();
      return 1;
    }
    return 1;
  }
};

// A push button whose access key (its underlined letter, with Alt or where
// the focused control takes no letters) presses it as on the original
// desktop, leaving the focus where it is: the field the user is in is not
// left, so its leave check does not run before the button's own checks of
// the same field, which would say everything twice.
class AccessKeyButton : public Fl_Button {
 public:
  AccessKeyButton(int x, int y, int w, int h) : Fl_Button(x, y, w, h) {}
  int handle(int e) override {
    if (e == FL_SHORTCUT && (shortcut() != 0 ? Fl::test_shortcut(shortcut())
                                             : test_shortcut()) != 0) {
      simulate_key_action();
      do_callback();
      return 1;
    }
    return Fl_Button::handle(e);
  }
};

// A text that is there to be read (a run log, a preview table): it is a Tab
// stop, so that it can be scrolled from the keyboard, and a dotted frame
// inside its border shows when it has the focus.
class ReadOnlyText : public Fl_Text_Display {
 public:
  ReadOnlyText(int x, int y, int w, int h) : Fl_Text_Display(x, y, w, h) {}
  int handle(int e) override {
    int r = Fl_Text_Display::handle(e);
    if (e == FL_FOCUS || e == FL_UNFOCUS) redraw();
    return r;
  }
  void draw() override {
    Fl_Text_Display::draw();
    if (Fl::focus() != this) return;
    // In the margin around the text, clear of its first letters.
    int X = text_area.x - 2, Y = text_area.y - 1, W = text_area.w + 4,
        H = text_area.h + 2;
    DrawFocusFrame(X, Y, W, H, Y, H, color());
  }
};

class PictureBox : public Fl_Box {
 public:
  PictureBox(int x, int y, int w, int h) : Fl_Box(x, y, w, h) {}
  const Picture* picture = nullptr;
  bool stretch = false;
  void SetPicture(const Picture* p, bool s) {
    if (p == picture && s == stretch &&
        (!p || (p->width == src_w_ && p->rgb.data() == src_data_)))
      return;
    picture = p;
    stretch = s;
    scaled_.reset();
    src_.reset();
    src_w_ = p ? p->width : 0;
    src_data_ = p ? p->rgb.data() : nullptr;
    redraw();
  }
  void draw() override {
    Fl_Box::draw();
    if (picture == nullptr || picture->empty()) return;
    if (!src_)
      src_ = std::make_unique<Fl_RGB_Image>(picture->rgb.data(), picture->width,
                                            picture->height, 3);
    if (stretch) {
      if (!scaled_ || scaled_->w() != w() || scaled_->h() != h())
        scaled_.reset(static_cast<Fl_RGB_Image*>(src_->copy(w(), h())));
      scaled_->draw(x(), y());
    } else {
      src_->draw(x(), y(), std::min(w(), picture->width),
                 std::min(h(), picture->height));
    }
  }

 private:
  std::unique_ptr<Fl_RGB_Image> src_;
  std::unique_ptr<Fl_RGB_Image> scaled_;
  int src_w_ = 0;
  const unsigned char* src_data_ = nullptr;
};

constexpr Fl_Font kCanvasFont = FL_HELVETICA;
constexpr int kCanvasSize = 14;

// Message boxes opened so far; a leave check that opened one is told apart
// from one that found nothing to say.
int& BoxesOpened() {
  static int count = 0;
  return count;
}

// One window per form. It also runs the leave check (OnExit) of a control
// when the focus moves from it to another control of the same window, as the
// original platform does; focus that goes to another window (a message box)
// or leaves the application is no leave, so a box never causes another.
// Keys behave as on the original desktop: Escape closes no form (the window's
// callback ignores it), Enter presses the focused button, and the focus that
// a leave check's boxes took comes back to where the user was moving it.
class FormWindow : public Fl_Double_Window {
 public:
  FormWindow(Form& form, int w, int h) : Fl_Double_Window(w, h), form_(form) {}
  void draw() override {
    Fl_Double_Window::draw();
    fl_font(kCanvasFont, kCanvasSize);
    for (const auto& t : form_.canvas_texts()) {
      fl_color(ToFl(t.color, FL_BLACK));
      std::string u = ToScreenText(t.text);
      fl_draw(u.c_str(), t.x, t.y + fl_height() - fl_descent());
    }
  }
  int handle(int e) override {
    if (e == FL_UNFOCUS) {
      FocusMoved();
    } else if (e == FL_FOCUS) {
      // The window gets the focus back (a box closed, the user came back
      // from another window): to the control that had it, or that the
      // interrupted move was heading for, not to the first one.
      if (Fl_Widget* w = WidgetOf(focused_)) {
        if (w->visible_r() && w->active_r() && w->take_focus()) return 1;
      }
    } else {
      // Any other event comes before the focus changes it may cause.
      if (Control* c = OwnerOfFocus()) SetFocused(c);
    }
    if (e == FL_KEYBOARD && PressEnter()) return 1;
    if ((e == FL_KEYBOARD || e == FL_SHORTCUT) && OpenMenuBar()) return 1;
    int r = Fl_Double_Window::handle(e);
    if (e == FL_FOCUS) {
      // The window got the focus and handed it to a control.
      if (Control* c = OwnerOfFocus()) SetFocused(c);
    }
    if (e == FL_PUSH && !r && form_.OnClick) {
      Run(form_.OnClick);
      return 1;
    }
    return r;
  }
  // Something typed or ticked: what the boxes were about may have changed,
  // so every leave is checked again.
  void UserChanged() { landed_ = reported_ = nullptr; }
  // The control each mirrored widget stands for.
  std::map<const Fl_Widget*, Control*> owners;
  const Form& form() const { return form_; }

 private:
  Control* OwnerOfFocus() const {
    for (Fl_Widget* w = Fl::focus(); w != nullptr; w = w->parent()) {
      if (w == this) return nullptr;
      auto it = owners.find(w);
      if (it != owners.end()) return contains(w) ? it->second : nullptr;
    }
    return nullptr;
  }
  Fl_Widget* WidgetOf(const Control* c) const {
    if (c == nullptr) return nullptr;
    for (const auto& [widget, owner] : owners)
      if (owner == c && contains(widget)) return const_cast<Fl_Widget*>(widget);
    return nullptr;
  }
  // Enter reaches the window when the focused control did not take it (a
  // memo takes it for a new line): a push button is pressed as by Space, a
  // file list takes its selected file as by a double click; anywhere else
  // Enter does nothing, where FLTK would move the focus on.
  bool PressEnter() {
    int key = Fl::event_key();
    if (key != FL_Enter && key != FL_KP_Enter) return false;
    if (Fl::event_state(FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) return false;
    Fl_Widget* w = Fl::focus();
    if (w == nullptr || !contains(w)) return false;
    Control* c = OwnerOfFocus();
    if (c != nullptr && c->kind() == ControlKind::kFileListBox) {
      if (static_cast<FileListBox*>(c)->ItemIndex >= 0) Run(c->OnDblClick);
      return true;
    }
    auto* button = dynamic_cast<Fl_Button*>(w);
    if (button != nullptr && dynamic_cast<Fl_Light_Button*>(w) == nullptr &&
        button->active_r())
      button->do_callback();
    return true;
  }
  // F10 opens the window's menu bar on its first menu, as the access key of
  // that menu does; a window without a menu bar lets it pass.
  bool OpenMenuBar() {
    if (Fl::event_key() != FL_F + 10) return false;
    if (Fl::event_state(FL_SHIFT | FL_CTRL | FL_ALT | FL_META)) return false;
    Fl_Menu_Bar* bar = nullptr;
    for (int i = 0; i < children() && bar == nullptr; ++i)
      bar = dynamic_cast<Fl_Menu_Bar*>(child(i));
    if (bar == nullptr || !bar->visible_r() || !bar->active_r() ||
        bar->menu() == nullptr)
      return false;
    const Fl_Menu_Item* first = nullptr;
    for (const Fl_Menu_Item* m = bar->menu(); m != nullptr && m->label();
         m = m->next()) {
      if (m->visible() && m->active()) {
        first = m;
        break;
      }
    }
    if (first == nullptr) return false;
    bar->picked(bar->menu()->pulldown(bar->x(), bar->y(), bar->w(), bar->h(),
                                      first, bar, nullptr, 1));
    return true;
  }
  void FocusMoved() {
    Fl_Widget* now = Fl::focus();
    if (now == nullptr || !contains(now)) return;  // not a move inside
    Control* next = OwnerOfFocus();
    if (next == nullptr || next == focused_) return;
    Control* left = focused_;
    SetFocused(next);
    // Straight back from where the boxes left the focus to the field they
    // were about: the user comes to correct it, and hearing the same boxes
    // again first would keep the field out of reach of the keyboard.
    bool returning = left != nullptr && left == landed_ && next == reported_;
    landed_ = reported_ = nullptr;
    if (left == nullptr || !left->OnExit || in_exit_ || returning) return;
    in_exit_ = true;
    Trace("exit " + left->name());
    int boxes = BoxesOpened();
    Run(left->OnExit);
    if (BoxesOpened() != boxes) {
      landed_ = next;
      reported_ = left;
    }
    in_exit_ = false;
  }

  void SetFocused(Control* c) {
    if (c == focused_) return;
    focused_ = c;
    Trace("focus " + c->name());
  }

  Form& form_;
  Control* focused_ = nullptr;
  bool in_exit_ = false;
  // After a leave check opened boxes: where the focus went and what it left.
  Control* landed_ = nullptr;
  Control* reported_ = nullptr;
};

struct Mirror {
  Control* model = nullptr;
  Fl_Widget* widget = nullptr;
  std::unique_ptr<Fl_Text_Buffer> text;  // memos
  unsigned lines_version = ~0u;
  std::string last;  // last text pushed, to skip repeats
  std::vector<std::string> last_items;
  std::vector<Fl_Round_Button*> radios;
};

struct FltkFormData : Form::BackendData {
  std::unique_ptr<FormWindow> window;
  Fl_Menu_Bar* menu = nullptr;
  std::string menu_signature;
  std::vector<std::unique_ptr<Mirror>> mirrors;
  int menu_height = 0;
};

// ---------------------------------------------------------------- layout

struct Rect {
  int x, y, w, h;
};

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

Rect RectOf(const Fl_Widget* w) { return {w->x(), w->y(), w->w(), w->h()}; }

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Where a widget draws its own label, as FLTK's drawing code lays it out.
Rect LabelArea(const Fl_Widget* w) {
  Fl_Boxtype b = w->box();
  if (dynamic_cast<const Fl_Light_Button*>(w) != nullptr) {
    // Check and round buttons: the mark first, then the text.
    int dx = Fl::box_dx(b) + 2;
    int lx = w->labelsize() + 2 * dx;
    return {w->x() + lx, w->y(), w->w() - lx - Fl::box_dx(b), w->h()};
  }
  Rect a{w->x() + Fl::box_dx(b), w->y() + Fl::box_dy(b), w->w() - Fl::box_dw(b),
         w->h() - Fl::box_dh(b)};
  if (a.w > 11 && (w->align() & (FL_ALIGN_LEFT | FL_ALIGN_RIGHT)) != 0) {
    a.x += 3;
    a.w -= 6;
  }
  return a;
}

// The size of a widget's label text in its own font, measured by FLTK.
void MeasureLabel(const Fl_Widget* w, int wrap_width, int* tw, int* th) {
  fl_font(w->labelfont(), w->labelsize());
  *tw = (w->align() & FL_ALIGN_WRAP) != 0 ? wrap_width : 0;
  *th = 0;
  fl_measure(w->label(), *tw, *th, 0);
}

class LayoutChecker {
 public:
  std::vector<std::string> problems;

  void CheckWindow(Fl_Window* win) {
    auto* fw = dynamic_cast<FormWindow*>(win);
    owners_ = fw != nullptr ? &fw->owners : nullptr;
    window_ = win->label() != nullptr ? win->label() : "";
    Rect client{0, 0, win->w(), win->h()};
    CheckChildren(win, client);
    if (fw == nullptr) return;
    // The smallest screen the suite is used on, less what a window manager
    // adds around a window (borders and a title bar).
    constexpr int kScreenWidth = 1024, kScreenHeight = 768;
    constexpr int kFrameWidth = 10, kFrameHeight = 32;
    if (win->w() + kFrameWidth > kScreenWidth ||
        win->h() + kFrameHeight > kScreenHeight)
      Report("the window (" + std::to_string(win->w()) + "x" +
             std::to_string(win->h()) + ") with its frame does not fit a " +
             std::to_string(kScreenWidth) + "x" +
             std::to_string(kScreenHeight) + " screen");
    fl_font(kCanvasFont, kCanvasSize);
    for (const auto& t : fw->form().canvas_texts()) {
      std::string u = ToScreenText(t.text);
      Rect r{t.x, t.y, static_cast<int>(fl_width(u.c_str())), fl_height()};
      if (!Inside(r, client))
        Report("the text drawn at " + std::to_string(t.x) + "," +
               std::to_string(t.y) + " runs past the window edge");
      for (int i = 0; i < win->children(); ++i) {
        Fl_Widget* c = win->child(i);
        if (c->visible() && Overlap(r, RectOf(c)))
          Report("the text drawn at " + std::to_string(t.x) + "," +
                 std::to_string(t.y) + " overlaps " + Name(c));
      }
    }
  }

 private:
  std::string Name(const Fl_Widget* w) const {
    if (owners_ != nullptr) {
      auto it = owners_->find(w);
      if (it != owners_->end()) return it->second->name();
    }
    if (w->parent() != nullptr && owners_ != nullptr) {
      auto it = owners_->find(w->parent());
      if (it != owners_->end()) {
        for (int i = 0; i < w->parent()->children(); ++i)
          if (w->parent()->child(i) == w)
            return it->second->name() + " item " + std::to_string(i);
      }
    }
    std::string label = w->label() != nullptr ? w->label() : "";
    return "\"" + label + "\"";
  }

  void Report(const std::string& what) {
    problems.push_back(window_ + ": " + what);
  }

  // Siblings must not intersect, each must lie within its parent's area, and
  // each label must fit where its widget draws it.
  void CheckChildren(Fl_Group* g, const Rect& area) {
    std::vector<Fl_Widget*> shown;
    for (int i = 0; i < g->children(); ++i)
      if (g->child(i)->visible()) shown.push_back(g->child(i));
    for (size_t i = 0; i < shown.size(); ++i) {
      Fl_Widget* w = shown[i];
      if (!Inside(RectOf(w), area))
        Report(Name(w) + " runs past the edge of " +
               (g->as_window() ? std::string("the window") : Name(g)));
      for (size_t j = i + 1; j < shown.size(); ++j)
        if (Overlap(RectOf(w), RectOf(shown[j])))
          Report(Name(w) + " overlaps " + Name(shown[j]));
      CheckLabel(w);
      CheckText(w);
      Fl_Group* inner = w->as_group();
      if (inner != nullptr && !w->as_window() &&
          dynamic_cast<Fl_Menu_Bar*>(w) == nullptr &&
          dynamic_cast<Fl_Browser_*>(w) == nullptr &&
          dynamic_cast<Fl_Text_Display*>(w) == nullptr) {
        Fl_Boxtype b = inner->box();
        Rect in{w->x() + Fl::box_dx(b), w->y() + Fl::box_dy(b),
                w->w() - Fl::box_dw(b), w->h() - Fl::box_dh(b)};
        CheckChildren(inner, in);
      }
    }
  }

  void CheckLabel(Fl_Widget* w) {
    if (w->label() == nullptr || *w->label() == 0) return;
    if (w->labeltype() == FL_NO_LABEL) return;
    if (dynamic_cast<Fl_Menu_Bar*>(w) != nullptr) return;
    Rect a = LabelArea(w);
    int tw = 0, th = 0;
    MeasureLabel(w, a.w, &tw, &th);
    if (tw > a.w || th > a.h)
      Report("the caption of " + Name(w) + " (" + std::to_string(tw) + "x" +
             std::to_string(th) + ") does not fit its " + std::to_string(a.w) +
             "x" + std::to_string(a.h));
    // A group's caption stands at its top: its children start below it.
    Fl_Group* g = w->as_group();
    if (g == nullptr || (w->align() & FL_ALIGN_INSIDE) == 0) return;
    Rect caption{a.x, a.y, tw, th};
    for (int i = 0; i < g->children(); ++i)
      if (g->child(i)->visible() && Overlap(caption, RectOf(g->child(i))))
        Report("the caption of " + Name(w) + " overlaps " + Name(g->child(i)));
  }

  // The text an edit shows must fit its box.
  void CheckText(Fl_Widget* w) {
    auto* in = dynamic_cast<Fl_Input*>(w);
    if (in == nullptr || in->size() == 0) return;
    fl_font(in->textfont(), in->textsize());
    int tw = static_cast<int>(fl_width(in->value()));
    int room = w->w() - Fl::box_dw(w->box()) - 6;
    if (tw > room)
      Report("the text \"" + std::string(in->value()) + "\" of " + Name(w) +
             " (" + std::to_string(tw) + ") does not fit its " +
             std::to_string(room));
  }

  const std::map<const Fl_Widget*, Control*>* owners_ = nullptr;
  std::string window_;
};

// Lays out every shown window and reports what does not fit: a caption
// wider or taller than the place its widget draws it, two sibling widgets
// that intersect (a group holding its children aside), a widget that runs
// past its window or group, an edit whose text is cut, a drawn text that
// runs into a control.
std::vector<std::string> CheckLayout() {
  LayoutChecker checker;
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->shown() && w->visible()) checker.CheckWindow(w);
  return checker.problems;
}

int DefaultHeight(ControlKind k) {
  switch (k) {
    case ControlKind::kMemo:
    case ControlKind::kRichEdit:
    case ControlKind::kCheckListBox:
    case ControlKind::kFileListBox:
      return 120;
    case ControlKind::kRadioGroup:
      return 90;
    case ControlKind::kImage:
      return 160;
    case ControlKind::kButton:
    case ControlKind::kEdit:
      return 26;
    default:
      return 22;
  }
}

void SetLabel(Fl_Widget* w, Mirror& m, const std::string& bytes) {
  if (m.last == bytes && w->label() != nullptr) return;
  m.last = bytes;
  w->copy_label(ToScreenText(bytes).c_str());
  if (w->parent()) w->parent()->redraw();
}

// ------------------------------------------------------ the window manager

// Atoms by name, asked of the server once each.
Atom AtomNamed(const char* name) {
  static std::map<std::string, Atom>* atoms = new std::map<std::string, Atom>;
  auto it = atoms->find(name);
  if (it != atoms->end()) return it->second;
  Atom a = XInternAtom(fl_display, name, False);
  (*atoms)[name] = a;
  return a;
}

void SetCardinal(Window w, const char* property, unsigned long value) {
  long v = static_cast<long>(value);
  XChangeProperty(fl_display, w, AtomNamed(property), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&v), 1);
}

// The desktop's startup notification, the way window managers keep a window
// the user did not just ask for from taking the focus: a new window comes up
// active when the user's action that started it (its _NET_WM_USER_TIME, in
// the X server's time) is not older than their last action in the window
// that has the focus. The time comes from the starter in DESKTOP_STARTUP_ID
// (the menu, the start-up screen: see platform/process); a program started
// otherwise (from a terminal) takes the server's time as it maps its first
// window (EnsureUserTime). Every
// key press and click in the program's windows moves it on, and the programs
// it starts carry it. The identifier is the program's own: it is taken out
// of the environment, so that what this program starts does not inherit it,
// and its end is announced once the first window is mapped.
struct StartupState {
  std::string id;               // DESKTOP_STARTUP_ID, until announced done
  unsigned long user_time = 0;  // of the user's last action for this program
};

StartupState& Startup() {
  static StartupState state;
  return state;
}

// The time in an identifier of the form "..._TIME<digits>"; 0 when none.
unsigned long TimeInStartupId(const std::string& id) {
  size_t at = id.rfind("_TIME");
  if (at == std::string::npos) return 0;
  const char* first = id.data() + at + 5;
  const char* last = id.data() + id.size();
  unsigned long t = 0;
  auto [end, ec] = std::from_chars(first, last, t);
  return ec == std::errc() && end == last && first != last ? t : 0;
}

// The server's time now: a property change on a window of our own comes
// back with it.
unsigned long ServerTime() {
  Window w = XCreateSimpleWindow(fl_display, RootWindow(fl_display, fl_screen),
                                 -10, -10, 1, 1, 0, 0, 0);
  XSelectInput(fl_display, w, PropertyChangeMask);
  XChangeProperty(fl_display, w, AtomNamed("_NET_WM_USER_TIME"), XA_CARDINAL,
                  32, PropModeAppend, nullptr, 0);
  XEvent e;
  XWindowEvent(fl_display, w, PropertyChangeMask, &e);
  XDestroyWindow(fl_display, w);
  return e.xproperty.time;
}

void TakeStartupId() {
  StartupState& s = Startup();
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  if (id != nullptr) s.id = id;
  ::unsetenv("DESKTOP_STARTUP_ID");
  s.user_time = TimeInStartupId(s.id);
}

// A program started otherwise than by a starter that tells the time (from a
// terminal) takes the server's time when it maps its first window: windows
// started together then carry their times in the order they are mapped,
// under the placement lock, and each new one comes up on top.
void EnsureUserTime() {
  if (Startup().user_time == 0) Startup().user_time = ServerTime();
}

// Key presses and clicks, seen before FLTK handles them: the time of the
// user's last action, on every window of the program that a window manager
// manages.
int NoteUserAction(void* event, void*) {
  auto* e = static_cast<XEvent*>(event);
  unsigned long t = 0;
  if (e->type == KeyPress) t = e->xkey.time;
  if (e->type == ButtonPress) t = e->xbutton.time;
  if (t == 0) return 0;
  Startup().user_time = t;
  for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::next_window(w))
    if (w->shown() && w->parent() == nullptr && !w->override())
      SetCardinal(fl_xid(w), "_NET_WM_USER_TIME", t);
  return 0;
}

// What the starter's programs carry (platform/process); linked only into the
// programs that start others.
unsigned long CurrentUserTime() { return Startup().user_time; }

// Tells the desktop that the start is done ("remove" in the startup
// notification protocol): a launcher that showed it stops doing so.
void AnnounceStartupDone(Window from) {
  StartupState& s = Startup();
  if (s.id.empty()) return;
  std::string text = "remove: ID=\"";
  for (char c : s.id) {
    if (c == '"' || c == '\\') text += '\\';
    text += c;
  }
  text += '"';
  text += '\0';
  s.id.clear();
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.display = fl_display;
  e.xclient.window = from;
  e.xclient.format = 8;
  Window root = RootWindow(fl_display, fl_screen);
  for (size_t at = 0; at < text.size(); at += 20) {
    e.xclient.message_type =
        AtomNamed(at == 0 ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO");
    std::memset(e.xclient.data.b, 0, 20);
    std::memcpy(e.xclient.data.b, text.data() + at,
                std::min<size_t>(20, text.size() - at));
    XSendEvent(fl_display, root, False, PropertyChangeMask, &e);
  }
  XFlush(fl_display);
}

// What a window tells the window manager before it is mapped.
struct WindowNotice {
  Fl_Window* window = nullptr;
  // An ordinary dialog: the dialog kind, and a close box alone (the Motif
  // hints ask for closing and moving, and for a title and border).
  bool dialog = false;
  bool first = true;  // the startup identifier goes on the first window
  bool move = false;  // where the inside must stand (FLTK moves a window
  int x = 0, y = 0;   // taller than the screen to its top edge)
  bool written = false;
};

WindowNotice*& PendingNotice() {
  static WindowNotice* notice = nullptr;
  return notice;
}

int (*&PreviousAfterFunction())(::Display*) {
  static int (*previous)(::Display*) = nullptr;
  return previous;
}

void WriteNotice(WindowNotice& n, Window xid) {
  if (n.dialog) {
    Atom kind = AtomNamed("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(fl_display, xid, AtomNamed("_NET_WM_WINDOW_TYPE"), XA_ATOM,
                    32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&kind), 1);
    constexpr long kFunctions = 1, kDecorations = 2;
    constexpr long kMove = 4, kClose = 32;
    constexpr long kBorder = 2, kTitle = 8, kMenu = 16;
    long motif[5] = {kFunctions | kDecorations, kMove | kClose,
                     kBorder | kTitle | kMenu, 0, 0};
    Atom hints = AtomNamed("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, xid, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(motif), 5);
  }
  if (n.written) return;
  n.written = true;
  SetCardinal(xid, "_NET_WM_USER_TIME", Startup().user_time);
  const std::string& id = Startup().id;
  if (n.first && !id.empty())
    XChangeProperty(fl_display, xid, AtomNamed("_NET_STARTUP_ID"),
                    AtomNamed("UTF8_STRING"), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(id.data()),
                    static_cast<int>(id.size()));
  if (n.move) XMoveWindow(fl_display, xid, n.x, n.y);
}

// FLTK creates and maps a window in one call. Xlib runs this after every
// request meanwhile: from the first one after the window exists, the notice
// is written (the dialog hints again after each, as FLTK writes its own), so
// that all of it is there when the window manager reads the window at its
// map request, with no need to hold the server.
int AfterRequest(::Display* display) {
  WindowNotice* n = PendingNotice();
  if (n != nullptr && n->window->shown()) {
    PendingNotice() = nullptr;  // our own requests come back here
    WriteNotice(*n, fl_xid(n->window));
    PendingNotice() = n;
  }
  auto* previous = PreviousAfterFunction();
  return previous != nullptr ? previous(display) : 0;
}

void ShowWithNotice(Fl_Window* win, WindowNotice& notice) {
  notice.window = win;
  PendingNotice() = &notice;
  PreviousAfterFunction() = XSetAfterFunction(fl_display, AfterRequest);
  win->show();
  XSetAfterFunction(fl_display, PreviousAfterFunction());
  PendingNotice() = nullptr;
  if (!notice.written && win->shown()) WriteNotice(notice, fl_xid(win));
}

// The suite's windows carry this class, so that each program can see where
// the others' windows stand.
constexpr char kWindowClass[] = "Sirvela";

// Errors about windows that went away while the tree was read only leave
// them out (the default handler would end the program).
int IgnoreXError(::Display*, XErrorEvent*) { return 0; }

std::vector<long> Cardinals(Window w, const char* property, long count,
                            Atom kind = XA_CARDINAL) {
  std::vector<long> values;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(fl_display, w, AtomNamed(property), 0, count, False,
                         kind, &type, &format, &n, &after, &data) == Success &&
      data != nullptr) {
    if (format == 32) {
      auto* longs = reinterpret_cast<long*>(data);
      values.assign(longs, longs + n);
    }
    XFree(data);
  }
  return values;
}

// The suite's windows on the screen, with their frames.
std::vector<ScreenWindow> SuiteWindows() {
  std::vector<ScreenWindow> found;
  Window root = RootWindow(fl_display, fl_screen);
  // Top-level windows, and what a window manager put in its frames.
  std::function<void(Window, int)> visit = [&](Window w, int depth) {
    XClassHint hint{};
    if (XGetClassHint(fl_display, w, &hint) != 0) {
      bool ours = hint.res_class != nullptr &&
                  std::strcmp(hint.res_class, kWindowClass) == 0;
      if (hint.res_name != nullptr) XFree(hint.res_name);
      if (hint.res_class != nullptr) XFree(hint.res_class);
      XWindowAttributes attrs;
      Window child;
      ScreenWindow s;
      if (!ours || !XGetWindowAttributes(fl_display, w, &attrs) ||
          attrs.map_state != IsViewable ||
          !XTranslateCoordinates(fl_display, w, root, 0, 0, &s.inside.x,
                                 &s.inside.y, &child))
        return;
      s.inside.w = attrs.width;
      s.inside.h = attrs.height;
      std::vector<long> e = Cardinals(w, "_NET_FRAME_EXTENTS", 4);
      if (e.size() == 4)
        s.frame = {static_cast<int>(e[0]), static_cast<int>(e[1]),
                   static_cast<int>(e[2]), static_cast<int>(e[3])};
      found.push_back(s);
      return;
    }
    if (depth == 3) return;
    Window r, parent, *children = nullptr;
    unsigned int n = 0;
    if (XQueryTree(fl_display, w, &r, &parent, &children, &n) != 0) {
      for (unsigned int i = 0; i < n; ++i) visit(children[i], depth + 1);
      if (children != nullptr) XFree(children);
    }
  };
  auto* previous = XSetErrorHandler(IgnoreXError);
  visit(root, 0);
  XSync(fl_display, False);
  XSetErrorHandler(previous);
  return found;
}

// The screen less the panels (_NET_WORKAREA of the current desktop).
Box WorkArea() {
  Window root = RootWindow(fl_display, fl_screen);
  Box screen{0, 0, DisplayWidth(fl_display, fl_screen),
             DisplayHeight(fl_display, fl_screen)};
  std::vector<long> desktop = Cardinals(root, "_NET_CURRENT_DESKTOP", 1);
  long d = desktop.empty() ? 0 : desktop[0];
  std::vector<long> areas = Cardinals(root, "_NET_WORKAREA", 4 * (d + 1));
  if (d < 0 || areas.size() < static_cast<size_t>(4 * (d + 1))) return screen;
  Box a{static_cast<int>(areas[4 * d]), static_cast<int>(areas[4 * d + 1]),
        static_cast<int>(areas[4 * d + 2]), static_cast<int>(areas[4 * d + 3])};
  return a.w > 0 && a.h > 0 ? a : screen;
}

// The frame the window manager would draw around a window of this kind,
// asked of it before the window is shown (_NET_REQUEST_FRAME_EXTENTS) on a
// window of the same kind that is never mapped; `guess` when the manager
// does not say it answers such requests, or does not answer within a
// moment.
FrameExtents FrameFor(bool dialog, FrameExtents guess) {
  Window root = RootWindow(fl_display, fl_screen);
  Atom request = AtomNamed("_NET_REQUEST_FRAME_EXTENTS");
  std::vector<long> supported =
      Cardinals(root, "_NET_SUPPORTED", 1024, XA_ATOM);
  if (std::find(supported.begin(), supported.end(),
                static_cast<long>(request)) == supported.end())
    return guess;
  Window probe = XCreateSimpleWindow(fl_display, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(fl_display, probe, PropertyChangeMask);
  WindowNotice kind;
  kind.dialog = dialog;
  kind.written = true;  // the kind alone
  WriteNotice(kind, probe);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = probe;
  e.xclient.message_type = request;
  e.xclient.format = 32;
  XSendEvent(fl_display, root, False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  XFlush(fl_display);
  FrameExtents frame = guess;
  for (int i = 0; i < 100; ++i) {
    XEvent ev;
    if (XCheckTypedWindowEvent(fl_display, probe, PropertyNotify, &ev) &&
        ev.xproperty.atom == AtomNamed("_NET_FRAME_EXTENTS")) {
      std::vector<long> x = Cardinals(probe, "_NET_FRAME_EXTENTS", 4);
      if (x.size() == 4)
        frame = {static_cast<int>(x[0]), static_cast<int>(x[1]),
                 static_cast<int>(x[2]), static_cast<int>(x[3])};
      break;
    }
    ::usleep(5000);
  }
  XDestroyWindow(fl_display, probe);
  return frame;
}

// Serialises placement among the suite's programs on one display: each
// holds it from looking where the others' windows stand until its own window
// is mapped. The lock file lives in the user's runtime folder, else in a
// folder of the user's own under /tmp; the lock goes with a program that
// ends. Placement is cosmetic: a program waits for it a few seconds at most,
// and places its window without it when the lock cannot be had.
class PlacementLock {
 public:
  PlacementLock() {
    std::string folder = LockFolder();
    if (folder.empty()) return;
    std::string display = DisplayString(fl_display);
    for (char& c : display)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    std::string path = folder + "/sirvela-ventanas-" + display + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    for (int i = 0; i < 250; ++i) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      ::usleep(20000);
    }
    ::close(fd_);
    fd_ = -1;
  }
  ~PlacementLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  PlacementLock(const PlacementLock&) = delete;
  PlacementLock& operator=(const PlacementLock&) = delete;

 private:
  static bool OwnFolder(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
  }
  static std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && OwnFolder(runtime))
      return runtime;
    std::string own = "/tmp/sirvela-" + std::to_string(::getuid());
    ::mkdir(own.c_str(), 0700);
    return OwnFolder(own) ? own : std::string();
  }

  int fd_ = -1;
};

// Until the window manager has mapped the window (a few seconds at most).
void WaitUntilMapped(Fl_Window* win) {
  if (!win->shown()) return;
  for (int i = 0; i < 300; ++i) {
    XWindowAttributes attrs;
    if (XGetWindowAttributes(fl_display, fl_xid(win), &attrs) == 0 ||
        attrs.map_state == IsViewable)
      return;
    ::usleep(10000);
  }
}

class FltkBackend : public Backend {
 public:
  FltkBackend() {
    Fl::visual(FL_DOUBLE | FL_INDEX);
    Fl::scheme("gtk+");
    Fl::set_labeltype(kPlainLabel, DrawPlainLabel, MeasurePlainLabel);
    fl_message_hotspot(0);
    LoadScript();
    OpenTrace();
    TakeStartupId();
    Fl::add_system_handler(NoteUserAction, nullptr);
    if (&platform::SetUserTimeSource != nullptr)
      platform::SetUserTimeSource(CurrentUserTime);
  }
  bool HasDisplay() const override { return true; }

  void ShowForm(Form& form) override {
    FltkFormData& d = Data(form);
    Sync(form);
    if (d.window->shown()) {
      d.window->show();
    } else {
      OpenWindow(form, d.window.get());
    }
    Fl::flush();
  }
  void HideForm(Form& form) override {
    if (auto* d = dynamic_cast<FltkFormData*>(form.backend_data.get()))
      d->window->hide();
    Fl::flush();
  }
  void DestroyForm(Form& form) override { form.backend_data.reset(); }

  void Sync(Form& form) override {
    FltkFormData& d = Data(form);
    FormWindow* win = d.window.get();
    std::string cap = ToScreenText(form.Caption);
    if (win->label() == nullptr || cap != win->label()) {
      // The icon is named by the caption too (else FLTK takes the text after
      // its last "/"); it points into the caption, which a new caption frees.
      win->iconlabel(nullptr);
      win->copy_label(cap.c_str());
      win->iconlabel(win->label());
    }
    win->color(ToFl(form.BackColor, FL_BACKGROUND_COLOR));
    SyncMenu(form, d);
    for (auto& m : d.mirrors) SyncControl(*m);
    win->redraw();
  }

  void Flush() override { Fl::flush(); }
  void Wait(double seconds) override {
    if (script_next_ < script_.size()) {
      Fl::wait(0.05);
      RunScriptStep();
      return;
    }
    if (seconds < 0) {
      Fl::wait();
    } else {
      Fl::wait(seconds);
    }
  }

  void OpenMessageBox(const std::string& text, const std::string& caption,
                      int buttons, bool error, int* result) override {
    Trace("box " + text);
    ++BoxesOpened();
    // The text wraps at 390 pixels; the box grows to hold all of it.
    std::string shown = ToScreenText(text);
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    int text_w = 390, text_h = 0;
    fl_measure(shown.c_str(), text_w, text_h, 0);
    text_h = std::max(90, std::min(text_h + 8, Fl::h() - 200));
    auto* win = new Fl_Double_Window(420, text_h + 60);
    win->copy_label(
        ToScreenText(caption.empty() ? Application::Instance().Title : caption)
            .c_str());
    auto* box = new Fl_Box(15, 10, 390, text_h);
    box->labeltype(kPlainLabel);
    box->copy_label(shown.c_str());
    box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP | FL_ALIGN_TOP);
    if (error) box->labelcolor(FL_DARK_RED);
    struct Choice {
      const char* label;
      int value;
    };
    std::vector<Choice> choices;
    if (buttons == kMbYesNo) {
      choices = {{"&S\xC3\xAD", kIdYes}, {"&No", kIdNo}};
    } else if (buttons == kMbOkCancel) {
      choices = {{"&Aceptar", kIdOk}, {"&Cancelar", kIdCancel}};
    } else {
      choices = {{"&Aceptar", kIdOk}};
    }
    int x = 420 - 15 - 100 * static_cast<int>(choices.size());
    using Ctx = BoxChoice;
    auto ctxs = std::make_shared<std::vector<Ctx>>();
    ctxs->reserve(choices.size() + 1);
    // Enter presses the default button, which also has the focus: the first
    // one, but No in a Yes/No question, so that no key pressed by habit says
    // yes to what the question is about.
    const int default_value =
        buttons == kMbYesNo ? kIdNo : choices.front().value;
    Fl_Button* default_button = nullptr;
    for (const auto& c : choices) {
      Fl_Button* b = c.value == default_value
                         ? new Fl_Return_Button(x, text_h + 20, 90, 28, c.label)
                         : new Fl_Button(x, text_h + 20, 90, 28, c.label);
      if (c.value == default_value) default_button = b;
      ctxs->push_back({result, c.value, win});
      b->callback(
          [](Fl_Widget*, void* p) {
            auto* ctx = static_cast<Ctx*>(p);
            *ctx->result = ctx->value;
            ctx->win->hide();
            Fl::delete_widget(ctx->win);
          },
          &ctxs->back());
      x += 100;
    }
    int close_value =
        buttons == kMbOk ? kIdOk : (buttons == kMbYesNo ? kIdNo : kIdCancel);
    ctxs->push_back({result, close_value, win});
    win->callback(
        [](Fl_Widget*, void* p) {
          auto* ctx = static_cast<Ctx*>(p);
          *ctx->result = ctx->value;
          ctx->win->hide();
          Fl::delete_widget(ctx->win);
        },
        &ctxs->back());
    win->end();
    win->set_modal();
    win->position((Fl::w() - win->w()) / 2, (Fl::h() - win->h()) / 2);
    // An ordinary dialog with a close box alone, as the suite's dialogs are.
    EnsureUserTime();
    WindowNotice notice;
    notice.dialog = true;
    notice.first = !first_shown_;
    ShowWithNotice(win, notice);
    if (!first_shown_) AnnounceStartupDone(fl_xid(win));
    first_shown_ = true;
    default_button->take_focus();
    keep_alive_.push_back(ctxs);
    if (keep_alive_.size() > 16) keep_alive_.erase(keep_alive_.begin());
  }

  void CloseMessageBox(int* result) override {
    if (*result != 0) return;
    // The newest box of this result: an older one of a finished call may
    // have had the same address, and its window is gone.
    for (auto it = keep_alive_.rbegin(); it != keep_alive_.rend(); ++it) {
      if ((*it)->empty() || (*it)->front().result != result) continue;
      Fl_Window* win = (*it)->front().win;
      win->hide();
      Fl::delete_widget(win);
      Fl::flush();
      return;
    }
  }

  void Beep() override { fl_beep(); }

 private:
  // Opens a form's window. A centred one is placed among the suite's
  // windows on the screen (Cascade) under the placement lock, held until the
  // window is mapped, so that programs started together see each other's.
  void OpenWindow(Form& form, FormWindow* win) {
    WindowNotice notice;
    notice.dialog = form.Border == BorderStyle::kDialog;
    notice.first = !first_shown_;
    std::unique_ptr<PlacementLock> lock;
    if (form.Position == FormPosition::kScreenCenter) {
      lock = std::make_unique<PlacementLock>();
      EnsureUserTime();
      std::vector<ScreenWindow> others = SuiteWindows();
      // The frame this window will get, as the window manager says, else a
      // guess on the large side (a title bar lower than it might be, never
      // above the screen); at least as large as the others' frames.
      FrameExtents frame = FrameFor(notice.dialog, {2, 2, 38, 2});
      for (const ScreenWindow& o : others) {
        frame.left = std::max(frame.left, o.frame.left);
        frame.right = std::max(frame.right, o.frame.right);
        frame.top = std::max(frame.top, o.frame.top);
        frame.bottom = std::max(frame.bottom, o.frame.bottom);
      }
      Box place = PlaceWindow(win->w(), win->h(), frame, WorkArea(), others);
      win->position(place.x, place.y);
      notice.move = true;
      notice.x = place.x;
      notice.y = place.y;
    }
    EnsureUserTime();
    win->xclass(kWindowClass);
    ShowWithNotice(win, notice);
    XFlush(fl_display);
    if (lock != nullptr) WaitUntilMapped(win);
    lock.reset();
    if (!first_shown_ && win->shown()) AnnounceStartupDone(fl_xid(win));
    first_shown_ = true;
  }

  bool first_shown_ = false;

  FltkFormData& Data(Form& form) {
    if (auto* d = dynamic_cast<FltkFormData*>(form.backend_data.get()))
      return *d;
    auto d = std::make_unique<FltkFormData>();
    d->window = std::make_unique<FormWindow>(form, form.Width, form.Height);
    FormWindow* win = d->window.get();
    if (form.Border == BorderStyle::kNone) win->border(0);
    if (form.Border != BorderStyle::kSizeable) {
      // Fixed size: the window manager offers neither resizing nor maximising.
      win->resizable(nullptr);
      win->size_range(form.Width, form.Height, form.Width, form.Height);
    }
    win->callback(
        [](Fl_Widget*, void* p) {
          // Escape comes here as a shortcut no control took; a form has no
          // cancel button for it to press, so it closes nothing. The close
          // box still closes the window.
          if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
            return;
          Form* f = static_cast<Form*>(p);
          Application::Instance().Dispatch([f] { f->Close(); });
        },
        &form);
    win->begin();
    if (form.Menu != nullptr) {
      d->menu = new Fl_Menu_Bar(0, 0, form.Width, 25);
      d->menu_height = 25;
    }
    int auto_y = d->menu_height + 8;
    for (Control* c : form.controls()) {
      auto m = std::make_unique<Mirror>();
      m->model = c;
      int h = c->Height > 0 ? c->Height : DefaultHeight(c->kind());
      int w = c->Width > 0 ? c->Width : form.Width - 20;
      int x = c->Width > 0 ? c->Left : 10;
      int y =
          (c->Width > 0 || c->Height > 0) ? c->Top + d->menu_height : auto_y;
      if (c->Width <= 0 && c->Height <= 0) auto_y += h + 6;
      m->widget = MakeWidget(*m, x, y, w, h);
      if (m->widget->labeltype() == FL_NORMAL_LABEL)
        m->widget->labeltype(kPlainLabel);
      win->owners[m->widget] = c;
      d->mirrors.push_back(std::move(m));
    }
    win->end();
    FltkFormData& ref = *d;
    form.backend_data = std::move(d);
    return ref;
  }

  Fl_Widget* MakeWidget(Mirror& m, int x, int y, int w, int h) {
    Control* c = m.model;
    switch (c->kind()) {
      case ControlKind::kLabel: {
        auto* b = new Fl_Box(x, y, w, h);
        b->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
        if (static_cast<Label*>(c)->WordWrap)
          b->align(b->align() | FL_ALIGN_WRAP | FL_ALIGN_TOP);
        return b;
      }
      case ControlKind::kEdit: {
        auto* in = new Fl_Input(x, y, w, h);
        in->when(FL_WHEN_CHANGED);
        in->callback(
            [](Fl_Widget* wd, void* p) {
              auto* e = static_cast<Edit*>(p);
              std::string t =
                  FromScreenEdit(e->Text, static_cast<Fl_Input*>(wd)->value());
              if (e->MaxLength > 0 && static_cast<int>(t.size()) > e->MaxLength)
                t.resize(static_cast<size_t>(e->MaxLength));
              e->Text = t;
              if (auto* fw = dynamic_cast<FormWindow*>(wd->window()))
                fw->UserChanged();
              Run(e->OnChange);
            },
            c);
        return in;
      }
      case ControlKind::kButton: {
        auto* b = new AccessKeyButton(x, y, w, h);
        b->callback(
            [](Fl_Widget*, void* p) { Run(static_cast<Button*>(p)->OnClick); },
            c);
        return b;
      }
      case ControlKind::kCheckBox: {
        auto* b = new Fl_Check_Button(x, y, w, h);
        b->callback(
            [](Fl_Widget* wd, void* p) {
              auto* cb = static_cast<CheckBox*>(p);
              bool v = static_cast<Fl_Check_Button*>(wd)->value() != 0;
              Application::Instance().Dispatch([cb, v] { cb->SetChecked(v); });
            },
            c);
        return b;
      }
      case ControlKind::kRadioGroup: {
        auto* g = new RadioGroupBox(x, y, w, h);
        g->box(FL_ENGRAVED_BOX);
        g->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        g->end();
        return g;
      }
      case ControlKind::kCheckListBox: {
        auto* b = new FocusCheckBrowser(x, y, w, h);
        b->when(FL_WHEN_CHANGED);
        b->callback(
            [](Fl_Widget* wd, void* p) {
              auto* l = static_cast<CheckListBox*>(p);
              auto* br = static_cast<FocusCheckBrowser*>(wd);
              if (auto* fw = dynamic_cast<FormWindow*>(wd->window()))
                fw->UserChanged();
              for (int i = 1; i <= br->nitems(); ++i)
                l->SetChecked(i - 1, br->checked(i) != 0);
              l->ItemIndex = br->current() - 1;
              Run(l->OnClickCheck);
            },
            c);
        return b;
      }
      case ControlKind::kFileListBox: {
        auto* b = new FileListBrowser(x, y, w, h);
        b->format_char(0);  // a file name is shown as it stands
        b->callback(
            [](Fl_Widget* wd, void* p) {
              auto* l = static_cast<FileListBox*>(p);
              auto* br = static_cast<Fl_Hold_Browser*>(wd);
              l->ItemIndex = br->value() - 1;
              if (Fl::event_clicks() > 0) {
                Run(l->OnDblClick);
              } else {
                Run(l->OnClick);
              }
            },
            c);
        return b;
      }
      case ControlKind::kMemo:
      case ControlKind::kRichEdit: {
        m.text = std::make_unique<Fl_Text_Buffer>();
        auto* memo = static_cast<Memo*>(c);
        Fl_Text_Display* d = nullptr;
        if (memo->ReadOnly) {
          d = new ReadOnlyText(x, y, w, h);
        } else {
          d = new Fl_Text_Editor(x, y, w, h);
        }
        d->buffer(m.text.get());
        if (memo->WordWrap && !memo->ScrollBars)
          d->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
        d->textfont(FontOf(*memo));
        if (memo->FontSize > 0) d->textsize(memo->FontSize);
        return d;
      }
      case ControlKind::kGauge:
      case ControlKind::kProgressBar: {
        auto* p = new Fl_Progress(x, y, w, h);
        p->selection_color(FL_BLUE);
        return p;
      }
      case ControlKind::kImage:
        return new PictureBox(x, y, w, h);
    }
    return new Fl_Box(x, y, w, h);
  }

  void SyncControl(Mirror& m) {
    Control* c = m.model;
    Fl_Widget* w = m.widget;
    if (c->Visible && !w->visible()) w->show();
    if (!c->Visible && w->visible()) w->hide();
    if (c->Enabled && !w->active()) w->activate();
    if (!c->Enabled && w->active()) w->deactivate();
    if (c->TabStop != (w->visible_focus() != 0)) {
      if (c->TabStop) {
        w->set_visible_focus();
      } else {
        w->clear_visible_focus();
      }
    }
    if (c->FontColor != clDefault)
      w->labelcolor(ToFl(c->FontColor, FL_FOREGROUND_COLOR));
    if (c->BackColor != clDefault)
      w->color(ToFl(c->BackColor, FL_BACKGROUND_COLOR));
    if (c->FontSize > 0) w->labelsize(c->FontSize);
    w->labelfont(FontOf(*c));
    switch (c->kind()) {
      case ControlKind::kLabel:
        SetLabel(w, m, static_cast<Label*>(c)->Caption);
        break;
      case ControlKind::kEdit: {
        auto* e = static_cast<Edit*>(c);
        auto* in = static_cast<Fl_Input*>(w);
        std::string u = ToScreenText(e->Text);
        if (u != in->value()) in->value(u.c_str());
        if (e->MaxLength > 0) in->maximum_size(e->MaxLength);
        in->readonly(e->ReadOnly ? 1 : 0);
        break;
      }
      case ControlKind::kButton:
        SetLabel(w, m, static_cast<Button*>(c)->Caption);
        break;
      case ControlKind::kCheckBox: {
        auto* cb = static_cast<CheckBox*>(c);
        SetLabel(w, m, cb->Caption);
        static_cast<Fl_Check_Button*>(w)->value(cb->Checked() ? 1 : 0);
        break;
      }
      case ControlKind::kRadioGroup:
        SyncRadio(m, static_cast<RadioGroup*>(c));
        break;
      case ControlKind::kCheckListBox: {
        auto* l = static_cast<CheckListBox*>(c);
        auto* br = static_cast<Fl_Check_Browser*>(w);
        if (m.last_items != l->Items) {
          m.last_items = l->Items;
          br->clear();
          for (const auto& it : l->Items) br->add(ToScreenText(it).c_str());
        }
        for (int i = 0; i < br->nitems(); ++i)
          if ((br->checked(i + 1) != 0) != l->IsChecked(i))
            br->checked(i + 1, l->IsChecked(i) ? 1 : 0);
        break;
      }
      case ControlKind::kFileListBox: {
        auto* l = static_cast<FileListBox*>(c);
        auto* br = static_cast<Fl_Hold_Browser*>(w);
        if (m.last_items != l->Items) {
          m.last_items = l->Items;
          br->clear();
          for (const auto& it : l->Items) br->add(ToScreenText(it).c_str());
        }
        if (br->value() != l->ItemIndex + 1) br->value(l->ItemIndex + 1);
        break;
      }
      case ControlKind::kMemo:
      case ControlKind::kRichEdit: {
        auto* memo = static_cast<Memo*>(c);
        if (m.lines_version != memo->Lines.version()) {
          m.lines_version = memo->Lines.version();
          std::string all;
          for (int i = 0; i < memo->Lines.Count(); ++i) {
            all += ToScreenText(memo->Lines.View(i));
            all += '\n';
          }
          m.text->text(all.c_str());
        }
        break;
      }
      case ControlKind::kGauge: {
        auto* g = static_cast<Gauge*>(c);
        auto* p = static_cast<Fl_Progress*>(w);
        p->minimum(static_cast<float>(g->MinValue));
        p->maximum(static_cast<float>(g->MaxValue));
        if (p->value() != static_cast<float>(g->Progress)) {
          p->value(static_cast<float>(g->Progress));
          std::string pct = std::to_string(g->Progress) + "%";
          if (m.last != pct) {
            m.last = pct;
            p->copy_label(pct.c_str());
          }
        }
        break;
      }
      case ControlKind::kProgressBar: {
        auto* pb = static_cast<ProgressBar*>(c);
        auto* p = static_cast<Fl_Progress*>(w);
        p->minimum(static_cast<float>(pb->Min));
        p->maximum(static_cast<float>(pb->Max));
        p->value(static_cast<float>(pb->Position()));
        break;
      }
      case ControlKind::kImage: {
        auto* im = static_cast<Image*>(c);
        static_cast<PictureBox*>(w)->SetPicture(&im->Picture, im->Stretch);
        break;
      }
    }
  }

  void SyncRadio(Mirror& m, RadioGroup* rg) {
    auto* g = static_cast<Fl_Group*>(m.widget);
    SetLabel(g, m, rg->Caption);
    if (m.last_items != rg->Items) {
      m.last_items = rg->Items;
      for (auto* b : m.radios) {
        g->remove(b);
        Fl::delete_widget(b);
      }
      m.radios.clear();
      int n = static_cast<int>(rg->Items.size());
      int cols = std::max(1, rg->Columns);
      int rows = (n + cols - 1) / cols;
      // The buttons start below the group's caption.
      fl_font(g->labelfont(), g->labelsize());
      int top = g->y() + Fl::box_dy(g->box()) + fl_height() + 1;
      int bottom = g->y() + g->h() - Fl::box_dh(g->box());
      int rh = rows > 0 ? std::max(18, (bottom - top) / rows) : 18;
      int cw = (g->w() - 12) / cols;
      g->begin();
      for (int i = 0; i < n; ++i) {
        int col = i / std::max(1, rows), row = i % std::max(1, rows);
        auto* b = new Fl_Round_Button(g->x() + 6 + col * cw, top + row * rh,
                                      cw - 4, rh);
        b->type(FL_RADIO_BUTTON);
        b->labeltype(kPlainLabel);
        b->copy_label(ToScreenText(rg->Items[static_cast<size_t>(i)]).c_str());
        b->callback(
            [](Fl_Widget* wd, void* p) {
              auto* group = static_cast<RadioGroup*>(p);
              auto* parent = wd->parent();
              int idx = -1, k = 0;
              for (int j = 0; j < parent->children(); ++j) {
                if (parent->child(j) == wd) idx = k;
                if (dynamic_cast<Fl_Round_Button*>(parent->child(j))) ++k;
              }
              Application::Instance().Dispatch(
                  [group, idx] { group->SetItemIndex(idx); });
            },
            rg);
        m.radios.push_back(b);
      }
      g->end();
      g->redraw();
    }
    for (size_t i = 0; i < m.radios.size(); ++i)
      m.radios[i]->value(static_cast<int>(i) == rg->ItemIndex() ? 1 : 0);
  }

  static void MenuCallback(Fl_Widget*, void* p) {
    auto* item = static_cast<MenuItem*>(p);
    if (item->OnClick) Run(item->OnClick);
  }

  static std::string MenuPath(const std::string& caption) {
    std::string out;
    for (char ch : ToScreenText(caption)) {
      if (ch == '/' || ch == '\\' || ch == '_') out += '\\';
      out += ch;
    }
    return out;
  }

  void AddMenu(Fl_Menu_Bar* bar, const std::string& prefix, MenuItem* item,
               std::string* sig) {
    if (!item->Visible) return;
    std::string path = prefix + MenuPath(item->Caption);
    *sig += path + (item->Enabled ? "1" : "0") + "|";
    if (!item->Items.empty()) {
      int flags = item->Enabled ? FL_SUBMENU : (FL_SUBMENU | FL_MENU_INACTIVE);
      if (bar) bar->add(path.c_str(), 0, nullptr, nullptr, flags);
      for (MenuItem* child : item->Items) AddMenu(bar, path + "/", child, sig);
    } else if (item->Caption == "-") {
      return;
    } else {
      if (bar)
        bar->add(path.c_str(), 0, MenuCallback, item,
                 item->Enabled ? 0 : FL_MENU_INACTIVE);
    }
  }

  void SyncMenu(Form& form, FltkFormData& d) {
    if (d.menu == nullptr || form.Menu == nullptr) return;
    std::string sig;
    for (MenuItem* item : form.Menu->Items) AddMenu(nullptr, "", item, &sig);
    if (sig == d.menu_signature) return;
    d.menu_signature = sig;
    d.menu->clear();
    sig.clear();
    for (MenuItem* item : form.Menu->Items) AddMenu(d.menu, "", item, &sig);
    d.menu->redraw();
  }

  // Test hook: SIRVELA_UI_SCRIPT names a file of actions, one a line, that
  // are fed through FLTK's own event handling once the main window is up:
  //   type NAME TEXT    click into edit NAME, select all, type TEXT (UTF-8)
  //   click NAME        press and release the mouse over control NAME
  //   radio NAME I      click item I (from 0) of radio group NAME
  //   select NAME I     pick line I (from 0) of a list; dblclick NAME I too
  //   ok                close the message box that is up
  //   close             close the main window by its close box
  //   menu NAME         pick menu item NAME from the menu bar
  //   layout            check the layout of every shown window (CheckLayout)
  //   halt              end the program at once (Application::Halt(0))
  void LoadScript() {
    const char* env = std::getenv("SIRVELA_UI_SCRIPT");
    std::string path = env != nullptr ? env : "";
    ::unsetenv("SIRVELA_UI_SCRIPT");
    if (path.empty()) return;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) script_.push_back(line);
  }

  Fl_Widget* ScriptWidget(const std::string& name) {
    Form* form = Application::Instance().MainForm();
    if (form == nullptr) return nullptr;
    auto* d = dynamic_cast<FltkFormData*>(form->backend_data.get());
    if (d == nullptr) return nullptr;
    for (auto& m : d->mirrors)
      if (m->model->name() == name) return m->widget;
    return nullptr;
  }

  static void PressAndRelease(Fl_Widget* w) {
    Fl_Window* win = w->as_window() ? w->as_window() : w->window();
    Fl::e_x = w->x() + std::min(8, w->w() / 2);
    Fl::e_y = w->y() + w->h() / 2;
    Fl::e_x_root = Fl::e_x + win->x_root();
    Fl::e_y_root = Fl::e_y + win->y_root();
    Fl::e_clicks = 0;
    Fl::e_is_click = 1;
    Fl::e_keysym = FL_Button + FL_LEFT_MOUSE;
    Fl::e_state = FL_BUTTON1;
    Fl::handle(FL_PUSH, win);
    Fl::e_state = 0;
    Fl::handle(FL_RELEASE, win);
  }

  static void Key(Fl_Window* win, int keysym, int state, const char* text) {
    Fl::e_keysym = keysym;
    Fl::e_state = state;
    Fl::e_text = const_cast<char*>(text);
    Fl::e_length = static_cast<int>(std::strlen(text));
    Fl::handle(FL_KEYBOARD, win);
    Fl::e_state = 0;
  }

  void RunScriptStep() {
    Form* form = Application::Instance().MainForm();
    auto* d =
        form ? dynamic_cast<FltkFormData*>(form->backend_data.get()) : nullptr;
    if (d == nullptr || !d->window->shown()) return;  // not up yet
    std::istringstream in(script_[script_next_++]);
    std::string verb, name;
    in >> verb >> name;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (verb == "ok") {
      if (Fl_Window* modal = Fl::modal()) modal->do_callback();
      return;
    }
    if (verb == "close") {
      Fl::handle(FL_CLOSE, d->window.get());
      return;
    }
    if (verb == "layout") {
      std::vector<std::string> problems = CheckLayout();
      for (const auto& p : problems) std::printf("layout: %s\n", p.c_str());
      std::printf("layout: %zu problem(s)\n", problems.size());
      std::fflush(stdout);
      return;
    }
    if (verb == "halt") {
      Application::Instance().Halt(0);
    }
    if (verb == "menu") {
      PickMenu(*form, *d, name);
      return;
    }
    Fl_Widget* w = ScriptWidget(name);
    if (w == nullptr) {
      std::fprintf(stderr, "ui script: no control %s\n", name.c_str());
      return;
    }
    if (verb == "click") {
      PressAndRelease(w);
    } else if (verb == "type") {
      PressAndRelease(w);
      Fl_Window* win = w->window();
      Key(win, 'a', FL_CTRL, "\x01");
      Key(win, FL_BackSpace, 0, "\b");
      std::string utf8 = rest;
      for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;
        while (i + n < utf8.size() && (utf8[i + n] & 0xC0) == 0x80) ++n;
        std::string one = utf8.substr(i, n);
        Key(win, static_cast<unsigned char>(one[0]), 0, one.c_str());
        i += n;
      }
    } else if (verb == "radio") {
      auto* g = w->as_group();
      int want = std::atoi(rest.c_str()), k = 0;
      for (int j = 0; g != nullptr && j < g->children(); ++j) {
        if (dynamic_cast<Fl_Round_Button*>(g->child(j)) == nullptr) continue;
        if (k++ == want) PressAndRelease(g->child(j));
      }
    } else if (verb == "select" || verb == "dblclick") {
      if (auto* br = dynamic_cast<Fl_Browser*>(w)) {
        br->take_focus();
        br->value(std::atoi(rest.c_str()) + 1);
        Fl::e_clicks = verb == "dblclick" ? 1 : 0;
        br->do_callback();
        Fl::e_clicks = 0;
      }
    }
  }

  // Picks a menu item by its name, through the menu bar as a user's choice.
  void PickMenu(Form& form, FltkFormData& d, const std::string& name) {
    if (form.Menu == nullptr || d.menu == nullptr) return;
    std::function<bool(MenuItem*, const std::string&)> find =
        [&](MenuItem* item, const std::string& prefix) {
          std::string path = prefix + MenuPath(item->Caption);
          if (item->Name == name) {
            if (const Fl_Menu_Item* it = d.menu->find_item(path.c_str()))
              d.menu->picked(it);
            return true;
          }
          for (MenuItem* child : item->Items)
            if (find(child, path + "/")) return true;
          return false;
        };
    for (MenuItem* item : form.Menu->Items)
      if (find(item, "")) return;
    std::fprintf(stderr, "ui script: no menu item %s\n", name.c_str());
  }

  std::vector<std::string> script_;
  size_t script_next_ = 0;
  // What a box's buttons set, and in which box.
  struct BoxChoice {
    int* result;
    int value;
    Fl_Window* win;
  };
  std::vector<std::shared_ptr<std::vector<BoxChoice>>> keep_alive_;
};

// Opens the display once and hands the connection to FLTK (a second open can
// fail on a busy server). A server that is still starting gets a few tries.
::Display* OpenDisplay() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == 0) return nullptr;
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (::Display* d = XOpenDisplay(name)) return d;
    ::usleep(100000);
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<Backend> MakeFltkBackend() {
  ::Display* display = OpenDisplay();
  if (display == nullptr) return nullptr;
  fl_open_display(display);
  return std::make_unique<FltkBackend>();
}

}  // namespace sirvela::platform::ui

// The module's entry point, found by LoadWindowBackend.
extern "C" const sirvela::platform::ui::BackendFactory sirvela_fltk_backend =
    &sirvela::platform::ui::MakeFltkBackend;
