#ifndef SIRVELA_CROPCLIM_COMMON_SOIL_RECORD_H_
#define SIRVELA_CROPCLIM_COMMON_SOIL_RECORD_H_

// The soil record "*.sue": nine lines that give a soil's water-holding
// properties to the water-balance tools.
//   1 "VAND_SIRV1_SUE"   2 HA:4:1 (mm/m)   3 initial moisture:8:2 (% of HA)
//   4 soil depth:4:1 (m) 5 texture code:4  6 DA:4:1 (g/cm3)   7 CC:4:1 (%)
//   8 PMP:4:1 (%)        9 estimate-properties flag:2
// Numbers are never cut, so a value wider than its field (HA 1000.0) is written
// with all its digits.

#include <string>

namespace sirvela::stationdb {
class TextFile;
}

namespace sirvela::cropclim {

inline constexpr char kSoilRecordHeader[] = "VAND_SIRV1_SUE";

// Texture codes (the editor's texture buttons, in order); 0 when none was
// chosen.
inline constexpr const char* kTextureNames[8] = {
    "",        "Ninguna", "Arena",          "Limo",
    "Arcilla", "Franco",  "Franco Arenosa", "Franco Arcillosa"};

// The initial moisture that asks the water balance to estimate it.
inline constexpr double kEstimateInitialMoisture = 999;

struct SoilRecord {
  double available_water = 0;   // HA, mm of water per metre of soil
  double initial_moisture = 0;  // % of HA
  double depth = 0;             // m
  int texture = 0;
  double bulk_density = 0;    // DA
  double field_capacity = 0;  // CC, % at 0.3 atmospheres
  double wilting_point = 0;   // PMP, % at 15 atmospheres
  int estimate_properties = 0;
};

// HA = (CC - PMP) x 10 x DA, in mm of water per metre of soil.
double AvailableWater(double field_capacity, double wilting_point,
                      double bulk_density);

// The values the editor starts a record with (DA 1.35, CC 30, PMP 16.5, initial
// moisture 45, depth 2.12, HA computed, flag 1) and the given texture code: 5
// ("Franco") for a new record, 0 for a record whose file is missing.
SoilRecord NewSoilRecord(int texture = 5);

// Which values a reader takes; each stops after the last line it needs:
//   kEditor     everything;
//   kIrrigCal   HA, initial moisture (line 4 read and not kept);
//   kWaterNeed  HA, initial moisture, soil depth.
// How many of the record's values (lines 2 to 9) a reader keeps; line 4 is
// read by every reader. The editor keeps all eight.
struct SoilFields {
  int values = 8;
};
inline constexpr SoilFields kAllSoilFields{};

// Reads a soil record; values a reader does not take stay 0. The header is not
// compared. Throws platform::IoError on a missing file or a bad number.
SoilRecord ReadSoilRecord(const std::string& path,
                          const SoilFields& fields = kAllSoilFields);
// The same from a file open for reading.
SoilRecord ReadSoilRecord(stationdb::TextFile& f,
                          const SoilFields& fields = kAllSoilFields);

// The nine lines of a record, each ended by CR LF.
std::string SoilRecordText(const SoilRecord& record);
// Creates the record file or replaces it whole once its text reads back as
// written (stationdb::ReplaceCheckedText). Throws platform::IoError.
void WriteSoilRecord(const std::string& path, const SoilRecord& record);

// The name of a new soil record ("c:\vnd\sirv24\su0001.sue", ...; 9999 at
// most).
std::string NewSoilRecordPath();

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_SOIL_RECORD_H_
