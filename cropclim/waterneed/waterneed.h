#ifndef SIRVELA_CROPCLIM_WATERNEED_WATERNEED_H_
#define SIRVELA_CROPCLIM_WATERNEED_WATERNEED_H_

// The water-needs satisfaction index (ISNH) of a crop on a soil at one station:
// balance points over the cycle with prorated first and last shares, the need
// NH = KC x ETo, the soil reserve RS with excesses and deficits, and an index
// that starts at 100 and loses points for deficits and large excesses.

#include <array>
#include <string>
#include <vector>

#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "cropclim/common/water_balance.h"

namespace sirvela::cropclim::waterneed {

struct NeedPoint {
  int day = 0;
  double pe = 0, eto = 0, kc = 0, nh = 0, bh = 0, rs = 0, exc = 0, def = 0,
         isnh = 0;
};

// The points of the cycle; false when the cycle has no defined points (no
// sowing or harvest among the entries, or a harvest within the first entry).
bool BuildNeedPoints(const std::vector<MonthEntry>& entries, int sowing_day,
                     int cycle_length, std::vector<NeedPoint>* points);

// The share of HA x D held at sowing estimated by a bare-soil balance over the
// entries (evaporation 0.3 x ETo), stopping after the first entry from the
// second on whose day is at or after the sowing day. Entries with missing Pe
// or ETo add nothing; 0 when HA x D is 0.
double EstimatedInitialFraction(const std::vector<MonthEntry>& entries,
                                int sowing_day, double capacity);

// The share of HA x D held at sowing: estimated from the entries when the soil
// record's initial moisture is 999, else that percentage of HA.
double InitialFraction(const SoilRecord& soil,
                       const std::vector<MonthEntry>& entries, int sowing_day,
                       double capacity);

// KC of the points: interpolated between the cycle marks, Kc[10] at the last.
void AssignNeedKc(const CropRecord& crop, std::vector<NeedPoint>* points);
// NH = KC x ETo and BH = Pe - NH of the points (EXC and DEF cleared);
// returns the season's total need SNH.
double NeedAndBalance(std::vector<NeedPoint>* points);
// RS, EXC, DEF and ISNH of the points for a root zone of `capacity` mm holding
// `initial_fraction` of it at sowing. The index loses 3 points for an excess
// above the whole capacity and a deficit's share of `snh` in percent.
void ReserveAndIndex(double capacity, double initial_fraction, double snh,
                     std::vector<NeedPoint>* points);
// Both of the above: NH, BH, RS, EXC, DEF and ISNH of the points (KC set).
void RunNeedBalance(double capacity, double initial_fraction,
                    std::vector<NeedPoint>* points);

using NeedFlags = std::array<int, 15>;  // index 1..14

std::string NeedHeader(const NeedFlags& flags);
std::string NeedLegend(const NeedFlags& flags);

// One row per point with the cells of the selected flags; the last row adds
// ISNHT when flag 14 is selected.
std::string NeedRows(const std::vector<NeedPoint>& points,
                     const std::string& station_name,
                     const std::string& crop_name, const std::string& soil_path,
                     const NeedFlags& flags);

struct NeedStationResult {
  std::string csv;
  std::vector<std::string> log;
};
NeedStationResult WaterNeedIndex(const BalanceStation& station,
                                 const CropRecord& crop, const SoilRecord& soil,
                                 const std::string& soil_path,
                                 const NeedFlags& flags);

}  // namespace sirvela::cropclim::waterneed

#endif  // SIRVELA_CROPCLIM_WATERNEED_WATERNEED_H_
