// Saves the files that the setup dialogs keep (run configuration, choice
// file, estimation settings, crop and soil records) through the dialogs' own
// save functions, again and again until it is killed: testing/mutation_run.py
// kills it part way and checks that every file is still whole.
//
// Usage: save-driver (SIRVELA_DRIVE_C names the drive). Each file is read and
// saved once, then "saved" is printed and the loop starts.

#include <cstdio>

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/core/run_config.h"

int main() {
  namespace sd = sirvela::stationdb;
  namespace cc = sirvela::cropclim;
  const sd::RunConfiguration config = sd::ReadRunConfiguration();
  sd::EstimationSettings settings;
  sd::ReadEstimationSettings(sd::kEstimationSettingsPath, &settings);
  cc::CropSoilChoice choice;
  cc::ReadChoiceFile(&choice);
  const cc::CropRecord crop = cc::ReadCropRecord(choice.crop_path);
  const cc::SoilRecord soil = cc::ReadSoilRecord(choice.soil_path);
  auto save = [&] {
    sd::WriteRunConfiguration(config);
    sd::WriteEstimationSettings(sd::kEstimationSettingsPath, settings);
    cc::WriteChoiceFile(choice);
    cc::WriteCropRecord(choice.crop_path, crop);
    cc::WriteSoilRecord(choice.soil_path, soil);
  };
  save();
  std::puts("saved");
  std::fflush(stdout);
  for (;;) save();
}
