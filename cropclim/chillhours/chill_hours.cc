/*
 * Turns a station's monthly tmed into winter chill hours by three methods and sets them against a
 * crop's requirement in one CSV row. ComputeWinterChill does the arithmetic and WriteChillHoursRow
 * formats its result. A missing input travels through as 99 and comes out as the marker text.
 * Header, row and legend are built separately, so they need the same flags, and a column changed
 * in one must be changed in the others.
 */
#include "cropclim/chillhours/chill_hours.h"

#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim::chillhours {

using stationdb::IntText;
using stationdb::IsMissing;
using stationdb::kMissing99;
using stationdb::PadText;
using stationdb::RealText;

WinterChill ComputeWinterChill(const StationMonths& station) {
  const auto& tmed = station.record.real[stationdb::kTmed];
  WinterChill w;
  double hfr[13];
  // Index 0 stays unused so that m is the month number. A missing tmed has to come back as 99,
  // because the test below looks at hfr, not at tmed.
  for (int m = 1; m <= 12; ++m) hfr[m] = DaMotaMonthlyChillHours(tmed[m]);
  // No partial sum: one missing month of the four voids damota.
  if (!IsMissing(hfr[1], kMissing99) && !IsMissing(hfr[2], kMissing99) &&
      !IsMissing(hfr[11], kMissing99) && !IsMissing(hfr[12], kMissing99))
    w.damota = hfr[1] + hfr[2] + hfr[11] + hfr[12];
  if (!IsMissing(tmed[1], kMissing99) && !IsMissing(tmed[12], kMissing99))
    w.temde = (tmed[1] + tmed[12]) / 2;
  // Not clamped at zero: temde 5.5 gives 1440.1 hours, and above about 16.3 C the result is
  // negative.
  if (!IsMissing(w.temde, kMissing99))
    w.weinberger = 2170.44 - 132.79 * w.temde;  // hours, temde in C
  if (!IsMissing(w.damota, kMissing99) && !IsMissing(w.weinberger, kMissing99))
    w.romo = (w.damota + w.weinberger) / 2;
  return w;
}

std::string ChillHoursHeader(const stationdb::VariableFlags& flags) {
  return StationItemHeader(flags, false) +
         " Temde,hfrCul,chillhoursda,compar1,cu,hrf2we,compar2,cu,hfr3ro,"
         "compar3,cu," +
         StationAndCropHeaderCells() + "\r\n";
}

std::string WriteChillHoursRow(const StationMonths& station,
                               const CropRecord& crop,
                               const stationdb::VariableFlags& flags,
                               const std::string& marker) {
  const WinterChill w = ComputeWinterChill(station);
  const double required = crop.required_chill_units;
  std::string out;
  out.reserve(256);
  AppendStationItemCells(&out, station, flags, marker, false);
  // A computed value that is not finite (extreme inputs) is the marker.
  auto cell = [&out, &marker](double value, int width) {
    if (IsMissing(value, kMissing99)) {
      stationdb::AppendPadText(&out, marker, width);
    } else {
      stationdb::AppendRealText(&out, value, width, 1, marker);
    }
    out += ',';
  };
  cell(w.temde, 6);
  // Written without cell(), which would turn a requirement of exactly 99 into the marker.
  stationdb::AppendRealText(&out, required, 6, 1, marker);
  out += ',';
  for (double v : {w.damota, w.weinberger, w.romo}) {
    if (IsMissing(v, kMissing99)) {
      // v is missing, so both cells show the marker; flag 9 keeps this case apart from 0 (not met)
      // and 1 (met).
      cell(v, 6);
      cell(v, 7);
      out += " 9,";
    } else {
      cell(v, 6);
      // Bypasses cell() too: 949.0 hours against 850 leave 99.0, a real difference and not a
      // missing one.
      stationdb::AppendRealText(&out, v - required, 7, 1, marker);
      out += ',';
      stationdb::AppendIntText(&out, v >= required ? 1 : 0, 2);
      out += ',';
    }
  }
  stationdb::AppendQuotedCell(&out, station.name);
  // AppendQuotedCell has already put the comma after the station name; the crop is the last cell.
  out += '"';
  out += crop.name;
  out += "\"\r\n";
  return out;
}

std::string ChillHoursLegend(const stationdb::VariableFlags& flags) {
  const std::string cu =
      "cu     = Se cumplen los requerimientos de Horas Fr\xED"
      "o del Cultivo? 0=no, 1=S\xED\r\n";
  return ItemLegendLines(flags) +
         "Temde  = Temperatura Promedio de Diciembre y Enero                   "
         "     \r\n"
         "hfrCul = Horas Fr\xED"
         "o Requeridas por el Cultivo                             \r\n"
         "chillhoursda = Horas Frio Total (Invierno) por el metodo de Damota   "
         "           \r\n"
         "compar1= Comparacion HfrDamota-HfrCultivo,                           "
         "     \r\n" +
         cu +
         "hrf2we = Horas Frio Total (Invierno) por el metodo de Weinberger     "
         "     \r\n"
         "compar2= Comparacion HfrWeinberger-HfrCultivo,                       "
         "     \r\n" +
         cu +
         "hfr3ro = Horas Frio Total (Invierno) por el metodo de Romo           "
         "     \r\n"
         "compar3= Comparacion HfrRomo-HfrCultivo,                             "
         "     \r\n" +
         cu +
         "\"01 = Estaci\xA2"
         "n (localidad)\"\r\n\"Cultivo\"\r\n";
}

}  // namespace sirvela::cropclim::chillhours
