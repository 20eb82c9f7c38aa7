#ifndef SIRVELA_STATIONDB_CORE_MONTH_LINES_H_
#define SIRVELA_STATIONDB_CORE_MONTH_LINES_H_

// What the monthly exporters (monthcols, monthrows, monthmeans, cropfeed) read
// of a station file, the identification cells they share and the binding of
// catalogue items 10 to 49 to the month-line fields.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "stationdb/core/run_config.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"

namespace sirvela::stationdb {

// Lines 1 to 18 of a station file: the texts, line 5 and the twelve month
// lines (index 1..12 of the record; index 13, the extreme months and the
// years of record are left as they were).
struct StationMonthLines {
  StationRecord record;
  double lat_decimal = 0;  // 999.0 when a part is 999
  double lon_decimal = 0;
};

// Reads lines 1 to 18 (lines 19 to 21 are never read, so a bad annual line
// does not matter). Every number of line 5 is read as an integer, the altitude
// included; the organisation is cleaned by CleanOrganisation. Of the month
// lines, only the fields of `kept_fields` in the months of `kept_months` are
// kept (StationReadPlan); every number is checked all the same. Throws
// platform::IoError on a bad number or a file that ends before the last month
// line's last number.
StationMonthLines ReadStationMonthLines(
    TextFile& station_file, std::uint64_t kept_fields = kEveryField,
    std::uint16_t kept_months = kEveryMonth);

// A station's output held as the cells it is written in, each cell with its
// trailing comma (or a row end), so that it can be handed to the operating
// system one cell at a time.
class CellText {
 public:
  CellText() { bytes_.reserve(512); }  // a station's row without regrowing
  void Cell(std::string_view text) {
    bytes_.append(text);
    ++cells_;
  }
  // A NumberCell (below) appended in place.
  void NumberCell(double value, int width, int decimals, double code,
                  const std::string& marker) {
    AppendNumberCell(&bytes_, value, width, decimals, code, marker);
    ++cells_;
  }
  // value:w, then ",".
  void IntCell(long long value, int width) {
    AppendIntText(&bytes_, value, width);
    bytes_ += ',';
    ++cells_;
  }
  // value:w:d (the marker when it is not finite), then ",".
  void RealCell(double value, int width, int decimals,
                const std::string& marker) {
    AppendRealText(&bytes_, value, width, decimals, marker);
    bytes_ += ',';
    ++cells_;
  }
  // The marker right-aligned in `width`, then ",".
  void MarkerCell(const std::string& marker, int width) {
    AppendPadText(&bytes_, marker, width);
    bytes_ += ',';
    ++cells_;
  }
  // `text` between double quotes, then ","; `blank_commas` turns its commas
  // into blanks.
  void QuotedCell(std::string_view text, bool blank_commas = false) {
    AppendQuotedCell(&bytes_, text, blank_commas ? ',' : 0);
    ++cells_;
  }
  const std::string& bytes() const { return bytes_; }
  // The bytes, taken out of the cells.
  std::string TakeBytes() {
    cells_ = 0;
    return std::move(bytes_);
  }
  size_t cell_count() const { return cells_; }

