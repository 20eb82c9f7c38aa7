/*
 * Converts between the 21-line station text file and a StationRecord. Both directions walk the
 * same field table, which fixes the order, type, width and decimals of each month and annual
 * field. A read goes strictly forward through one TextFile, so even a line the plan does not want
 * must be passed over to reach a later one. A write checks the reals first, builds the whole text
 * in memory and only then replaces the file. The small functions at the end derive display values
 * from a record already read.
 */
#include "stationdb/core/station_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "platform/io_error.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

namespace {

// The missing-value code of each real series and integer field, from the
// field table (9999 and 999 for one the table lacks).
struct FieldCodes {
  std::array<double, kRealSeriesCount> real;
  std::array<int, kIntFieldCount> integer;
};

constexpr FieldCodes kFieldCodes = [] {
  FieldCodes c{};
  c.real.fill(9999);
  c.integer.fill(999);
  // Going backwards lets the earliest table entry win if two ever share an index.
  for (int i = static_cast<int>(std::size(kStationFields)) - 1; i >= 0; --i) {
    const StationField& f = kStationFields[i];
    if (f.is_real) {
      c.real[f.index] = f.code;
    } else {
      c.integer[f.index] = f.code;
    }
  }
  return c;
}();

// Bit i set where field i is a real.
constexpr std::uint64_t kRealFieldBits = [] {
  // The 45 fields fit in 64 bits. Field 0 (tmaxe) is real and sets bit 0; fields 1 and 2 (ftmaxe)
  // are integers and leave bits 1 and 2 clear.
  std::uint64_t bits = 0;
  for (size_t i = 0; i < std::size(kStationFields); ++i)
    if (kStationFields[i].is_real) bits |= std::uint64_t{1} << i;
  return bits;
}();

}  // namespace

// An index outside the table gets the general code 9999 instead of reading past the array.
double RealSeriesCode(int series) {
  return series >= 0 && series < kRealSeriesCount ? kFieldCodes.real[series]
                                                  : 9999;
}

int IntFieldCode(int field) {
  return field >= 0 && field < kIntFieldCount ? kFieldCodes.integer[field]
                                              : 999;
}

void PresetStationRecord(StationRecord* r) {
  r->name = r->key = r->organisation = "NIN";
  r->lat_deg = r->lat_min = r->lon_deg = r->lon_min = 999;
  r->altitude = 9999;
  r->first_year = r->last_year = 9999;
  for (int s = 0; s < kRealSeriesCount; ++s)
    r->real[s].fill(kFieldCodes.real[s]);
  for (int i = 0; i < kIntFieldCount; ++i)
    r->integer[i].fill(kFieldCodes.integer[i]);
  r->extreme_month.fill(99);
  r->years.fill(999);
}

namespace {

// Reads the first `count` fields of a month (index 1..12) or the annual line
// (kAnnual), each by its type, keeping those of `kept`, and moves past the
// line end.
void ReadFieldLine(TextFile& f, int count, int index, std::uint64_t kept,
                   StationRecord* r) {
  double values[std::size(kStationFields)];
  // The whole batch is parsed before anything is stored, so a bad number leaves this line's values
  // out of the record, though earlier lines are already in it.
  f.ReadNumbers(count, kRealFieldBits, values);
  for (int i = 0; i < count; ++i) {
    if (((kept >> i) & 1) == 0) continue;
    const StationField& field = kStationFields[i];
    if (field.is_real) {
      r->real[field.index][index] = values[i];
    } else {
      r->integer[field.index][index] = static_cast<int>(values[i]);
    }
  }
  f.SkipLn();
}

// The last line (1..21) that `plan` takes something from.
int LastLineRead(const StationReadPlan& plan) {
  if (plan.years_of_record) return 21;
  if (plan.extreme_months) return 20;
  if (plan.annual_fields > 0) return 19;
  if (plan.month_fields > 0) return 18;
  if (plan.head != HeadNumbers::kNone) return 5;
  return 4;
}

}  // namespace

