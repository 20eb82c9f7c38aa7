/*
 * Writes the CSV header, the twelve month rows and the legend of a station's thermal report for
 * one crop. One table of month items drives both the header and the cells, so a selected flag adds
 * its columns to both. After those come five computed cells that no flag controls: three
 * temperature ratings, degree days and chill hours. Missing temperatures, and results that are not
 * finite, show as the caller's marker.
 */
#include "cropclim/thermeff/thermal.h"

#include "stationdb/climate/calendar.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::thermeff {

using stationdb::AppendIntText;
using stationdb::AppendNumberCell;
using stationdb::AppendRealText;
using stationdb::FlagSet;
using stationdb::IsMissing;
using stationdb::kDaysInMonth;
using stationdb::kMissing99;
using stationdb::PadText;

namespace {

// A month item of thermeff's rows: one real, one integer, or a day and year
// pair.
enum class CellKind { kReal, kYear, kDate };
// Ties a flag number to its header text, its field in the station record and its format.
// `decimals` counts for real cells only; the integer cells are written with -1 instead.
struct MonthItem {
  int item;
  const char* header;
  CellKind kind;
  int index;  // RealSeries, or IntField (the day field of a date pair)
  int decimals;
  int code;  // missing code (of the day for a date pair; the year's is 999)
};

// Table order is column order. The size must equal the number of rows: a row taken out with 40
// left in place would leave a zeroed item at the end, with flag 0 and a null header that
// ThermalHeader could append.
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

// Appends the selected month cells of month m to *out; the reals, the bulk of
// a station's twelve rows, are formatted in place.
void AppendMonthItemCells(std::string& out, const stationdb::StationRecord& r,
                          int m, const stationdb::VariableFlags& flags,
                          const std::string& marker) {
  for (const MonthItem& item : kMonthItems) {
    if (!FlagSet(flags[item.item])) continue;
    switch (item.kind) {
      case CellKind::kReal:
        AppendNumberCell(&out, r.real[item.index][m], 6, item.decimals,
                         item.code, marker);
        break;
      case CellKind::kYear:
        AppendNumberCell(&out, r.integer[item.index][m], 4, -1, item.code,
                         marker);
        break;
      case CellKind::kDate:  // the year field follows the day field
        // The day is tested against the item's code, 99, and the year against 999, so one can show
        // the marker while the other has a value.
        AppendNumberCell(&out, r.integer[item.index][m], 4, -1, item.code,
                         marker);
        AppendNumberCell(&out, r.integer[item.index + 1][m], 4, -1, 999,
                         marker);
        break;
    }
  }
}

}  // namespace

// The order must follow WriteThermalRows: station items, month, selected month items, the five
// computed cells, then station and crop names. Both pass `true` for the station items, which keeps
// those columns in step.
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
  std::string items;
  // The station cells do not change with the month, so they are formatted once and copied into the
  // twelve rows.
  AppendStationItemCells(&items, station, flags, marker, true);
  // Starts with the comma that closes the chill hours cell, which is written without one.
  const std::string tail =
      ",\"" + station.name + "\",\"" + crop.name + "\"\r\n";
  const std::string missing = PadText(marker, 6);
  std::string out;
  // The 400 is a rough allowance per row for the month cells; longer rows only make the string
  // grow again.
  out.reserve(12 * (items.size() + tail.size() + 400));
  // The record's month arrays are read from index 1, while kDaysInMonth starts at 0 and is read at
  // m - 1.
  for (int m = 1; m <= 12; ++m) {
    out += items;
    AppendIntText(&out, m, 6);
    out += ',';
    AppendMonthItemCells(out, r, m, flags, marker);
    const double tmax = r.real[stationdb::kTmax][m];
    const double tmin = r.real[stationdb::kTmin][m];
    const double tmed = r.real[stationdb::kTmed][m];
    // A computed value that is not finite (extreme inputs) is the marker.
    auto real_cell = [&](double value) {
      AppendRealText(&out, value, 6, 1, marker);
      out += ',';
    };
    // One missing temperature of the two blanks all three ratings, since RateTemperature takes
    // both. The mean is tested on its own further down, so a row can have ratings without degree
    // days, or the reverse.
    if (IsMissing(tmax, kMissing99) || IsMissing(tmin, kMissing99)) {
      for (int k = 0; k < 3; ++k) out.append(missing).append(",");
    } else {
      TemperatureRating t = RateTemperature(crop.ctmax, crop.ctmin, tmax, tmin);
      real_cell(t.ctmax);
      real_cell(t.ctmin);
      real_cell(t.it);
    }
    if (IsMissing(tmed, kMissing99)) {
      out.append(missing).append(",").append(missing);
    } else {
      real_cell(
          MonthlyDegreeDays(kDaysInMonth[m - 1], crop.base_temperature, tmed));
      AppendRealText(&out, DaMotaMonthlyChillHours(tmed), 6, 1, marker);
    }
    out += tail;
  }
  return out;
}

std::string ThermalLegend(const stationdb::VariableFlags& flags) {
  // The literal is broken after \xED because the letter a that follows is a hex digit and would be
  // taken into the escape.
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

}  // namespace sirvela::cropclim::thermeff
