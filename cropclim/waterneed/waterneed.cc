/*
 * Turns a station's monthly effective rain and evapotranspiration into the ISNH rows of one crop
 * cycle. WaterNeedIndex drives the steps in a fixed order: month entries become dated points, the
 * points get their KC, then need and balance, and last the reserve and index. These steps fill one
 * shared vector of points in place, so none may run before the step that sets its inputs. A cycle
 * without points or with missing data ends in two log lines and no rows.
 */
#include "cropclim/waterneed/waterneed.h"

#include <algorithm>
#include <string_view>

#include "stationdb/core/run_config.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::waterneed {

namespace sd = stationdb;

namespace {

// Order of the cells in a row: the soil path, item 3, comes last. Item 14 is absent because
// NeedRows writes it once, after the last point.
constexpr int kColumnOrder[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3};
constexpr int kHeaderOrder[] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 14};

const std::string kHeaderCells[15] = {
    "",
    "\"01=  Estaci\xA2"
    "n (Loacalidad)" +
        std::string(44, ' ') + "\",",
    "\"02= CULTIVO" + std::string(9, ' ') + "\",",
    "03= ARCHIVO DE SUELO,  ",
    "04=DJUL, ",
    "05=Pe,",
    "06= EVA,",
    "07=  KC,",
    "08=   NH,",
    "09=   BH,",
    "10=   RS,",
    "11=  EXC,",
    "12=  DEF,",
    "13= ISNH,",
    "14= ISNHT",
};

// Indexed by flag number, with slot 0 as filler. \242 is the same byte as \xA2 above; an octal
// escape ends after three digits, so the n can follow directly.
constexpr const char* kLegendTexts[15] = {
    "",
    "01 = Estaci\242n",
    "02 = CULTIVO",
    "03 = ARCHIVO DE SUELO",
    "04 = DIA JULIANO",
    "05 = PRECIPITACION EFECTIVA (mm)",
    "06 = EVAPOTRANSPIRACION POTENCIAL (mm)",
    "07 = KC = COEFICIENTE DEL CULTIVO",
    "08 = NH = NECESIDAD HIDRICA (mm)",
    "09 = BH = BALANCE HIDRICO (mm)",
    "10 = RS = RESERVA DE HUNEDAD (mm)",
    "11 = EXCESOS DE HUMEDAD",
    "12 = DEFICIT DE HUMEDAD",
    "13 = ISNH =INDICE DE SATISFACCION DE LAS NEC. HIDR. DE CULTIVO",
    "14 = ISNH TOTAL EN EL CICLO DEL CULTIVO",
};

constexpr char kMissingLog1[] = "Existen datos climaticos faltantes";
constexpr char kMissingLog2[] = "No procede el calculo del ISNH";

}  // namespace

// Walks the entries once. The first mid-month day at or after sowing opens the cycle, whole months
// follow, and the first one at or after harvest closes it. On true there is at least one point; on
// false the vector may hold part of a cycle and must not be used.
bool BuildNeedPoints(const std::vector<MonthEntry>& entries, int sowing_day,
                     int cycle_length, std::vector<NeedPoint>* points) {
  points->clear();
  int h = 0;
  if (!HarvestDay(sowing_day, cycle_length, &h)) return false;
  bool sowing = false, harvest = false;
  for (size_t k = 0; k < entries.size(); ++k) {
    // Sowing on day 79 with an April entry at day 105 and 30 days long gives (105 - 79 + 1) / 30 =
    // 0.9 of April.
    if (!sowing && sowing_day <= entries[k].day) {
      sowing = true;
      NeedPoint p;
      p.day = entries[k].day;
      // Reals: a record edited by hand may hold any 32-bit day.
      double share = (static_cast<double>(entries[k].day) - sowing_day + 1) /
                     entries[k].length;
      p.pe = share * entries[k].pe;
      p.eto = share * entries[k].eto;
      points->assign(1, p);
    }
    if (sowing && !harvest && h <= entries[k].day) {
      harvest = true;
      NeedPoint& p =
          points->back();  // replaces the point of entry k (or point 1)
      p.day = h;
      if (h == entries[k].day) {
        p.pe = entries[k].pe;
        p.eto = entries[k].eto;
      } else if (k == 0) {
        return false;  // no previous mid-month day to prorate from
      } else {
        // Harvest on day 139 after mid-May at 136 takes 3 / 30 = 0.1 of June.
        double share =
            (static_cast<double>(h) - entries[k - 1].day) / entries[k].length;
        p.pe = share * entries[k].pe;
        p.eto = share * entries[k].eto;
      }
    }
    // Adds the next month whole for now; if the harvest falls in it, the next pass overwrites this
    // point.
    if (sowing && !harvest) {
      if (k + 1 >= entries.size())
        return false;  // the harvest lies beyond the entries
      NeedPoint p;
      p.day = entries[k + 1].day;
      p.pe = entries[k + 1].pe;
      p.eto = entries[k + 1].eto;
      points->push_back(p);
    }
  }
  return sowing && harvest;
}

