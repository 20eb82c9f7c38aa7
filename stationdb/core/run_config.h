#ifndef SIRVELA_STATIONDB_CORE_RUN_CONFIG_H_
#define SIRVELA_STATIONDB_CORE_RUN_CONFIG_H_

// The run configuration file "c:\vnd\sirv24\conf01.txt" (12 lines) and the
// readers each program uses. A flag counts as set only when it is exactly 1.

#include <array>
#include <string>

namespace sirvela::stationdb {

inline constexpr char kRunConfigPath[] = "c:\\vnd\\sirv24\\conf01.txt";
inline constexpr char kRunConfigHeader[] = "CONF01_SIRV2";
inline constexpr char kError21[] =
    "Error 21: Faltan archivos importantes para el funcionamiento del programa";

// The first character of `line` repeated four times; "9999" for an empty line.
std::string MissingValueMarker(const std::string& line);

// 49 variable flags, index 1..49 (0 unused).
using VariableFlags = std::array<int, 50>;
// 33 state flags, index 1..33 (0 unused).
using StateFlags = std::array<int, 34>;

inline bool FlagSet(int value) { return value == 1; }

class TextFile;
// From a read position at line 10: the open-results flag, then the 33 state
// flags of line 11. Throws platform::IoError on a bad number.
void ReadRunSelection(TextFile& f, int* open_results, StateFlags* states);

// What the state-by-state frame reads while its window is created.
struct FrameConfig {
  int open_results = 0;
  StateFlags states{};
  int first_month = 0, last_month = 0;  // line 4's low bytes, with_month_window
};
// Lines 1 to 9 dropped (line 4 kept with_month_window), line 10 the
// open-results flag, line 11 the 33 state flags. Throws platform::IoError.
FrameConfig ReadFrameConfig(bool with_month_window = false);

// Before every station: marker from line 3 and the 49 flags from line 5
// (free format, so a short line 5 continues into line 6), each flag the low
// byte of the number read. When the file is missing, *marker is left as it
// was and every flag is 1.
void ReadExportConfig(std::string* marker, VariableFlags* flags);
// The monthmeans and cropfeed variant, which also reads line 4's month window
// (the low byte of each number; left as it was when the file is missing).
void ReadExportConfig(std::string* marker, int* first_month, int* last_month,
                      VariableFlags* flags);

// aridez at the start of its run: marker from line 2 and the 8 aridity output
// flags from line 9 (index 1..8). A missing file leaves both as they are.
void ReadAridityConfig(std::string* marker, std::array<int, 9>* flags);
// The open-results flag (line 10) read again after a run; 0 when the file is
// missing by then.
int ReadOpenResultsFlag();

// The whole file, as the run configuration editor writes it.
struct RunConfiguration {
  std::string missing_char = "*";    // line 2
  std::string separator_char = "9";  // line 3
  int first_month = 2, last_month = 8;
  VariableFlags variables{};               // line 5, 1..49
  std::array<int, 24> yield_flags{};       // line 6, 1..23
  std::array<int, 15> water_flags{};       // line 7, 1..14
  std::array<int, 13> irrigation_flags{};  // line 8, 1..12
  std::array<int, 9> aridity_flags{};      // line 9, 1..8
  int open_results = 1;                    // line 10
  StateFlags states{};                     // line 11
  int pause_seconds = 65;                  // line 12
};
// Reads the whole file line by line as the editor loads it: lines 2 and 3
// whole as text, line 4 two integers, lines 5 to 9 and 11 one integer per
// flag, line 10 one integer, line 12 one integer; the rest of each line is
// dropped. Throws platform::IoError on a missing file, a short file or text
// where a number stands.
RunConfiguration ReadRunConfiguration(const std::string& path = kRunConfigPath);
// The same from a file open for reading.
RunConfiguration ReadRunConfiguration(TextFile& f);
// The 12 lines, each ended by CR LF.
std::string RunConfigurationText(const RunConfiguration& config);
// Replaces the file whole (Windows path, conf01.txt by default) once the text
// reads back as written (ReplaceCheckedText). Throws platform::IoError.
void WriteRunConfiguration(const RunConfiguration& config,
                           const std::string& path = kRunConfigPath);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_RUN_CONFIG_H_
