#ifndef SIRVELA_CROPCLIM_ZONECLASS_CLASSIFICATION_BLOCK_H_
#define SIRVELA_CROPCLIM_ZONECLASS_CLASSIFICATION_BLOCK_H_

#include <string>

#include "cropclim/zoneclass/papadakis.h"

namespace sirvela::cropclim::zoneclass {

// The 31 lines of a station's classification block, each ended by CR LF.
std::string ClassificationBlockText(const PapadakisRecord& record);

// Sets the record's crop text from its subclimate code, then appends the
// block to the state CSV (created when missing).
void WriteClassificationBlock(const std::string& csv_path,
                              PapadakisRecord& record);

// Reads, classifies and writes one station whose climate file exists.
// `record` is refilled from scratch, so nothing of an earlier station shows.
void ClassifyStation(const std::string& station_path,
                     const std::string& csv_path, PapadakisRecord& record);

}  // namespace sirvela::cropclim::zoneclass

#endif  // SIRVELA_CROPCLIM_ZONECLASS_CLASSIFICATION_BLOCK_H_