double EstimatedInitialFraction(const std::vector<MonthEntry>& e, int a,
                                double capacity) {
  // Written as a negation so that a NaN capacity also gives 0.
  if (!(capacity > 0) || e.empty()) return 0;
  auto balance = [](const MonthEntry& m) {
    if (sd::IsMissing(m.pe, sd::kMissing9999) ||
        sd::IsMissing(m.eto, sd::kMissing9999))
      return 0.0;
    return m.pe - 0.3 * m.eto;
  };
  double rs = std::max(balance(e[0]), 0.0);
  for (size_t k = 1; k < e.size(); ++k) {
    rs += balance(e[k]);
    if (rs <= 0) rs = 0;
    if (rs > capacity) rs = capacity;
    // Tested after the entry is added, so the month that reaches the sowing day counts: at 4 mm a
    // month, sowing on day 166 sums January to June, 24 mm.
    if (e[k].day >= a) break;
  }
  return rs / capacity;
}

// Needs at least one point, since n - 1 would wrap round on an empty vector.
void AssignNeedKc(const CropRecord& crop, std::vector<NeedPoint>* points) {
  std::vector<NeedPoint>& pt = *points;
  const size_t n = pt.size();
  std::array<int, 12> marks = CycleMarks(crop.sowing_day, crop.cycle_length);
  int v = 1;
  for (size_t j = 0; j + 1 < n; ++j)
    pt[j].kc = InterpolateOnMarks(marks, crop.kc, pt[j].day, &v);
  pt[n - 1].kc = crop.kc[10];
}

double InitialFraction(const SoilRecord& soil,
                       const std::vector<MonthEntry>& entries, int sowing_day,
                       double capacity) {
  // 999 asks for an estimate; otherwise the record holds a percentage of HA,
  // the share of HA x D held at sowing.
  return soil.initial_moisture == 999
             ? EstimatedInitialFraction(entries, sowing_day, capacity)
             : soil.initial_moisture / 100.0;
}

double NeedAndBalance(std::vector<NeedPoint>* points) {
  double snh = 0;
  for (auto& p : *points) {
    p.nh = p.kc * p.eto;
    p.bh = p.pe - p.nh;
    // Cleared here because ReserveAndIndex leaves them alone where the reserve stays between 0 and
    // the capacity.
    p.exc = p.def = 0;
    snh += p.nh;
  }
  return snh;
}

// Works forward, as each reserve and index builds on the previous point. With a capacity of 100
// mm, SNH 200 and 10 mm in reserve, a balance of -50 leaves 0 and a deficit of 40, which costs 40
// / 200 = 20 points. Needs at least one point.
void ReserveAndIndex(double capacity, double f, double snh,
                     std::vector<NeedPoint>* points) {
  std::vector<NeedPoint>& pt = *points;
  // With no need at all no deficit can be weighed against it.
  auto deficit_points = [snh](double def) {
    return snh > 0 ? def / snh * 100 : 0.0;
  };
  NeedPoint& first = pt[0];
  first.rs = capacity * f + first.bh;
  if (first.rs <= 0) {
    first.def = -first.rs;
    first.rs = 0;
  }
  if (first.rs > capacity) {
    first.exc = first.rs - capacity;
    first.rs = capacity;
  }
  // Strictly above: an excess of exactly the capacity costs nothing. 97 is the full 100 less the 3
  // points that later points lose too.
  if (first.exc > capacity) {
    first.isnh = 97;
  } else {
    first.isnh = first.def > 0 ? 100 - deficit_points(first.def) : 100;
  }
  for (size_t j = 1; j < pt.size(); ++j) {
    NeedPoint& p = pt[j];
    p.rs = pt[j - 1].rs + p.bh;
    if (p.rs > capacity) {
      p.exc = p.rs - capacity;
      p.def = 0;
      p.rs = capacity;
    } else if (p.rs <= 0) {
      p.exc = 0;
      p.def = -p.rs;
      p.rs = 0;
    }
    if (p.exc > capacity) {
      p.isnh = pt[j - 1].isnh - 3;
    } else if (p.def > 0) {
      p.isnh = pt[j - 1].isnh - deficit_points(p.def);
    } else {
      p.isnh = pt[j - 1].isnh;
    }
  }
}

