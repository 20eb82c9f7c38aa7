#ifndef SIRVELA_SHELL_HOLDWIN_HOLDWIN_FORM_H_
#define SIRVELA_SHELL_HOLDWIN_HOLDWIN_FORM_H_

// The pause window: a picture and a line of text for the number of
// milliseconds given as the first argument, then the program ends.

#include "platform/ui/application.h"

namespace sirvela::shell::holdwin {

namespace ui = platform::ui;

class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Image Image1{this, "Image1"};
  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};
  ui::Timer Timer1;  // the pause
  ui::Timer Timer2;  // the end after an error, 8000 ms

  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();
};

}  // namespace sirvela::shell::holdwin

#endif  // SIRVELA_SHELL_HOLDWIN_HOLDWIN_FORM_H_
