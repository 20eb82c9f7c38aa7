// The crop and soil choice file reader on any bytes: it names the two records
// or refuses the file with an input error, and what it took is what the
// writer gives back.

#include "cropclim/common/choice_file.h"

#include "fuzz/fuzz_target.h"
#include "platform/io_error.h"

namespace sirvela::fuzz {

namespace cc = cropclim;

void ChoiceFileTarget(const std::uint8_t* data, std::size_t size) {
  WriteDriveFile(cc::kChoiceFilePath,
                 {reinterpret_cast<const char*>(data), size});
  for (bool needs_soil_path : {false, true}) {
    cc::CropSoilChoice choice;
    try {
      cc::ReadChoiceFile(&choice, needs_soil_path);
    } catch (const platform::IoError&) {
      continue;
    }
    cc::WriteChoiceFile(choice);
    cc::CropSoilChoice back;
    cc::ReadChoiceFile(&back, needs_soil_path);
    if (back.crop_path != choice.crop_path ||
        back.soil_path != choice.soil_path)
      Fail("written choice file reads back different");
  }
}

SIRVELA_FUZZ_TARGET(choice_file, ChoiceFileTarget)

}  // namespace sirvela::fuzz
