/*
 * Runs the window that creates the install folder and starts the given program, restoring the
 * caption that creating the form has replaced.
 */
#include "platform/ui/application.h"
#include "shell/setupwiz/setupwiz_form.h"

int main(int argc, char** argv) {
  namespace setupwiz = sirvela::shell::setupwiz;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.Title = setupwiz::SetupWizCaption();
  auto* form = app.CreateForm<setupwiz::TForm1>();  // sets the title to the
                                                    // credit and label
  form->Caption = setupwiz::SetupWizCaption();
  return app.Run();
}
