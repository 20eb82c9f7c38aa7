/*
 * Starts the growing-period program: the application is initialised and titled before its form is
 * created and the event loop runs.
 */
#include "cropclim/growperiod/growperiod_form.h"

int main(int argc, char** argv) {
  using sirvela::cropclim::growperiod::TForm1;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = sirvela::cropclim::kCropToolHelpFile;
  app.Title = sirvela::cropclim::growperiod::ApplicationTitle();
  app.CreateForm<TForm1>();
  return app.Run();
}
