#ifndef SIRVELA_TOOLS_SAMPLE_PAGES_H_
#define SIRVELA_TOOLS_SAMPLE_PAGES_H_

// The documents of the sample installation that no program of the suite
// writes: the menu's result pages, the results index page of every batch
// program, help and navigation pages, links, tips, batch files and pictures.

#include <string>
#include <vector>

namespace sirvela::tools {

struct StationEntry {
  std::string stem;  // file name without ".CLI"
  std::string name;
};
struct StateStations {
  int position;        // batch position 1..33
  std::string folder;  // state folder below the install folder
  std::vector<StationEntry> stations;
};

// Writes the pages, "sites.txt", "tips1.txt", "conf01.bat" and "to2.bat" for
// the generated states. Throws platform::IoError.
void WriteSamplePages(const std::vector<StateStations>& states);

// Writes "fondo1.jpg" (the pages' background) and "portada.jpg" (the product
// picture of the start-up screen and the pause window).
void WriteSamplePictures();

}  // namespace sirvela::tools

#endif  // SIRVELA_TOOLS_SAMPLE_PAGES_H_
