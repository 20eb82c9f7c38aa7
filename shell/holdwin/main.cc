/*
 * Starts the pause window and gives it the application title as caption, since the form sets none
 * of its own.
 */
#include "platform/build_stamp.h"
#include "platform/ui/application.h"
#include "shell/holdwin/holdwin_form.h"

int main(int argc, char** argv) {
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.Title = std::string("Pausa (F:.") + kBuildStamp + " )";
  auto* form = app.CreateForm<sirvela::shell::holdwin::TForm1>();
  form->Caption = app.Title;
  return app.Run();
}
