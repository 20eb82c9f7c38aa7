#ifndef SIRVELA_TESTING_STATION_KIT_H_
#define SIRVELA_TESTING_STATION_KIT_H_

// Builders for tests that need station files, lists and a run configuration.

#include <initializer_list>
#include <string>
#include <vector>

#include "stationdb/core/month_lines.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/station_file.h"
#include "testing/test_drive.h"

namespace sirvela::testing {

// A complete station with plausible values and no missing data: a highland
// station at 19 deg 30 min N, 99 deg 15 min W, 2250 m, 1951 to 2010.
stationdb::StationRecord SampleStationRecord(
    const std::string& name = "ESTACION DE PRUEBA");

// Writes a station file (Windows path) through the suite's writer.
void WriteStation(const TempDrive& drive, const std::string& path,
                  const stationdb::StationRecord& record);

// Writes a state list: the magic, a second line, then one line per entry
// (written as given, e.g. "c:\vnd\sirv24\ags\x01.cli,NAME").
void WriteStateList(const TempDrive& drive, const std::string& list_path,
                    const std::vector<std::string>& station_lines,
                    const std::string& magic = "LISTA_VAND_SIRV1");

// A run configuration with the given states selected and every variable flag 1.
stationdb::RunConfiguration RunConfigWithStates(const std::vector<int>& states);
void WriteRunConfig(const TempDrive& drive,
                    const stationdb::RunConfiguration& config);

// Variable flags with only the given items set.
stationdb::VariableFlags FlagsOnly(std::initializer_list<int> items);

// What the monthly reader would hold for the record (decimal degrees
// computed; the organisation kept as it stands).
stationdb::StationMonthLines MonthLinesOf(const stationdb::StationRecord& r);

}  // namespace sirvela::testing

#endif  // SIRVELA_TESTING_STATION_KIT_H_
