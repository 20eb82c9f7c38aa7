#ifndef SIRVELA_STATIONDB_CORE_STATE_BATCH_H_
#define SIRVELA_STATIONDB_CORE_STATE_BATCH_H_

// The state-by-state run every batch program shares, free of any window. For
// each selected entry of the batch order it opens the state list, creates the
// state CSV (with the program's header) and the result page head, hands every
// station line to the program's step, appends the program's legend, copies
// the CSV into the page and writes the footer. What happens is told to a
// BatchReport (labels, gauge, run log of the window that runs it); errors of
// the platform (a bad number, an unwritable file) escape to the caller.

#include <string>
#include <string_view>
#include <utility>

#include "platform/files.h"
#include "stationdb/core/result_page.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

class BatchReport;

// What one state's run is called.
struct StateNames {
  std::string list;        // the list path opened
  std::string state;       // the state as the window shows it
  std::string list_named;  // the list as the list errors name it
  std::string csv;         // state CSV
  std::string page;        // result page
  std::string link;        // the footer's CSV link
  std::string page_state;  // the state text of the page's state line
};

// The names of a list path with a program's output letter: the state name of
// the list path, "X" + letter + ".CSV" and ".HTM", the CSV path as link.
StateNames LetterStateNames(const std::string& list_path, char letter);

// One state's run as it flows from the engine through the program's step to
// the footer.
struct StateRun {
  StateNames names;
  PageTexts page;
  // Run values a step re-reads before every station; the footer lists the
  // variables as last read.
  std::string marker = "9999";
  VariableFlags flags = AllFlagsSet();
  // The state CSV, kept open by the engine from the state's first station to
  // its legend; null when a step runs on its own.
  TextFile* csv_file = nullptr;

  // Appends a station's rows to the state CSV in one write call made at
  // once, so that a state an error stops keeps every row appended before it.
  void AppendCsv(const std::string& text) const;

  // Writes `text` whole as a station's output (its TXT). A file the suite
  // reads (RunStates protects them for the run) is left untouched and
  // reported with ReportSuiteInput; the run goes on. False then.
  bool WriteStationOutput(const std::string& path, std::string_view text,
                          BatchReport& report) const;

  static VariableFlags AllFlagsSet() {
    VariableFlags f;
    f.fill(1);
    return f;
  }
};

// How a run tells its window what happens; every call does nothing unless the
// window wants it.
class BatchReport {
 public:
  virtual ~BatchReport() = default;
  // A selected state starts (before its list is looked for).
  virtual void StateStarted(const StateRun&) {}
  // The list is missing, or its first line is not the list magic; the state
  // gets no CSV and no page.
  virtual void ListMissing(const StateRun&) {}
  virtual void ListWrongMagic(const StateRun&) {}
  // The list was accepted; then the state CSV was created.
  virtual void ListOpened(const StateRun&) {}
  virtual void CsvCreated(const StateRun&) {}
  // A line of the program's run log, and an error the program reports while
  // the run goes on.
  virtual void Log(const std::string&) {}
  virtual void Error(const std::string&) {}
  // Progress in percent, after each selected state or after each entry.
  virtual void Progress(int /*percent*/) {}
};

// What a batch program gives the engine: plain data and its step.
class StateProgram {
 public:
  virtual ~StateProgram() = default;

  // The list's first line must be the list magic.
  bool checks_list_magic = true;
  // Progress after each of the 33 entries (selected or not) instead of after
  // each selected state.
  bool progress_per_entry = false;

  // The names of entry k (0..32) of the batch order.
  virtual StateNames NamesOf(int entry) const = 0;
  // The page texts of a state, asked as the state starts.
  virtual PageTexts PageOf(const StateNames& names) const = 0;
  // The lines that start a new state CSV, and those that end it after the
  // state's last station (whole lines, ended by CR LF; may be empty).
  virtual std::string CsvHeader() const { return {}; }
  virtual std::string CsvLegend() const { return {}; }
  // One list line: the station path (empty for a line without a comma). The
  // step appends the station's rows to run.names.csv.
  virtual void Station(const std::string& station_path, StateRun& run,
                       BatchReport& report) = 0;
};

// A program whose outputs are named by its letter (LetterStateNames) and whose
// page texts are the same for every state.
class LetteredProgram : public StateProgram {
 public:
  LetteredProgram(char letter, PageTexts page)
      : letter_(letter), page_(std::move(page)) {}
  StateNames NamesOf(int entry) const override;
  PageTexts PageOf(const StateNames&) const override { return page_; }

 protected:
  char letter_;
  PageTexts page_;
};

// The list errors as the state-by-state windows show them, followed by the
// list as StateNames::list_named names it.
inline constexpr char kListMissingText[] =
    "ERROR: No existe el Archivo Lista = ";
inline constexpr char kListWrongText[] = "ERROR: en el archivo Lista = ";

// Reports that the result `path` was not written: the suite reads that file.
void ReportSuiteInput(const std::string& path, BatchReport& report);

// Runs one state. The returned run carries the values as the footer used them.
StateRun RunState(StateProgram& program, int entry, BatchReport& report);

// Runs the entries of the batch order whose state flag is 1, with progress.
// No result of the run replaces a file the suite reads: the stations listed
// in the selected states, the 33 state lists, and the installation's own
// files (cc1.txt, conf01.txt, conf05a.txt, conf1b.txt, sites.txt, tips1.txt,
// salir.txt and the crop and soil records conf1b.txt names). They are looked
// up once, before the first state, and protected on the drive for the run.
void RunStates(StateProgram& program, const StateFlags& states,
               BatchReport& report);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_STATE_BATCH_H_
