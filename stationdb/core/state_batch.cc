#include "stationdb/core/state_batch.h"

#include "platform/files.h"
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

namespace {

void ReportStationInput(const std::string& path, const TextFile& station,
                        BatchReport& report) {
  report.Error(path + ": es un archivo que se lee para la estaci\xF3n " +
               station.path() + "; no se escribe sobre \xE9l");
}

}  // namespace

bool StateRun::WriteStationOutput(const std::string& path,
                                  std::string_view text,
                                  const TextFile& station,
                                  BatchReport& report) const {
  // Looked at on the file the open finds, so that no other name, case or
  // link of an input escapes, at no cost beyond the open itself.
  const std::array<platform::FileId, 3> inputs = {station.file_id(),
                                                  run_inputs[0], run_inputs[1]};
  TextFile f;
  if (!f.RewriteUnless(path, inputs)) {
    ReportStationInput(path, station, report);
    return false;
  }
  f.SetUnbuffered(true);  // one write call from the text itself, no copy
  f.Write(text);
  f.Close();
  return true;
}

bool StateRun::IsStationInput(const std::string& path, const TextFile& station,
                              BatchReport& report) const {
  struct stat st;
  if (!platform::StatPath(path, &st)) return false;
  const platform::FileId id = platform::FileIdOf(st);
  if (id != station.file_id() && id != run_inputs[0] && id != run_inputs[1])
    return false;
  ReportStationInput(path, station, report);
  return true;
}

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
  run.names = program.NamesOf(entry);
  run.page = program.PageOf(run.names);
  report.StateStarted(run);
  const StateNames& names = run.names;
  struct stat st;
  if (platform::StatPath(names.list, &st))
    run.run_inputs[0] = platform::FileIdOf(st);
  if (platform::StatPath(kRunConfigPath, &st))
    run.run_inputs[1] = platform::FileIdOf(st);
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
