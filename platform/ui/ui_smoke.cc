// A form with a label, a gauge and a one-shot timer that ends the program;
// run under Xvfb to check that real windows open and close.
#include <cstdio>

#include "platform/ui/application.h"

namespace ui = sirvela::platform::ui;

class SmokeForm : public ui::Form {
 public:
  SmokeForm() {
    Caption = "Smoke \xF1";
    Width = 320;
    Height = 120;
    Label1.Caption =
        "Estaci\xA2"
        "n";
    Label1.SetBounds(10, 10, 300, 20);
    Gauge1.SetBounds(10, 40, 300, 20);
    OnCreate = [this] {
      Timer1.SetInterval(300);
      Timer1.SetEnabled(true);
    };
    Timer1.OnTimer = [this] {
      Timer1.Free();
      Gauge1.Progress = 100;
      Repaint();
      std::printf("display: %s\n",
                  ui::Application::Instance().HasDisplay() ? "yes" : "no");
      ui::Application::Instance().Halt(0);
    };
  }
  ui::Label Label1{this, "Label1"};
  ui::Gauge Gauge1{this, "Gauge1"};
  ui::Timer Timer1;
};

int main(int argc, char** argv) {
  auto& app = ui::Application::Instance(argc, argv);
  app.Initialize();
  app.Title = "smoke";
  app.CreateForm<SmokeForm>();
  return app.Run();
}
