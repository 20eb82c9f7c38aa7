/*
 * Formats a classified station as a fixed block of text rows and runs the steps that lead to it.
 * ClassifyStation fills the record from the station file, classifies it, adds the crop text and
 * hands it to ClassificationBlockText, which reads the record without changing it. Number and
 * order of the rows do not depend on the values, so a result no rule gave shows as an empty field
 * or a zero.
 */
#include "cropclim/zoneclass/classification_block.h"

#include "stationdb/core/text.h"

namespace sirvela::cropclim::zoneclass {

using stationdb::IntText;
using stationdb::RealText;

std::string ClassificationBlockText(const PapadakisRecord& r) {
  std::string out;
  // The comma after the label belongs to the row format, so callers pass just the fields that
  // follow it.
  auto line = [&](std::string_view label, const std::string& rest) {
    out.append(label);
    out += ',';
    out += rest;
    out += "\r\n";
  };
  auto quoted = [](const std::string& text) { return '"' + text + '"'; };
  line("ESTACION =", quoted(r.station_name));
  line("Latitud  =", RealText(r.latitude, 8, 2));
  line("Longitud =", RealText(r.longitude, 8, 2));
  line("Altitud   =", IntText(r.altitude, 8));
  static constexpr const char* kMonthLabels[12] = {
      "1  = ", "2  = ", "3  = ", "4  = ", "5  = ", "6  = ",
      "7  = ", "8  = ", "9  = ", "10 = ", "11 = ", "12 = "};
  for (int m = 0; m < 12; ++m) {
    // Both letters keep their field even when empty: G and w for January give "1  = ,G,w,", and
    // without a thermal letter "1  = ,,w,".
    line(kMonthLabels[m],
         r.thermal_letter[m] + "," + r.humidity_letter[m] + ",");
  }
  line("FORMULA TERMICA ANUAL   = ", r.thermal_formula + ",");
  line("FORMULA HIDRICA ANUAL   = ", r.humidity_formula + ",");
  line("FORMULA CLIMATICA ANUAL = ", r.climatic_formula + ",");
  line("No. DE MESES SIN HELADAS PROMEDIO         = ",
       RealText(r.frost_average.months, 7, 1) + ",");
  line("DIA JULIANO FINAL DE LA HELADA PROMEDIO   = ",
       IntText(r.frost_average.end_day, 7));
  line("DIA JULIANO INICIAL DE LA HELADA PROMEDIO = ",
       IntText(r.frost_average.start_day, 7));
  line("No. DE MESES SIN HELADAS DISPONIBLE         = ",
       RealText(r.frost_available.months, 7, 1));
  line("DIA JULIANO FINAL DE LA HELADA DISPONIBLE   = ",
       IntText(r.frost_available.end_day, 7));
  line("DIA JULIANO INICIAL DE LA HELADA DISPONIBLE = ",
       IntText(r.frost_available.start_day, 7));
  line("No. DE MESES SIN HELADAS MINIMAS         = ",
       RealText(r.frost_minimum.months, 7, 1));
  line("DIA JULIANO FINAL DE LAS HELADA MINIMA   = ",
       IntText(r.frost_minimum.end_day, 7));
  line("DIA JULIANO INICIAL DE LAS HELADA MINIMA = ",
       IntText(r.frost_minimum.start_day, 7));
  line("CLIMA ANUAL    =",
       IntText(r.climate_group, 2) + "," + quoted(r.group_name));
  line("SUBCLIMA ANUAL =",
       RealText(r.subclimate_code, 8, 2) + "," + quoted(r.subclimate_name));
  line("RECOMENDACION DE CULTIVOS = ", quoted(r.crop_text));
  return out;
}

std::string ClassifyStation(stationdb::TextFile& station_file,
                            PapadakisRecord& record) {
  // The reset has to precede the reading, or it would wipe the station data. After that each step
  // uses what the one before left in the record: the classifier needs the monthly quantities, the
  // crop text the subclimate code.
  record = PapadakisRecord{};
  PapadakisMonthly(station_file, record);
  ClassifyPapadakis(record);
  record.crop_text = CropRecommendation(record.subclimate_code);
  return ClassificationBlockText(record);
}

}  // namespace sirvela::cropclim::zoneclass
