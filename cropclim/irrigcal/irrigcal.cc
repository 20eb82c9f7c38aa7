/*
 * Works out an irrigation calendar for one station, crop and soil, and writes it as CSV text.
 * Monthly entries become points from sowing to harvest, which then receive crop coefficients, a
 * water balance, a refill threshold and a capacity. The steps share one vector of points and
 * depend on their order: the balance needs kc, and the thresholds need p. The balance and
 * threshold lines are then followed from point to point, and where they meet an irrigation is
 * dated.
 */
#include "cropclim/irrigcal/irrigcal.h"

#include <algorithm>
#include <cstdint>

#include "stationdb/core/run_config.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::irrigcal {

namespace sd = stationdb;

namespace {

// Numbers are the column numbers of the output, and the soil file (3) comes last in a row. Column
// 12 is absent here because its flag governs the calendar lines below the rows.
constexpr int kColumnOrder[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 3};
constexpr int kHeaderOrder[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 3, 12};
constexpr int kLegendOrder[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 3};

// Entry 0 is empty so that a column's number is its index. The byte \xA2 is an accented o in the
// DOS code pages, and \242 in the legend is the same byte in octal.
const std::string kHeaderCells[13] = {
    "",
    "\"01=  Estaci\xA2"
    "n (Loacalidad)" +
        std::string(44, ' ') + "\",",
    "\"02= CULTIVO" + std::string(9, ' ') + "\",",
    "03= ARCHIVO DE SUELO,  ",
    "04=DJUL, ",
    "05= Pe,",
    "06=  EVA,",
    "07= KC,",
    "08=  P,",
    "09=     WF,",
    "10=HA*D*(1-P),",
    "11=HA*D,",
    "12= MES,DIA,LAMINA,Y LAMINA TOTAL,",
};

constexpr const char* kLegendTexts[13] = {
    "",
    "01 = Estaci\242n",
    "02 = CULTIVO",
    "03 = ARCHIVO DE SUELO",
    "04 = DIA JULIANO",
    "05 = PRECIPITACION EFECTIVA (mm)",
    "06 = EVAPOTRANSPIRACION POTENCIAL (mm)",
    "07 = KC = COEFICIENTE DEL CULTIVO",
    "08 = P  = FRACCION EN QUE EL SUELO PUEDE DEJARSE SECAR",
    "09 = WF = BALANCE HIDRICO",
    "10 = HA*D*(1-P); HA=HUMEDAD APROVECHABLE DEL SUELO, D=PROFUNDIDAD",
    "11 = HA*D",
    "12 = MES,DIA,LAMINA,Y LAMINA TOTAL",
};

constexpr char kMissingLog1[] = "Existen datos climaticos faltantes";
constexpr char kMissingLog2[] = "No procede el calculo del CALENDARIO DE RIEGO";

// Pe and ETo at `day` between entry k-1 and entry k (for the first entry,
// between day 0 with the last entry's values and the first entry).
void InterpolateAt(const std::vector<MonthEntry>& e, size_t k, int day,
                   IrrigPoint* p) {
  // For the first entry the values wrap round to the last one while its day is replaced by 0. e
  // must not be empty, which holds as the calls come from inside the loop over it.
  const MonthEntry& prev = k == 0 ? e.back() : e[k - 1];
  double x0 = k == 0 ? 0.0 : prev.day;
  p->pe = LinearInterpolate({x0, prev.pe},
                            {static_cast<double>(e[k].day), e[k].pe}, day);
  p->eto = LinearInterpolate({x0, prev.eto},
                             {static_cast<double>(e[k].day), e[k].eto}, day);
}

}  // namespace

