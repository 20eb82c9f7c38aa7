/*
 * Sets up the application and its one form, then hands over to Run, whose result is the exit
 * status.
 */
#include "platform/ui/application.h"
#include "stationdb/restoredata/restoredata_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::restoredata;
  auto& app = sirvela::platform::ui::Application::Instance(argc, argv);
  app.Initialize();
  app.Title = sd::kRestoreDataTitle;
  app.CreateForm<sd::TForm1>();
  return app.Run();
}
