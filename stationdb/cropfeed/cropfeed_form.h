#ifndef SIRVELA_STATIONDB_CROPFEED_CROPFEED_FORM_H_
#define SIRVELA_STATIONDB_CROPFEED_CROPFEED_FORM_H_

#include <string>

#include "stationdb/frame/batch_frame.h"

namespace sirvela::stationdb::cropfeed {

// Application title and help file of the main block.
std::string CropFeedTitle();
inline constexpr char kCropFeedHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The crop-model export: per station the climate block to the state CSV, the
// station TXT and a copy of the TXT in the crop model's folder.
class CropFeedExport : public LetteredProgram {
 public:
  CropFeedExport();
  void Station(const std::string& station_path, StateRun& run,
               BatchReport& report) override;

 private:
  // Read with the variable flags before every station; the block uses none.
  int first_month_ = 0;
  int last_month_ = 0;
};

class TForm1 : public BatchForm {
 public:
  TForm1();
};

}  // namespace sirvela::stationdb::cropfeed

#endif  // SIRVELA_STATIONDB_CROPFEED_CROPFEED_FORM_H_