// Walks the entries in day order and keeps those between sowing and harvest, with a point of its
// own for each of these two days. Entries at days 15, 46, 75 and 105 with sowing at 50 and harvest
// at 100 give points at 50, 75 and 100. On false the vector may be partly filled and must not be
// used; on true it holds at least two points.
bool BuildIrrigPoints(const std::vector<MonthEntry>& e, int a, int b,
                      std::vector<IrrigPoint>* points) {
  points->clear();
  int h = 0;
  if (!HarvestDay(a, b, &h)) return false;
  bool sowing = false, harvest = false;
  for (size_t k = 0; k < e.size(); ++k) {
    if (!sowing && a <= e[k].day) {
      sowing = true;
      IrrigPoint p;
      p.day = a;
      if (a == e[k].day) {
        p.pe = e[k].pe;
        p.eto = e[k].eto;
      } else {
        InterpolateAt(e, k, a, &p);
      }
      points->assign(1, p);
    }
    // Tested before the entry itself is added, so that an entry on or after harvest does not
    // follow the harvest point. Sowing and harvest may both fall before the same entry.
    if (sowing && !harvest && h <= e[k].day) {
      harvest = true;
      IrrigPoint p;
      p.day = h;
      if (h == e[k].day) {
        p.pe = e[k].pe;
        p.eto = e[k].eto;
      } else {
        InterpolateAt(e, k, h, &p);
      }
      points->push_back(p);
    }
    // An entry on the sowing day has already become the first point and must not be added twice.
    if (sowing && !harvest && !(a == e[k].day && points->size() == 1)) {
      IrrigPoint p;
      p.day = e[k].day;
      p.pe = e[k].pe;
      p.eto = e[k].eto;
      points->push_back(p);
    }
  }
  return sowing && harvest;
}

// Needs at least the sowing and harvest points. These take the first and last curve values
// directly, and the points between are interpolated on the marks.
void AssignIrrigCoefficients(const CropRecord& crop,
                             std::vector<IrrigPoint>* points) {
  std::vector<IrrigPoint>& pt = *points;
  const size_t n = pt.size();
  std::array<int, 12> marks = CycleMarks(crop.sowing_day, crop.cycle_length);
  pt[0].kc = crop.kc[0];
  pt[0].p = crop.p[0];
  pt[n - 1].kc = crop.kc[10];
  pt[n - 1].p = crop.p[10];
  // Each curve has its own position, which carries over from one point to the next.
  int v_kc = 1, v_p = 1;
  for (size_t j = 1; j + 1 < n; ++j) {
    pt[j].kc = InterpolateOnMarks(marks, crop.kc, pt[j].day, &v_kc);
    pt[j].p = InterpolateOnMarks(marks, crop.p, pt[j].day, &v_p);
  }
}

void IrrigWaterBalance(double capacity, double initial_fraction,
                       std::vector<IrrigPoint>* points) {
  std::vector<IrrigPoint>& pt = *points;
  // The first point is the store at sowing, never capped.
  pt[0].wf = capacity * initial_fraction;
  for (size_t j = 1; j < pt.size(); ++j) {
    pt[j].wf = pt[j - 1].wf + pt[j].pe - pt[j].eto * pt[j].kc;
    // Water above capacity is lost, but there is no lower limit, so the balance may go below zero.
    // With capacity 100, a store of 50, pe 30, eto 40 and kc 0.5 it becomes 50 + 30 - 20 = 60.
    if (pt[j].wf > capacity) pt[j].wf = capacity;
  }
}

void ThresholdsAndRefillTargets(double capacity, int sowing_day,
                                int days_to_max_root_depth,
                                std::vector<IrrigPoint>* points) {
  std::vector<IrrigPoint>& pt = *points;
  // A real: a record edited by hand may hold any 32-bit day count.
  const double full_roots =
      static_cast<double>(sowing_day) + days_to_max_root_depth;
  for (auto& p : pt) {
    p.th = capacity * (1 - p.p);
    p.cap = capacity;
  }
  pt[0].th = 0;
  pt[0].cap = 0;
  for (size_t j = 1; j < pt.size(); ++j) {
    // Capacity grows with the roots: sown on day 80 with 60 days to full depth, day 110 has half
    // of it. With 0 days or fewer no later point lies before full_roots, so the interpolation is
    // not reached with an empty interval.
    if (pt[j].day < full_roots)
      pt[j].cap = LinearInterpolate({static_cast<double>(sowing_day), 0},
                                    {full_roots, capacity}, pt[j].day);
  }
}

