#include "stationdb/core/station_file.h"

#include <cmath>

#include "platform/io_error.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

double RealSeriesCode(int series) {
  for (const auto& f : kStationFields)
    if (f.is_real && f.index == series) return f.code;
  return 9999;
}

int IntFieldCode(int field) {
  for (const auto& f : kStationFields)
    if (!f.is_real && f.index == field) return f.code;
  return 999;
}

void PresetStationRecord(StationRecord* r) {
  r->name = r->key = r->organisation = "NIN";
  r->lat_deg = r->lat_min = r->lon_deg = r->lon_min = 999;
  r->altitude = 9999;
  r->first_year = r->last_year = 9999;
  for (int s = 0; s < kRealSeriesCount; ++s) r->real[s].fill(RealSeriesCode(s));
  for (int i = 0; i < kIntFieldCount; ++i) r->integer[i].fill(IntFieldCode(i));
  r->extreme_month.fill(99);
  r->years.fill(999);
}

void ReadStationFieldLine(TextFile& f, int index, StationRecord* r) {
  for (const auto& field : kStationFields) {
    if (field.is_real) {
      r->real[field.index][index] = f.ReadReal();
    } else {
      r->integer[field.index][index] = static_cast<int>(f.ReadInt());
    }
  }
  f.SkipLn();
}

void ReadStationHead(TextFile& f, StationRecord* r,
                     StationReadOptions options) {
  f.SkipLn();
  r->name = f.ReadLn();
  r->key = f.ReadLn();
  r->organisation = f.ReadLn();
  r->lat_deg = static_cast<int>(f.ReadInt());
  r->lat_min = static_cast<int>(f.ReadInt());
  r->lon_deg = static_cast<int>(f.ReadInt());
  r->lon_min = static_cast<int>(f.ReadInt());
  r->altitude = options.altitude_as_real ? f.ReadReal()
                                         : static_cast<double>(f.ReadInt());
  r->first_year = static_cast<int>(f.ReadInt());
  r->last_year = static_cast<int>(f.ReadInt());
  f.SkipLn();
}

void ReadStationClimateFile(const std::string& path, StationRecord* r,
                            StationReadOptions options) {
  TextFile f;
  f.Reset(path);
  ReadStationHead(f, r, options);
  f.SkipLn();  // column header
  for (int m = 1; m <= 13; ++m) ReadStationFieldLine(f, m, r);
  for (int k = 1; k <= 7; ++k)
    r->extreme_month[k] = static_cast<int>(f.ReadInt());
  f.SkipLn();
  for (int s = 0; s < 30; ++s) r->years[s] = static_cast<int>(f.ReadInt());
  f.SkipLn();
  f.Close();
}

bool StationRealWritable(double value, int decimals) {
  if (!std::isfinite(value)) return false;
  // Below 1e40 the text has a sign, at most 40 digits before the point, the
  // point and the decimals: within the limit without writing it.
  if (std::fabs(value) < 1e40 && decimals >= 0 &&
      decimals <= static_cast<int>(kRealTokenLimit) - 43)
    return true;
  return RealText(value, 1, decimals).size() <= kRealTokenLimit;
}

std::string StationFileText(const StationRecord& r) {
  std::string out;
  out.reserve(21 * 320);
  auto end_line = [&out](const std::string& line) {
    out += line;
    out += "\r\n";
  };
  end_line(kStationMagic);
  end_line(r.name);
  end_line(r.key);
  end_line(r.organisation);
  std::string line;
  for (int v : {r.lat_deg, r.lat_min, r.lon_deg, r.lon_min})
    AppendSeparatedField(&line, IntText(v, 6), 6);
  AppendSeparatedField(&line, RealText(r.altitude, 6, 0), 6);
  AppendSeparatedField(&line, IntText(r.first_year, 6), 6);
  AppendSeparatedField(&line, IntText(r.last_year, 6), 6);
  end_line(line);
  end_line(kStationColumnHeader);
  for (int m = 1; m <= 13; ++m) {
    line.clear();
    for (const auto& field : kStationFields) {
      std::string text =
          field.is_real
              ? RealText(r.real[field.index][m], field.width, field.decimals)
              : IntText(r.integer[field.index][m], field.width);
      AppendSeparatedField(&line, text, field.width);
    }
    end_line(line);
  }
  line.clear();
  for (int k = 1; k <= 7; ++k)
    AppendSeparatedField(
        &line, IntText(r.extreme_month[k], kExtremeMonthWidths[k - 1]),
        kExtremeMonthWidths[k - 1]);
  end_line(line);
  line.clear();
  for (int s = 0; s < 30; ++s)
    AppendSeparatedField(&line, IntText(r.years[s], kYearsOfRecordWidths[s]),
                         kYearsOfRecordWidths[s]);
  end_line(line);
  return out;
}

void WriteStationClimateFile(const std::string& path,
                             const StationRecord& record) {
  // A value that would not read back (no number, or more digits than a read
  // takes) stops the write before the file is touched.
  auto check = [&path](double value, int decimals, const char* key) {
    if (!StationRealWritable(value, decimals))
      platform::ThrowIoError(
          path,
          std::string("value of ") + key + " cannot be written back: " +
              (std::isfinite(value) ? "too many digits" : "not a number"));
  };
  check(record.altitude, 0, "altitude");
  for (int m = 1; m <= 13; ++m)
    for (const auto& field : kStationFields)
      if (field.is_real)
        check(record.real[field.index][m], field.decimals, field.key);
  ReplaceFileBytes(path, StationFileText(record));
}

double DecimalDegrees(int degrees, int minutes) {
  if (IsMissing(degrees, kMissing999) || IsMissing(minutes, kMissing999))
    return 999.0;
  return degrees + minutes / 60.0;
}

}  // namespace sirvela::stationdb
