#ifndef SIRVELA_CROPCLIM_ZONECLASS_ZONECLASS_FORM_H_
#define SIRVELA_CROPCLIM_ZONECLASS_ZONECLASS_FORM_H_

#include <string>

#include "cropclim/zoneclass/papadakis.h"
#include "stationdb/core/batch_frame.h"

namespace sirvela::cropclim::zoneclass {

// Application title and help file of the main block.
std::string ZoneClassTitle();
inline constexpr char kZoneClassHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The Papadakis classification window: the batch frame with zoneclass's
// texts; each station with a climate file gets a 31-line block in the state
// CSV ("I.CSV"), and no station TXT is written.
class TForm1 : public stationdb::BatchForm {
 public:
  TForm1();
  void ProcessStation(const std::string& station_path) override;

 private:
  PapadakisRecord record_;
};

}  // namespace sirvela::cropclim::zoneclass

#endif  // SIRVELA_CROPCLIM_ZONECLASS_ZONECLASS_FORM_H_
