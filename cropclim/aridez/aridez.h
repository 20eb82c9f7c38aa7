#ifndef SIRVELA_CROPCLIM_ARIDEZ_ARIDEZ_H_
#define SIRVELA_CROPCLIM_ARIDEZ_ARIDEZ_H_

// Aridity indices of a station: Lang (IL), de Martonne (IM), Dantin-Revenga
// (IDR), Emberger (IE), Meyer (IY) and Paterson (ICVP), with TMED and PPT.

#include <array>
#include <string>

#include "stationdb/core/text.h"

namespace sirvela::cropclim::aridez {

using Months = std::array<double, 12>;  // January to December

// What aridez reads of a station file.
struct AridityStation {
  std::string name = "NIN";
  double latitude = 999, longitude = 999;  // decimal degrees
  Months tmax{}, tmed{}, tmin{};
  double annual_tmed = 99;   // T
  double annual_tmvap = 99;  // e
  double annual_ppt = 9999;  // P
};

// Reads the station file once: line 1, which must be the magic (false, having
// read no further, when it is not), line 2, line 5's coordinates, each month
// line through tmin and the annual line through ppt. Throws platform::IoError.
bool ReadAridityStation(stationdb::TextFile& station_file,
                        AridityStation* station);

bool AnyMonthEquals(const Months& values, double x);
// Month (1..12) of the greatest / smallest value; ties go to the later month.
int IndexOfMax(const Months& values);
int IndexOfMin(const Months& values);
// Paterson's radiation factor E for a latitude.
double RadiationRatio(double latitude);

// The eight values in flag order (TMED, PPT, IL, IM, IDR, IE, IY, ICVP); a
// missing or undefined value is 9999 (99 for TMED).
std::array<double, 8> AridityValues(const AridityStation& s);

using AridityFlags = std::array<int, 9>;  // index 1..8

// The state CSV's header line and legend lines, each ended by CR LF.
std::string AridityHeaderLine(const AridityFlags& flags);
std::string AridityLegend(const AridityFlags& flags);
// One station's row (with CR LF).
std::string AridityRow(const AridityStation& s, const std::string& station_path,
                       const std::string& marker, const AridityFlags& flags);

}  // namespace sirvela::cropclim::aridez

#endif  // SIRVELA_CROPCLIM_ARIDEZ_ARIDEZ_H_
