/*
 * Holds one table that turns an item number from 1 to 49 into the caption text for that item,
 * shared by each source file that includes it.
 */
#ifndef SIRVELA_STATIONDB_CORE_VARIABLES_H_
#define SIRVELA_STATIONDB_CORE_VARIABLES_H_

// The 49 selectable items of a station. Captions keep their trailing blanks.

#include <string_view>

namespace sirvela::stationdb {

// The position is the item number, so a caption added or moved in the middle renumbers those after
// it: 24 is total precipitation, 25 its maximum, 26 the date of that maximum. A hex escape takes
// in every hex digit that follows, so the literal is closed after it; the adjacent pieces join
// into one element, not two. Those characters are single bytes, not UTF-8, and re-encoding them
// would change the caption's length.
inline constexpr std::string_view kVariableCaptions[50] = {
    "",  // items are numbered from 1
    "Estaci\xA2"
    "n",
    "LATITUD (GRA,MIN)",
    "LATITUD (DECIMAL)",
    "LONGITUD (GRA,MIN)",
    "LONGITUD (DECIMAL)",
    "ALTURA            ",
    "ORGANIZACION     ",
    "A\xA5"
    "O_INICIAL       ",
    "A\xA5"
    "O_FINAL         ",
    "TEMP. MAX. EXTREMA",
    "FECHA DE TEMP. MAX. EXTREMA",
    "TEMP. MAX. PROM.           ",
    "TEMP. MED. (AMBIENTE)      ",
    "TEMP. MIN. PROM.           ",
    "TEMP. MIN. EXTREMA",
    "FECHA DE TEMP. MIN. EXTREMA",
    "TEMP. MIN. EXTREMA A INTEMP.",
    "FECHA DE TEMP. MIN. EXTREMA A INTEMP.",
    "OSCILACION",
    "TEMP. BULBO HUMEDO",
    "HUMEDAD RELATIVA ",
    "EVAPORACION TOTAL ",
    "TENSION MEDIA DE VAPOR",
    "PRECIPITACION (PPT) TOTAL",
    "PPT MAXIMA",
    "FECHA DE PPT MAXIMA",
    "PPT MAX. EN 24 HORAS",
    "FECHA DE PPT MAX. EN 24 HORAS",
    "PPT MAX. EN 1 HORA",
    "FECHA DE PPT MAX. EN 1 HORA",
    "PPT MINIMA",
    "FECHA DE PPT MINIMA",
    "HORAS DE BRILLO SOLAR TOTAL",
    "PRESION MEDIA ",
    "VISIBILIDAD DOMINANTE",
    "NUMERO (NUM.) DE DIAS CON LLUVIA APRECIABLE",
    "NUM. DE DIAS CON LLUVIA INAPRECIABLE",
    "NUM. DE DIAS DESPEJADOS",
    "NUM. DE DIAS MEDIO NUBLADOS",
    "NUM. DE DIAS NUBLADO/CERRADO",
    "NUM. DE DIAS CON ROCIO       ",
    "NUM. DE DIAS CON GRANIZO       ",
    "NUM. DE DIAS CON HELADA       ",
    "NUM. DE DIAS CON TORM. ELECT. ",
    "NUM. DE DIAS CON NIEBLA       ",
    "NUM. DE DIAS CON NEVADA       ",
    "RADIACION GLOBAL",
    "EVAPOTRANSPIRACION TOTAL",
    "PRECIPITACION EFECTIVA",
};

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_VARIABLES_H_
