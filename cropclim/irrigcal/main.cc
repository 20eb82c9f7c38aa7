/*
 * Starts the irrigation calendar program: initializes the application, sets its help file and
 * title, creates the form and runs it.
 */
#include "cropclim/irrigcal/irrigcal_form.h"

int main(int argc, char** argv) {
  namespace cc = sirvela::cropclim;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = cc::kCropToolHelpFile;
  app.Title = cc::irrigcal::IrrigCalTitle();
  app.CreateForm<cc::irrigcal::TForm1>();
  return app.Run();
}
