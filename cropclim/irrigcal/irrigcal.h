#ifndef SIRVELA_CROPCLIM_IRRIGCAL_IRRIGCAL_H_
#define SIRVELA_CROPCLIM_IRRIGCAL_IRRIGCAL_H_

// The irrigation calendar of a crop on a soil at one station: balance points
// over the crop cycle, the water balance of the root zone, and the moments at
// which it falls to the allowed depletion and is refilled.

#include <array>
#include <string>
#include <vector>

#include "cropclim/common/calendar.h"
#include "cropclim/common/crop_record.h"
#include "cropclim/common/soil_record.h"
#include "cropclim/common/water_balance.h"

namespace sirvela::cropclim::irrigcal {

struct IrrigPoint {
  int day = 0;
  double pe = 0, eto = 0, kc = 0, p = 0, wf = 0, th = 0, cap = 0;
};

// Sowing point, the entries inside the cycle and the harvest point, with Pe and
// ETo (interpolated at the sowing and harvest days). False when the cycle has
// no sowing or no harvest point among the entries.
bool BuildIrrigPoints(const std::vector<MonthEntry>& entries, int sowing_day,
                      int cycle_length, std::vector<IrrigPoint>* points);

// Kc and P of the points: the first and last take the values at 0 % and 100 %
// of development, the others are interpolated between the cycle marks.
void AssignIrrigCoefficients(const CropRecord& crop,
                             std::vector<IrrigPoint>* points);
// WF of the points for a root zone of `capacity` mm (HA x D) holding
// `initial_fraction` of it at sowing; every later point is capped at capacity.
void IrrigWaterBalance(double capacity, double initial_fraction,
                       std::vector<IrrigPoint>* points);
// TH = HA x D x (1 - P) and the refill target CAP, which grows from 0 at
// sowing to HA x D when the roots reach their maximum depth; both 0 at sowing.
void ThresholdsAndRefillTargets(double capacity, int sowing_day,
                                int days_to_max_root_depth,
                                std::vector<IrrigPoint>* points);

// Where the line through a1, a2 meets the line through b1, b2; false when
// either is vertical or they are parallel.
bool LineIntersection(Point a1, Point a2, Point b1, Point b2, Point* meet);

struct Irrigation {
  double day = 0;
  double depth = 0;
};
inline constexpr size_t kMaxIrrigations = 255;

// The event search over the point days X and copies of WF, TH and CAP (all of
// the same length). A crossing whose refill level is not above the threshold,
// or whose lines do not meet, records no event: the search goes on from that
// point's balance to the next point. At most 255 events.
std::vector<Irrigation> FindIrrigations(const std::vector<double>& x,
                                        std::vector<double> w,
                                        const std::vector<double>& t,
                                        const std::vector<double>& c);

using IrrigFlags = std::array<int, 13>;  // index 1..12

// The state CSV's header line and legend.
std::string IrrigHeader(const IrrigFlags& flags);
std::string IrrigLegend(const IrrigFlags& flags);

// One row per point with the cells of the selected flags.
std::string IrrigRows(const std::vector<IrrigPoint>& points,
                      const std::string& station_name,
                      const std::string& crop_name,
                      const std::string& soil_path, const IrrigFlags& flags);
// Appends the calendar of the events to *out, their lines only when `listed`
// (flag 12); false, with the lines of a calendar that cannot be made, when
// there is no event or one cannot be dated.
bool CalendarLines(const std::vector<Irrigation>& events, bool listed,
                   std::string* out);

// Everything irrigcal writes for one station, and the lines it logs.
struct IrrigStationResult {
  std::string csv;
  std::vector<std::string> log;
};
IrrigStationResult IrrigationCalendar(const BalanceStation& station,
                                      const CropRecord& crop,
                                      const SoilRecord& soil,
                                      const std::string& soil_path,
                                      const IrrigFlags& flags);

}  // namespace sirvela::cropclim::irrigcal

#endif  // SIRVELA_CROPCLIM_IRRIGCAL_IRRIGCAL_H_
