// Real windows through FLTK 1.3. Each shown form gets one window whose widgets
// mirror the model; user input updates the model and then runs the handler
// through Application::Dispatch, as a click or a focus change would.

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Browser.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Progress.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Text_Display.H>
#include <FL/Fl_Text_Editor.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xlib.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/ui/backends.h"
#include "platform/ui/latin1.h"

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

// An input that reports focus leaving it.
class ExitInput : public Fl_Input {
 public:
  ExitInput(int x, int y, int w, int h) : Fl_Input(x, y, w, h) {}
  std::function<void()> on_unfocus;
  int handle(int e) override {
    int r = Fl_Input::handle(e);
    if (e == FL_UNFOCUS && on_unfocus) on_unfocus();
    return r;
  }
};

class ExitCheckBrowser : public Fl_Check_Browser {
 public:
  ExitCheckBrowser(int x, int y, int w, int h) : Fl_Check_Browser(x, y, w, h) {}
  std::function<void()> on_unfocus;
  int handle(int e) override {
    int r = Fl_Check_Browser::handle(e);
    if (e == FL_FOCUS || e == FL_UNFOCUS) r = 1;
    if (e == FL_UNFOCUS && on_unfocus) on_unfocus();
    return r;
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

class FormWindow : public Fl_Double_Window {
 public:
  FormWindow(Form& form, int w, int h) : Fl_Double_Window(w, h), form_(form) {}
  void draw() override {
    Fl_Double_Window::draw();
    fl_font(FL_HELVETICA, 14);
    for (const auto& t : form_.canvas_texts()) {
      fl_color(ToFl(t.color, FL_BLACK));
      std::string u = Latin1ToUtf8(t.text);
      fl_draw(u.c_str(), t.x, t.y + fl_height() - fl_descent());
    }
  }
  int handle(int e) override {
    int r = Fl_Double_Window::handle(e);
    if (e == FL_PUSH && !r && form_.OnClick) {
      Run(form_.OnClick);
      return 1;
    }
    return r;
  }

 private:
  Form& form_;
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

void SetLabel(Fl_Widget* w, Mirror& m, const std::string& latin1) {
  if (m.last == latin1 && w->label() != nullptr) return;
  m.last = latin1;
  w->copy_label(Latin1ToUtf8(latin1).c_str());
  if (w->parent()) w->parent()->redraw();
}

class FltkBackend : public Backend {
 public:
  FltkBackend() {
    Fl::visual(FL_DOUBLE | FL_INDEX);
    Fl::scheme("gtk+");
    fl_message_hotspot(0);
    LoadScript();
  }
  bool HasDisplay() const override { return true; }

  void ShowForm(Form& form) override {
    FltkFormData& d = Data(form);
    Sync(form);
    if (form.Position == FormPosition::kScreenCenter)
      d.window->position((Fl::w() - d.window->w()) / 2,
                         (Fl::h() - d.window->h()) / 2);
    d.window->show();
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
    std::string cap = Latin1ToUtf8(form.Caption);
    if (win->label() == nullptr || cap != win->label())
      win->copy_label(cap.c_str());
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
    auto* win = new Fl_Double_Window(420, 150);
    win->copy_label(
        Latin1ToUtf8(caption.empty() ? Application::Instance().Title : caption)
            .c_str());
    auto* box = new Fl_Box(15, 10, 390, 90);
    box->copy_label(Latin1ToUtf8(text).c_str());
    box->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_WRAP);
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
    struct Ctx {
      int* result;
      int value;
      Fl_Window* win;
    };
    auto ctxs = std::make_shared<std::vector<Ctx>>();
    ctxs->reserve(choices.size() + 1);
    for (const auto& c : choices) {
      auto* b = new Fl_Button(x, 110, 90, 28, c.label);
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
    win->show();
    keep_alive_.push_back(ctxs);
    if (keep_alive_.size() > 16) keep_alive_.erase(keep_alive_.begin());
  }

  void Beep() override { fl_beep(); }

 private:
  FltkFormData& Data(Form& form) {
    if (auto* d = dynamic_cast<FltkFormData*>(form.backend_data.get()))
      return *d;
    auto d = std::make_unique<FltkFormData>();
    d->window = std::make_unique<FormWindow>(form, form.Width, form.Height);
    FormWindow* win = d->window.get();
    if (form.Border == BorderStyle::kNone) win->border(0);
    win->callback(
        [](Fl_Widget*, void* p) {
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
        return b;
      }
      case ControlKind::kEdit: {
        auto* in = new ExitInput(x, y, w, h);
        in->when(FL_WHEN_CHANGED);
        in->callback(
            [](Fl_Widget* wd, void* p) {
              auto* e = static_cast<Edit*>(p);
              std::string t = Utf8ToLatin1(static_cast<Fl_Input*>(wd)->value());
              if (e->MaxLength > 0 && static_cast<int>(t.size()) > e->MaxLength)
                t.resize(static_cast<size_t>(e->MaxLength));
              e->Text = t;
              Run(e->OnChange);
            },
            c);
        Edit* e = static_cast<Edit*>(c);
        in->on_unfocus = [e] { Run(e->OnExit); };
        return in;
      }
      case ControlKind::kButton: {
        auto* b = new Fl_Button(x, y, w, h);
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
        auto* g = new Fl_Group(x, y, w, h);
        g->box(FL_ENGRAVED_BOX);
        g->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        g->end();
        return g;
      }
      case ControlKind::kCheckListBox: {
        auto* b = new ExitCheckBrowser(x, y, w, h);
        b->when(FL_WHEN_CHANGED);
        b->callback(
            [](Fl_Widget* wd, void* p) {
              auto* l = static_cast<CheckListBox*>(p);
              auto* br = static_cast<Fl_Check_Browser*>(wd);
              for (int i = 1; i <= br->nitems(); ++i)
                l->SetChecked(i - 1, br->checked(i) != 0);
              l->ItemIndex = br->value() - 1;
              Run(l->OnClickCheck);
            },
            c);
        auto* l = static_cast<CheckListBox*>(c);
        b->on_unfocus = [l] { Run(l->OnExit); };
        return b;
      }
      case ControlKind::kFileListBox: {
        auto* b = new Fl_Hold_Browser(x, y, w, h);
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
        Fl_Text_Display* d = memo->ReadOnly ? new Fl_Text_Display(x, y, w, h)
                                            : new Fl_Text_Editor(x, y, w, h);
        d->buffer(m.text.get());
        if (memo->WordWrap && !memo->ScrollBars)
          d->wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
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
    if (c->FontColor != clDefault)
      w->labelcolor(ToFl(c->FontColor, FL_FOREGROUND_COLOR));
    if (c->BackColor != clDefault)
      w->color(ToFl(c->BackColor, FL_BACKGROUND_COLOR));
    if (c->FontSize > 0) w->labelsize(c->FontSize);
    if (c->FontBold) w->labelfont(FL_HELVETICA_BOLD);
    switch (c->kind()) {
      case ControlKind::kLabel:
        SetLabel(w, m, static_cast<Label*>(c)->Caption);
        break;
      case ControlKind::kEdit: {
        auto* e = static_cast<Edit*>(c);
        auto* in = static_cast<Fl_Input*>(w);
        std::string u = Latin1ToUtf8(e->Text);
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
          for (const auto& it : l->Items) br->add(Latin1ToUtf8(it).c_str());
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
          for (const auto& it : l->Items) br->add(Latin1ToUtf8(it).c_str());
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
          for (const auto& line : memo->Lines.items()) {
            all += Latin1ToUtf8(line);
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
      int top = g->y() + 18;
      int rh = rows > 0 ? std::max(18, (g->h() - 22) / rows) : 18;
      int cw = (g->w() - 12) / cols;
      g->begin();
      for (int i = 0; i < n; ++i) {
        int col = i / std::max(1, rows), row = i % std::max(1, rows);
        auto* b = new Fl_Round_Button(g->x() + 6 + col * cw, top + row * rh,
                                      cw - 4, rh);
        b->type(FL_RADIO_BUTTON);
        b->copy_label(Latin1ToUtf8(rg->Items[static_cast<size_t>(i)]).c_str());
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
    for (char ch : Latin1ToUtf8(caption)) {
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
  void LoadScript() {
    const char* path = std::getenv("SIRVELA_UI_SCRIPT");
    if (path == nullptr || *path == 0) return;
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

  std::vector<std::string> script_;
  size_t script_next_ = 0;
  std::vector<std::shared_ptr<void>> keep_alive_;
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
