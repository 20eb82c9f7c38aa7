#include "stationdb/cropfeed/cropfeed.h"

#include "stationdb/climate/calendar.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb::cropfeed {

namespace {

constexpr int kDaysColumn = -1;      // days in the month
constexpr int kConstantColumn = -2;  // the constant 99

// The 16 columns of a month line: twelve of width 7 and four of width 8.
struct MonthColumn {
  int series;  // RealSeries, or one of the two special columns
  int width;
};

constexpr MonthColumn kMonthColumns[16] = {
    {kDaysColumn, 7}, {kTmax, 7}, {kTmin, 7},
    {kTmed, 7},       {kHrm, 7},  {kConstantColumn, 7},
    {kNdlla, 7},      {kEv, 8},   {kPpt, 8},
    {kHbs, 7},        {kNdd, 7},  {kNdmn, 7},
    {kNdn, 7},        {kRg, 7},   {kPe, 8},
    {kEto, 8},
};

void Line(std::string* out, const std::string& text) {
  *out += text;
  *out += "\r\n";
}

}  // namespace

std::string ClimateBlockText(StationMonthLines* station) {
  StationRecord& r = station->record;
  std::string out;
  out.reserve(19 * 120);
  Line(&out, kClimateBlockMagic);
  Line(&out, r.name);
  Line(&out, r.name);
  Line(&out, RealText(station->lat_decimal, 8, 4));
  Line(&out, RealText(station->lon_decimal, 8, 4));
  Line(&out, IntText(static_cast<long long>(r.altitude), 5));
  Line(&out, IntText(12, 5) + IntText(r.first_year, 5));
  for (int m = 1; m <= 12; ++m) {
    // The crop model takes 999.0 for missing sunshine and radiation.
    if (IsMissing(r.real[kHbs][m], kMissing9999)) r.real[kHbs][m] = 999.0;
    if (IsMissing(r.real[kRg][m], kMissing9999)) r.real[kRg][m] = 999.0;
    for (const MonthColumn& c : kMonthColumns) {
      if (c.series == kDaysColumn) {
        out += IntText(kDaysInMonth[m - 1], c.width);
      } else if (c.series == kConstantColumn) {
        out += IntText(99, c.width);
      } else {
        out += RealText(r.real[c.series][m], c.width, 1);
      }
    }
    out += "\r\n";
  }
  return out;
}

std::string CropModelFilePath(const std::string& station_path) {
  std::string name = station_path.substr(LastCharPos('\\', station_path));
  return kCropModelFolder + name.substr(0, name.find('.')) + ".cli";
}

}  // namespace sirvela::stationdb::cropfeed
