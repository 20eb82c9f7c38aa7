/*
 * Starts the chill hours tool: sets help file and title, creates the form and returns Run's
 * result.
 */
#include "cropclim/chillhours/chillhours_form.h"

int main(int argc, char** argv) {
  using sirvela::cropclim::chillhours::TForm1;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = sirvela::cropclim::kCropToolHelpFile;
  app.Title = sirvela::cropclim::chillhours::ApplicationTitle();
  app.CreateForm<TForm1>();
  return app.Run();
}