// Treats both pairs as endless lines, so the meeting point may lie outside them. Vertical or
// parallel lines give false and leave meet untouched.
bool LineIntersection(Point a1, Point a2, Point b1, Point b2, Point* meet) {
  if (a1.x == a2.x || b1.x == b2.x) return false;
  double m1 = (a2.y - a1.y) / (a2.x - a1.x);
  double m2 = (b2.y - b1.y) / (b2.x - b1.x);
  if (m1 == m2) return false;
  double b1i = a1.y - m1 * a1.x;
  double b2i = b1.y - m2 * b1.x;
  meet->x = (b2i - b1i) / (m1 - m2);
  meet->y = m1 * meet->x + b1i;
  return true;
}

// Follows the balance w until it falls to the threshold t, then refills to the capacity c at the
// day where the lines cross. Days 0 and 10 with w 100 and 20, t 50 and c 100 cross at day 6.25,
// giving an irrigation of 50 and a new balance of 70 on day 10. w is taken by value because
// refills raise it.
std::vector<Irrigation> FindIrrigations(const std::vector<double>& x,
                                        std::vector<double> w,
                                        const std::vector<double>& t,
                                        const std::vector<double>& c) {
  std::vector<Irrigation> events;
  const size_t n = x.size();
  if (n == 0) return events;
  auto raise_from = [&w, n](size_t from, double depth) {
    for (size_t k = from; k < n; ++k) w[k] += depth;
  };
  // Indices are 0-based: point i here is point i + 1 of the description.
  size_t i = 0;
  Point q{x[0], w[0]};
  do {
    if (i == 0 && w[0] <= t[0]) {
      events.push_back({x[0], c[0] - t[0]});
      raise_from(0, c[0] - t[0]);
      q = {x[0], w[0]};
    }
    ++i;
    if (i >= n) break;
    do {
      if (w[i] > t[i]) {
        q = {x[i], w[i]};
        ++i;
      } else {
        Point meet;
        double depth = 0, level = 0;
        // The balance line starts at q, not at the previous point, because a refill may already
        // have been made within this interval.
        bool met = LineIntersection(q, {x[i], w[i]}, {x[i - 1], t[i - 1]},
                                    {x[i], t[i]}, &meet);
        if (met) {
          level = LinearInterpolate({x[i - 1], c[i - 1]}, {x[i], c[i]}, meet.x);
          depth = level - meet.y;
        }
        // Written as a negation so that a depth that is not a number also lands here. Moving on to
        // the next point is what keeps the loop from repeating this one.
        if (!met || !(depth > 0)) {
          // No refill can be made here: go on from this point's balance.
          q = {x[i], w[i]};
          ++i;
        } else {
          events.push_back({meet.x, depth});
          // The added water stays in the balance of all later points. i is not advanced, so before
          // the last point the same interval can need a further irrigation.
          raise_from(i, depth);
          q = {meet.x, level};
        }
      }
      if (events.size() >= kMaxIrrigations) return events;
    } while (i < n - 1 && w[i] <= t[i]);
  } while (i < n - 1);
  return events;
}

std::string IrrigHeader(const IrrigFlags& flags) {
  return FlagHeaderLine(kHeaderOrder, kHeaderCells, flags.data());
}

std::string IrrigLegend(const IrrigFlags& flags) {
  return FlagLegendLines(kLegendOrder, kLegendTexts, flags.data());
}

std::string IrrigRows(const std::vector<IrrigPoint>& points,
                      const std::string& station_name,
                      const std::string& crop_name,
                      const std::string& soil_path, const IrrigFlags& flags) {
  std::string rows;
  for (const auto& p : points) {
    for (int f : kColumnOrder) {
      if (!sd::FlagSet(flags[f])) continue;
      switch (f) {
        case 1:
          rows += "\"" + station_name + "\",";
          break;
        case 2:
          rows += "\"" + crop_name + "\",";
          break;
        case 3:
          // No comma follows, as this is the last column.
          rows += soil_path;
          break;
        case 4:
          // Cycles that cross the year end have days above 365; day 399 is written as 34.
          rows += sd::IntText(p.day > 365 ? p.day - 365 : p.day, 6) + ",";
          break;
        case 5:
          rows += sd::RealText(p.pe, 8, 2) + ",";
          break;
        case 6:
          rows += sd::RealText(p.eto, 8, 2) + ",";
          break;
        case 7:
          rows += sd::RealText(p.kc, 6, 2) + ",";
          break;
        case 8:
          rows += sd::RealText(p.p, 6, 2) + ",";
          break;
        case 9:
          rows += sd::RealText(p.wf, 10, 2) + ",";
          break;
        case 10:
          rows += sd::RealText(p.th, 10, 2) + ",";
          break;
        case 11:
          rows += sd::RealText(p.cap, 10, 2) + ",";
          break;
      }
    }
    rows += "\r\n";
  }
  return rows;
}

