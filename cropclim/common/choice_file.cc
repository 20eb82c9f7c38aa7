#include "cropclim/common/choice_file.h"

#include "platform/files.h"
#include "platform/io_error.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim {

namespace {

// The two lines from a file open for reading.
CropSoilChoice ReadChoiceLines(stationdb::TextFile& f, bool needs_soil_path) {
  // A file that ends before the line its reader needs is damaged: an error
  // naming it, not an empty path.
  auto line = [&f](bool needed) {
    if (needed && f.Eof())
      platform::ThrowIoError(f.path(), "fin de archivo inesperado");
    return f.ReadLn();
  };
  CropSoilChoice choice;
  choice.crop_path = line(true);
  choice.soil_path = line(needs_soil_path);
  return choice;
}

std::string ChoiceText(const CropSoilChoice& choice) {
  return choice.crop_path + "\r\n" + choice.soil_path + "\r\n";
}

}  // namespace

bool ReadChoiceFile(CropSoilChoice* choice, bool needs_soil_path) {
  if (!platform::FileExists(kChoiceFilePath)) return false;
  stationdb::TextFile f;
  f.Reset(kChoiceFilePath);
  *choice = ReadChoiceLines(f, needs_soil_path);
  return true;
}

void WriteChoiceFile(const CropSoilChoice& choice) {
  stationdb::ReplaceCheckedText(
      kChoiceFilePath, ChoiceText(choice), [](stationdb::TextFile& f) {
        return ChoiceText(ReadChoiceLines(f, /*needs_soil_path=*/true));
      });
}

}  // namespace sirvela::cropclim
