/*
 * Starts the thermeff program: the application is set up first, then its form is created, and
 * Run's result becomes the exit status.
 */
#include "cropclim/thermeff/thermeff_form.h"

int main(int argc, char** argv) {
  using sirvela::cropclim::thermeff::TForm1;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = sirvela::cropclim::kCropToolHelpFile;
  app.Title = sirvela::cropclim::thermeff::ApplicationTitle();
  app.CreateForm<TForm1>();
  return app.Run();
}
