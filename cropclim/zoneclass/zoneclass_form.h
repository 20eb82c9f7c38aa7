#ifndef SIRVELA_CROPCLIM_ZONECLASS_ZONECLASS_FORM_H_
#define SIRVELA_CROPCLIM_ZONECLASS_ZONECLASS_FORM_H_

#include <string>

#include "cropclim/zoneclass/papadakis.h"
#include "stationdb/frame/batch_frame.h"

namespace sirvela::cropclim::zoneclass {

// Application title and help file of the main block.
std::string ZoneClassTitle();
inline constexpr char kZoneClassHelpFile[] = "c:\\vnd\\sirv24\\index.hlp";

// The Papadakis classification of a state's stations: each station with a
// climate file gets a 31-line block in the state CSV ("I.CSV"); no station
// TXT is written.
class Classification : public stationdb::LetteredProgram {
 public:
  Classification();
  void Station(const std::string& station_path, stationdb::StateRun& run,
               stationdb::BatchReport& report) override;

 private:
  PapadakisRecord record_;
};

// The classification window: the batch frame with zoneclass's texts.
class TForm1 : public stationdb::BatchForm {
 public:
  TForm1();
};

}  // namespace sirvela::cropclim::zoneclass

#endif  // SIRVELA_CROPCLIM_ZONECLASS_ZONECLASS_FORM_H_
