#include "shell/holdwin/holdwin_form.h"

#include <string>

#include "platform/convert.h"
#include "platform/jpeg.h"
#include "shell/common/build_texts.h"

namespace sirvela::shell::holdwin {

TForm1::TForm1() {
  Border = ui::BorderStyle::kToolWindow;
  Position = ui::FormPosition::kScreenCenter;
  Width = 420;
  Height = 300;
  Image1.SetBounds(10, 10, 400, 220);
  Image1.Stretch = true;
  Label1.SetBounds(10, 238, 400, 22);
  Label1.FontColor = ui::clRed;
  Label2.SetBounds(10, 264, 400, 22);
  Timer2.SetInterval(8000);
  Timer2.SetEnabled(true);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer2.OnTimer = [this] { Timer2Timer(); };
  OnCreate = [this] { FormCreate(); };
}

void TForm1::FormCreate() {
  auto& app = ui::Application::Instance();
  Timer2.SetEnabled(false);
  platform::LoadJpeg(kProductPicture,
                     &Image1.Picture);  // shown without it when unreadable
  if (app.ParamCount() >= 1) {
    std::string pause = app.ParamStr(1);
    Label2.Caption =
        "Se ha establecido una pausa de " + pause + " mili-segundos ";
    // The digits before the first byte that is not part of a number; a pause
    // of 0 (or less) never ends by itself.
    Timer1.SetInterval(platform::ValInt(pause));
    Timer1.SetEnabled(true);
  } else {
    Label1.Caption = "ERROR. El programa debe cerrarse";
    app.ReportError(Label1.Caption);
    Timer2.SetEnabled(true);
  }
}

void TForm1::Timer1Timer() { ui::Application::Instance().Halt(0); }

// Ending after the error message says so in the exit status.
void TForm1::Timer2Timer() { ui::Application::Instance().Halt(1); }

}  // namespace sirvela::shell::holdwin
