#include "cropclim/thermeff/thermal.h"

#include "cropclim/common/calendar.h"
#include "stationdb/core/text.h"
#include "stationdb/core/variables.h"

namespace sirvela::cropclim {

using stationdb::FlagSet;
using stationdb::IntText;
using stationdb::PadText;
using stationdb::RealText;

namespace {

// A month item of thermeff's rows: one real, one integer, or a day and year
// pair.
enum class CellKind { kReal, kYear, kDate };
struct MonthItem {
  int item;
  const char* header;
  CellKind kind;
  int index;  // RealSeries, or IntField (the day field of a date pair)
  int decimals;
  int code;  // missing code (of the day for a date pair; the year's is 999)
};

constexpr MonthItem kMonthItems[40] = {
    {10, " TMAXE,", CellKind::kReal, stationdb::kTmaxe, 1, 99},
    {11, "FEC,TMAXE,", CellKind::kDate, stationdb::kFtmaxeDay, 0, 99},
    {12, " TMAXP,", CellKind::kReal, stationdb::kTmax, 1, 99},
    {13, "  TMED,", CellKind::kReal, stationdb::kTmed, 1, 99},
    {14, " TMINP,", CellKind::kReal, stationdb::kTmin, 1, 99},
    {15, " TMINE,", CellKind::kReal, stationdb::kTmine, 1, 99},
    {16, "FEC,TMINE,", CellKind::kDate, stationdb::kFtmineDay, 0, 99},
    {17, " TINTE,", CellKind::kReal, stationdb::kTmini, 1, 99},
    {18, "FEC,TINTE,", CellKind::kDate, stationdb::kFtminiDay, 0, 99},
    {19, "   OSC,", CellKind::kReal, stationdb::kOsc, 1, 99},
    {20, "    BS,", CellKind::kReal, stationdb::kTbh, 1, 99},
    {21, "    HR,", CellKind::kReal, stationdb::kHrm, 1, 999},
    {22, "   EVA,", CellKind::kReal, stationdb::kEv, 1, 9999},
    {23, "  TVAP,", CellKind::kReal, stationdb::kTmvap, 1, 9999},
    {24, "  PPPT,", CellKind::kReal, stationdb::kPpt, 1, 9999},
    {25, " PPTMA,", CellKind::kReal, stationdb::kPptmax, 1, 9999},
    {26, " FE,", CellKind::kYear, stationdb::kPptmaxYear, 0, 999},
    {27, "  PPT24,", CellKind::kReal, stationdb::kMaxMes24, 1, 999},
    {28, " FEC, P24,", CellKind::kDate, stationdb::kMax24Day, 0, 99},
    {29, " PPT1H,", CellKind::kReal, stationdb::kMax1h, 1, 999},
    {30, "FEC, PP1H,", CellKind::kDate, stationdb::kMax1hDay, 0, 99},
    {31, "PPTMIN,", CellKind::kReal, stationdb::kMin, 1, 99},
    {32, "  FE,", CellKind::kYear, stationdb::kMinYear, 0, 999},
    {33, "   HBS,", CellKind::kReal, stationdb::kHbs, 1, 9999},
    {34, "  PRES,", CellKind::kReal, stationdb::kPres, 1, 9999},
    {35, "   VIS,", CellKind::kReal, stationdb::kVisd, 1, 99},
    {36, "   LLA,", CellKind::kReal, stationdb::kNdlla, 2, 99},
    {37, " LLINA,", CellKind::kReal, stationdb::kNdina, 2, 99},
    {38, "   NDD,", CellKind::kReal, stationdb::kNdd, 2, 99},
    {39, "  NDMN,", CellKind::kReal, stationdb::kNdmn, 2, 99},
    {40, "   NDN,", CellKind::kReal, stationdb::kNdn, 2, 99},
    {41, "   ROC,", CellKind::kReal, stationdb::kNdroc, 2, 99},
    {42, "   GRA,", CellKind::kReal, stationdb::kNdgra, 2, 99},
    {43, "   HEL,", CellKind::kReal, stationdb::kNdhel, 2, 99},
    {44, "   TEL,", CellKind::kReal, stationdb::kNdtel, 2, 99},
    {45, "   NIE,", CellKind::kReal, stationdb::kNdnie, 2, 99},
    {46, "   NEV,", CellKind::kReal, stationdb::kNdnev, 2, 99},
    {47, "    RG,", CellKind::kReal, stationdb::kRg, 1, 9999},
    {48, "   ETP,", CellKind::kReal, stationdb::kEto, 1, 9999},
    {49, "    PE,", CellKind::kReal, stationdb::kPe, 1, 9999},
};

// Header texts of the station items 02 to 09 (index = item).
constexpr const char* kStationItemHeaders[10] = {"",
                                                 "",
                                                 "LATG, MIN,",
                                                 "  LATD,",
                                                 "LONG, MIN,",
                                                 "  LOND,",
                                                 "   ALT,",
                                                 "ORG              ,",
                                                 "  A\xA5"
                                                 "OI,",
                                                 "  A\xA5"
                                                 "OF,"};

// A cell and its comma: the value's text, or the marker at the same width.
std::string IntCell(long long value, int width, long long code,
                    const std::string& marker) {
  return (value == code ? PadText(marker, width) : IntText(value, width)) + ",";
}
std::string RealCell(double value, int width, int decimals, double code,
                     const std::string& marker) {
  return (value == code ? PadText(marker, width)
                        : RealText(value, width, decimals)) +
         ",";
}

// Appends the selected month cells of month m to *out; the reals, the bulk of
// a station's twelve rows, are formatted in place.
void AppendMonthItemCells(std::string& out, const stationdb::StationRecord& r,
                          int m, const stationdb::VariableFlags& flags,
                          const std::string& marker) {
  for (const MonthItem& item : kMonthItems) {
    if (!FlagSet(flags[item.item])) continue;
    switch (item.kind) {
      case CellKind::kReal:
        if (r.real[item.index][m] == item.code) {
          out += PadText(marker, 6);
        } else {
          stationdb::AppendRealText(&out, r.real[item.index][m], 6,
                                    item.decimals);
        }
        out += ',';
        break;
      case CellKind::kYear:
        out += IntCell(r.integer[item.index][m], 4, item.code, marker);
        break;
      case CellKind::kDate:  // the year field follows the day field
        out += IntCell(r.integer[item.index][m], 4, item.code, marker);
        out += IntCell(r.integer[item.index + 1][m], 4, 999, marker);
        break;
    }
  }
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string StationAndCropHeaderCells() {
  return "\"01=Estaci\xA2"
         "n (localidad)" +
         std::string(47, ' ') + "\",\"Cultivo\"";
}

TemperatureRating RateTemperature(const std::array<double, 10>& ctmax_table,
                                  const std::array<double, 10>& ctmin_table,
                                  double x, double y) {
  auto score = [](const std::array<double, 10>& t, double v) {
    for (int s = 0; s < 5; ++s)
      if (v <= t[s] || v >= t[9 - s]) return s;
    return 5;
  };
  TemperatureRating r;
  r.ctmax = score(ctmax_table, x);
  r.ctmin = score(ctmin_table, y);
  r.it = r.ctmax + r.ctmin;
  return r;
}

double MonthlyDegreeDays(int days_in_month, double base_temperature,
                         double tmed) {
  // degree days = (degrees C above the base) x days
  return tmed > base_temperature ? (tmed - base_temperature) * days_in_month
                                 : 0;
}

double DaMotaMonthlyChillHours(double tmed) {
  if (tmed == 99) return 99;
  double hours =
      485.1 - 28.52 * tmed;  // hours below 7 C in the month, tmed in C
  return hours > 0 ? hours : 0;
}

void ReadStationMonths(const std::string& path, StationMonths* station) {
  stationdb::ReadStationClimateFile(path, &station->record);
  const stationdb::StationRecord& r = station->record;
  station->name = stationdb::ReplaceChar(r.name, ',', ' ');
  if (station->name.size() < 70)
    station->name.append(70 - station->name.size(), ' ');
  std::string org = stationdb::ReplaceChar(r.organisation, ',', ' ');
  if (org.size() < 20) org.append(20 - org.size(), ' ');
  org = stationdb::UpperCaseCopy(org);
  if (org.find("ORG.") != std::string::npos) org.erase(0, 5);
  station->organisation = org;
  station->latitude = stationdb::DecimalDegrees(r.lat_deg, r.lat_min);
  station->longitude = stationdb::DecimalDegrees(r.lon_deg, r.lon_min);
}

std::string StationItemHeader(const stationdb::VariableFlags& flags,
                              bool with_organisation) {
  std::string out;
  for (int item = 2; item <= 9; ++item)
    if (FlagSet(flags[item]) && (item != 7 || with_organisation))
      out += kStationItemHeaders[item];
  return out;
}

std::string StationItemCells(const StationMonths& s,
                             const stationdb::VariableFlags& flags,
                             const std::string& marker,
                             bool with_organisation) {
  const stationdb::StationRecord& r = s.record;
  std::string out;
  if (FlagSet(flags[2]))
    out +=
        IntCell(r.lat_deg, 4, 999, marker) + IntCell(r.lat_min, 4, 999, marker);
  if (FlagSet(flags[3])) out += RealCell(s.latitude, 6, 2, 999, marker);
  if (FlagSet(flags[4]))
    out +=
        IntCell(r.lon_deg, 4, 999, marker) + IntCell(r.lon_min, 4, 999, marker);
  if (FlagSet(flags[5])) out += RealCell(s.longitude, 6, 2, 999, marker);
  if (FlagSet(flags[6]))
    out += IntCell(static_cast<long long>(r.altitude), 6, 9999, marker);
  if (FlagSet(flags[7]) && with_organisation)
    out += Quoted(s.organisation) + ",";
  if (FlagSet(flags[8])) out += IntCell(r.first_year, 6, 9999, marker);
  if (FlagSet(flags[9])) out += IntCell(r.last_year, 6, 9999, marker);
  return out;
}

std::string ItemLegendLines(const stationdb::VariableFlags& flags) {
  std::string out;
  for (int item = 2; item <= 49; ++item) {
    if (!FlagSet(flags[item])) continue;
    std::string_view caption = stationdb::kVariableCaptions[item];
    while (!caption.empty() && caption.back() == ' ') caption.remove_suffix(1);
    std::string line =
        (item < 10 ? "0" : "") + IntText(item) + " = " + std::string(caption);
    if (line.size() < 54) line.append(54 - line.size(), ' ');
    out += line + "\r\n";
  }
  return out;
}

std::string ThermalHeader(const stationdb::VariableFlags& flags) {
  std::string out = StationItemHeader(flags, true) + "   MES,";
  for (const MonthItem& item : kMonthItems)
    if (FlagSet(flags[item.item])) out += item.header;
  return out + " ctmax, ctmin,    it,   gd1,   Hfr," +
         StationAndCropHeaderCells() + "\r\n";
}

std::string WriteThermalRows(const StationMonths& station,
                             const CropRecord& crop,
                             const stationdb::VariableFlags& flags,
                             const std::string& marker) {
  const stationdb::StationRecord& r = station.record;
  const std::string items = StationItemCells(station, flags, marker, true);
  const std::string tail =
      ",\"" + station.name + "\",\"" + crop.name + "\"\r\n";
  const std::string missing = PadText(marker, 6);
  std::string out;
  out.reserve(12 * (items.size() + tail.size() + 400));
  for (int m = 1; m <= 12; ++m) {
    out += items;
    out += IntText(m, 6);
    out += ',';
    AppendMonthItemCells(out, r, m, flags, marker);
    const double tmax = r.real[stationdb::kTmax][m];
    const double tmin = r.real[stationdb::kTmin][m];
    const double tmed = r.real[stationdb::kTmed][m];
    if (tmax == 99 || tmin == 99) {
      out += missing + "," + missing + "," + missing + ",";
    } else {
      TemperatureRating t = RateTemperature(crop.ctmax, crop.ctmin, tmax, tmin);
      // A computed value that is not finite (extreme inputs) is the marker.
      out += RealText(t.ctmax, 6, 1, marker) + "," +
             RealText(t.ctmin, 6, 1, marker) + "," +
             RealText(t.it, 6, 1, marker) + ",";
    }
    if (tmed == 99) {
      out += missing + "," + missing;
    } else {
      out += RealText(MonthlyDegreeDays(kDaysInMonth[m - 1],
                                        crop.base_temperature, tmed),
                      6, 1, marker) +
             "," + RealText(DaMotaMonthlyChillHours(tmed), 6, 1, marker);
    }
    out += tail;
  }
  return out;
}

std::string ThermalLegend(const stationdb::VariableFlags& flags) {
  return ItemLegendLines(flags) +
         "ctmax=Calificacion Por Temperatura M\xE1xima\r\n"
         "ctmin=Calificacion Por Temperatura M\xEDnima\r\n"
         "it=Valor del Indice de temperatura\r\n"
         "gd1=Grados D\xED"
         "as de desarrollo\r\n"
         "hfr=Horas Frio Mensual por Metodo de Damota\r\n"
         "\"01 = Estaci\xA2"
         "n (localidad)\"\r\n"
         "\"Cultivo\"\r\n";
}

}  // namespace sirvela::cropclim
