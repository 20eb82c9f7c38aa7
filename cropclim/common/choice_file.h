#ifndef SIRVELA_CROPCLIM_COMMON_CHOICE_FILE_H_
#define SIRVELA_CROPCLIM_COMMON_CHOICE_FILE_H_

// The crop and soil choice file "c:\vnd\sirv24\conf1b.txt": line 1 the path of
// the crop record in use, line 2 the path of the soil record in use; no header.

#include <string>

namespace sirvela::cropclim {

inline constexpr char kChoiceFilePath[] = "c:\\vnd\\sirv24\\conf1b.txt";
// The choice when nothing else was chosen.
inline constexpr char kDefaultSoilRecordPath[] = "c:\\vnd\\sirv24\\franarc.sue";

struct CropSoilChoice {
  std::string crop_path;
  std::string soil_path;
};

// Reads both lines whole as text. Returns false, leaving *choice as it was,
// when the file does not exist; each reader decides what that means. Throws
// platform::IoError when it cannot read, or when the file ends before line 1
// or, `needs_soil_path`, before line 2 (else a missing line 2 leaves
// soil_path empty).
bool ReadChoiceFile(CropSoilChoice* choice, bool needs_soil_path = true);
// Creates the file, or replaces it whole, with the two lines once they read
// back as written (stationdb::ReplaceCheckedText): a path that holds a line
// end is refused. Throws platform::IoError.
void WriteChoiceFile(const CropSoilChoice& choice);

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_CHOICE_FILE_H_
