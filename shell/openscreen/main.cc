/*
 * Starts the opening screen, which sets its own caption, and returns the status with which it
 * halts after launching the next program.
 */
#include "platform/build_stamp.h"
#include "platform/ui/application.h"
#include "shell/openscreen/openscreen_form.h"

int main(int argc, char** argv) {
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = "c:\\vnd\\sirv24\\index.hlp";
  app.Title = std::string("Sirvela 2.4.0.3 (F:.") + kBuildStamp + " )";
  app.CreateForm<sirvela::shell::openscreen::TForm1>();
  return app.Run();
}