 private:
  std::string bytes_;
  size_t cells_ = 0;
};

// value:w (value:w:d when decimals >= 0), or the marker right-aligned in w
// when the value equals `code` exactly; followed by ",".
std::string NumberCell(double value, int width, int decimals, double code,
                       const std::string& marker);

// The cells of the selected items 01 to 09 in item order: the name with its
// commas turned into blanks and the organisation as read, each between double
// quotes; coordinates, altitude and years in their widths with the marker for
// their codes.
void AppendStationIdCells(const StationMonthLines& station,
                          const std::string& marker, const VariableFlags& flags,
                          CellText* out);

// How a catalogue item from 10 to 49 is taken from the month lines.
enum class MonthItemKind {
  kValue,  // a real series
  kDate,   // a day and a year (integer fields)
  kYear    // a year alone (integer field)
};
struct MonthItem {
  int item;
  MonthItemKind kind;
  int field;     // RealSeries for values; the IntField of the day or year
  int year;      // dates: the IntField of the year
  int code;      // missing code of a value or a year (a date's day: 99)
  int decimals;  // values: the decimals of the monthly exports
};
inline constexpr int kDayCode = 99;
inline constexpr int kYearCode = 999;

// Items 10 to 49 in item order. The codes are the exporters' own: vapour
// pressure (23) is tested against 9999, not the file's 99.
inline constexpr MonthItem kMonthItems[40] = {
    {10, MonthItemKind::kValue, kTmaxe, 0, 99, 1},
    {11, MonthItemKind::kDate, kFtmaxeDay, kFtmaxeYear, 99, 0},
    {12, MonthItemKind::kValue, kTmax, 0, 99, 1},
    {13, MonthItemKind::kValue, kTmed, 0, 99, 1},
    {14, MonthItemKind::kValue, kTmin, 0, 99, 1},
    {15, MonthItemKind::kValue, kTmine, 0, 99, 1},
    {16, MonthItemKind::kDate, kFtmineDay, kFtmineYear, 99, 0},
    {17, MonthItemKind::kValue, kTmini, 0, 99, 1},
    {18, MonthItemKind::kDate, kFtminiDay, kFtminiYear, 99, 0},
    {19, MonthItemKind::kValue, kOsc, 0, 99, 1},
    {20, MonthItemKind::kValue, kTbh, 0, 99, 1},
    {21, MonthItemKind::kValue, kHrm, 0, 999, 1},
    {22, MonthItemKind::kValue, kEv, 0, 9999, 1},
    {23, MonthItemKind::kValue, kTmvap, 0, 9999, 1},
    {24, MonthItemKind::kValue, kPpt, 0, 9999, 1},
    {25, MonthItemKind::kValue, kPptmax, 0, 9999, 1},
    {26, MonthItemKind::kYear, kPptmaxYear, 0, 999, 0},
    {27, MonthItemKind::kValue, kMaxMes24, 0, 999, 1},
    {28, MonthItemKind::kDate, kMax24Day, kMax24Year, 99, 0},
    {29, MonthItemKind::kValue, kMax1h, 0, 999, 1},
    {30, MonthItemKind::kDate, kMax1hDay, kMax1hYear, 99, 0},
    {31, MonthItemKind::kValue, kMin, 0, 99, 1},
    {32, MonthItemKind::kYear, kMinYear, 0, 999, 0},
    {33, MonthItemKind::kValue, kHbs, 0, 9999, 1},
    {34, MonthItemKind::kValue, kPres, 0, 9999, 1},
    {35, MonthItemKind::kValue, kVisd, 0, 99, 1},
    {36, MonthItemKind::kValue, kNdlla, 0, 99, 2},
    {37, MonthItemKind::kValue, kNdina, 0, 99, 2},
    {38, MonthItemKind::kValue, kNdd, 0, 99, 2},
    {39, MonthItemKind::kValue, kNdmn, 0, 99, 2},
    {40, MonthItemKind::kValue, kNdn, 0, 99, 2},
    {41, MonthItemKind::kValue, kNdroc, 0, 99, 2},
    {42, MonthItemKind::kValue, kNdgra, 0, 99, 2},
    {43, MonthItemKind::kValue, kNdhel, 0, 99, 2},
    {44, MonthItemKind::kValue, kNdtel, 0, 99, 2},
    {45, MonthItemKind::kValue, kNdnie, 0, 99, 2},
    {46, MonthItemKind::kValue, kNdnev, 0, 99, 2},
    {47, MonthItemKind::kValue, kRg, 0, 9999, 1},
    {48, MonthItemKind::kValue, kEto, 0, 9999, 1},
    {49, MonthItemKind::kValue, kPe, 0, 9999, 1},
};

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_MONTH_LINES_H_
