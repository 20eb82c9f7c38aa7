#include "stationdb/core/state_batch.h"

#include "platform/files.h"
#include "platform/io_error.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

StateNames LetterStateNames(const std::string& list_path, char letter) {
  StateNames n;
  n.list = list_path;
  n.state = StateNameFromListPath(list_path);
  n.list_named = list_path;
  n.csv = StateCsvPath(list_path, letter);
  n.page = ResultPagePath(list_path, letter);
  n.link = n.csv;
  n.page_state = n.state;
  return n;
}

StateNames LetteredProgram::NamesOf(int entry) const {
  return LetterStateNames(kBatchOrder[entry].list_path, letter_);
}

void StateRun::AppendCsv(const std::string& text) const {
  if (csv_file == nullptr) {
    AppendToFile(names.csv, text);
    return;
  }
  csv_file->Write(text);
}

void ReportSuiteInput(const std::string& path, BatchReport& report) {
  report.Error(path + ": " + platform::kSuiteInputText);
}

bool StateRun::WriteStationOutput(const std::string& path,
                                  std::string_view text,
                                  BatchReport& report) const {
  TextFile f;
  if (!f.RewriteUnlessProtected(path)) {
    ReportSuiteInput(path, report);
    return false;
  }
  f.SetUnbuffered(true);  // one write call from the text itself, no copy
  try {
    f.Write(text);
    f.Close();
  } catch (const platform::IoError&) {
    // No part of an output is left (a full disk): the next run makes it
    // whole. Removed under its lock; a run waiting for it opens it anew.
    platform::DeleteFile(path);
    throw;
  }
  return true;
}

namespace {

// The installation's own files, read by the programs and the dialogs.
constexpr const char* kInstallFiles[] = {
    "cc1.txt",   "conf01.txt", "conf05a.txt", "conf1b.txt",
    "sites.txt", "tips1.txt",  "salir.txt"};
// Lines 1 and 2 of this one name the crop and soil records in use.
constexpr char kChoiceFile[] = "conf1b.txt";

// Protects on the drive, while it lives, every file the suite reads: one
// lookup for each, made before the run writes anything. A list or a choice
// file that cannot be read protects what was read of it; the run reports
// it where it reads it.
class SuiteInputsProtected {
 public:
  SuiteInputsProtected(const StateProgram& program, const StateFlags& states)
      : drive_(platform::Drive::Current()) {
    platform::Drive::Scan scan(drive_);
    for (const char* name : kInstallFiles)
      Protect(std::string(kInstallFolder) + name);
    try {
      TextFile choice;
      if (choice.ResetIfFile(std::string(kInstallFolder) + kChoiceFile)) {
        Protect(choice.ReadLn());
        Protect(choice.ReadLn());
      }
    } catch (const platform::IoError&) {
    }
    for (int k = 1; k <= 33; ++k) {
      const std::string list = program.NamesOf(k - 1).list;
      Protect(list);
      if (!FlagSet(states[k])) continue;
      try {
        WalkStateList(list, false, nullptr,
                      [this](const std::string& station) { Protect(station); });
      } catch (const platform::IoError&) {
      }
    }
  }
  ~SuiteInputsProtected() { drive_.ClearProtected(); }
  SuiteInputsProtected(const SuiteInputsProtected&) = delete;
  SuiteInputsProtected& operator=(const SuiteInputsProtected&) = delete;

 private:
  void Protect(const std::string& path) {
    struct stat st;
    if (!path.empty() && platform::StatPath(path, &st))
      drive_.Protect(platform::FileIdOf(st));
  }

  platform::Drive& drive_;
};

}  // namespace

StateRun RunState(StateProgram& program, int entry, BatchReport& report) {
  StateRun run;
  // Written through at every call; closed on every way out. It stays open,
  // and so locked (TextFile::Rewrite), from its creation until the state's
  // page is complete: a second run of the same program waits there until this
  // one has written the state's CSV, page and station files, so that two runs
  // at once write each state in turn and never double a row. One lock per
  // state rather than per file, since the CSV, its page and its stations are
  // one result; programs of other letters hold other CSVs and never wait
  // for each other's states.
  TextFile csv;
  // The folders a state's stations lie in are read once for the state.
  platform::Drive::Scan scan(platform::Drive::Current());
  run.names = program.NamesOf(entry);
  run.page = program.PageOf(run.names);
  report.StateStarted(run);
  const StateNames& names = run.names;
  ListStatus status = WalkStateList(
      names.list, program.checks_list_magic,
      [&] {
        report.ListOpened(run);
        // Created (or emptied) so that it holds only this run's rows.
        csv.Rewrite(names.csv);
        csv.SetUnbuffered(true);
        csv.Write(program.CsvHeader());
        report.CsvCreated(run);
        WriteResultPageHead(names.page, run.page, names.page_state);
        run.csv_file = &csv;
      },
      [&](const std::string& station_path) {
        program.Station(station_path, run, report);
      });
  if (status == ListStatus::kMissing) {
    report.ListMissing(run);
    return run;
  }
  if (status == ListStatus::kWrongMagic) {
    report.ListWrongMagic(run);
    return run;
  }
  std::string legend = program.CsvLegend();
  if (!legend.empty()) run.AppendCsv(legend);
  run.csv_file = nullptr;
  AppendCsvToPage(names.page, names.csv);
  WriteResultPageFooter(names.page, run.page, names.link, run.flags);
  csv.Close();
  return run;
}

void RunStates(StateProgram& program, const StateFlags& states,
               BatchReport& report) {
  SuiteInputsProtected inputs(program, states);
  int selected = 0;
  for (int k = 1; k <= 33; ++k)
    if (FlagSet(states[k])) ++selected;
  int done = 0;
  for (int k = 1; k <= 33; ++k) {
    if (FlagSet(states[k])) {
      RunState(program, k - 1, report);
      ++done;
      if (!program.progress_per_entry)
        report.Progress(ProgressPercent(done, selected));
    }
    if (program.progress_per_entry) report.Progress(ProgressPercent(k, 33));
  }
}

}  // namespace sirvela::stationdb
