/*
 * Builds the climate normals report of one station as a single string of CR LF lines.
 * NormalsReportText writes the heading block and then goes through a constant table of report
 * lines; for each it appends the label and lets the line's kind choose the row writer. The writers
 * append to the caller's string and take months 1 to 12 and the yearly figure from slots 1 to 13
 * of a series. A value equal to its missing code comes out as blanks, with the separators kept.
 */
#include "stationdb/stationsheet/stationsheet.h"

#include "stationdb/core/text.h"

namespace sirvela::stationdb::stationsheet {

namespace {

constexpr char kBlankLine[] = "     ";
constexpr char kRuleLine[] =
    "-----------------------------,------,-------,--------,--------,--------,"
    "--------,--------,--------,---- ---,--------,--------,--------,--------,"
    "-------------";
// The byte A5 goes into the report as it stands: it is the capital N with tilde of the DOS code
// pages 437 and 850, not of Latin-1.
constexpr char kColumnHeader[] =
    "PARAMETROS                   ,  A\xA5"
    "OS,    ENE,     FEB,     MAR,     ABR,     MAY,     JUN,     JUL,     "
    "AGO,     SEP,     OCT,     NOV,     DIC,        ANUAL";

enum class LineKind { kHeading, kValue, kDayYear, kYear };

// One line of the table: a heading literal, or a label and the row writer's
// series (a value series with its missing code and decimals, the day and year
// fields of a date, or the year field of a dated extreme, with its month on
// the extreme-month line).
struct ReportLine {
  // Decides which fields below are read: a value line uses series, code and decimals, a day and
  // year line the last three, a year line the last two. The others stay 0 and are not looked at.
  LineKind kind;
  // Appended without a test, so it must not be null. An entry missing from kReportLines would be
  // zero-filled, a heading with a null label.
  const char* label;
  int series = 0;
  int code = 0;
  int decimals = 0;
  int day_field = 0;
  int year_field = 0;
  int extreme_month = 0;
};

constexpr ReportLine Heading(const char* label) {
  return {LineKind::kHeading, label};
}
constexpr ReportLine Value(const char* label, int series, int code,
                           int decimals) {
  return {LineKind::kValue, label, series, code, decimals};
}
constexpr ReportLine DayYear(const char* label, int day_field, int year_field,
                             int extreme_month) {
  // The values go by position: the three zeros fill series, code and decimals. A field added in
  // the middle of ReportLine would shift the ones after it.
  return {LineKind::kDayYear, label,        0, 0, 0, day_field,
          year_field,         extreme_month};
}
constexpr ReportLine Year(const char* label, int year_field,
                          int extreme_month) {
  // Four zeros here, since a dated extreme without a day leaves day_field unused too.
  return {LineKind::kYear, label, 0, 0, 0, 0, year_field, extreme_month};
}

// Both date labels fill 29 characters and a comma, the width of the value labels and of the first
// header column.
constexpr char kDayYearLabel[] =
    "  - FECHA (DIA/A\xA5"
    "O)          ,";
constexpr char kYearLabel[] =
    "  - FECHA (A\xA5"
    "O)              ,";

// The missing codes are the report's own (vapour pressure is tested against
// 99 here).
constexpr ReportLine kReportLines[49] = {
    Heading("---TEMPERATURAS----------,"),
    Value(" MAXIMA EXTREMA              ,", kTmaxe, 99, 1),
    DayYear(kDayYearLabel, kFtmaxeDay, kFtmaxeYear, kMonthTmaxe),
    Value(" PROMEDIO DE MAXIMA          ,", kTmax, 99, 1),
    Value(" BULBO SECO=AMBIENTE=MEDIA   ,", kTmed, 99, 1),
    Value(" PROMEDIO DE MINIMA          ,", kTmin, 99, 1),
    Value(" MINIMA EXTREMA              ,", kTmine, 99, 1),
    DayYear(kDayYearLabel, kFtmineDay, kFtmineYear, kMonthTmine),
    Value(" MINIMA A LA INTEMPERIE      ,", kTmini, 99, 1),
    DayYear(kDayYearLabel, kFtminiDay, kFtminiYear, kMonthTmini),
    Value(" OSCILACION                  ,", kOsc, 99, 1),
    Heading("---HUMEDAD---------------,"),
    Value(" TEMPERATURA BULBO HUMEDO    ,", kTbh, 99, 1),
    Value(" HUMEDAD RELATIVA MEDIA      ,", kHrm, 999, 1),
    Value(" EVAPORACION TOTAL           ,", kEv, 9999, 1),
    Value(" TENSION MEDIA DE VAPOR      ,", kTmvap, 99, 1),
    Heading("---PRECIPITACION---------,"),
    Value(" TOTAL                       ,", kPpt, 9999, 1),
    Value(" MAXIMA                      ,", kPptmax, 9999, 1),
    Year(kYearLabel, kPptmaxYear, kMonthPptmax),
    Value(" MAXIMA EN 24 HORAS          ,", kMaxMes24, 999, 1),
    DayYear(kDayYearLabel, kMax24Day, kMax24Year, kMonthMax24),
    Value(" MAXIMA EN 1  HORA           ,", kMax1h, 999, 1),
    DayYear(kDayYearLabel, kMax1hDay, kMax1hYear, kMonthMax1h),
    Value(" MINIMA                      ,", kMin, 99, 1),
    Year(kYearLabel, kMinYear, kMonthMin),
    Heading("-------------------------,"),
    Value("TOTAL HORAS INSOLACION       ,", kHbs, 9999, 1),
    Value("PRESION MEDIA EN LA ESTACION ,", kPres, 9999, 1),
    Value("VISIBILIDAD DOMINANTE        ,", kVisd, 99, 0),
    Heading("-------------------------,"),
    Heading("FRECUENCIA DE ELEMENTOS Y,"),
    Heading("FENOMENOS ESPECIALES     ,"),
    Heading("-------------------------,"),
    Value("NUM. DIAS CON LLUVIA APREC.  ,", kNdlla, 99, 2),
    Value("NUM. DIAS CON LLUVIA INAP.   ,", kNdina, 99, 2),
    Value("NUM. DIAS DESPEJADOS.        ,", kNdd, 99, 2),
    Value("NUM. DIAS MEDIO NUBLADOS.    ,", kNdmn, 99, 2),
    Value("NUM. DIAS NUBLADO/CERRADO.   ,", kNdn, 99, 2),
    Value("NUM. DIAS CON ROCIO.         ,", kNdroc, 99, 2),
    Value("NUM. DIAS CON GRANIZO.       ,", kNdgra, 99, 2),
    Value("NUM. DIAS CON HELADA.        ,", kNdhel, 99, 2),
    Value("NUM. DIAS CON TORM. ELEC.    ,", kNdtel, 99, 2),
    Value("NUM. DIAS CON NIEBLA.        ,", kNdnie, 99, 2),
    Value("NUM. DIAS CON NEVADA.        ,", kNdnev, 99, 2),
    Heading("--VARIABLES ESTIMADAS----,"),
    Value(" RADIACION GLOBAL            ,", kRg, 9999, 1),
    Value(" EVAPOTRANSPIRACION TOTAL    ,", kEto, 9999, 1),
    Value(" PRECIPITACION EFECTIVA      ,", kPe, 9999, 1),
};

// A day, a month or a minute: blanks for `code`, "0" and the digit up to 9,
// otherwise width 2.
std::string TwoDigits(int value, int code, const std::string& blank) {
  if (IsMissing(value, code)) return PadText(blank, 2);
  // 7 gives "07", while 12 falls through and gives "12". There is no lower bound, so values are
  // expected from 0 up.
  if (value <= 9) return std::string("0").append(IntText(value));
  return IntText(value, 2);
}

// An integer in `width`, or the blank text when it is the missing code.
std::string IntOrBlank(long long value, long long code, int width,
                       const std::string& blank) {
  return IsMissing(value, code) ? PadText(blank, width) : IntText(value, width);
}

// A year of a date: all its digits (width 2), blanks when 999.
std::string DateYear(int year, const std::string& blank) {
  // Width 2 is a minimum: 1985 keeps its four digits, while a missing year takes up only two
  // blanks.
  return IntOrBlank(year, 999, 2, blank);
}

void Line(std::string* out, const std::string& text) {
  *out += text;
  *out += "\r\n";
}

// Degrees, minutes and altitude are each tested on their own, so a missing one is blanked without
// hiding the rest.
void CoordinatesLine(std::string* out, const StationRecord& r,
                     const std::string& blank) {
  std::string lon_deg;
  if (IsMissing(r.lon_deg, kMissing999)) {
    lon_deg = PadText(blank, 3);
  } else if (r.lon_deg <= 99) {
    // Brings two-digit degrees to the three places of the field: 99 gives "099", and 102 takes the
    // branch below.
    lon_deg = std::string("0").append(IntText(r.lon_deg, 2));
  } else {
    lon_deg = IntText(r.lon_deg, 3);
  }
  // The altitude is cut to a whole number first, so a fraction is dropped and the missing test
  // compares integers.
  Line(out, "     ,     ,  LATITUD (N) ," +
                IntOrBlank(r.lat_deg, 999, 2, blank) + ",-," +
                TwoDigits(r.lat_min, 999, blank) + "        ,LONGITUD (W) ," +
                lon_deg + ",-," + TwoDigits(r.lon_min, 999, blank) +
                "         ,ALTITUD   ," +
                IntOrBlank(static_cast<long long>(r.altitude), 9999, 7, blank) +
                "," + "    ,MSNM");
}

}  // namespace

// Writes years of data in width 6, twelve months in width 8 and the yearly figure in width 12,
// each with a comma: 7 + 108 + 13 = 128 characters before CR LF when no value outgrows its field.
// The count of years has its own missing code, 999; `code` is for the series values alone.
void WriteValueRow(std::string* out, const std::string& blank, int code,
                   int decimals, const StationRecord& r, int series) {
  const auto& v = r.real[series];
  *out += IntOrBlank(r.years[series], 999, 6, blank);
  *out += ',';
  // Slot 0 is not printed; slot 13, the yearly figure, follows the loop because it is wider.
  for (int m = 1; m <= 12; ++m) {
    *out +=
        IsMissing(v[m], code) ? PadText(blank, 8) : RealText(v[m], 8, decimals);
    *out += ',';
  }
  *out += IsMissing(v[13], code) ? PadText(blank, 12)
                                 : RealText(v[13], 12, decimals);
  *out += ",\r\n";
}

// A month with day 5 and year 1985 gives "05/1985,  "; with both missing the slash and comma
// remain between blanks. The last field has three parts, such as "05/08/1985": day and year come
// from slot 13, but the month comes from extreme_month, because the yearly extreme may fall in any
// month.
void WriteDayYearRow(std::string* out, const std::string& blank,
                     const StationRecord& r, int day_field, int year_field,
                     int extreme_month) {
  const auto& day = r.integer[day_field];
  const auto& year = r.integer[year_field];
  *out += "         ,";
  for (int m = 1; m <= 12; ++m) {
    *out +=
        TwoDigits(day[m], 99, blank) + "/" + DateYear(year[m], blank) + ",  ";
  }
  *out += TwoDigits(day[13], 99, blank) + "/" +
          TwoDigits(r.extreme_month[extreme_month], 99, blank) + "/" +
          DateYear(year[13], blank) + "\r\n";
}

// For extremes dated by year alone: each month holds a year in width 8, and the last field is
// month and year, such as "08/1985", the month again from extreme_month.
void WriteYearRow(std::string* out, const std::string& blank,
                  const StationRecord& r, int year_field, int extreme_month) {
  const auto& year = r.integer[year_field];
  *out += "      ,";
  for (int m = 1; m <= 12; ++m) {
    *out += IntOrBlank(year[m], 999, 8, blank);
    *out += ',';
  }
  *out += "       " + TwoDigits(r.extreme_month[extreme_month], 99, blank) +
          "/" + DateYear(year[13], blank) + "\r\n";
}

std::string NormalsReportText(const StationRecord& r) {
  // The report leaves every missing value blank.
  const std::string blank;
  std::string out;
  // Room taken up front to spare regrowing during the many appends; a longer text still fits, as
  // the string grows.
  out.reserve(8192);
  for (int i = 0; i < 3; ++i) Line(&out, kBlankLine);
  Line(&out, "     ,    ,    ,      , SIRVELA,  CLIMATOLOGICAS");
  // "OBS" counts wherever it stands in the key, in capitals only. The std::string is needed
  // because two character pointers cannot be added.
  Line(&out, std::string("     ,    ,    ,      ") +
                 (r.key.find("OBS") != std::string::npos ? "OBSERVATORIO : ,"
                                                         : "ESTACION     : ,") +
                 r.name);
  CoordinatesLine(&out, r, blank);
  // The period's years use 9999 as missing code, not the 999 of the dates in the rows, and each
  // end is blanked on its own.
  Line(&out, "   ,    ,     ,   PERIODO, GENERAL, DE DATOS, DESDE, " +
                 IntOrBlank(r.first_year, 9999, 7, blank) + "," + "    A ," +
                 IntOrBlank(r.last_year, 9999, 7, blank) + "," + "  ");
  Line(&out, kRuleLine);
  Line(&out, kColumnHeader);
  Line(&out, kRuleLine);
  // The order of the table is the order of the report. The label goes out without a line end, so
  // each branch below has to finish the line.
  for (const ReportLine& line : kReportLines) {
    out += line.label;
    // There is no default: a kind added to LineKind needs a case here, or its label would run into
    // the next line.
    switch (line.kind) {
      case LineKind::kHeading:
        out += "\r\n";
        break;
      case LineKind::kValue:
        WriteValueRow(&out, blank, line.code, line.decimals, r, line.series);
        break;
      case LineKind::kDayYear:
        WriteDayYearRow(&out, blank, r, line.day_field, line.year_field,
                        line.extreme_month);
        break;
      case LineKind::kYear:
        WriteYearRow(&out, blank, r, line.year_field, line.extreme_month);
        break;
    }
  }
  Line(&out, kRuleLine);
  for (int i = 0; i < 5; ++i) Line(&out, kBlankLine);
  return out;
}

}  // namespace sirvela::stationdb::stationsheet
