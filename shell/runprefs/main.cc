/*
 * Sets the application's help file and title, then runs the run configuration editor as its form.
 */
#include "shell/runprefs/runprefs_form.h"

int main(int argc, char** argv) {
  namespace rp = sirvela::shell::runprefs;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = "c:\\vnd\\sirv24\\index.hlp";
  app.Title = rp::RunPrefsTitle();
  app.CreateForm<rp::TForm1>();
  return app.Run();
}
