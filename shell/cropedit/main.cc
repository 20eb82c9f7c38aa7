/*
 * Starts the crop record editor: prepares the application, creates and captions its form, then
 * returns the result of Run.
 */
#include "shell/cropedit/cropedit_form.h"

int main(int argc, char** argv) {
  namespace ce = sirvela::shell::cropedit;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = "c:\\vnd\\vnda29\\index.hlp";
  app.Title = ce::CropEditTitle();
  ce::TForm1* form = app.CreateForm<ce::TForm1>();
  form->Caption = app.Title;
  return app.Run();
}
