#include "cropclim/aridez/aridez_form.h"

int main(int argc, char** argv) {
  namespace cc = sirvela::cropclim;
  auto& app = cc::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.Title = cc::kAridezTitle;
  app.CreateForm<cc::TForm1>();
  return app.Run();
}
