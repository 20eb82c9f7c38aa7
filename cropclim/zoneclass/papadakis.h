#ifndef SIRVELA_CROPCLIM_ZONECLASS_PAPADAKIS_H_
#define SIRVELA_CROPCLIM_ZONECLASS_PAPADAKIS_H_

#include <array>
#include <string>

#include "cropclim/common/calendar.h"
#include "stationdb/core/text.h"

// The Papadakis agro-climatic classification of one station from its normals:
// the monthly quantities, the annual classification and the crop texts.
namespace sirvela::cropclim::zoneclass {

// One frost-free season of the mean absolute minimum estimate.
struct FrostSeason {
  int start_day = 0;
  int end_day = 0;
  double months = 0;
};

// Everything the classification block shows about one station. Arrays of 12
// are indexed January = 0; month numbers kept in the record are 1..12, 0 when
// no month was found.
struct PapadakisRecord {
  // Read from the station climate file. No missing code is recognised: a
  // sentinel enters the formulas as a value.
  std::string station_name;
  int latitude_degrees = 0, latitude_minutes = 0;
  int longitude_degrees = 0, longitude_minutes = 0;
  int altitude = 0;
  MonthlySeries tmax{}, tmin{}, tmine{}, ppt{};
  double annual_tmin = 0, annual_ppt = 0;

  // Monthly quantities.
  double latitude = 0, longitude = 0;  // degrees + minutes / 60
  MonthlySeries abs_min{};             // mean absolute minimum estimate, degC
  std::array<std::string, 12> thermal_letter;  // empty where no rule applies
  MonthlySeries e_tmax{}, e_tmin2{};  // saturation vapour pressure, hPa
  MonthlySeries etp{};                // potential evapotranspiration, mm
  double etp_annual = 0;           // sum of the months, set by the classifier
  MonthlySeries surplus{};         // ppt - ETP, mm
  std::array<double, 13> store{};  // W(0) carried into January, W(1..12)
  MonthlySeries moisture_ratio{}, rain_ratio{};  // R and Q, percent
  std::array<std::string, 12> humidity_letter;
  double greatest_store = 0;
  int greatest_store_month = 0;
  double available_water = 0;  // 0.1 x annual ppt + greatest store
  int coldest_month = 0, warmest_month = 0;  // by tmax
  double coldest_tmax = 0, warmest_tmax = 0;
  double lowest_tmine = 0;
  int lowest_tmine_month = 0;
  double warmest2 = 0, warmest4 = 0, warmest6 = 0;  // best tmax window means
  FrostSeason frost_average, frost_available, frost_minimum;  // 0, 2, 7 degC
  std::string thermal_number;  // one digit or empty

