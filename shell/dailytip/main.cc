/*
 * Starts the tip window, using one text as both application title and form caption, and returns
 * the exit status from Run.
 */
#include "platform/ui/application.h"
#include "shell/dailytip/dailytip_form.h"

int main(int argc, char** argv) {
  namespace dailytip = sirvela::shell::dailytip;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = "index.hlp";
  app.Title = dailytip::DailyTipCaption();
  auto* form = app.CreateForm<dailytip::TForm1>();
  form->Caption = app.Title;
  return app.Run();
}
