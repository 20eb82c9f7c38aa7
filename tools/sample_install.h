#ifndef SIRVELA_TOOLS_SAMPLE_INSTALL_H_
#define SIRVELA_TOOLS_SAMPLE_INSTALL_H_

// The sample installation: every data file that comes with an installation of
// the suite, generated deterministically under "c:\vnd\sirv24\" of the drive
// folder named by SIRVELA_DRIVE_C: the 33 state lists, 2,103 station files in
// state folders, "cc1.txt", the "orig" copies, the run configuration,
// estimation settings, crop and soil records and their choice, the menu's
// links, pages, tips, batch files and pictures.

#include <cstdint>
#include <string>
#include <vector>

namespace sirvela::tools {

// The number of station files of a full installation.
inline constexpr int kSampleStationCount = 2103;

struct SampleOptions {
  uint64_t seed = 1;
  // Batch-order positions (1..33) to generate; empty for all 33. Each state's
  // stations depend only on the seed and the state, so a subset holds the same
  // stations as the full installation.
  std::vector<int> states;
  // At most this many stations per state (0: no limit), for small test
  // installations.
  int max_per_state = 0;
  // Each state's stations times this (a larger installation for benchmarks;
  // the first stations of each state are those of the full installation).
  int scale = 1;
  // Select all 49 variables in the run configuration instead of the
  // editor's random default selection.
  bool all_variables = false;
};

struct SampleSummary {
  int lists = 0;
  int stations = 0;  // station files written (also the lines of cc1.txt)
};

// Writes the installation. Throws platform::IoError when a file cannot be
// written.
SampleSummary GenerateSampleInstall(const SampleOptions& options);

// The installed name of a station file below the install folder, e.g.
// "MEXICO\MERIVANO.CLI", for a folder and a station name: two letters of the
// first word and six of the rest (eight letters of a one-word name).
std::string StationFileStem(const std::string& name);

// Parses "1,15,33" into batch positions; false on anything else.
bool ParseStateList(const std::string& text, std::vector<int>* states);

}  // namespace sirvela::tools

#endif  // SIRVELA_TOOLS_SAMPLE_INSTALL_H_
