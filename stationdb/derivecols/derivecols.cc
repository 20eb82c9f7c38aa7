#include "stationdb/derivecols/derivecols.h"

#include <array>
#include <cmath>

#include "stationdb/climate/calendar.h"
#include "stationdb/climate/est_settings.h"
#include "stationdb/climate/formulas.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb::derivecols {

namespace {

using Column = std::array<double, 14>;  // 1..12 months, 13 the year

constexpr double kNoValue = NAN;

// Stores an estimate (Pe, ETo and Rg are written :8:1) unless it could not be
// made or could not be read back: a value that is not finite, or so large that
// its digits pass the read's token limit, keeps the value read.
void Store(double value, double* cell) {
  if (StationRealWritable(value, 1)) *cell = value;
}

double SumPresent(const Column& c) {
  double sum = 0;
  for (int m = 1; m <= 12; ++m)
    if (!IsMissing(c[m], kMissing9999)) sum += c[m];
  return sum;
}

std::string MethodLine(const char* head, int method, std::string_view text) {
  std::string line = head + IntText(method, 2) + " = ";
  line += text;
  return line;
}

void EstimatePe(StationRecord& r, const DeriveSettings& s) {
  const Column& ppt = r.real[kPpt];
  const Column& eto = r.real[kEto];
  const Column& ev = r.real[kEv];
  const Column& ndlla = r.real[kNdlla];
  Column& pe = r.real[kPe];
  for (int m = 1; m <= 12; ++m) {
    if (IsMissing(ppt[m], kMissing9999)) continue;
    double value = kNoValue;
    switch (s.pe_method) {
      case 0:
        value = PeBlaneyCriddle(ppt[m]);
        break;
      case 1:
        value = PeZieroldPalacios(ppt[m]);
        break;
      case 2:
        if (!IsMissing(eto[m], kMissing9999))
          value = PeOgroskyMockus(eto[m], ppt[m]);
        break;
      case 3:  // a pan evaporation of 0 is outside the formula: as if missing
        if (!IsMissing(ev[m], kMissing9999) && ev[m] > 0)
          value = PePrescottAnderson(ev[m], ppt[m]);
        break;
      case 4:
        // "metodo CP" stores the CP value its name promises; a month without
        // ETo or rain days keeps its Pe, as under the other methods.
        if (!IsMissing(eto[m], kMissing9999) &&
            !IsMissing(ndlla[m], kMissing99))
          value = PeCP(eto[m], ndlla[m], ppt[m]);
        break;
      default:  // 5 "No estimar", or a number that names no method
        break;
    }
    Store(value, &pe[m]);
  }
  Store(SumPresent(pe), &pe[13]);
}

void EstimateEto(StationRecord& r, const DeriveSettings& s, double latitude) {
  const Column& tmed = r.real[kTmed];
  const Column& hrm = r.real[kHrm];
  const Column& rg = r.real[kRg];
  const Column& ev = r.real[kEv];
  Column& eto = r.real[kEto];
  switch (s.eto_method) {
    case 0: {  // Thornthwaite: all twelve months or none
      bool complete = !IsMissing(latitude, kMissing999);
      for (int m = 1; m <= 12; ++m)
        complete = complete && !IsMissing(tmed[m], kMissing99);
      if (!complete) break;
      // A month at or below 0 C has no evapotranspiration and adds nothing to
      // the heat index, as in the published method.
      double heat_index = 0;
      for (int m = 1; m <= 12; ++m)
        if (tmed[m] > 0) heat_index += Power(tmed[m] / 5, 1.514);
      for (int m = 1; m <= 12; ++m) {
        if (tmed[m] <= 0) {
          eto[m] = 0;
          continue;
        }
        double length = kDaysInMonth[m - 1] *
                        DayLength(kFixedMidMonthDay[m - 1], latitude) / 357;
        Store(EtoThornthwaite(tmed[m], length, heat_index), &eto[m]);
      }
      break;
    }
    case 1:  // Turc, on Rg as the file holds it
      for (int m = 1; m <= 12; ++m)
        if (!IsMissing(tmed[m], kMissing99) &&
            !IsMissing(hrm[m], kMissing999) && !IsMissing(rg[m], kMissing9999))
          Store(EtoTurc(kDaysInMonth[m - 1], tmed[m], hrm[m], rg[m]), &eto[m]);
      break;
    case 2:  // Hargreaves; a humidity of 100 % or more is outside the formula
      if (IsMissing(latitude, kMissing999)) break;
      for (int m = 1; m <= 12; ++m) {
        if (IsMissing(tmed[m], kMissing99) || IsMissing(hrm[m], kMissing999) ||
            hrm[m] >= 100)
          continue;
        double ra =
            ExtraterrestrialRadiation(kFixedMidMonthDay[m - 1], latitude);
        Store(kDaysInMonth[m - 1] *
                  EtoHargreaves(ra, tmed[m], hrm[m], r.altitude),
              &eto[m]);
      }
      break;
    case 3:  // class A pan
      for (int m = 1; m <= 12; ++m)
        if (!IsMissing(ev[m], kMissing9999))
          Store(s.pan_factor * ev[m], &eto[m]);
      break;
    default:
      break;
  }
  Store(SumPresent(eto), &eto[13]);
}

// Rg of one month by the method, or NaN when its inputs are missing or
// outside the formula.
double RgOfMonth(const StationRecord& r, const DeriveSettings& s,
                 double latitude, int m) {
  double hbs = r.real[kHbs][m], hrm = r.real[kHrm][m],
         ndlla = r.real[kNdlla][m];
  double ndd = r.real[kNdd][m], ndmn = r.real[kNdmn][m], ndn = r.real[kNdn][m];
  double d = kDaysInMonth[m - 1];
  int day = kFixedMidMonthDay[m - 1];
  double sun = hbs / d;                          // n, hours a day
  double day_length = DayLength(day, latitude);  // N, hours
  double ra = ExtraterrestrialRadiation(day, latitude);
  bool sky_counts = !IsMissing(ndd, kMissing99) &&
                    !IsMissing(ndmn, kMissing99) && !IsMissing(ndn, kMissing99);
  switch (s.rg_method) {
    case 0:  // Prescott
      if (IsMissing(hbs, kMissing9999)) return kNoValue;
      return ra * (s.coef_a + s.coef_b * sun / day_length);
    case 1:  // Glover
      if (IsMissing(hbs, kMissing9999)) return kNoValue;
      return ra * (0.29 * CosDeg(latitude) + 0.52 * sun / day_length);
    case 2: {  // Reddy; a missing or zero humidity is outside the formula
      if (IsMissing(hbs, kMissing9999) || IsMissing(ndlla, kMissing99) ||
          IsMissing(hrm, kMissing999) || hrm <= 0)
        return kNoValue;
      double k = ReddyCoefficient(s.reddy_location, m);
      return (1 - 0.2 * ndlla / d) * (1 + 0.8 * sun / day_length) * 100 *
             (0.2 * day_length / (1 + 0.1 * latitude) + k * CosDeg(latitude)) /
             Power(hrm / 100, 0.5);
    }
    case 3: {  // Black; a month without clear, half-cloudy or cloudy days is
               // outside it
      if (!sky_counts) return kNoValue;
      double c = (0.1 * ndd + 0.5 * ndmn + 0.85 * ndn) / d;
      if (!(c > 0)) return kNoValue;
      return ra * (0.803 - 0.34 * c - 0.45 * Power(c, 2));
    }
    case 4: {  // Freere: clear, half-cloudy and cloudy days weigh 1, 3 and 7
      if (!sky_counts) return kNoValue;
      double sky = (ndd + 3 * ndmn + 7 * ndn) / d;
      return ra * (s.coef_a + s.coef_b * sky);
    }
    case 5: {  // Norero
      if (IsMissing(hbs, kMissing9999) || !sky_counts) return kNoValue;
      double c = (0.79 * ndd + 0.45 * ndmn + 0.25 * ndn) / d;
      double f = r.altitude > 360 ? 0.59 * Power(r.altitude, 0.09) : 1;
      return ra * (0.5 + 0.3 * CosDeg(latitude)) * f *
             (c + (1 - c) * sun / day_length);
    }
    default:
      return kNoValue;
  }
}

void EstimateRg(StationRecord& r, const DeriveSettings& s, double latitude) {
  Column& rg = r.real[kRg];
  // Every month or none: one month that cannot be estimated keeps the column.
  Column estimate = rg;
  bool complete = !IsMissing(latitude, kMissing999) && s.rg_method <= 5;
  for (int m = 1; m <= 12 && complete; ++m) {
    estimate[m] = RgOfMonth(r, s, latitude, m);
    complete = StationRealWritable(estimate[m], 1);
  }
  if (complete) rg = estimate;
  Store(SumPresent(rg) / 12, &rg[13]);  // a mean, always over 12
}

}  // namespace

