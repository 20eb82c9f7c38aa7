/*
 * Titles the application before creating the form, gives the window that same title, then runs
 * until the application ends.
 */
#include "shell/stationcfg/stationcfg_form.h"

int main(int argc, char** argv) {
  namespace sc = sirvela::shell::stationcfg;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = "c:\\vnd\\sirv24\\index.hlp";
  app.Title = sc::StationCfgTitle();
  sc::TForm1* form = app.CreateForm<sc::TForm1>();
  form->Caption = app.Title;
  return app.Run();
}
