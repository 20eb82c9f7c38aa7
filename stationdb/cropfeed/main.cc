/*
 * Runs TForm1 through RunBatchProgram, whose result becomes the process exit status.
 */
#include "stationdb/cropfeed/cropfeed_form.h"

int main(int argc, char** argv) {
  namespace sd = sirvela::stationdb::cropfeed;
  return sirvela::stationdb::RunBatchProgram<sd::TForm1>(
      argc, argv, sd::CropFeedTitle(), sd::kCropFeedHelpFile);
}