bool ReadStationClimateFile(const std::string& path, StationRecord* r,
                            const StationReadPlan& plan) {
  TextFile f;
  f.Reset(path);
  return ReadStationClimateFile(f, r, plan);
}

bool ReadStationClimateFile(TextFile& f, StationRecord* r,
                            const StationReadPlan& plan) {
  if (f.ReadLnView() != kStationMagic && plan.magic_required) {
    f.Close();
    return false;
  }
  r->name = f.ReadLnView();
  r->key = f.ReadLnView();
  r->organisation = f.ReadLnView();
  const int last = LastLineRead(plan);
  if (last >= 5) {
    // These comparisons rely on HeadNumbers being declared from least to most.
    if (plan.head >= HeadNumbers::kCoordinates) {
      r->lat_deg = f.ReadInt();
      r->lat_min = f.ReadInt();
      r->lon_deg = f.ReadInt();
      r->lon_min = f.ReadInt();
    }
    if (plan.head >= HeadNumbers::kThroughAltitude)
      r->altitude = plan.altitude_as_real ? f.ReadReal() : f.ReadInt();
    if (plan.head == HeadNumbers::kAll) {
      r->first_year = f.ReadInt();
      r->last_year = f.ReadInt();
    }
    f.SkipLn();
  }
  if (last >= 18) {
    f.SkipLn();  // column header
    for (int m = 1; m <= 12; ++m)
      ReadFieldLine(f, plan.month_fields, m,
                    ((plan.kept_months >> m) & 1) ? plan.kept_fields : 0, r);
  }
  if (last >= 19)
    ReadFieldLine(f, plan.annual_fields, kAnnual, plan.kept_fields, r);
  if (last >= 20) {
    // Slot 0 stays unused, to match the 1-based ExtremeMonth values.
    for (int k = 1; k <= 7; ++k) r->extreme_month[k] = f.ReadInt();
    f.SkipLn();
  }
  if (last >= 21) {
    // The file holds 30 counts but the array has 33; those of Rg, Eto and Pe keep what the record
    // had.
    for (int s = 0; s < 30; ++s) r->years[s] = f.ReadInt();
    f.SkipLn();
  }
  f.Close();
  return true;
}

// Below 1e40 the text has a sign, at most 40 digits before the point, the
// point and the decimals: within the limit without writing it.
constexpr int kDecimalsAlwaysWritable = static_cast<int>(kRealTokenLimit) - 43;
// The single-pass check in WriteStationClimateFile depends on this: a table field with too many
// decimals stops the build.
static_assert(std::ranges::all_of(kStationFields, [](const StationField& f) {
  return f.decimals <= kDecimalsAlwaysWritable;
}));

bool StationRealWritable(double value, int decimals) {
  if (!std::isfinite(value)) return false;
  if (std::fabs(value) < 1e40 && decimals >= 0 &&
      decimals <= kDecimalsAlwaysWritable)
    return true;
  return RealText(value, 1, decimals).size() <= kRealTokenLimit;
}