void RunNeedBalance(double capacity, double f, std::vector<NeedPoint>* points) {
  // The season's total must be complete before the first deficit is weighed against it, hence two
  // passes.
  const double snh = NeedAndBalance(points);
  ReserveAndIndex(capacity, f, snh, points);
}

std::string NeedHeader(const NeedFlags& flags) {
  return FlagHeaderLine(kHeaderOrder, kHeaderCells, flags.data());
}

std::string NeedLegend(const NeedFlags& flags) {
  return FlagLegendLines(kHeaderOrder, kLegendTexts, flags.data());
}

std::string NeedRows(const std::vector<NeedPoint>& points,
                     const std::string& station_name,
                     const std::string& crop_name, const std::string& soil_path,
                     const NeedFlags& flags) {
  // Every cell goes straight into the station's rows.
  std::string out;
  auto quoted = [&out](std::string_view text) {
    sd::AppendQuotedCell(&out, text);
  };
  auto real = [&out](double value, int width) {
    sd::AppendRealText(&out, value, width, 2);
    out += ',';
  };
  for (size_t j = 0; j < points.size(); ++j) {
    const NeedPoint& p = points[j];
    for (int c : kColumnOrder) {
      if (!sd::FlagSet(flags[c])) continue;
      switch (c) {
        case 1:
          quoted(station_name);
          break;
        case 2:
          quoted(crop_name);
          break;
        case 3:
          quoted(soil_path);
          break;
        case 4:
          // Days of a cycle that runs into the next year go past 365: 450 is written as 85, while
          // 365 stays.
          sd::AppendIntText(&out, p.day > 365 ? p.day - 365 : p.day, 6);
          out += ',';
          break;
        case 5:
          real(p.pe, 7);
          break;
        case 6:
          real(p.eto, 7);
          break;
        case 7:
          real(p.kc, 7);
          break;
        case 8:
          real(p.nh, 8);
          break;
        case 9:
          real(p.bh, 8);
          break;
        case 10:
          real(p.rs, 8);
          break;
        case 11:
          real(p.exc, 8);
          break;
        case 12:
          real(p.def, 8);
          break;
        case 13:
          real(p.isnh, 8);
          break;
      }
    }
    // The index carries earlier losses forward, so the last point's value is the total for the
    // cycle. With item 14 alone selected, the other rows are bare line ends.
    if (j + 1 == points.size() && sd::FlagSet(flags[14]))
      sd::AppendRealText(&out, p.isnh, 8, 2);
    out += "\r\n";
  }
  return out;
}

NeedStationResult WaterNeedIndex(const BalanceStation& station,
                                 const CropRecord& crop, const SoilRecord& soil,
                                 const std::string& soil_path,
                                 const NeedFlags& flags) {
  NeedStationResult r;
  std::vector<MonthEntry> entries =
      CycleEntries(station.months, crop.sowing_day, crop.cycle_length);
  std::vector<NeedPoint> pt;
  // Missing data, and cycles without defined points, give the missing-data
  // lines and no rows.
  if (!BuildNeedPoints(entries, crop.sowing_day, crop.cycle_length, &pt) ||
      HasMissingData(pt)) {
    r.log = {kMissingLog1, kMissingLog2};
    return r;
  }
  // Roots deeper than the soil gain nothing: 2.0 m of roots in 1.0 m of soil at 100 mm per metre
  // give 100 mm.
  const double depth = std::min(crop.max_root_depth, soil.depth);
  const double capacity = soil.available_water * depth;  // HA x D, mm
  // Takes the entries, not the points, since the estimate adds up months before sowing.
  const double f = InitialFraction(soil, entries, crop.sowing_day, capacity);
  AssignNeedKc(crop, &pt);
  RunNeedBalance(capacity, f, &pt);
  r.csv = NeedRows(pt, station.name, CropNameCell(crop.name), soil_path, flags);
  return r;
}

}  // namespace sirvela::cropclim::waterneed
