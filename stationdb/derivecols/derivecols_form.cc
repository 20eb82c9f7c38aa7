/*
 * Lays out the run window and arms a timer, whose tick does the whole job: read the settings, log
 * them, walk the restore list and halt. Each listed station is rewritten in place before the next
 * is read. One settings object serves them all.
 */
#include "stationdb/derivecols/derivecols_form.h"

#include "platform/ui/application.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"
#include "stationdb/derivecols/derivecols.h"
#include "stationdb/frame/batch_frame.h"

namespace sirvela::stationdb::derivecols {

TForm1::TForm1() {
  Caption = "Estimando Variables (Eto, Rg, y Pe).";
  Width = 520;
  Height = 250;
  Ltitulo.Caption = "Estimando Variables Eto, Rg, y Pe";
  Ltitulo.SetBounds(16, 10, 488, 28);
  Ltitulo.FontSize = 16;
  Ltitulo.FontBold = true;
  Ltitulo.FontColor = ui::clNavy;
  Lmeteto.SetBounds(16, 46, 488, 20);
  Lmetpe.SetBounds(16, 68, 488, 20);
  LMetRg.SetBounds(16, 90, 488, 20);
  Larchivo.SetBounds(16, 118, 488, 20);
  ProgressBar1.SetBounds(16, 146, 420, 22);
  Lavance.SetBounds(446, 146, 58, 22);
  Timer1.OnTimer = [this] { Timer1Timer(); };
  Timer1.SetEnabled(true);
}

void TForm1::Timer1Timer() {
  Timer1.Free();
  Caption = "Metodos para estimar Pe, Rg y Eto  (Sirvela 2.4.0.3, " +
            BuildStamp() + " ";
  DeriveSettings settings = ReadDeriveSettings();

  TextFile log;
  log.Rewrite(kEstimationLogPath);
  // Written before the walk, so a pan factor of 200 is logged as 200.00 though stations use 0.8.
  log.Write(EstimationLogHead(settings));
  Lmeteto.Caption = EtoMethodLine(settings);
  Lmetpe.Caption = PeMethodLine(settings);
  LMetRg.Caption = RgMethodLine(settings);

  WalkRestoreList([&](const std::string& relative_path, int count) {
    std::string path = "C:\\vnd\\sirv24\\" + relative_path;
    // Left without a line end: if the estimate throws, the log stops at this station's path.
    log.Write("iniciando calculo para la estacion " + path);
    EstimateStation(path, path, &settings);
    // Measured against a fixed total, not the list's length: 2500 entries show 118%.
    int percent = ProgressPercent(count, kRestoreListTotal);
    ProgressBar1.SetPosition(percent);
    Lavance.Caption = IntText(percent) + "%";
    Larchivo.Caption = path;
    Repaint();
    log.WriteLn(" : termnando calculo para la estacion " + path);
  });
  log.Close();
  ui::Application::Instance().Halt(0);
}

}  // namespace sirvela::stationdb::derivecols
