#include "stationdb/monthmeans/monthmeans.h"

#include "stationdb/core/text.h"

namespace sirvela::stationdb::monthmeans {

namespace {

// A sum or mean that overflows (extreme values) is not finite: the marker.
void WriteAggregateCell(bool written, double value, const std::string& marker,
                        int decimals, CellText* out) {
  if (written) {
    out->RealCell(value, 6, decimals, marker);
  } else {
    out->MarkerCell(marker, 6);
  }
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
    if (IsMissing(series[m], code)) continue;
    w.sum += series[m];
    ++w.count;
  }
  return w;
}

}  // namespace

MonthWindow WindowMonths(int first_month, int last_month) {
  MonthWindow months;
  // The two runs never overlap, so twelve places hold them.
  auto add = [&months](int from, int to) {
    for (int m = from; m <= to; ++m)
      if (m >= 1 && m <= 12) months.months[months.count++] = m;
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
    if (!IsMissing(series[m], code) && series[m] > result) result = series[m];
  WriteAggregateCell(result != -50000.0, result, marker, decimals, out);
}

void WriteWindowMin(const std::string& marker, int first, int last,
                    const std::array<double, 14>& series, int code,
                    int decimals, CellText* out) {
  double result = 50000.0;
  for (int m : WindowMonths(first, last))
    if (!IsMissing(series[m], code) && series[m] < result) result = series[m];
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

namespace {

using WindowWriter = void (*)(const std::string&, int, int,
                              const std::array<double, 14>&, int, int,
                              CellText*);

struct ItemAggregate {
  int item;
  WindowWriter write;
};

// Pressure (34) is summed over the window like the totals.
constexpr ItemAggregate kItemAggregates[] = {
    {10, WriteWindowMax},  {12, WriteWindowMean}, {13, WriteWindowMean},
    {14, WriteWindowMean}, {15, WriteWindowMin},  {17, WriteWindowMin},
    {19, WriteWindowMean}, {20, WriteWindowMean}, {21, WriteWindowMean},
    {22, WriteWindowSum},  {23, WriteWindowMean}, {24, WriteWindowSum},
    {25, WriteWindowMax},  {27, WriteWindowMax},  {29, WriteWindowMax},
    {31, WriteWindowMin},  {33, WriteWindowSum},  {34, WriteWindowSum},
    {35, WriteWindowMean}, {36, WriteWindowSum},  {37, WriteWindowSum},
    {38, WriteWindowSum},  {39, WriteWindowSum},  {40, WriteWindowSum},
    {41, WriteWindowSum},  {42, WriteWindowSum},  {43, WriteWindowSum},
    {44, WriteWindowSum},  {45, WriteWindowSum},  {46, WriteWindowSum},
    {47, WriteWindowMean}, {48, WriteWindowSum},  {49, WriteWindowSum},
};

// The aggregate of an item from 10 to 49; none for the date and year items.
WindowWriter AggregateOf(int item) {
  for (const auto& a : kItemAggregates)
    if (a.item == item) return a.write;
  return nullptr;
}

}  // namespace

std::string MonthMeansRow(const StationMonthLines& s, const std::string& marker,
                          int first, int last, const VariableFlags& flags) {
  CellText out;
  AppendStationIdCells(s, marker, flags, &out);
  for (const MonthItem& item : kMonthItems) {
    if (!FlagSet(flags[item.item])) continue;
    if (WindowWriter write = AggregateOf(item.item))
      write(marker, first, last, s.record.real[item.field], item.code,
            item.decimals, &out);
  }
  out.Cell("   \r\n");
  return out.TakeBytes();
}

}  // namespace sirvela::stationdb::monthmeans
