/*
 * Starts the ISNH tool: title and help file are set before the form is created, and Run's result
 * becomes the exit status.
 */
#include "cropclim/waterneed/waterneed_form.h"

int main(int argc, char** argv) {
  namespace cc = sirvela::cropclim;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = cc::kCropToolHelpFile;
  app.Title = cc::waterneed::WaterNeedTitle();
  app.CreateForm<cc::waterneed::TForm1>();
  return app.Run();
}
