#ifndef SIRVELA_CROPCLIM_ARIDEZ_ARIDEZ_FORM_H_
#define SIRVELA_CROPCLIM_ARIDEZ_ARIDEZ_FORM_H_

#include <string>

#include "cropclim/aridez/aridez.h"
#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/state_batch.h"

namespace sirvela::cropclim::aridez {

namespace ui = platform::ui;

// "Estima Indices de Aridez." with the accented capital I (0xCD).
inline constexpr char kAridezTitle[] =
    "Estima \xCD"
    "ndices de Aridez.";

// The aridity indices of a state's stations: a header, one row per station
// with a latitude, and a legend, by the output flags read at the start of the
// run.
class AridityIndices : public stationdb::LetteredProgram {
 public:
  AridityIndices();
  // The marker and the output flags from the run configuration.
  void ReadConfig();
  std::string CsvHeader() const override;
  std::string CsvLegend() const override;
  void Station(const std::string& station_path, stationdb::StateRun& run,
               stationdb::BatchReport& report) override;

 private:
  std::string marker_ = "9999";
  AridityFlags flags_{};
};

// The state-by-state window with aridez's variations: 4000 ms timers, the
// count in Label6, the percentage in Lavance and ProgressBar1, list messages
// in the hidden Memo1, and the run configuration read again for the
// open-results flag.
class TForm1 : public ui::Form, public stationdb::BatchReport {
 public:
  TForm1();

  ui::Label Ltitulo{this, "Ltitulo"};
  ui::Label Label6{this, "Label6"};
  ui::Label Lavance{this, "Lavance"};
  ui::ProgressBar ProgressBar1{this, "ProgressBar1"};
  ui::Memo Memo1{this, "Memo1"};
  ui::Timer Timer1;
  ui::Timer Timer2;

  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();

 protected:
  void ListMissing(const stationdb::StateRun& run) override;
  void ListWrongMagic(const stationdb::StateRun& run) override;
  void Error(const std::string& line) override;
  void Progress(int percent) override;

 private:
  // Adds an error line to Memo1 and reports it (headless on standard error).
  void LogError(const std::string& line);

  stationdb::StateFlags states_{};
  int selected_ = 0;
  AridityIndices indices_;
};

}  // namespace sirvela::cropclim::aridez

#endif  // SIRVELA_CROPCLIM_ARIDEZ_ARIDEZ_FORM_H_
