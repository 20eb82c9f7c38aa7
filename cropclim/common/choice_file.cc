#include "cropclim/common/choice_file.h"

#include "platform/files.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim {

bool ReadChoiceFile(CropSoilChoice* choice) {
  if (!platform::FileExists(kChoiceFilePath)) return false;
  stationdb::TextFile f;
  f.Reset(kChoiceFilePath);
  choice->crop_path = f.ReadLn();
  choice->soil_path = f.ReadLn();
  return true;
}

void WriteChoiceFile(const CropSoilChoice& choice) {
  stationdb::TextFile f;
  f.Rewrite(kChoiceFilePath);
  f.WriteLn(choice.crop_path);
  f.WriteLn(choice.soil_path);
  f.Close();
}

}  // namespace sirvela::cropclim
