/*
 * Builds a complete made-up data installation from one seed. GenerateSampleInstall goes through
 * the chosen states in batch order, draws each station's site, climate, name and organisation, and
 * writes the station file twice, in the state folder and under orig, while it gathers the state
 * list, the restore list and the page links. The configuration, the crop and soil records, the
 * pages and the pictures follow. Each state has its own generator, and the draws inside a state
 * share that one stream, so adding, dropping or reordering a draw changes the stations that come
 * after it.
 */
#include "tools/sample_install.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "cropclim/common/choice_file.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "platform/files.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/core/run_config.h"
#include "stationdb/core/state_lists.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"
#include "tools/sample_climate.h"
#include "tools/sample_pages.h"

namespace sirvela::tools {

namespace sd = stationdb;

namespace {

// Where a state's stations stand and what its climate is like; entry k-1 is
// batch position k. Counts, boxes and altitudes are rounded figures of the
// kind a national network has, not any real station's.
struct StateClimate {
  // Station count before the scale and the per-state limit are applied.
  int stations;
  double lat0, lat1;  // degrees north
  double lon0, lon1;  // degrees west
  // SiteInState needs low < median < high: it takes the logarithm of (median - low) / (high -
  // low), which has to lie strictly between 0 and 1.
  int alt_low, alt_median, alt_high;
  double rain;  // typical annual rain, mm
  RainRegime regime;
};

using RR = RainRegime;
// Rows stand in the order of sd::kBatchOrder, which gives the folder and list of the same
// position. Moving a row would put one state's climate into another state's folder.
constexpr StateClimate kStates[32] = {
    {30, 21.6, 22.4, 101.9, 102.8, 1600, 2000, 2600, 520, RR::kSummer},
    {58, 28.0, 32.6, 113.0, 117.0, 0, 150, 2200, 200, RR::kWinter},
    {62, 22.9, 28.0, 109.5, 115.0, 0, 100, 900, 180, RR::kBimodal},
    {36, 17.9, 21.5, 89.3, 92.4, 0, 30, 300, 1200, RR::kGulf},
    {52, 24.6, 29.8, 100.2, 103.8, 250, 1100, 2700, 350, RR::kSummer},
    {24, 18.7, 19.5, 103.5, 104.6, 0, 400, 2200, 880, RR::kSummer},
    {110, 14.6, 17.9, 90.5, 94.1, 0, 700, 2800, 1750, RR::kSummer},
    {88, 25.8, 31.7, 103.5, 108.7, 300, 1500, 2700, 420, RR::kSummer},
    {28, 19.1, 19.6, 99.0, 99.3, 2200, 2280, 3000, 750, RR::kSummer},
    {66, 22.5, 26.7, 102.8, 107.1, 300, 1850, 2800, 500, RR::kSummer},
    {74, 20.0, 21.8, 99.7, 102.0, 1000, 1850, 2550, 620, RR::kSummer},
    {96, 16.4, 18.8, 98.2, 102.1, 0, 700, 2500, 1100, RR::kSummer},
    {62, 19.6, 21.4, 98.0, 99.8, 150, 2100, 2900, 580, RR::kSummer},
    {104, 19.1, 22.7, 101.6, 105.6, 0, 1500, 2400, 850, RR::kSummer},
    {126, 18.4, 20.2, 98.7, 100.5, 600, 2450, 3900, 880, RR::kSummer},
    {90, 18.0, 20.3, 100.1, 103.7, 0, 1650, 2900, 860, RR::kSummer},
    {32, 18.4, 19.1, 98.7, 99.5, 800, 1300, 2800, 950, RR::kSummer},
    {30, 20.7, 22.9, 104.0, 105.7, 0, 350, 1500, 1250, RR::kSummer},
    {76, 23.3, 27.7, 98.8, 100.8, 100, 500, 2500, 560, RR::kSummer},
    {124, 15.7, 18.6, 94.1, 98.5, 0, 1350, 3000, 1000, RR::kSummer},
    {76, 18.0, 20.8, 96.8, 98.9, 100, 1950, 3300, 800, RR::kSummer},
    {24, 18.0, 21.6, 86.7, 89.3, 0, 15, 120, 1250, RR::kCaribbean},
    {26, 20.0, 21.6, 99.1, 100.6, 750, 1900, 2750, 560, RR::kSummer},
    {52, 22.5, 27.0, 105.4, 109.4, 0, 100, 2300, 700, RR::kSummer},
    {78, 21.2, 24.4, 98.4, 102.2, 20, 1200, 2900, 540, RR::kSummer},
    {92, 26.3, 32.5, 108.5, 115.0, 0, 400, 1700, 380, RR::kBimodal},
    {36, 17.3, 18.6, 91.0, 94.1, 0, 15, 90, 2100, RR::kGulf},
    {80, 22.2, 27.6, 97.5, 100.0, 0, 140, 1850, 750, RR::kSummer},
    {24, 19.1, 19.7, 97.6, 98.7, 2200, 2550, 2950, 700, RR::kSummer},
    {120, 17.2, 22.4, 94.0, 98.6, 0, 90, 3100, 1450, RR::kGulf},
    {36, 19.8, 21.6, 87.6, 90.4, 0, 20, 150, 1050, RR::kCaribbean},
    {66, 21.0, 25.1, 100.8, 104.4, 1000, 2000, 2600, 470, RR::kSummer},
};

// One past the last row of kStates: this position has no climate of its own, and each of its
// stations borrows that of a randomly drawn state.
constexpr int kObservatoryPosition = 33;

// The 32 rows add up to 2078 stations, so the observatories get the remaining 2103 - 2078 = 25.
// Raising a row's count takes stations from the observatories and leaves the total as it is. The
// early return also keeps k = 33 from indexing past the table.
int StationsOfState(int k) {
  if (k != kObservatoryPosition) return kStates[k - 1].stations;
  int sum = 0;
  for (const auto& s : kStates) sum += s.stations;
  return kSampleStationCount - sum;
}

// Deliberate oddities of the installed data, placed at fixed stations so that
// every seed has them.
constexpr int kMexico = 15, kJalisco = 14, kDistrito = 9, kZacateca = 32,
              kColima = 6, kOaxaca = 20;

// The repeated empty strings are weights: 4 of the 22 entries give a name without a prefix.
constexpr const char* kNamePrefixes[] = {
    "SAN ",   "SANTA ",  "EL ",       "LA ",     "LOS ",      "LAS ",
    "PRESA ", "RANCHO ", "HACIENDA ", "CIUDAD ", "VILLA ",    "PUERTO ",
    "CERRO ", "PUENTE ", "OJO DE ",   "MESA ",   "VALLE DE ", "SIERRA ",
    "",       "",        "",          ""};
// CA\xA5 and ADA are separate literals because a hex escape takes in every hex digit that follows
// it, and A and D are hex digits.
constexpr const char* kNameCores[] = {"ROSARIO",
                                      "PALMAS",
                                      "NOGALES",
                                      "PINOS",
                                      "ENCINOS",
                                      "JUAN",
                                      "MIGUEL",
                                      "PEDRO",
                                      "JOSE",
                                      "ANTONIO",
                                      "MARIA",
                                      "GUADALUPE",
                                      "CRUZ",
                                      "TRINIDAD",
                                      "LAGUNA",
                                      "VICTORIA",
                                      "ESPERANZA",
                                      "SOLEDAD",
                                      "CARMEN",
                                      "REFUGIO",
                                      "OLIVOS",
                                      "SAUCES",
                                      "ALAMOS",
                                      "MEZQUITE",
                                      "TULE",
                                      "CARRIZAL",
                                      "ZAPOTE",
                                      "TEPEYAC",
                                      "ACATLAN",
                                      "ATOTONILCO",
                                      "IXTLAN",
                                      "TLALPAN",
                                      "CHAPALA",
                                      "COYOTE",
                                      "AGUILA",
                                      "VENADO",
                                      "MOLINO",
                                      "FRESNO",
                                      "ORIENTAL",
                                      "PALOMAS",
                                      "TECOLOTE",
                                      "JAGUEY",
                                      "BARRANCA",
                                      "CIENEGA",
                                      "ZARAGOZA",
                                      "HIDALGO",
                                      "MORELOS",
                                      "ALLENDE",
                                      "JUAREZ",
                                      "GUERRERO",
                                      "CA\xA5"
                                      "ADA",
                                      "PE\xA5"
                                      "ON",
                                      "CANDELARIA",
                                      "CONCEPCION",
                                      "NATIVIDAD",
                                      "PURISIMA",
                                      "CALERA",
                                      "TAPIAS",
                                      "HUERTA",
                                      "MANGAS",
                                      "PEDREGAL",
                                      "CUMBRES"};
// Empty entries are weights here too: 6 of 16 names get no suffix.
constexpr const char* kNameSuffixes[] = {
    "",         "",           "",          "",        "",       "",
    " DEL RIO", " DE ARRIBA", " DE ABAJO", " II",     " (DGE)", " (CFE)",
    " (SMN)",   " VIEJO",     " NUEVO",    " EL ALTO"};

// N comes from the array itself, so a table can grow without a count to maintain. A changed length
// does change which entry a given draw selects, and with it the names made from an existing seed.
template <class T, size_t N>
const T& Pick(const T (&table)[N], Rng* rng) {
  return table[rng->Int(0, static_cast<int>(N) - 1)];
}

// The draws in a set order, the last part first as the sample data has always
// been made: the operands of + are evaluated in no set order, and clang and
// g++ named the stations differently.
std::string StationName(Rng* rng) {
  const char* suffix = Pick(kNameSuffixes, rng);
  const char* core = Pick(kNameCores, rng);
  const char* prefix = Pick(kNamePrefixes, rng);
  return std::string(prefix) + core + suffix;
}

// The thresholds are cumulative: 55 % CNA, 20 % SMN, 10 % CFE, 10 % SARH and the remaining 5 %
// IMTA. An observatory returns before the draw and so uses no random number.
std::string Organisation(Rng* rng, bool observatory) {
  if (observatory) return "ORG. SMN";
  double u = rng->Uniform();
  if (u < 0.55) return "ORG. CNA";
  if (u < 0.75) return "ORG. SMN";
  if (u < 0.85) return "ORG. CFE";
  if (u < 0.95) return "ORG. SARH";
  return "ORG. IMTA";
}

// The multiplier is odd, so different k give different products modulo 2^64 and each position
// starts its own stream. With k = 0 the product is 0 and the seed itself is mixed; no state has
// that position, which leaves it free for the configuration.
uint64_t StateSeed(uint64_t seed, int k) {
  Rng mix(seed ^ (0xA24BAED4963EE407ull * static_cast<uint64_t>(k)));
  return mix.Next();
}

// Takes k from 1 to 32 only and makes three draws: latitude, longitude, altitude.
Site SiteInState(int k, Rng* rng) {
  const StateClimate& c = kStates[k - 1];
  Site s;
  s.latitude = c.lat0 + (c.lat1 - c.lat0) * rng->Uniform();
  s.longitude = c.lon0 + (c.lon1 - c.lon0) * rng->Uniform();
  // Altitudes skewed so that half the stations lie below the median.
  double shape =
      std::log(double(c.alt_median - c.alt_low) / (c.alt_high - c.alt_low)) /
      std::log(0.5);
  // A draw of 0.5 lands on the median, because 0.5 to the power of shape is the median's fraction
  // of the range. For 1600, 2000 and 2600 m that fraction is 0.4 and shape about 1.32, so 0.5
  // gives 1600 + 1000 x 0.4 = 2000 m.
  s.altitude = static_cast<int>(std::lround(
      c.alt_low + (c.alt_high - c.alt_low) * std::pow(rng->Uniform(), shape)));
  s.annual_rain = c.rain;
  // Summer rain changes by 15 % per 1000 m from the median altitude: with 520 mm at 2000 m, a
  // station at 2600 m gets 520 x 1.09 = 566.8 mm. The other regimes keep the table's figure.
  if (c.regime == RR::kSummer)
    s.annual_rain *= 1 + 0.15 * (s.altitude - c.alt_median) / 1000.0;
  s.regime = c.regime;
  if (k == 2) {
    // Baja California: the cold Pacific coast, and the dry delta inland.
    if (s.longitude > 115.5 && s.altitude < 400) s.temperature_shift = -3;
    // The two longitude tests do not overlap: a site between 115.3 and 115.5 keeps the state's
    // winter regime and its 200 mm.
    if (s.longitude < 115.3) {
      s.regime = RR::kBimodal;
      s.annual_rain = 80;
    }
  }
  return s;
}

struct Station {
  std::string name;
  std::string key;
  std::string stem;  // file name without ".CLI"
  // Makes the station's list line end after the path and keeps the station off the page links.
  bool in_list_without_comma = false;
};

// The folder name comes from the list's own path, so folder and list of a state cannot drift
// apart.
std::string FolderOf(int k) {
  return sd::UpperCaseCopy(
      sd::StateNameFromListPath(sd::kBatchOrder[k - 1].list_path));
}

// Every line ends in CR LF, the last one included.
void WriteLines(const std::string& path,
                const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  sd::ReplaceFileBytes(path, bytes);
}

// Draws the flags in a fixed order from a stream of its own, so all_variables, which skips the
// draws, has no effect on the stations. That option sets the flags of all five lists, not only the
// 49 variables.
void WriteConfiguration(const SampleOptions& options,
                        const std::vector<int>& states, Rng* rng) {
  sd::RunConfiguration config;  // the editor's defaults: "*", "9", 2, 8, 1, 65
  // The editor checks each item of its lists with a chance of 24 % when it
  // makes a fresh file; the sample draws the same way from its own seed.
  auto draw = [&](int* flag) {
    *flag = options.all_variables ? 1 : (rng->Int(0, 99) > 75 ? 1 : 0);
  };
  // The flag arrays are used from index 1; element 0 keeps its default. Int(0, 99) > 75 holds for
  // 76 to 99, which is 24 values in 100.
  for (int i = 1; i <= 49; ++i) draw(&config.variables[i]);
  for (int i = 1; i <= 23; ++i) draw(&config.yield_flags[i]);
  for (int i = 1; i <= 14; ++i) draw(&config.water_flags[i]);
  for (int i = 1; i <= 12; ++i) draw(&config.irrigation_flags[i]);
  for (int i = 1; i <= 8; ++i) draw(&config.aridity_flags[i]);
  for (int k : states) config.states[k] = 1;
  sd::WriteRunConfiguration(config);
}

void WriteRecords() {
  sd::WriteEstimationSettings(sd::kEstimationSettingsPath,
                              sd::EstimationSettings{});

  cropclim::CropRecord maize = cropclim::NewCropRecord();
  maize.optimum_tmax = 32;
  maize.optimum_tmin = 18;
  maize.base_temperature = 10;
  maize.required_degree_days = 1600;
  maize.required_precipitation = 550;
  cropclim::WriteCropRecord(cropclim::kDefaultCropRecordPath, maize);

  // Soils as the editor stores them: one decimal, HA from the stored values.
  auto soil = [](int texture, double da, double cc, double pmp, double depth) {
    cropclim::SoilRecord s;
    s.texture = texture;
    s.bulk_density = da;
    s.field_capacity = cc;
    s.wilting_point = pmp;
    // Computed from the same three values that are stored: (30 - 16.5) x 10 x 1.4 = 189 for the
    // first soil below.
    s.available_water = cropclim::AvailableWater(cc, pmp, da);
    s.initial_moisture = 45;
    s.depth = depth;
    s.estimate_properties = 1;
    return s;
  };
  cropclim::WriteSoilRecord(cropclim::kDefaultSoilRecordPath,
                            soil(7, 1.4, 30.0, 16.5, 1.5));
  // A second soil to choose from; the choice file below names the other one.
  cropclim::WriteSoilRecord("c:\\vnd\\sirv24\\arcilla.sue",
                            soil(4, 1.3, 50.0, 28.5, 1.2));
  cropclim::WriteChoiceFile(
      {cropclim::kDefaultCropRecordPath, cropclim::kDefaultSoilRecordPath});
}

}  // namespace

// Only A to Z are kept. A space ends a word, while any other character is dropped without ending
// it, so "LA BARCA, JAL." gives LA, BARCA and JAL and the stem LABARCAJ. The result has at most
// eight letters and can be the same for different names; the caller resolves that.
std::string StationFileStem(const std::string& name) {
  std::vector<std::string> words;
  std::string word;
  // The added space closes the last word, which would otherwise never be stored.
  for (char c : name + " ") {
    if (c >= 'A' && c <= 'Z') {
      word += c;
    } else if (c == ' ' && !word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  // A name without a single capital letter still needs a file name.
  if (words.empty()) return "ESTACION";
  if (words.size() == 1) return words[0].substr(0, 8);
  std::string rest;
  for (size_t i = 1; i < words.size(); ++i) rest += words[i];
  return words[0].substr(0, 2) + rest.substr(0, 6);
}

// Clears the output first and fills it as it reads, so after a false result it may hold the
// positions before the bad one. Repeats and order are kept; GenerateSampleInstall sorts them out.
bool ParseStateList(const std::string& text, std::vector<int>* states) {
  states->clear();
  // A trailing comma has to be caught here: the loop stops at the end of the text and would not
  // see the empty part after it.
  if (text.empty() || text.back() == ',') return false;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find(',', i);
    if (j == std::string::npos) j = text.size();
    std::string part = text.substr(i, j - i);
    // Two digits at most also keep k far from overflow. "01" passes as 1, "001" does not.
    if (part.empty() || part.size() > 2) return false;
    int k = 0;
    for (char c : part) {
      if (c < '0' || c > '9') return false;
      k = k * 10 + (c - '0');
    }
    if (k < 1 || k > 33) return false;
    states->push_back(k);
    i = j + 1;
  }
  return !states->empty();
}

SampleSummary GenerateSampleInstall(const SampleOptions& options) {
  const std::string install = sd::kInstallFolder;
  std::vector<int> states = options.states;
  if (states.empty())
    for (int k = 1; k <= 33; ++k) states.push_back(k);
  // The set sorts and removes repeats, so 15,1,15 becomes 1,15. A repeated state would otherwise
  // be written twice and doubled in the restore list.
  std::set<int> unique(states.begin(), states.end());
  states.assign(unique.begin(), unique.end());

  platform::ForceDirectories(install + "orig");
  platform::ForceDirectories("c:\\vnd\\vnda29");
  SampleSummary summary;
  std::vector<std::string> restore_lines;
  std::vector<StateStations> page_states;

  for (int k : states) {
    // A fresh generator per state is what makes a subset of states hold the same stations as the
    // full installation.
    Rng rng(StateSeed(options.seed, k));
    const std::string folder = FolderOf(k);
    platform::ForceDirectories(install + folder);
    platform::ForceDirectories(install + "orig\\" + folder);
    // The limit applies after the scale: 30 stations at scale 10 with a limit of 50 give 50. A
    // scale below 1 counts as 1.
    int count = StationsOfState(k) * std::max(options.scale, 1);
    if (options.max_per_state > 0 && count > options.max_per_state)
      count = options.max_per_state;

    // Two header lines come before the stations, and readers of the list have to pass over both.
    std::vector<std::string> list = {
        sd::kListMagic, std::string("Estaciones climatologicas de ") +
                            sd::kBatchOrder[k - 1].sheet_display};
    std::set<std::string> stems;
    StateStations page_state{k, folder, {}};
    for (int n = 1; n <= count; ++n) {
      const bool observatory = k == kObservatoryPosition;
      // The drawn state supplies the site and the number in the key; folder and list stay those of
      // position 33.
      const int host_state = observatory ? rng.Int(1, 32) : k;
      Site site = SiteInState(host_state, &rng);
      site.observatory = observatory;
      sd::StationRecord record = MakeStationNormals(site, &rng);

      Station st;
      st.name = observatory
                    ? "OBSERVATORIO " + std::string(Pick(kNameCores, &rng))
                    : StationName(&rng);
      char number[16];
      // State and running number: the first station of position 15 gets 15001, that of position 1
      // gets 01001.
      std::snprintf(number, sizeof number, "%05d", host_state * 1000 + n);
      st.key = observatory ? std::string("OBS ") + number : number;
      record.organisation = Organisation(&rng, observatory);
      // The fixed values replace drawn ones after the draws are made, so the stream, and every
      // later station, is the same as without them.
      if (k == kMexico && n == 1) st.name = "MESA RIVANO";  // MERIVANO.CLI
      if (k == kJalisco && n == 1) st.name = "LA BARCA, JAL.";
      if (k == kDistrito && n == 1)
        record.organisation = "Org. Comision Nacional del Agua";
      st.in_list_without_comma = k == kColima && n == 2;

      record.name = st.name;
      record.key = st.key;
      record.lat_deg = static_cast<int>(site.latitude);
      // The fraction of the degree in whole minutes, cut and not rounded, so it stays below 60:
      // 19.99 degrees gives 59.
      record.lat_min = static_cast<int>((site.latitude - record.lat_deg) * 60);
      record.lon_deg = static_cast<int>(site.longitude);
      record.lon_min = static_cast<int>((site.longitude - record.lon_deg) * 60);
      if (k == kZacateca && n == 1) record.lat_min = 999;
      record.altitude = site.altitude;

      // One file name per station within its folder.
      std::string stem = StationFileStem(st.name);
      // Tries numbers until the stem is free in this state: a second SAPEDRO becomes SAPEDR01, the
      // next SAPEDR02. The letters are cut to make room, so the name stays within eight
      // characters.
      for (int i = 1; stems.count(stem); ++i) {
        // Two digits after six letters; more digits only in a scaled-up
        // installation, where a hundred stations can share six letters.
        int digits = i < 100 ? 2 : i < 1000 ? 3 : 4;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%0*d", digits, i % 10000);
        stem = StationFileStem(st.name).substr(0, 8 - digits) + suffix;
      }
      stems.insert(stem);
      st.stem = stem;

      const std::string relative = folder + "\\" + stem + ".CLI";
      const std::string text = sd::StationFileText(record);
      sd::ReplaceFileBytes(install + relative, text);
      sd::ReplaceFileBytes(install + "orig\\" + relative, text);
      ++summary.stations;

      std::string line = install + relative;
      // The path alone is left for the one station whose line has no comma.
      if (!st.in_list_without_comma) line += "," + st.name;
      list.push_back(line);
      // The restore list's first 18 characters are a label: the number and
      // the start of the name.
      char label[32];
      // 5 + 1 + 11 + 1 = 18 characters, padded or cut to fit, as in "15001 MESA RIVANO " with its
      // final space.
      std::snprintf(label, sizeof label, "%-5.5s %-11.11s ", number,
                    st.name.c_str());
      restore_lines.push_back(std::string(label, 18) + relative);
      // The programs skip a list line without a comma, so that station
      // never gets a TXT to link.
      if (!st.in_list_without_comma)
        page_state.stations.push_back({st.stem, st.name});
    }
    // A list entry whose file is not written. It is left out of the station count and the restore
    // list, so the lists of a full installation hold 2104 entries for 2103 files.
    if (k == kOaxaca)
      list.push_back(install + folder + "\\DADABAJA.CLI,ESTACION DADA DE BAJA");
    WriteLines(sd::kBatchOrder[k - 1].list_path, list);
    ++summary.lists;
    page_states.push_back(std::move(page_state));
  }
  WriteLines(sd::kRestoreListPath, restore_lines);

  Rng config_rng(StateSeed(options.seed, 0));
  WriteConfiguration(options, states, &config_rng);
  WriteRecords();
  // Needs the stations gathered in the loop above, so it has to come after it.
  WriteSamplePages(page_states);
  WriteSamplePictures();
  return summary;
}

}  // namespace sirvela::tools
