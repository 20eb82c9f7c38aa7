/*
 * Builds station records, state lists and run configurations in memory and writes them to a
 * TempDrive for tests to read. Station and configuration files get their text from the suite's own
 * functions, while a state list is put together here line by line. A typical test alters the
 * sample record, writes it, lists its path and selects its state in a configuration. The builders
 * share no state, so the order of calls matters only where one result is passed to the next.
 */
#include "testing/station_kit.h"

namespace sirvela::testing {

using namespace stationdb;  // NOLINT: test builder over many record members

StationRecord SampleStationRecord(const std::string& name) {
  StationRecord r;
  // Comes first, so that the assignments below override the preset and whatever they leave out
  // keeps its preset value.
  PresetStationRecord(&r);
  r.name = name;
  r.key = "15001";
  r.organisation = "ORG. CNA";
  r.lat_deg = 19;
  r.lat_min = 30;
  r.lon_deg = 99;
  r.lon_min = 15;
  r.altitude = 2250;
  r.first_year = 1951;
  r.last_year = 2010;
  static const double tmax[12] = {21.0, 22.5, 25.0, 26.4, 26.3, 24.6,
                                  23.2, 23.3, 22.6, 22.3, 21.8, 21.0};
  static const double tmin[12] = {1.5, 2.6, 4.7, 6.6, 8.1, 9.4,
                                  8.9, 8.9, 8.7, 6.4, 3.6, 2.1};
  static const double ppt[12] = {8.4,   6.1,   10.2,  22.5, 55.3, 130.1,
                                 150.4, 145.2, 110.6, 50.3, 10.5, 6.7};
  static const double ev[12] = {110.2, 125.4, 170.3, 180.6, 175.2, 140.1,
                                125.3, 120.4, 105.2, 100.3, 98.1,  96.4};
  double sums[kRealSeriesCount] = {};
  for (int m = 1; m <= 12; ++m) {
    double mean = (tmax[m - 1] + tmin[m - 1]) / 2;
    r.real[kTmaxe][m] = tmax[m - 1] + 6.5;
    r.real[kTmax][m] = tmax[m - 1];
    // Rounds to one decimal by adding a half and cutting off, which is right for positive means
    // only, as all twelve are. January: (21.0 + 1.5) / 2 = 11.25, then 113 after the cut, stored
    // as 11.3.
    r.real[kTmed][m] = static_cast<int>(mean * 10 + 0.5) / 10.0;
    r.real[kTmin][m] = tmin[m - 1];
    r.real[kTmine][m] = tmin[m - 1] - 7.0;
    r.real[kOsc][m] = tmax[m - 1] - tmin[m - 1];
    r.real[kHbs][m] = 220.5;
    r.real[kTbh][m] = mean - 4.0;
    r.real[kHrm][m] = 55.0 + m;
    r.real[kTmvap][m] = 9.5;
    r.real[kEv][m] = ev[m - 1];
    r.real[kPpt][m] = ppt[m - 1];
    r.real[kPptmax][m] = ppt[m - 1] * 2.5;
    r.real[kMaxMes24][m] = ppt[m - 1] / 3;
    r.real[kMax1h][m] = ppt[m - 1] / 8;
    r.real[kMin][m] = 0.0;
    r.real[kPres][m] = 780.2;
    r.real[kVisd][m] = 10.0;
    for (int s = kNdlla; s <= kNdnev; ++s)
      r.real[s][m] = 0.25 * (s - kNdlla + 1);
    r.real[kTmini][m] = tmin[m - 1] - 8.25;
    r.real[kRg][m] = 450.0;
    r.real[kEto][m] = 110.0;
    r.real[kPe][m] = ppt[m - 1] * 0.6;
    // Days run from 2 to 17, so they exist in every month, and the years below from 1956 to 2007,
    // inside the record's 1951 to 2010.
    r.integer[kFtmaxeDay][m] = m + 1;
    r.integer[kFtmaxeYear][m] = 1960 + m;
    r.integer[kFtmineDay][m] = m + 2;
    r.integer[kFtmineYear][m] = 1970 + m;
    r.integer[kPptmaxYear][m] = 1980 + m;
    r.integer[kMax24Day][m] = m + 3;
    r.integer[kMax24Year][m] = 1990 + m;
    r.integer[kMax1hDay][m] = m + 4;
    r.integer[kMax1hYear][m] = 1995 + m;
    r.integer[kMinYear][m] = 1955 + m;
    r.integer[kFtminiDay][m] = m + 5;
    r.integer[kFtminiYear][m] = 1975 + m;
    // Must stay last in the month's pass, after the values it adds up are set.
    for (int s = 0; s < kRealSeriesCount; ++s) sums[s] += r.real[s][m];
  }
  // Index 13 holds the value for the year. Each series first gets the mean of its months, then the
  // next lines replace it where a total or an extreme is wanted: kEto goes from 110 to 1320.
  for (int s = 0; s < kRealSeriesCount; ++s) r.real[s][13] = sums[s] / 12;
  for (int s : {kHbs, kEv, kPpt, kEto, kPe}) r.real[s][13] = sums[s];
  r.real[kTmaxe][13] = 33.5;
  // The lowest month's value, not a mean: January gives 1.5 - 7.0 = -5.5 here and 1.5 - 8.25 =
  // -6.75 for kTmini.
  r.real[kTmine][13] = -5.5;
  r.real[kTmini][13] = -6.75;
  // The year's entry repeats month 5, so kFtmaxeDay gets 6 and kFtmaxeYear 1965.
  for (int i = 0; i < kIntFieldCount; ++i) r.integer[i][13] = r.integer[i][5];
  for (int k = 1; k <= 7; ++k) r.extreme_month[k] = k + 2;
  for (int s = 0; s < kRealSeriesCount; ++s) r.years[s] = 40 + s % 5;
  return r;
}

void WriteStation(const TempDrive& drive, const std::string& path,
                  const StationRecord& record) {
  drive.Write(path, StationFileText(record));
}

void WriteStateList(const TempDrive& drive, const std::string& list_path,
                    const std::vector<std::string>& station_lines,
                    const std::string& magic) {
  std::vector<std::string> lines = {magic, "LISTA DE ESTACIONES"};
  lines.insert(lines.end(), station_lines.begin(), station_lines.end());
  drive.Write(list_path, CrLf(lines));
}

RunConfiguration RunConfigWithStates(const std::vector<int>& states) {
  RunConfiguration c;
  c.variables.fill(1);
  c.yield_flags.fill(1);
  c.water_flags.fill(1);
  c.irrigation_flags.fill(1);
  c.aridity_flags.fill(1);
  c.states.fill(0);
  // Each number is used directly as an index, without a range check, so it must lie within the
  // array.
  for (int k : states) c.states[k] = 1;
  c.open_results = 0;
  return c;
}

void WriteRunConfig(const TempDrive& drive, const RunConfiguration& config) {
  drive.Write(kRunConfigPath, RunConfigurationText(config));
}

VariableFlags FlagsOnly(std::initializer_list<int> items) {
  // The braces zero all flags, so an empty list gives a set with nothing selected.
  VariableFlags flags{};
  for (int k : items) flags[k] = 1;
  return flags;
}

StationMonthLines MonthLinesOf(const StationRecord& r) {
  StationMonthLines s;
  s.record = r;
  s.lat_decimal = DecimalLatitude(r);
  s.lon_decimal = DecimalLongitude(r);
  return s;
}

}  // namespace sirvela::testing
