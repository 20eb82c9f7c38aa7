#ifndef SIRVELA_CROPCLIM_ZONECLASS_CLASSIFICATION_BLOCK_H_
#define SIRVELA_CROPCLIM_ZONECLASS_CLASSIFICATION_BLOCK_H_

#include <string>

#include "cropclim/zoneclass/papadakis.h"

namespace sirvela::cropclim::zoneclass {

// The 31 lines of a station's classification block, each ended by CR LF.
std::string ClassificationBlockText(const PapadakisRecord& record);

// Reads and classifies one station whose climate file exists, sets the
// record's crop text from its subclimate code and returns the station's
// block. `record` is refilled from scratch, so nothing of an earlier station
// shows.
std::string ClassifyStation(stationdb::TextFile& station_file,
                            PapadakisRecord& record);

}  // namespace sirvela::cropclim::zoneclass

#endif  // SIRVELA_CROPCLIM_ZONECLASS_CLASSIFICATION_BLOCK_H_
