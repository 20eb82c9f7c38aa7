/*
 * Starts the application, sets its help file and title, creates the chooser window and returns
 * Run's exit status.
 */
#include "shell/cropsoilsel/cropsoilsel_form.h"

int main(int argc, char** argv) {
  namespace cs = sirvela::shell::cropsoilsel;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = "c:\\vnd\\sirv24\\index.hlp";
  app.Title = cs::CropSoilSelTitle();
  app.CreateForm<cs::TForm1>();
  return app.Run();
}
