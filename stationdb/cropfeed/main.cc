#include "stationdb/cropfeed/cropfeed_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb;
  return sd::RunBatchProgram<sd::TForm1>(argc, argv, sd::CropFeedTitle(),
                                         sd::kCropFeedHelpFile);
}
