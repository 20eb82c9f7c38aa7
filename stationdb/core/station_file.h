#ifndef SIRVELA_STATIONDB_CORE_STATION_FILE_H_
#define SIRVELA_STATIONDB_CORE_STATION_FILE_H_

// The station climate file: 21 lines holding one station's identification,
// coordinates, twelve month lines and one annual line of 45 fields, the months
// of seven annual extremes and 30 years-of-record counts.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "stationdb/core/text.h"

namespace sirvela::stationdb {

inline constexpr char kStationMagic[] = "VAND_SIRV1";
// Line 6, 300 characters.
inline constexpr char kStationColumnHeader[] =
    "  tmaxe   ftmaxe    tmax   tmed   tmin  tmine   ftmine    osc    hbs     "
    "tbh    hrm"
    "    tmvap    ev      ppt    pptmax   fe  max_mes_24 fecha  max_1h     "
    "fecha       min"
    "   fe    pres    visd   ndlla ndina   ndd    ndmn   ndn   ndroc  ndgra  "
    "ndhel  ndtel"
    "  ndnie  ndnev  tmini   ftmini    Rg    Eto   Pe";

// The 33 real series, in years-of-record order (Rg, Eto, Pe last).
enum RealSeries {
  kTmaxe,
  kTmax,
  kTmed,
  kTmin,
  kTmine,
  kOsc,
  kHbs,
  kTbh,
  kHrm,
  kTmvap,
  kEv,
  kPpt,
  kPptmax,
  kMaxMes24,
  kMax1h,
  kMin,
  kPres,
  kVisd,
  kNdlla,
  kNdina,
  kNdd,
  kNdmn,
  kNdn,
  kNdroc,
  kNdgra,
  kNdhel,
  kNdtel,
  kNdnie,
  kNdnev,
  kTmini,
  kRg,
  kEto,
  kPe,
  kRealSeriesCount
};

// The 12 integer fields: the day and year of the five dates and the two `fe`
// years.
enum IntField {
  kFtmaxeDay,
  kFtmaxeYear,
  kFtmineDay,
  kFtmineYear,
  kPptmaxYear,
  kMax24Day,
  kMax24Year,
  kMax1hDay,
  kMax1hYear,
  kMinYear,
  kFtminiDay,
  kFtminiYear,
  kIntFieldCount
};

// Months of the seven dated annual extremes (line 20), 1-based.
enum ExtremeMonth {
  kMonthTmaxe = 1,
  kMonthTmine,
  kMonthPptmax,
  kMonthMax24,
  kMonthMax1h,
  kMonthMin,
  kMonthTmini
};

// One field of a month or annual line.
struct StationField {
  const char* key;
  bool is_real;
  int index;  // RealSeries or IntField
  int width;
  int decimals;  // reals only
  int code;      // missing code
  int item;      // variable catalogue item
};

// The 45 fields in file order.
inline constexpr StationField kStationFields[45] = {
    {"tmaxe", true, kTmaxe, 7, 1, 99, 10},
    {"ftmaxe", false, kFtmaxeDay, 4, 0, 99, 11},
    {"ftmaxe", false, kFtmaxeYear, 6, 0, 999, 11},
    {"tmax", true, kTmax, 7, 1, 99, 12},
    {"tmed", true, kTmed, 7, 1, 99, 13},
    {"tmin", true, kTmin, 7, 1, 99, 14},
    {"tmine", true, kTmine, 7, 1, 99, 15},
    {"ftmine", false, kFtmineDay, 4, 0, 99, 16},
    {"ftmine", false, kFtmineYear, 6, 0, 999, 16},
    {"osc", true, kOsc, 7, 1, 99, 19},
    {"hbs", true, kHbs, 8, 1, 9999, 33},
    {"tbh", true, kTbh, 7, 1, 99, 20},
    {"hrm", true, kHrm, 7, 1, 999, 21},
    {"tmvap", true, kTmvap, 7, 1, 99, 23},
    {"ev", true, kEv, 8, 1, 9999, 22},
    {"ppt", true, kPpt, 8, 1, 9999, 24},
    {"pptmax", true, kPptmax, 8, 1, 9999, 25},
    {"fe", false, kPptmaxYear, 6, 0, 999, 26},
    {"max_mes_24", true, kMaxMes24, 7, 1, 999, 27},
    {"fecha", false, kMax24Day, 6, 0, 99, 28},
    {"fecha", false, kMax24Year, 6, 0, 999, 28},
    {"max_1h", true, kMax1h, 7, 1, 999, 29},
    {"fecha", false, kMax1hDay, 6, 0, 99, 30},
    {"fecha", false, kMax1hYear, 6, 0, 999, 30},
    {"min", true, kMin, 8, 1, 99, 31},
    {"fe", false, kMinYear, 6, 0, 999, 32},
    {"pres", true, kPres, 8, 1, 9999, 34},
    {"visd", true, kVisd, 7, 1, 99, 35},
    {"ndlla", true, kNdlla, 7, 2, 99, 36},
    {"ndina", true, kNdina, 7, 2, 99, 37},
    {"ndd", true, kNdd, 7, 2, 99, 38},
    {"ndmn", true, kNdmn, 7, 2, 99, 39},
    {"ndn", true, kNdn, 7, 2, 99, 40},
    {"ndroc", true, kNdroc, 7, 2, 99, 41},
    {"ndgra", true, kNdgra, 7, 2, 99, 42},
    {"ndhel", true, kNdhel, 7, 2, 99, 43},
    {"ndtel", true, kNdtel, 7, 2, 99, 44},
    {"ndnie", true, kNdnie, 7, 2, 99, 45},
    {"ndnev", true, kNdnev, 7, 2, 99, 46},
    {"tmini", true, kTmini, 7, 2, 99, 17},
    {"ftmini", false, kFtminiDay, 4, 0, 99, 18},
    {"ftmini", false, kFtminiYear, 6, 0, 999, 18},
    {"Rg", true, kRg, 8, 1, 9999, 47},
    {"Eto", true, kEto, 8, 1, 9999, 48},
    {"Pe", true, kPe, 8, 1, 9999, 49},
};

// Position (0-based) of the real series `series` in a month or annual line.
constexpr int RealFieldPos(int series) {
  for (int i = 0; i < 45; ++i)
    if (kStationFields[i].is_real && kStationFields[i].index == series)
      return i;
  return -1;
}

// Missing code of each real series and integer field (from the field table).
double RealSeriesCode(int series);
int IntFieldCode(int field);

// Line 20 and line 21 widths.
inline constexpr int kExtremeMonthWidths[7] = {14, 38, 69, 16, 19, 17, 105};
inline constexpr int kYearsOfRecordWidths[30] = {
    6,  17, 7, 7, 7, 17, 8, 7, 7, 7, 8, 8, 8, 13, 19,
    21, 12, 8, 7, 7, 7,  7, 7, 7, 7, 7, 7, 7, 7,  7};

// Index of the annual line in the record's month arrays.
inline constexpr int kAnnual = 13;

// The in-memory image of one station file. Month arrays run 1..12 with 13
// (kAnnual) the annual line; index 0 is unused.
struct StationRecord {
  std::string name, key, organisation;
  int lat_deg = 0, lat_min = 0, lon_deg = 0, lon_min = 0;
  double altitude = 0;
  int first_year = 0, last_year = 0;
  std::array<std::array<double, 14>, kRealSeriesCount> real{};
  std::array<std::array<int, 14>, kIntFieldCount> integer{};
  std::array<int, 8> extreme_month{};         // 1..7
  std::array<int, kRealSeriesCount> years{};  // years of record per series
};

// Sets every member to its missing value ("NIN", 999, 9999, the codes).
void PresetStationRecord(StationRecord* record);

// How much of line 5 a reader takes: nothing (the line is passed over), the
// four coordinate integers, those and the altitude, or all seven numbers.
enum class HeadNumbers { kNone, kCoordinates, kThroughAltitude, kAll };

// The number of fields of a month or annual line up to and including the real
// series `series`.
constexpr int FieldsThrough(int series) { return RealFieldPos(series) + 1; }
inline constexpr int kAllFields = 45;

// Sets of fields of the month and annual lines: bit i for field i.
inline constexpr std::uint64_t kEveryField =
    (std::uint64_t{1} << kAllFields) - 1;
// Sets of the twelve month lines: bit m for month m.
inline constexpr std::uint16_t kEveryMonth = 0x1FFE;
// The fields of the real series `series`.
constexpr std::uint64_t SeriesFields(std::initializer_list<int> series) {
  std::uint64_t fields = 0;
  for (int s : series) fields |= std::uint64_t{1} << RealFieldPos(s);
  return fields;
}

// What a reader takes from a station file. Lines 1 to 4 are always read (line
// 1 compared with the magic, the three texts kept). Past them the file is read
// up to the last line the plan takes: a line the plan does not take before that
// is passed over unread, so its numbers are never checked, and nothing after
// it is read at all. Which damaged files a program refuses follows from its
// plan: a file cut, or a number spoiled, within the plan's extent.
struct StationReadPlan {
  // Stop after line 1 when it is not the magic (the reader returns false).
  bool magic_required = false;
  HeadNumbers head = HeadNumbers::kAll;
  bool altitude_as_real = false;  // derivecols reads the altitude as a real
  // The first n fields of each of the 12 month lines and of the annual line,
  // each by its type; the rest of the line is skipped. 0 passes the lines over.
  int month_fields = kAllFields;
  int annual_fields = kAllFields;
  bool extreme_months = true;   // line 20
  bool years_of_record = true;  // line 21
  // Of the fields read, those whose values are kept in the record. The others
  // are read and checked alike (a bad number in one still stops the read) and
  // left as they were.
  std::uint64_t kept_fields = kEveryField;
  // Of the twelve month lines (bit m for month m), those whose kept fields
  // are kept; the others are read and checked like fields not kept.
  std::uint16_t kept_months = kEveryMonth;
};

// Reads what `plan` takes from the station file at `path` into the record
// (all 21 lines by default) and closes it; the members the plan does not take
// are left as they were. Returns false, having read line 1 only, when the plan
// requires the magic and line 1 is not it. Throws platform::IoError on a
// missing file, a bad number or a file that ends before a number the plan
// takes.
bool ReadStationClimateFile(const std::string& path, StationRecord* record,
                            const StationReadPlan& plan = {});
// The same from a station file already opened for reading (TextFile::Reset or
// ResetIfFile).
bool ReadStationClimateFile(TextFile& file, StationRecord* record,
                            const StationReadPlan& plan = {});

// The 21 lines of a station file for the record, lines 1 and 6 always the
// constants. A value that would touch the one before it is preceded by a blank,
// so the file always reads back.
std::string StationFileText(const StationRecord& record);
// True when the real can be written in the file and read back: finite, and its
// fixed text within the token limit of a free-format read.
bool StationRealWritable(double value, int decimals);
// Replaces the file with StationFileText through a temporary file renamed over
// it, so a failure leaves the old file whole. Throws platform::IoError, before
// touching the file, when a real of the record is not StationRealWritable.
void WriteStationClimateFile(const std::string& path,
                             const StationRecord& record);

// degrees + minutes / 60; 999.0 when either part is 999.
double DecimalDegrees(int degrees, int minutes);

// Values the programs derive from what they read of a station.
// The latitude and longitude of line 5 in decimal degrees (DecimalDegrees).
double DecimalLatitude(const StationRecord& record);
double DecimalLongitude(const StationRecord& record);
// The organisation upper-cased (ASCII letters only); when the upper-cased text
// holds "ORG." anywhere, its first five characters are dropped.
std::string CleanOrganisation(std::string organisation);
// The station name with its commas turned into blanks, padded to 70
// characters: the name cell of the crop tools.
std::string StationNameCell(std::string_view name);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_STATION_FILE_H_
