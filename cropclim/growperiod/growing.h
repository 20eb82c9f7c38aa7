#ifndef SIRVELA_CROPCLIM_GROWPERIOD_GROWING_H_
#define SIRVELA_CROPCLIM_GROWPERIOD_GROWING_H_

// Growing period of a crop at a station: frost dates, winter chill units, the
// growing season by temperature and by moisture, precipitation and degree days
// over the crop cycle, and the temperature index over the cycle with the best
// window of months.

#include <cstdint>
#include <string>
#include <string_view>

#include "cropclim/common/calendar.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/station_months.h"

namespace sirvela::cropclim::growperiod {

// Frost-free period (days) from the annual mean minimum temperature, and the
// days of the year of the first and last frost from that period.
double FrostFreePeriod(double annual_tmin);
double FirstFrostDay(double frost_free_period);
double LastFrostDay(double frost_free_period);

// Chill units from tmed of November to February (Da Mota) or of December and
// January (Weinberger); no lower bound.
double DaMotaWinterChillUnits(const MonthlySeries& tmed);
double WeinbergerChillUnits(const MonthlySeries& tmed);

// Growing period by moisture (days) from the annual precipitation, and R1.
double MoistureGrowingPeriod(double annual_ppt);
double ComputeR1(double moisture_growing_period);

// The crop cycle from sowing day A over B days: how many of its days fall in
// each month. A cycle whose end month is not after its start month crosses the
// year end. valid is false when A is not a day 1..365 or B is not 1..365.
struct CropCycle {
  bool valid = false;
  int start_month = 0, end_month = 0;  // 1..12
  bool crosses_year = false;
  MonthlySeries days{};  // days of the cycle in each month
};
CropCycle MakeCropCycle(int sowing_day, int cycle_length);

// (temperature - base) x days; negative below the base.
double DegreeDaysForDays(double days, double base_temperature,
                         double temperature);
// Sums over a valid cycle.
double CyclePrecipitation(const CropCycle& cycle, const MonthlySeries& ppt);
double CycleDegreeDays(const CropCycle& cycle, double base_temperature,
                       const MonthlySeries& tmed);
double CycleWeightedMean(const CropCycle& cycle, int cycle_length,
                         const MonthlySeries& values);

// Mean of values(s..e), months past 12 wrapping to the next year.
double WindowMean(int first_month, int last_month, const MonthlySeries& values);
// The window of the cycle's span (in months) with the highest mean above 0.
// found is false when no window's mean is above 0 (the months are then 0).
struct IndexWindow {
  double best = 0;
  int first_month = 0, last_month = 0;
  bool found = false;
};
IndexWindow BestIndexWindow(const CropCycle& cycle,
                            const MonthlySeries& values);

// The cells of a growperiod row: each value right-aligned in width 6 and
// followed by a comma; a group that lacks an input is all markers.
class RowCells {
 public:
  RowCells(std::string* out, std::string_view marker);
  void Markers(int count);
  void Real(double value, int decimals);  // a value that is not finite: marker
  void Integer(long long value);
  void Flag(bool met);  // 1 or 0

 private:
  std::string* out_;
  std::string_view marker_;
};

// The column groups of the row, in its order. A missing value is 99 for a
// temperature and 9999 for a precipitation.
// plh, ph, uh; a missing annual tmin is estimated from the annual tmed.
void FrostCells(double annual_tmin, double annual_tmed, RowCells& cells);
// Da Mota and Weinberger chill units, each with its flag against the need.
void ChillCells(const MonthlySeries& tmed, double required_chill_units,
                RowCells& cells);
// djit, djft: the season with tmed above the crop's lower threshold.
void TemperatureSeasonCells(const MonthlySeries& tmed, double lower_threshold,
                            RowCells& cells);
// pc_h2, R1 from the annual precipitation.
void MoistureCells(double annual_ppt, RowCells& cells);
// Pptci, Pptr and its flag; markers for a cycle that is not valid.
void CyclePrecipitationCells(const CropCycle& cycle, const MonthlySeries& ppt,
                             double required_precipitation, RowCells& cells);
// Gddci, Gddr and its flag; markers for a cycle that is not valid.
void CycleDegreeDayCells(const CropCycle& cycle, const MonthlySeries& tmed,
                         double base_temperature, double required_degree_days,
                         RowCells& cells);
// Itci, Itmax, iti, itf from the crop's temperature ratings.
void TemperatureIndexCells(const CropCycle& cycle, const CropRecord& crop,
                           const MonthlySeries& tmax, const MonthlySeries& tmin,
                           RowCells& cells);

// growperiod's state CSV: header line, the row of a station, the legend.
// The row takes these series of the station's month and annual lines.
inline constexpr std::uint64_t kGrowingPeriodFields = stationdb::SeriesFields(
    {stationdb::kTmax, stationdb::kTmed, stationdb::kTmin, stationdb::kPpt});
std::string GrowingPeriodHeader();
std::string WriteGrowingPeriodRow(const StationMonths& station,
                                  const CropRecord& crop,
                                  const std::string& marker);
std::string GrowingPeriodLegend();

}  // namespace sirvela::cropclim::growperiod

#endif  // SIRVELA_CROPCLIM_GROWPERIOD_GROWING_H_
