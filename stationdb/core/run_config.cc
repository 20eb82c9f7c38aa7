/*
 * Reads and writes the run configuration, a text file whose values are known only by their line
 * and their place in it. RunConfigurationText sets the order of the twelve lines and
 * ReadRunConfiguration takes them back in that order. The other readers pick out a few lines and
 * skip the rest by count, so a line added or moved has to be followed in each of them. Numbered
 * flags are stored from element 1 on.
 */
#include "stationdb/core/run_config.h"

#include "platform/replace_file.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

namespace {

// The per-station readers keep only the low byte of each number they read
// into a flag or a month (257 is a set flag, 268 is month 12).
int LowByte(long long value) {
  // Going through unsigned makes negative numbers wrap: -1 gives 255, while 256 gives 0, a flag
  // not set.
  return static_cast<unsigned char>(static_cast<unsigned long long>(value));
}

}  // namespace

// Only the first character counts, repeated four times: a line "-" gives "----". An empty line
// falls back to "9999".
std::string MissingValueMarker(const std::string& line) {
  if (line.empty()) return "9999";
  return std::string(4, line[0]);
}

void ReadRunSelection(TextFile& f, int* open_results, StateFlags* states) {
  *open_results = static_cast<int>(f.ReadInt());
  f.SkipLn();
  for (int k = 1; k <= 33; ++k) (*states)[k] = static_cast<int>(f.ReadInt());
}

FrameConfig ReadFrameConfig(bool with_month_window) {
  FrameConfig config;
  TextFile f;
  f.Reset(kRunConfigPath);
  for (int line = 1; line <= 9; ++line) {
    if (with_month_window && line == 4) {
      config.first_month = LowByte(f.ReadInt());
      config.last_month = LowByte(f.ReadInt());
      f.SkipLn();
    } else {
      f.SkipLn();
    }
  }
  ReadRunSelection(f, &config.open_results, &config.states);
  f.Close();
  return config;
}

namespace {

void ReadExportLines(std::string* marker, int* first_month, int* last_month,
                     VariableFlags* flags) {
  // Set before the file is opened: when there is none, all variables count as selected, and the
  // marker and months stay as the caller had them.
  flags->fill(1);
  TextFile f;
  if (!f.ResetIfFile(kRunConfigPath)) return;
  f.SkipLn();
  f.SkipLn();
  *marker = MissingValueMarker(f.ReadLn());
  if (first_month != nullptr) {
    *first_month = LowByte(f.ReadInt());
    *last_month = LowByte(f.ReadInt());
  }
  f.SkipLn();
  for (int k = 1; k <= 49; ++k) (*flags)[k] = LowByte(f.ReadInt());
  f.Close();
}

}  // namespace

void ReadExportConfig(std::string* marker, VariableFlags* flags) {
  ReadExportLines(marker, nullptr, nullptr, flags);
}

void ReadExportConfig(std::string* marker, int* first_month, int* last_month,
                      VariableFlags* flags) {
  ReadExportLines(marker, first_month, last_month, flags);
}

RunConfiguration ReadRunConfiguration(const std::string& path) {
  TextFile f;
  f.Reset(path);
  RunConfiguration c = ReadRunConfiguration(f);
  f.Close();
  return c;
}

RunConfiguration ReadRunConfiguration(TextFile& f) {
  RunConfiguration c;
  // Skipping to the next line after the last number means that extra numbers on a line do no harm
  // to the lines below.
  auto read_flags = [&f](int* first, int count) {
    for (int i = 0; i < count; ++i) first[i] = static_cast<int>(f.ReadInt());
    f.SkipLn();
  };
  f.SkipLn();
  c.missing_char = f.ReadLn();
  c.separator_char = f.ReadLn();
  c.first_month = static_cast<int>(f.ReadInt());
  c.last_month = static_cast<int>(f.ReadInt());
  f.SkipLn();
  read_flags(&c.variables[1], 49);
  read_flags(&c.yield_flags[1], 23);
  read_flags(&c.water_flags[1], 14);
  read_flags(&c.irrigation_flags[1], 12);
  read_flags(&c.aridity_flags[1], 8);
  read_flags(&c.open_results, 1);
  read_flags(&c.states[1], 33);
  read_flags(&c.pause_seconds, 1);
  return c;
}

void ReadAridityConfig(std::string* marker, std::array<int, 9>* flags) {
  TextFile f;
  if (!f.ResetIfFile(kRunConfigPath)) return;
  f.SkipLn();
  *marker = MissingValueMarker(f.ReadLn());
  for (int line = 3; line <= 8; ++line) f.SkipLn();
  for (int k = 1; k <= 8; ++k) (*flags)[k] = static_cast<int>(f.ReadInt());
  f.Close();
}

int ReadOpenResultsFlag() {
  TextFile f;
  if (!f.ResetIfFile(kRunConfigPath)) return 0;
  for (int line = 1; line <= 9; ++line) f.SkipLn();
  int flag = static_cast<int>(f.ReadInt());
  f.Close();
  return flag;
}

std::string RunConfigurationText(const RunConfiguration& c) {
  // Values wider than their field are kept apart by a blank, as in the
  // station file, so that every number reads back as itself.
  auto flags_line = [](const int* first, int count) {
    std::string line;
    for (int i = 0; i < count; ++i) AppendSeparatedInt(&line, first[i], 3);
    return line;
  };
  std::string out;
  auto add = [&out](const std::string& line) { out += line + "\r\n"; };
  add(kRunConfigHeader);
  add(PadText(c.missing_char, 1));
  add(PadText(c.separator_char, 1));
  std::string months = IntText(c.first_month, 4);
  AppendSeparatedInt(&months, c.last_month, 4);
  add(months);
  add(flags_line(&c.variables[1], 49));
  add(flags_line(&c.yield_flags[1], 23));
  add(flags_line(&c.water_flags[1], 14));
  add(flags_line(&c.irrigation_flags[1], 12));
  add(flags_line(&c.aridity_flags[1], 8));
  add(IntText(c.open_results, 2));
  add(flags_line(&c.states[1], 33));
  add(IntText(c.pause_seconds, 1));
  return out;
}

void WriteRunConfiguration(const RunConfiguration& config,
                           const std::string& path) {
  // The callback reads a file back and builds its text again, so RunConfigurationText and
  // ReadRunConfiguration must change together: a field known to just one of them would not survive
  // the round trip.
  ReplaceCheckedText(path, RunConfigurationText(config), [](TextFile& f) {
    return RunConfigurationText(ReadRunConfiguration(f));
  });
}

}  // namespace sirvela::stationdb
