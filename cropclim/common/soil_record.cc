/*
 * Builds, reads and writes soil records, which are text files with a header line and then one
 * number on each line. ReadSoilRecord and SoilRecordText must keep the same line order, because a
 * save gives ReplaceCheckedText both the text to store and a function that reads it and formats it
 * again. A reader can also ask for just the first two or three values.
 */
#include "cropclim/common/soil_record.h"

#include "cropclim/common/crop_record.h"
#include "stationdb/core/text.h"

namespace sirvela::cropclim {

using stationdb::IntText;
using stationdb::RealText;
using stationdb::TextFile;

double AvailableWater(double field_capacity, double wilting_point,
                      double bulk_density) {
  return (field_capacity - wilting_point) * 10 * bulk_density;
}

SoilRecord NewSoilRecord(int texture) {
  SoilRecord r;
  r.bulk_density = 1.35;
  r.field_capacity = 30;
  r.wilting_point = 16.5;
  r.initial_moisture = 45;
  r.depth = 2.12;
  // This comes after the three properties it is computed from: (30 - 16.5) x 10 x 1.35 = 182.25.
  r.available_water =
      AvailableWater(r.field_capacity, r.wilting_point, r.bulk_density);
  r.texture = texture;
  r.estimate_properties = 1;
  return r;
}

SoilRecord ReadSoilRecord(const std::string& path, const SoilFields& fields) {
  TextFile f;
  f.Reset(path);
  return ReadSoilRecord(f, fields);
}

SoilRecord ReadSoilRecord(TextFile& f, const SoilFields& fields) {
  SoilRecord r;
  f.SkipLn();  // the header is never compared
  r.available_water = f.ReadReal();
  f.SkipLn();
  r.initial_moisture = f.ReadReal();
  f.SkipLn();
  // The depth line is parsed for all readers, even those that ask for two values and get a depth
  // of 0.
  const double depth = f.ReadReal();
  f.SkipLn();
  if (fields.values <= 2) return r;
  r.depth = depth;
  if (fields.values <= 3) return r;
  r.texture = static_cast<int>(f.ReadInt());
  f.SkipLn();
  r.bulk_density = f.ReadReal();
  f.SkipLn();
  r.field_capacity = f.ReadReal();
  f.SkipLn();
  r.wilting_point = f.ReadReal();
  f.SkipLn();
  r.estimate_properties = static_cast<int>(f.ReadInt());
  return r;
}

std::string SoilRecordText(const SoilRecord& r) {
  std::string out;
  auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  line(kSoilRecordHeader);
  line(RealText(r.available_water, 4, 1));
  line(RealText(r.initial_moisture, 8, 2));
  line(RealText(r.depth, 4, 1));
  line(IntText(r.texture, 4));
  line(RealText(r.bulk_density, 4, 1));
  line(RealText(r.field_capacity, 4, 1));
  line(RealText(r.wilting_point, 4, 1));
  line(IntText(r.estimate_properties, 2));
  return out;
}

void WriteSoilRecord(const std::string& path, const SoilRecord& record) {
  // Formatting what was read gives text that can match the first exactly although the numbers
  // differ: a depth of 2.12 is stored and read as 2.1.
  stationdb::ReplaceCheckedText(path, SoilRecordText(record), [](TextFile& f) {
    return SoilRecordText(ReadSoilRecord(f));
  });
}

std::string NewSoilRecordPath() { return FirstFreeRecordPath("su", ".sue"); }

}  // namespace sirvela::cropclim
