#ifndef SIRVELA_STATIONDB_FRAME_BATCH_FRAME_H_
#define SIRVELA_STATIONDB_FRAME_BATCH_FRAME_H_

// The window of the export-shaped batch programs: the run configuration is
// read while the window is created, a one-shot timer runs the program's states
// through the batch engine with a progress gauge, the results index page is
// opened when asked, and the program ends (at once, or through Timer2 2000 ms
// later). A program gives its window texts and its StateProgram.

#include <memory>
#include <string>

#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/state_batch.h"

namespace sirvela::stationdb {

namespace ui = platform::ui;

// "Sirvela 2.4.0.3 F:." build stamps and the like are built by each program.
struct BatchTexts {
  std::string caption;      // window caption
  std::string title_label;  // Ltitulo's caption
  std::string title_label_name = "Ltitulo";
  std::string index_page;           // opened when the open-results flag is 1
  bool end_with_timer2 = false;     // end 2000 ms after the run, not at once
  bool reads_month_window = false;  // FormCreate also reads line 4
};

class BatchForm : public ui::Form, public BatchReport {
 public:
  BatchForm(BatchTexts texts, std::unique_ptr<StateProgram> program);

  ui::Label Label1{this, "Label1"};
  ui::Label Label2{this, "Label2"};
  ui::Label Label3{this, "Label3"};
  ui::Label Ltitulo;
  ui::Gauge Gauge1{this, "Gauge1"};
  ui::CheckListBox CLBEstados{this, "CLBEstados"};
  ui::Memo Memo1{this, "Memo1"};
  ui::Timer Timer1;
  ui::Timer Timer2;

  void FormCreate();
  void Timer1Timer();
  void Timer2Timer();

  const FrameConfig& config() const { return config_; }
  int selected_count() const { return n_; }

 protected:
  // What the run shows: the state in Label2, list errors in Label3 (and, with
  // no display, on standard error), the gauge after each state.
  void StateStarted(const StateRun& run) override;
  void ListMissing(const StateRun& run) override;
  void ListWrongMagic(const StateRun& run) override;
  void Error(const std::string& text) override;
  void Progress(int percent) override;

 private:
  BatchTexts texts_;
  std::unique_ptr<StateProgram> program_;
  FrameConfig config_;
  int n_ = 0;
};

// Builds the build-stamp suffix "F:." + build date and time.
std::string BuildStamp();

// Runs a batch program's main block: Initialize, HelpFile, Title, CreateForm,
// Run.
template <class Form>
int RunBatchProgram(int argc, char** argv, const std::string& title,
                    const std::string& help_file) {
  auto& app = ui::Application::Instance(argc, argv);
  app.Initialize();
  app.HelpFile = help_file;
  app.Title = title;
  app.CreateForm<Form>();
  return app.Run();
}

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_FRAME_BATCH_FRAME_H_
