#include "stationdb/monthmeans/monthmeans.h"

#include "stationdb/core/text.h"

namespace sirvela::stationdb {

namespace {

enum class Aggregate { kNone, kMax, kMin, kMean, kSum };

struct ItemAggregate {
  int item;
  Aggregate aggregate;
};

// Pressure (34) is summed over the window like the totals.
constexpr ItemAggregate kItemAggregates[] = {
    {10, Aggregate::kMax},  {12, Aggregate::kMean}, {13, Aggregate::kMean},
    {14, Aggregate::kMean}, {15, Aggregate::kMin},  {17, Aggregate::kMin},
    {19, Aggregate::kMean}, {20, Aggregate::kMean}, {21, Aggregate::kMean},
    {22, Aggregate::kSum},  {23, Aggregate::kMean}, {24, Aggregate::kSum},
    {25, Aggregate::kMax},  {27, Aggregate::kMax},  {29, Aggregate::kMax},
    {31, Aggregate::kMin},  {33, Aggregate::kSum},  {34, Aggregate::kSum},
    {35, Aggregate::kMean}, {36, Aggregate::kSum},  {37, Aggregate::kSum},
    {38, Aggregate::kSum},  {39, Aggregate::kSum},  {40, Aggregate::kSum},
    {41, Aggregate::kSum},  {42, Aggregate::kSum},  {43, Aggregate::kSum},
    {44, Aggregate::kSum},  {45, Aggregate::kSum},  {46, Aggregate::kSum},
    {47, Aggregate::kMean}, {48, Aggregate::kSum},  {49, Aggregate::kSum},
};

Aggregate AggregateOf(int item) {
  for (const auto& a : kItemAggregates)
    if (a.item == item) return a.aggregate;
  return Aggregate::kNone;
}

void WriteAggregateCell(bool written, double value, const std::string& marker,
                        int decimals, CellText* out) {
  out->Cell((written ? RealText(value, 6, decimals) : PadText(marker, 6)) +
            ",");
}

// Sum and count of the window's months that are not missing.
struct WindowSum {
  double sum = 0.0;
  int count = 0;
};

WindowSum SumWindow(int first, int last, const std::array<double, 14>& series,
                    int code) {
  WindowSum w;
  for (int m : WindowMonths(first, last)) {
    if (series[m] == code) continue;
    w.sum += series[m];
    ++w.count;
  }
  return w;
}

}  // namespace

std::vector<int> WindowMonths(int first_month, int last_month) {
  std::vector<int> months;
  auto add = [&months](int from, int to) {
    for (int m = from; m <= to; ++m)
      if (m >= 1 && m <= 12) months.push_back(m);
  };
  if (first_month <= last_month) {
    add(first_month, last_month);
  } else {
    add(first_month, 12);
    add(1, last_month);
  }
  return months;
}

void WriteWindowMax(const std::string& marker, int first, int last,
                    const std::array<double, 14>& series, int code,
                    int decimals, CellText* out) {
  double result = -50000.0;
  for (int m : WindowMonths(first, last))
    if (series[m] != code && series[m] > result) result = series[m];
  WriteAggregateCell(result != -50000.0, result, marker, decimals, out);
}

void WriteWindowMin(const std::string& marker, int first, int last,
                    const std::array<double, 14>& series, int code,
                    int decimals, CellText* out) {
  double result = 50000.0;
  for (int m : WindowMonths(first, last))
    if (series[m] != code && series[m] < result) result = series[m];
  WriteAggregateCell(result != 50000.0, result, marker, decimals, out);
}

void WriteWindowMean(const std::string& marker, int first, int last,
                     const std::array<double, 14>& series, int code,
                     int decimals, CellText* out) {
  WindowSum w = SumWindow(first, last, series, code);
  WriteAggregateCell(w.count != 0, w.count ? w.sum / w.count : 0.0, marker,
                     decimals, out);
}

void WriteWindowSum(const std::string& marker, int first, int last,
                    const std::array<double, 14>& series, int code,
                    int decimals, CellText* out) {
  WindowSum w = SumWindow(first, last, series, code);
  WriteAggregateCell(w.count != 0, w.sum, marker, decimals, out);
}

std::string MonthMeansRow(const StationMonthLines& s, const std::string& marker,
                          int first, int last, const VariableFlags& flags) {
  CellText out;
  AppendStationIdCells(s, marker, flags, &out);
  for (const MonthItem& item : kMonthItems) {
    if (!FlagSet(flags[item.item]) || item.kind != MonthItemKind::kValue)
      continue;
    const auto& series = s.record.real[item.field];
    switch (AggregateOf(item.item)) {
      case Aggregate::kMax:
        WriteWindowMax(marker, first, last, series, item.code, item.decimals,
                       &out);
        break;
      case Aggregate::kMin:
        WriteWindowMin(marker, first, last, series, item.code, item.decimals,
                       &out);
        break;
      case Aggregate::kMean:
        WriteWindowMean(marker, first, last, series, item.code, item.decimals,
                        &out);
        break;
      case Aggregate::kSum:
        WriteWindowSum(marker, first, last, series, item.code, item.decimals,
                       &out);
        break;
      case Aggregate::kNone:
        break;
    }
  }
  out.Cell("   \r\n");
  return out.bytes();
}

}  // namespace sirvela::stationdb
