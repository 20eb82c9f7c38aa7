/*
 * Starts the application, sets its title, creates the form and returns Run's result.
 */
#include "cropclim/aridez/aridez_form.h"

int main(int argc, char** argv) {
  namespace ar = sirvela::cropclim::aridez;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.Title = ar::kAridezTitle;
  app.CreateForm<ar::TForm1>();
  return app.Run();
}
