/*
 * Reads and writes a crop record, a text file of 26 lines in a fixed order. ReadCropRecord takes
 * only the values CropFields asks for, and the rest keep the struct's defaults. CropRecordText
 * gives the full text, which WriteCropRecord uses both to write and to check what was written.
 * Reader and writer must agree on the order of lines and values.
 */
#include "cropclim/common/crop_record.h"

#include "platform/files.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim {

using stationdb::IntText;
using stationdb::RealText;
using stationdb::TextFile;

namespace {

// The water-balance tools quote the name in their CSV cells, so commas go.
std::string CropNameForBalance(const std::string& name) {
  return stationdb::PadRight(stationdb::ReplaceChar(name, ',', ' '), 20);
}

}  // namespace

CropRecord NewCropRecord() {
  CropRecord r;
  r.name = "MAIZ";
  r.sowing_day = 80;  // 21 March
  r.cycle_length = 150;
  r.max_root_depth = 1.5;
  r.days_to_max_root_depth = 30;
  r.adaptability_group = 3;
  r.legume = 0;
  r.harvest_index = 0.35;
  r.upper_threshold = 30;
  r.lower_threshold = 6;
  r.required_chill_units = 850;
  // The file keeps two decimals, so 0.496 comes back as 0.50 after a save.
  r.kc = {0.215, 0.270, 0.496, 0.696, 0.857, 0.955,
          0.992, 0.964, 0.845, 0.668, 0.461};
  r.p = {0.85, 0.82, 0.80, 0.71, 0.65, 0.55, 0.45, 0.43, 0.45, 0.65, 0.70};
  r.iaf = {0.5, 1.0, 1.5, 2.0, 2.5, 2.8, 2.9, 3.0, 3.0, 3.0, 3.0};
  r.ctmax = {18, 21, 24, 27, 29, 32, 34, 34, 36, 38};
  r.ctmin = {-2, 12, 15, 16, 17, 19, 20, 21, 21, 22};
  r.gdd = {100, 200, 450, 700, 850, 1000, 1300, 1450, 1600, 1800};
  r.kc_estimated = 1;
  r.kc_method = 2;
  r.single_curve_crop = 3;
  return r;
}

CropRecord ReadCropRecord(const std::string& path, const CropFields& fields) {
  TextFile f;
  f.Reset(path);
  return ReadCropRecord(f, fields);
}

// f must stand at the start of the file. SkipLn drops what is left of a line, so each section
// starts on its own line however few values were wanted.
CropRecord ReadCropRecord(TextFile& f, const CropFields& fields) {
  CropRecord r;
  f.SkipLn();  // the header is never compared
  r.name = f.ReadLn();
  // Changes the name in memory: MAIZ gains 16 blanks, so the record no longer gives the file's own
  // text.
  if (fields.balance_name) r.name = CropNameForBalance(r.name);

  // Line 3.
  const int cycle_values = fields.cycle_values;
  // Counts from the left: 3 reads sowing day, cycle length and root depth. 5 brings in the last
  // three values together.
  if (cycle_values >= 1) r.sowing_day = static_cast<int>(f.ReadInt());
  if (cycle_values >= 2) r.cycle_length = static_cast<int>(f.ReadInt());
  if (cycle_values >= 3) r.max_root_depth = f.ReadReal();
  if (cycle_values >= 4)
    r.days_to_max_root_depth = static_cast<int>(f.ReadInt());
  if (cycle_values >= 5) {
    r.adaptability_group = static_cast<int>(f.ReadInt());
    r.legume = static_cast<int>(f.ReadInt());
    r.harvest_index = f.ReadReal();
  }
  f.SkipLn();

  // Line 4.
  double* const temperature[8] = {
      &r.optimum_tmax,         &r.optimum_tmin,
      &r.upper_threshold,      &r.lower_threshold,
      &r.base_temperature,     &r.required_degree_days,
      &r.required_chill_units, &r.required_precipitation};
  // The array follows the order in the file; temperature_values must not exceed its length of 8.
  for (int i = 0; i < fields.temperature_values; ++i)
    *temperature[i] = f.ReadReal();
  f.SkipLn();

  // Lines 5 to 15.
  const int curve_values = fields.curve_values;
  for (int i = 0; i < 11; ++i) {
    if (curve_values >= 1) r.kc[i] = f.ReadReal();
    if (curve_values >= 2) r.p[i] = f.ReadReal();
    if (curve_values >= 3) r.iaf[i] = f.ReadReal();
    f.SkipLn();
  }
  // Reading ends here, so options_line has no effect when threshold_values is 0.
  if (fields.threshold_values == 0) return r;

  // Lines 16 to 25.
  for (int i = 0; i < 10; ++i) {
    r.ctmax[i] = f.ReadReal();
    r.ctmin[i] = f.ReadReal();
    if (fields.threshold_values >= 3) r.gdd[i] = f.ReadReal();
    f.SkipLn();
  }
  if (!fields.options_line) return r;

  // Line 26.
  r.kc_estimated = static_cast<int>(f.ReadInt());
  r.kc_method = static_cast<int>(f.ReadInt());
  r.single_curve_crop = static_cast<int>(f.ReadInt());
  return r;
}

