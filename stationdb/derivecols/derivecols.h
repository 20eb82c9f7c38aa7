#ifndef SIRVELA_STATIONDB_DERIVECOLS_DERIVECOLS_H_
#define SIRVELA_STATIONDB_DERIVECOLS_DERIVECOLS_H_

// Re-estimation of the Pe, ETo and Rg columns of a station record by the
// methods of the estimation settings file.

#include <cstdint>
#include <string>

#include "stationdb/core/station_file.h"

namespace sirvela::stationdb::derivecols {

inline constexpr char kEstimationLogPath[] = "c:\\vnd\\sirv24\\estvre.txt";

// The settings in force for a run. Method numbers are kept in one byte (-1 is
// 255), as read; a number that names no method estimates nothing. The pan
// factor and A and B are corrected by EstimateRecord, and a correction stays
// for the stations after it.
struct DeriveSettings {
  std::uint8_t pe_method, rg_method, eto_method, reddy_location;
  double pan_factor, coef_a, coef_b;
};

// Reads "c:\vnd\sirv24\conf05a.txt", or its defaults when it does not exist.
DeriveSettings ReadDeriveSettings();

// The six log lines of a run's head, as read (before any correction). A method
// that names no method leaves no line end after its line.
std::string EstimationLogHead(const DeriveSettings& settings);
std::string EtoMethodLine(const DeriveSettings& settings);
std::string PeMethodLine(const DeriveSettings& settings);
std::string RgMethodLine(const DeriveSettings& settings);

// Estimates Pe, then ETo, then Rg of a record read whole, each step on the
// columns as the previous one left them, and recomputes their annual values
// (Pe and ETo sums, Rg the sum over 12). Months whose inputs are missing or
// outside a formula's domain keep the values read.
void EstimateRecord(StationRecord* record, DeriveSettings* settings);

// Reads one station file, estimates and rewrites it (through a temporary file,
// so a failure leaves the old file whole). Throws platform::IoError.
void EstimateStation(const std::string& input_path,
                     const std::string& output_path, DeriveSettings* settings);

}  // namespace sirvela::stationdb::derivecols

#endif  // SIRVELA_STATIONDB_DERIVECOLS_DERIVECOLS_H_