  // Annual classification.
  std::string regime_word, regime_code;
  int driest_month = 0, wettest_month = 0;
  std::string dry_letter, wet_letter;
  std::string thermal_formula, humidity_formula, climatic_formula;
  int climate_group = 0;  // 0: no group rule holds
  std::string group_name;
  double subclimate_code = 0;  // 0: no code rule holds
  std::string subclimate_name;
  std::string crop_text;
};

// The greatest value and its month (ties to the later month); month 0 when
// no value reaches -1000.
void MaxOfMonths(const MonthlySeries& series, double& value, int& month);
// The smallest value and its month (ties to the later month); month 0 when
// no value is at or below 6000.
void MinOfMonths(const MonthlySeries& series, double& value, int& month);
// Mean of months a..b (1-based, a <= b).
double MeanOfMonths(const MonthlySeries& series, int a, int b);
// The greatest mean of n consecutive months within the year (never across
// December) and its first month; ties keep the earliest window.
void BestWindowMean(const MonthlySeries& series, int n, double& value,
                    int& first_month);

// Soil water store W(0..12), mm, from monthly precipitation and ETP.
void SoilWaterStore(const MonthlySeries& ppt, const MonthlySeries& etp,
                    std::array<double, 13>& store);
// Thermal number (one digit or empty) from the warmest 2-, 4- and 6-month
// means of tmax, the greatest tmax, the available (2 degC) and minimum
// (7 degC) frost-free months and the annual tmin.
std::string ThermalNumber(double t2, double t4, double t6, double xmax,
                          double f2, double f7, double annual_tmin);

// Reads the opened station climate file into the read fields of `record`;
// throws platform::IoError on a malformed number.
void ReadPapadakisStation(stationdb::TextFile& station_file,
                          PapadakisRecord& record);
// Fills the monthly quantities from the read fields.
void ComputePapadakisMonthly(PapadakisRecord& record);
// Both of the above: the first stage of classifying a station.
void PapadakisMonthly(stationdb::TextFile& station_file,
                      PapadakisRecord& record);

// Thermal letter of a month from its absolute minimum estimate A, mean
// maximum X and mean minimum N; empty when no rule gives one.
std::string ThermalLetter(double a, double x, double n);
// Humidity letter from the moisture ratio R and the rain ratio Q.
std::string HumidityLetter(double r, double q);
// num / den; a zero denominator gives an unbounded ratio of the numerator's
// sign (0 for 0 / 0), as if the demand were vanishingly small.
double SafeRatio(double num, double den);

// The steps of the annual classification, in the order ClassifyPapadakis runs
// them. Rules that run in order replace the value they build, so the last one
// that holds wins.

// Month counts over the moisture ratio R, the rain ratio Q and the summer
// heat: M50 and D50 months with R above 50 and at most 50, M75 with
// 50 < R <= 75, M100 with 75 < R <= 100, MP with R above 100 and Q below 100,
// MH with Q at least 100 and R below 200; H29 and H33 months with tmin above
// 20 and tmax at most 29, and in (29, 33.5].
struct MonthCounts {
  int m50 = 0, d50 = 0, m75 = 0, m100 = 0, mp = 0, mh = 0, h29 = 0, h33 = 0;
};
MonthCounts CountMonths(const PapadakisRecord& record);

// Annual and seasonal sums, mm: winter December to February, spring March to
// May, summer June to August; the ratios are rain over ETP.
struct SeasonSums {
  double etp_annual = 0, e25 = 0, e22 = 0, e44 = 0;
  double pw = 0, ps = 0, pj = 0, ew = 0, es = 0, ej = 0;
  double rw = 0, rs = 0, rj = 0, hes = 0, ra = 0;
};
SeasonSums SumSeasons(const MonthlySeries& ppt, const MonthlySeries& etp,
                      double annual_ppt);

// The humidity regime word ("Monzon", "Humed", "Desert", "Semiar", "Medit" or
// empty) from the sums, the annual ppt and the available water index.
std::string HumidityRegimeWord(const SeasonSums& sums, double annual_ppt,
                               double available_water);
// The regime code the word gives; April's humidity letter settles "me".
std::string HumidityRegimeCode(const std::string& word,
                               const MonthCounts& counts,
                               const SeasonSums& sums, double annual_ppt,
                               double available_water,
                               const std::string& april_letter);
// The driest and wettest months by R (the rainiest or driest by ppt when no
// ratio is in range) and their humidity letters.
void DriestAndWettestMonths(PapadakisRecord& record);
// The humidity formula from the regime code, the counts and the letters of
// the driest (dl) and wettest (wl) months.
std::string HumidityFormula(const std::string& code, const MonthCounts& counts,
                            const std::string& dl, const std::string& wl,
                            bool wettest_is_warmer);
// TN + Lc + Lw with the warmest month in January to June, else Lc + TN + Lw.
std::string ThermalFormula(const std::string& thermal_number,
                           const std::string& lc, const std::string& lw,
                           int warmest_month);

// What the climate group and subclimate rules look at.
struct ClassInputs {
  std::string tn, lc, lw;  // thermal number; coldest and warmest month letters
  double tw = 0;           // tmax of the warmest month
  double ac = 0;           // absolute minimum estimate of the coldest month
  std::string word, code;  // humidity regime
  MonthCounts counts;
  SeasonSums sums;
  double pann = 0, awi = 0, lowest_tmine = 0, t6 = 0;
};
// 1, 2, 3, 4 or 6; 0 when no group rule holds.
int ClimateGroup(const ClassInputs& in);
// The subclimate code (1.1 to 6.9) by the rules of `group`; 0 when none holds.
double SubclimateCode(int group, const ClassInputs& in);

// The annual classification from the monthly quantities: regime, formulas,
// climate group and subclimate with their names. Every output is set afresh.
void ClassifyPapadakis(PapadakisRecord& record);

// Name of the subclimate band holding `code`; empty when none.
std::string SubclimateName(double code);
// The crop recommendation text (ISO-8859-1) of the band holding `code`;
// empty when none.
std::string CropRecommendation(double code);

}  // namespace sirvela::cropclim::zoneclass

#endif  // SIRVELA_CROPCLIM_ZONECLASS_PAPADAKIS_H_
