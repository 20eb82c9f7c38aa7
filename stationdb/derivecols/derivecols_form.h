#ifndef SIRVELA_STATIONDB_DERIVECOLS_DERIVECOLS_FORM_H_
#define SIRVELA_STATIONDB_DERIVECOLS_DERIVECOLS_FORM_H_

#include <string>

#include "platform/ui/ui.h"

namespace sirvela::stationdb::derivecols {

namespace ui = platform::ui;

inline constexpr char kDeriveColsTitle[] = "Estima Variables (Eto, Rg, y Pe).";

// The run window: one timer tick walks the restore list, re-estimates every
// station file it names, logs each one and ends the program.
class TForm1 : public ui::Form {
 public:
  TForm1();

  ui::Label Ltitulo{this, "Ltitulo"};
  ui::Label Larchivo{this, "Larchivo"};
  ui::Label Lavance{this, "Lavance"};
  ui::Label Lmeteto{this, "Lmeteto"};
  ui::Label Lmetpe{this, "Lmetpe"};
  ui::Label LMetRg{this, "LMetRg"};
  ui::ProgressBar ProgressBar1{this, "ProgressBar1"};
  ui::Timer Timer1;

  void Timer1Timer();
};

}  // namespace sirvela::stationdb::derivecols

#endif  // SIRVELA_STATIONDB_DERIVECOLS_DERIVECOLS_FORM_H_