bool CalendarLines(const std::vector<Irrigation>& events, bool listed,
                   std::string* out) {
  // An event is dated by the integer part of its day, less 365 past the year
  // end, so its day must lie in 1 to 730. Extreme records (a sowing day of 0
  // or below, values near the limits) can put an event outside the calendar
  // or give it no day at all: such a calendar cannot be dated and is reported
  // as one that cannot be calculated, never as a row of month 0, day 0.
  const bool dated = std::all_of(events.begin(), events.end(), [](auto& e) {
    // A day that is not a number fails both comparisons and so counts as undated, which keeps it
    // away from the integer cast below.
    return e.day >= 1 && e.day < 731;
  });
  if (events.empty() || !dated) {
    *out +=
        "Con los datos de Clima, Suelo y Cultivo\r\n"
        "No  se  requiere de  riego o faltan \r\n"
        "datos para calcular. Revise sus datos.\r\n";
    return false;
  }
  *out += "Calendario de riego\r\n   mes,   dia,      Lamina\r\n";
  double total = 0;
  for (const auto& e : events) {
    // Day 399.6 becomes 399, then 34, which is 3 February.
    int day = static_cast<int>(e.day);
    if (day > 365) day -= 365;
    std::uint8_t month = 0, dom = 0;
    DayOfYearToMonthDay(day, month, dom);
    if (listed)
      *out += sd::IntText(month, 6) + "," + sd::IntText(dom, 6) + "," +
              sd::RealText(e.depth, 12, 2) + ",\r\n";
    total += e.depth;
  }
  if (listed)
    *out += " Total,      ,      " + sd::RealText(total, 5, 2) + ",\r\n";
  return true;
}

IrrigStationResult IrrigationCalendar(const BalanceStation& station,
                                      const CropRecord& crop,
                                      const SoilRecord& soil,
                                      const std::string& soil_path,
                                      const IrrigFlags& flags) {
  IrrigStationResult r;
  std::vector<MonthEntry> entries =
      CycleEntries(station.months, crop.sowing_day, crop.cycle_length);
  std::vector<IrrigPoint> pt;
  // Missing data, and cycles without a sowing or harvest point among the
  // entries, give the missing-data lines and no rows.
  if (!BuildIrrigPoints(entries, crop.sowing_day, crop.cycle_length, &pt) ||
      HasMissingData(pt)) {
    // The CSV text stays empty in this case.
    r.log = {kMissingLog1, kMissingLog2};
    return r;
  }
  const double capacity = soil.available_water * crop.max_root_depth;  // mm
  AssignIrrigCoefficients(crop, &pt);
  // The soil record keeps the initial moisture as a percentage of HA; the
  // balance starts from that share of HA x D.
  IrrigWaterBalance(capacity, soil.initial_moisture / 100.0, &pt);
  ThresholdsAndRefillTargets(capacity, crop.sowing_day,
                             crop.days_to_max_root_depth, &pt);
  // Written before the irrigations are sought, so the rows show the balance without irrigation;
  // the refills work on the separate vectors below.
  r.csv =
      IrrigRows(pt, station.name, CropNameCell(crop.name), soil_path, flags);
  std::vector<double> x, w, t, c;
  for (const auto& p : pt) {
    x.push_back(p.day);
    w.push_back(p.wf);
    t.push_back(p.th);
    c.push_back(p.cap);
  }
  // The flag for column 12 just hides the dated lines and the total. The irrigations are still
  // calculated, and a calendar that fails is still logged.
  if (!CalendarLines(FindIrrigations(x, w, t, c), sd::FlagSet(flags[12]),
                     &r.csv))
    r.log = {kMissingLog1, kMissingLog2};
  return r;
}

}  // namespace sirvela::cropclim::irrigcal