std::string StationFileText(const StationRecord& r) {
  std::string out;
  // A normal month line is 306 characters plus the line end, so 320 a line avoids regrowth; wider
  // values merely make the string grow.
  out.reserve(21 * 320);
  auto end_line = [&out](std::string_view text) {
    out += text;
    out += "\r\n";
  };
  std::string line;
  auto end_fields = [&end_line, &line] {
    end_line(line);
    line.clear();
  };
  end_line(kStationMagic);
  end_line(r.name);
  end_line(r.key);
  end_line(r.organisation);
  for (int v : {r.lat_deg, r.lat_min, r.lon_deg, r.lon_min})
    AppendSeparatedInt(&line, v, 6);
  // Written without decimals so that the default plan, which reads the altitude as an integer,
  // accepts it.
  AppendSeparatedReal(&line, r.altitude, 6, 0);
  AppendSeparatedInt(&line, r.first_year, 6);
  AppendSeparatedInt(&line, r.last_year, 6);
  end_fields();
  end_line(kStationColumnHeader);
  // Index 13 is the annual line, laid out exactly like a month.
  for (int m = 1; m <= 13; ++m) {
    for (const auto& field : kStationFields) {
      if (field.is_real) {
        AppendSeparatedReal(&line, r.real[field.index][m], field.width,
                            field.decimals);
      } else {
        AppendSeparatedInt(&line, r.integer[field.index][m], field.width);
      }
    }
    end_fields();
  }
  for (int k = 1; k <= 7; ++k)
    AppendSeparatedInt(&line, r.extreme_month[k], kExtremeMonthWidths[k - 1]);
  end_fields();
  for (int s = 0; s < 30; ++s)
    AppendSeparatedInt(&line, r.years[s], kYearsOfRecordWidths[s]);
  end_fields();
  return out;
}

void WriteStationClimateFile(const std::string& path,
                             const StationRecord& record) {
  // A value that would not read back (no number, or more digits than a read
  // takes) stops the write before the file is touched.
  auto check = [&path](double value, int decimals, const char* key) {
    if (StationRealWritable(value, decimals)) return;
    const char* why = std::isfinite(value) ? "tiene demasiados d\xED"
                                             "gitos"
                                           : "no es un n\xFA"
                                             "mero";
    platform::ThrowIoError(path, std::string("el valor de ") + key +
                                     " no se puede guardar: " + why);
  };
  // Below 1e40 every value reads back at the table's decimals: one pass over
  // the record tells, and only otherwise is each field checked by its rule.
  bool all_small = std::fabs(record.altitude) < 1e40;
  // A NaN or an infinity also fails the comparison, so it clears the flag and leads to the
  // detailed check.
  for (const auto& series : record.real)
    for (int m = 1; m <= 13; ++m) all_small &= std::fabs(series[m]) < 1e40;
  if (!all_small) {
    check(record.altitude, 0, "altitud");
    // Months outside and fields inside follow file order, so the error names the first bad series
    // value.
    for (int m = 1; m <= 13; ++m)
      for (const auto& field : kStationFields)
        if (field.is_real)
          check(record.real[field.index][m], field.decimals, field.key);
  }
  ReplaceFileBytes(path, StationFileText(record));
}

double DecimalDegrees(int degrees, int minutes) {
  // One missing part makes the whole angle missing; otherwise 999 degrees and 10 minutes would
  // pass as 999.17.
  if (IsMissing(degrees, kMissing999) || IsMissing(minutes, kMissing999))
    return 999.0;
  return degrees + minutes / 60.0;
}

double DecimalLatitude(const StationRecord& r) {
  return DecimalDegrees(r.lat_deg, r.lat_min);
}

double DecimalLongitude(const StationRecord& r) {
  return DecimalDegrees(r.lon_deg, r.lon_min);
}

std::string CleanOrganisation(std::string organisation) {
  UpperCaseInPlace(&organisation);
  if (organisation.find("ORG.") != std::string::npos) {
    // Five characters cover "ORG." and a following blank: "Org. ABC" becomes "ABC". A text of five
    // or fewer has nothing left and ends up empty.
    if (organisation.size() > 5) {
      organisation.erase(0, 5);
    } else {
      organisation.clear();
    }
  }
  return organisation;
}

std::string StationNameCell(std::string_view name) {
  constexpr size_t kWidth = 70;
  std::string cell(name);
  std::replace(cell.begin(), cell.end(), ',', ' ');
  // Only short names are padded; one longer than 70 characters is returned at full length.
  if (cell.size() < kWidth) cell.append(kWidth - cell.size(), ' ');
  return cell;
}

}  // namespace sirvela::stationdb
