#ifndef SIRVELA_CROPCLIM_COMMON_CROP_RECORD_H_
#define SIRVELA_CROPCLIM_COMMON_CROP_RECORD_H_

// The crop record "*.cul": 26 lines that describe a crop to the crop tools.
//   1      "VAND_SIRV1_CUL"
//   2      crop name as entered
//   3      cycle line: sowing day:6 cycle:6 root depth:8:2 days to root depth:6
//          adaptability group:6 legume flag:6 harvest index:8:2
//   4      temperature line: optimum max:7:1 optimum min:7:1 upper
//   threshold:7:1
//          lower threshold:7:1 base:8:1 degree days:8:1 chill units:8:1
//          cycle precipitation:8:1
//   5-15   Kc curve at 0, 10, ..., 100 % of development: Kc:8:2 P:8:2 IAF:8:2
//   16-25  thresholds at 10, ..., 100 %: CTMAX:8:2 CTMIN:8:2 GDD:8:2
//   26     Kc estimation flag:6 Kc method:6 single-curve crop:6
// Readers take blank-separated free-format numbers and skip the rest of a line.

#include <array>
#include <string>

namespace sirvela::stationdb {
class TextFile;
}

namespace sirvela::cropclim {

inline constexpr char kCropRecordHeader[] = "VAND_SIRV1_CUL";
// The record used when nothing else was chosen.
inline constexpr char kDefaultCropRecordPath[] = "c:\\vnd\\sirv24\\maiz.cul";

// Names of the Kc estimation methods and of the single-curve crops (line 26
// holds an index into these, or -1 when none is selected).
inline constexpr const char* kKcMethodNames[7] = {
    "Hargreaves",          "Palacios",       "Grassi",
    "Demmead y Shaw",      "Norero et. al.", "Funcion de Produccion",
    "Hansen (Curva unica)"};
inline constexpr const char* kSingleCurveCropNames[7] = {
    "ALFALFA",     "FORRAJES ANUALES",   "MAIZ",  "TOMATE",
    "SORGO GRANO", "GRANOS PEQUE\321OS", "FRIJOL"};

struct CropRecord {
  std::string name;
  // Cycle line.
  int sowing_day = 0;  // day of the 365-day year
  int cycle_length = 0;
  double max_root_depth = 0;  // m
  int days_to_max_root_depth = 0;
  int adaptability_group = 0;
  int legume = 0;
  double harvest_index = 0;
  // Temperature-requirement line (degrees Celsius, degree days, chill units,
  // mm).
  double optimum_tmax = 0, optimum_tmin = 0;
  double upper_threshold = 0, lower_threshold = 0;
  double base_temperature = 0;
  double required_degree_days = 0;
  double required_chill_units = 0;
  double required_precipitation = 0;
  // Kc curve, index 0 = 0 % ... 10 = 100 % of development.
  std::array<double, 11> kc{}, p{}, iaf{};
  // Threshold table, index 0 = 10 % ... 9 = 100 % of development.
  std::array<double, 10> ctmax{}, ctmin{}, gdd{};
  // Kc options line.
  int kc_estimated = 0, kc_method = -1, single_curve_crop = -1;
};

// The values a new record starts with in the editor, before any check runs.
CropRecord NewCropRecord();

// Which values a reader takes. A reader reads the lines in order and stops
// after the last line it needs, so a fault in a line a tool never reads does
// not stop that tool. Each tool gives its own; the editor takes everything.
struct CropFields {
  // The name with commas turned into blanks and padded with blanks to 20
  // characters (the water balance tools).
  bool balance_name = false;
  int cycle_values = 7;        // line 3, in order: sowing day .. harvest index
  int temperature_values = 8;  // line 4, in order: optimum max .. precipitation
  int curve_values = 3;        // lines 5-15: Kc, P, IAF
  int threshold_values = 3;    // lines 16-25: CTMAX, CTMIN, GDD; 0: none read
  bool options_line = true;    // line 26
};
inline constexpr CropFields kAllCropFields{};

// Reads a crop record; values a reader does not take keep their defaults of
// CropRecord. Throws platform::IoError on a missing file or a bad number.
CropRecord ReadCropRecord(const std::string& path,
                          const CropFields& fields = kAllCropFields);
// The same from a file open for reading.
CropRecord ReadCropRecord(stationdb::TextFile& f,
                          const CropFields& fields = kAllCropFields);

// The 26 lines of a record, each ended by CR LF.
std::string CropRecordText(const CropRecord& record);
// Creates the record file or replaces it whole once its text reads back as
// written (stationdb::ReplaceCheckedText). Throws platform::IoError.
void WriteCropRecord(const std::string& path, const CropRecord& record);

// "c:\vnd\sirv24\" + prefix + the first free number 0001..9999 + extension; the
// search stops at 9999 and takes it even when that file exists.
std::string FirstFreeRecordPath(const std::string& prefix,
                                const std::string& extension);
// The name of a new crop record ("c:\vnd\sirv24\cu0001.cul", ...).
std::string NewCropRecordPath();

}  // namespace sirvela::cropclim

#endif  // SIRVELA_CROPCLIM_COMMON_CROP_RECORD_H_
