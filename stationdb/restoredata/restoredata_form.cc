/*
 * Does the restore run inside one timer tick, with the form showing progress. The constructor lays
 * out the controls and arms the timer; the handler frees the timer, walks the restore list,
 * restores file after file and halts with status 0. An exception from a file skips the Halt.
 */
#include "stationdb/restoredata/restoredata_form.h"

#include "platform/ui/application.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"
#include "stationdb/restoredata/restoredata.h"

namespace sirvela::stationdb::restoredata {

TForm1::TForm1() {
  Caption = "Calculando Datos originales.";
  Width = 480;
  Height = 190;
  Ltitulo.Caption = "calculando datos originales";
  Ltitulo.SetBounds(16, 10, 448, 28);
  Ltitulo.FontSize = 16;
  Ltitulo.FontBold = true;
  Ltitulo.FontColor = ui::clNavy;
  Larchivo.Caption = "............";
  Larchivo.SetBounds(16, 50, 448, 20);
  ProgressBar1.SetBounds(16, 84, 380, 22);
  Lavance.Caption = ".......";
  Lavance.SetBounds(406, 84, 58, 22);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer1.SetEnabled(true);
}

void TForm1::Timer1Timer() {
  Timer1.Free();
  WalkRestoreList([&](const std::string& relative_path, int count) {
    RestoreStationFile(relative_path);
    // Not held to 100: a list longer than kRestoreListTotal goes past it.
    int percent = ProgressPercent(count, kRestoreListTotal);
    ProgressBar1.SetPosition(percent);
    Lavance.Caption = IntText(percent) + "%";
    // Set after the restore, so a failure leaves the last finished file on show.
    Larchivo.Caption = RestorePathsOf(relative_path).short_name;
    // Only every 50 files: the label and bar are cheap, drawing is not.
    if (count % 50 == 0) {
      Repaint();
      ++repaints_;
    }
  });
  ui::Application::Instance().Halt(0);
}

}  // namespace sirvela::stationdb::restoredata
