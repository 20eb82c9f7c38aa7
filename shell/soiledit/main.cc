/*
 * Names the help file and title before the form exists, then replaces the form's own caption and
 * runs the window.
 */
#include "shell/soiledit/soiledit_form.h"

int main(int argc, char** argv) {
  namespace se = sirvela::shell::soiledit;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = "c:\\vnd\\sirv24\\index.hlp";
  app.Title = se::SoilEditTitle();
  se::TForm1* form = app.CreateForm<se::TForm1>();
  form->Caption = app.Title;
  return app.Run();
}
