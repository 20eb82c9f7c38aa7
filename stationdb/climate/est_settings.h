#ifndef SIRVELA_STATIONDB_CLIMATE_EST_SETTINGS_H_
#define SIRVELA_STATIONDB_CLIMATE_EST_SETTINGS_H_

// The estimation settings file "c:\vnd\sirv24\conf05a.txt": by which methods
// derivecols re-estimates the Pe, Rg and ETo columns of the station files, and
// with which coefficients. Seven lines: Pe method, Rg method, ETo method, Reddy
// location (0 continental, 1 coast), pan factor, coefficients A and B.

#include <string>
#include <string_view>

namespace sirvela::stationdb {

inline constexpr char kEstimationSettingsPath[] =
    "c:\\vnd\\sirv24\\conf05a.txt";

inline constexpr int kDefaultPeMethod = 1;
inline constexpr int kDefaultRgMethod = 1;
inline constexpr int kDefaultEtoMethod = 1;
inline constexpr int kDefaultReddyLocation = 0;
inline constexpr double kDefaultPanFactor = 0.83;
inline constexpr double kDefaultCoefA = 0.22;
inline constexpr double kDefaultCoefB = 0.54;
// What replaces an out-of-range value (the pan factor's is not its default).
inline constexpr double kReplacementPanFactor = 0.8;
inline constexpr double kReplacementCoefA = 0.22;
inline constexpr double kReplacementCoefB = 0.54;
// Allowed ranges, both ends included.
inline constexpr double kMinPanFactor = 0.5, kMaxPanFactor = 100;
inline constexpr double kMinCoef = 0.01, kMaxCoef = 4;

struct MethodNames {
  const char* editor_item;  // the settings editor's radio item
  const char* log_text;     // what derivecols logs and shows, blanks included
};

// Indexed by method number.
inline constexpr MethodNames kPeMethods[] = {
    {"Blaney-Criddle", " Blaney-Criddle "},
    {"Zierold y Palacios", " Zierold y Palacios "},
    {"Ogrosky-Mockus", " Orosky-Mockus "},
    {"Prescott-Anderson", " Prescott-Anderson "},
    {"metodo CP", " Metodo CP "},
    {"No estimar", " No estimar"},
};
inline constexpr MethodNames kRgMethods[] = {
    {"Prescott", " Prescot "}, {"Glover", " Glover "}, {"Reddy", " Reddy "},
    {"Black", " Black"},       {"Freere", " Freere "}, {"Norero", " Norero"},
};
inline constexpr MethodNames kEtoMethods[] = {
    {"Thornthwaite", " thornthwaite "},
    {"Turc", " Turc "},
    {"Hargreaves", " Hargreaves "},
    {"Tanque tipo \"A\"", " Tanque tipo A "},
};

// The log text of a method number; empty for a number that names no method.
std::string_view PeMethodText(int method);
std::string_view RgMethodText(int method);
std::string_view EtoMethodText(int method);

struct EstimationSettings {
  int pe_method = kDefaultPeMethod;
  int rg_method = kDefaultRgMethod;
  int eto_method = kDefaultEtoMethod;
  int reddy_location = kDefaultReddyLocation;
  double pan_factor = kDefaultPanFactor;
  double coef_a = kDefaultCoefA;
  double coef_b = kDefaultCoefB;
};

// Reads the file at `path` into *settings, numbers as written (nothing is
// validated). Returns false and leaves the defaults when the file does not
// exist. Lines past the end of a short file keep their defaults. A line that
// does not hold a number throws platform::IoError.
bool ReadEstimationSettings(const std::string& path,
                            EstimationSettings* settings);
class TextFile;
// The same from a file open for reading, into the values *settings holds.
void ReadEstimationSettings(TextFile& f, EstimationSettings* settings);
// The seven lines (methods :1, reals :2:2), each ended by CR LF.
std::string EstimationSettingsText(const EstimationSettings& settings);
// Creates the file, or replaces it whole, with those lines once they read
// back as written (ReplaceCheckedText). Throws platform::IoError.
void WriteEstimationSettings(const std::string& path,
                             const EstimationSettings& settings);

// The value itself when within its range, else the replacement (also for NaN).
double CheckedPanFactor(double value);
double CheckedCoefA(double value);
double CheckedCoefB(double value);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CLIMATE_EST_SETTINGS_H_
