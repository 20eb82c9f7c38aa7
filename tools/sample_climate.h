#ifndef SIRVELA_TOOLS_SAMPLE_CLIMATE_H_
#define SIRVELA_TOOLS_SAMPLE_CLIMATE_H_

// Synthetic but physically consistent station normals for the sample
// installation: a site (place, altitude, rain regime) and a seeded generator
// give one station record. Nothing here touches files.

#include <cstdint>
#include <string>

#include "stationdb/core/station_file.h"

namespace sirvela::tools {

// A small deterministic generator (splitmix64): the same seed gives the same
// numbers on every platform and compiler.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t Next();
  // Uniform in [0, 1).
  double Uniform();
  // Uniform integer in [lo, hi].
  int Int(int lo, int hi);
  // Standard normal (Box-Muller on two uniforms).
  double Normal();
  bool Chance(double p) { return Uniform() < p; }

 private:
  uint64_t state_;
};

// The seasonal shape of the rain.
enum class RainRegime {
  kSummer,     // the monsoon of most of the country, June to September
  kWinter,     // the Mediterranean north-west, November to March
  kBimodal,    // the Sonoran deserts: late-summer storms and winter rain
  kGulf,       // Gulf lowlands: summer rain and autumn "nortes"
  kCaribbean,  // the Yucatan peninsula
};

struct Site {
  double latitude = 19.5;    // degrees north
  double longitude = 99.0;   // degrees west
  int altitude = 2000;       // m
  double annual_rain = 800;  // mm, before the station's own scatter
  RainRegime regime = RainRegime::kSummer;
  double temperature_shift = 0;  // degC, e.g. a cold ocean current
  bool observatory = false;      // full instrument set, long record
};

// Fills every field of a station record from the site: temperatures falling
// with altitude and latitude, the regime's rain, humidity, evaporation,
// sunshine, pressure from altitude, day counts, extremes with their days,
// months and years, Rg, ETo and Pe. Ordinary stations lack some series (coded
// as missing) as real networks do; observatories hold everything. Texts and
// coordinates are left to the caller.
stationdb::StationRecord MakeStationNormals(const Site& site, Rng* rng);

}  // namespace sirvela::tools

#endif  // SIRVELA_TOOLS_SAMPLE_CLIMATE_H_
