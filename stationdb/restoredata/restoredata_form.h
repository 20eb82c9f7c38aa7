#ifndef SIRVELA_STATIONDB_RESTOREDATA_RESTOREDATA_FORM_H_
#define SIRVELA_STATIONDB_RESTOREDATA_RESTOREDATA_FORM_H_

#include "platform/ui/ui.h"

namespace sirvela::stationdb::restoredata {

namespace ui = platform::ui;

inline constexpr char kRestoreDataTitle[] = "Calculando Datos Originales.";

// The run window: one timer tick restores every file of the restore list from
// the "orig" folder and ends the program.
class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label Ltitulo{this, "Ltitulo"};
  ui::Label Larchivo{this, "Larchivo"};
  ui::Label Lavance{this, "Lavance"};
  ui::ProgressBar ProgressBar1{this, "ProgressBar1"};
  ui::Timer Timer1;

  void Timer1Timer();

  // How many times the run has repainted the window.
  int repaints() const { return repaints_; }

 private:
  int repaints_ = 0;
};

}  // namespace sirvela::stationdb::restoredata

#endif  // SIRVELA_STATIONDB_RESTOREDATA_RESTOREDATA_FORM_H_