DeriveSettings ReadDeriveSettings() {
  EstimationSettings e;
  ReadEstimationSettings(kEstimationSettingsPath, &e);
  return DeriveSettings{static_cast<std::uint8_t>(e.pe_method),
                        static_cast<std::uint8_t>(e.rg_method),
                        static_cast<std::uint8_t>(e.eto_method),
                        static_cast<std::uint8_t>(e.reddy_location),
                        e.pan_factor,
                        e.coef_a,
                        e.coef_b};
}

std::string EtoMethodLine(const DeriveSettings& s) {
  return MethodLine("Metodo Eto = ", s.eto_method, EtoMethodText(s.eto_method));
}
std::string PeMethodLine(const DeriveSettings& s) {
  return MethodLine("Metodo Pe = ", s.pe_method, PeMethodText(s.pe_method));
}
std::string RgMethodLine(const DeriveSettings& s) {
  return MethodLine("Metodo Rg = ", s.rg_method, RgMethodText(s.rg_method));
}

std::string EstimationLogHead(const DeriveSettings& s) {
  std::string head;
  // The method text and its line end go together: no text, no line end.
  auto method = [&head](const std::string& line, bool named) {
    head += line;
    if (named) head += "\r\n";
  };
  method(EtoMethodLine(s), !EtoMethodText(s.eto_method).empty());
  method(PeMethodLine(s), !PeMethodText(s.pe_method).empty());
  method(RgMethodLine(s), !RgMethodText(s.rg_method).empty());
  head += "Coeficiente = " + RealText(s.pan_factor, 2, 2) + "\r\n";
  head += "Coeficiente a(prescot) = " + RealText(s.coef_a, 2, 2) + "\r\n";
  head += "Coeficiente b(prescot) = " + RealText(s.coef_b, 2, 2) + "\r\n";
  return head;
}

void EstimateRecord(StationRecord* record, DeriveSettings* s) {
  StationRecord& r = *record;
  double latitude = DecimalLatitude(r);
  EstimatePe(r, *s);
  s->pan_factor = CheckedPanFactor(s->pan_factor);
  EstimateEto(r, *s, latitude);
  if (s->rg_method == 0 || s->rg_method == 4) {
    s->coef_a = CheckedCoefA(s->coef_a);
    s->coef_b = CheckedCoefB(s->coef_b);
  }
  EstimateRg(r, *s, latitude);
}

void EstimateStation(const std::string& input_path,
                     const std::string& output_path, DeriveSettings* settings) {
  StationRecord record;
  PresetStationRecord(&record);
  ReadStationClimateFile(input_path, &record, {.altitude_as_real = true});
  EstimateRecord(&record, settings);
  WriteStationClimateFile(output_path, record);
}

}  // namespace sirvela::stationdb::derivecols
