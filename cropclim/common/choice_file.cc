#include "cropclim/common/choice_file.h"

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/replace_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim {

bool ReadChoiceFile(CropSoilChoice* choice, bool needs_soil_path) {
  if (!platform::FileExists(kChoiceFilePath)) return false;
  stationdb::TextFile f;
  f.Reset(kChoiceFilePath);
  // A file that ends before the line its reader needs is damaged: an error
  // naming it, not an empty path.
  auto line = [&f](bool needed) {
    if (needed && f.Eof())
      platform::ThrowIoError(kChoiceFilePath, "fin de archivo inesperado");
    return f.ReadLn();
  };
  std::string crop_path = line(true);
  std::string soil_path = line(needs_soil_path);
  choice->crop_path = std::move(crop_path);
  choice->soil_path = std::move(soil_path);
  return true;
}

void WriteChoiceFile(const CropSoilChoice& choice) {
  platform::ReplaceFile(kChoiceFilePath,
                        choice.crop_path + "\r\n" + choice.soil_path + "\r\n",
                        platform::Durability::kSynced);
}

}  // namespace sirvela::cropclim