// Only the padding parts the numbers, so a value must stay shorter than its width: 850.0 in width
// 8 leaves three blanks.
std::string CropRecordText(const CropRecord& r) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(kCropRecordHeader);
  line(r.name);
  line(IntText(r.sowing_day, 6) + IntText(r.cycle_length, 6) +
       RealText(r.max_root_depth, 8, 2) + IntText(r.days_to_max_root_depth, 6) +
       IntText(r.adaptability_group, 6) + IntText(r.legume, 6) +
       RealText(r.harvest_index, 8, 2));
  line(RealText(r.optimum_tmax, 7, 1) + RealText(r.optimum_tmin, 7, 1) +
       RealText(r.upper_threshold, 7, 1) + RealText(r.lower_threshold, 7, 1) +
       RealText(r.base_temperature, 8, 1) +
       RealText(r.required_degree_days, 8, 1) +
       RealText(r.required_chill_units, 8, 1) +
       RealText(r.required_precipitation, 8, 1));
  for (int i = 0; i < 11; ++i)
    line(RealText(r.kc[i], 8, 2) + RealText(r.p[i], 8, 2) +
         RealText(r.iaf[i], 8, 2));
  for (int i = 0; i < 10; ++i)
    line(RealText(r.ctmax[i], 8, 2) + RealText(r.ctmin[i], 8, 2) +
         RealText(r.gdd[i], 8, 2));
  line(IntText(r.kc_estimated, 6) + IntText(r.kc_method, 6) +
       IntText(r.single_curve_crop, 6));
  return out;
}

void WriteCropRecord(const std::string& path, const CropRecord& record) {
  stationdb::ReplaceCheckedText(path, CropRecordText(record), [](TextFile& f) {
    return CropRecordText(ReadCropRecord(f));
  });
}

// Gaps are filled: with 0001 and 0003 taken, the result has 0002. Nothing is created, so a second
// call gives the same path until the file is written.
std::string FirstFreeRecordPath(const std::string& prefix,
                                const std::string& extension) {
  int n = 1;
  // number must stay within four digits: at 10000 the count of zeros, 4 - 5, would wrap round as
  // an unsigned value.
  auto path_of = [&](int number) {
    std::string digits = IntText(number);
    return "c:\\vnd\\sirv24\\" + prefix + std::string(4 - digits.size(), '0') +
           digits + extension;
  };
  while (n < 9999 && platform::FileExists(path_of(n))) ++n;
  return path_of(n);
}

std::string NewCropRecordPath() { return FirstFreeRecordPath("cu", ".cul"); }

}  // namespace sirvela::cropclim
