/*
 * Reads, formats and writes the estimation settings, gives methods their log texts and replaces
 * coefficients that are out of range. The reader and EstimationSettingsText must keep the same
 * line order, since writing reads the new text back and formats it again as a check. Neither
 * reading nor writing applies the ranges; that is left to whoever calls the Checked functions.
 */
#include "stationdb/climate/est_settings.h"

#include <iterator>

#include "stationdb/core/text.h"

namespace sirvela::stationdb {

namespace {

template <size_t N>
std::string_view MethodText(const MethodNames (&methods)[N], int method) {
  // Settings are read unvalidated, so any number can arrive here; with four ETo methods, 4 already
  // gives an empty text.
  if (method < 0 || static_cast<size_t>(method) >= N) return {};
  return methods[method].log_text;
}

// NaN fails both comparisons and is replaced too. For the pan factor 0.5 stays, while 0.49 becomes
// 0.8.
double InRangeOr(double value, double low, double high, double replacement) {
  return (value >= low && value <= high) ? value : replacement;
}

}  // namespace

std::string_view PeMethodText(int method) {
  return MethodText(kPeMethods, method);
}
std::string_view RgMethodText(int method) {
  return MethodText(kRgMethods, method);
}
std::string_view EtoMethodText(int method) {
  return MethodText(kEtoMethods, method);
}

bool ReadEstimationSettings(const std::string& path,
                            EstimationSettings* settings) {
  *settings = EstimationSettings{};
  TextFile f;
  if (!f.ResetIfFile(path)) return false;
  ReadEstimationSettings(f, settings);
  return true;
}

void ReadEstimationSettings(TextFile& f, EstimationSettings* settings) {
  // A short file: the lines it lacks keep their defaults rather than reading as
  // 0 (nothing but blanks and line ends left counts as lacking them).
  int* const methods[] = {&settings->pe_method, &settings->rg_method,
                          &settings->eto_method, &settings->reddy_location};
  for (int* m : methods) {
    if (f.SeekEof()) return;
    *m = f.ReadInt();
    // Drops whatever follows the number, so each line supplies one value.
    f.SkipLn();
  }
  double* const reals[] = {&settings->pan_factor, &settings->coef_a,
                           &settings->coef_b};
  for (double* r : reals) {
    if (f.SeekEof()) return;
    *r = f.ReadReal();
    f.SkipLn();
  }
}

std::string EstimationSettingsText(const EstimationSettings& s) {
  std::string text;
  for (const std::string& line :
       {IntText(s.pe_method, 1), IntText(s.rg_method, 1),
        IntText(s.eto_method, 1), IntText(s.reddy_location, 1),
        RealText(s.pan_factor, 2, 2), RealText(s.coef_a, 2, 2),
        RealText(s.coef_b, 2, 2)})
    text.append(line).append("\r\n");
  return text;
}

void WriteEstimationSettings(const std::string& path,
                             const EstimationSettings& s) {
  // Compares texts, not numbers: a pan factor of 0.8349 is written as 0.83 and reads back
  // different, but formats the same.
  ReplaceCheckedText(path, EstimationSettingsText(s), [](TextFile& f) {
    EstimationSettings again;
    ReadEstimationSettings(f, &again);
    return EstimationSettingsText(again);
  });
}

double CheckedPanFactor(double value) {
  return InRangeOr(value, kMinPanFactor, kMaxPanFactor, kReplacementPanFactor);
}
double CheckedCoefA(double value) {
  return InRangeOr(value, kMinCoef, kMaxCoef, kReplacementCoefA);
}
double CheckedCoefB(double value) {
  return InRangeOr(value, kMinCoef, kMaxCoef, kReplacementCoefB);
}

}  // namespace sirvela::stationdb
