#ifndef SIRVELA_STATIONDB_CORE_BATCH_FRAME_H_
#define SIRVELA_STATIONDB_CORE_BATCH_FRAME_H_

// The window every state-by-state program shares: the run configuration is
// read while the window is created, a one-shot timer runs the selected states
// in batch order with a progress gauge, the results index page is opened when
// asked, and the program ends (at once, or through Timer2 2000 ms later).
// A program derives from BatchForm, gives its texts and its ProcessStation.

#include <string>

#include "platform/ui/application.h"
#include "platform/ui/ui.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/run_config.h"

namespace sirvela::stationdb {

namespace ui = platform::ui;

// "Sirvela 2.4.0.3 F:." build stamps and the like are built by each program.
struct BatchTexts {
  std::string caption;      // window caption
  std::string title_label;  // Ltitulo's caption
  std::string title_label_name = "Ltitulo";
  char letter = '1';  // output code letter
  PageTexts page;
  std::string index_page;        // opened when the open-results flag is 1
  bool end_with_timer2 = false;  // stationsheet: end 2000 ms after the run
  bool month_window = false;     // monthmeans: FormCreate also reads line 4
};

class BatchForm : public ui::Form {
 public:
  explicit BatchForm(BatchTexts texts);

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

  // The export shape's per-state run.
  virtual void ProcessStateList(const std::string& list_path);
  // The program's per-station step.
  virtual void ProcessStation(const std::string& station_path) = 0;

  const FrameConfig& config() const { return config_; }
  int selected_count() const { return n_; }

 protected:
  // The list path of batch entry k (1..33).
  virtual std::string ListPathOf(int k) const;
  // The state text of the page's state line (the state name by default).
  virtual std::string PageStateText() const { return state_name_; }
  // What a state's run is called: the state name (Label2), the list as the
  // list errors name it, the state CSV, the result page and the footer's CSV
  // link. By default: the state name of the list path, the list path, and the
  // names with the program's letter.
  struct StateNames {
    std::string state, list, csv, page, link;
  };
  virtual StateNames StateNamesOf(const std::string& list_path) const;
  // Whether the per-state run compares the list's first line with the magic.
  virtual bool ChecksListMagic() const { return true; }

  BatchTexts texts_;
  FrameConfig config_;
  int n_ = 0;
  int done_ = 0;
  std::string list_path_;
  std::string state_name_;
  std::string csv_path_;
  std::string page_path_;
  // Run values re-read before every station by the export tools.
  std::string marker_ = "9999";
  VariableFlags flags_{};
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

#endif  // SIRVELA_STATIONDB_CORE_BATCH_FRAME_H_
