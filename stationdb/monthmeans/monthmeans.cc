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

WindowSum SumWindow(const MonthWindow& window,
                    const std::array<double, 14>& series, int code) {
  WindowSum w;
  for (int m : window) {
    if (IsMissing(series[m], code)) continue;
    w.sum += series[m];
    ++w.count;
  }
  return w;
}

// The four aggregates, over months worked out once for the whole row. Each
// appends one cell: the aggregate over the window's months whose value is not
// exactly `code`, value:6:decimals (wider when it needs more), or the marker
// right-aligned in 6 when no month is usable; then ",".
void WindowMax(const std::string& marker, const MonthWindow& window,
               const std::array<double, 14>& series, int code, int decimals,
               CellText* out) {
  double result = -50000.0;
  for (int m : window)
    if (!IsMissing(series[m], code) && series[m] > result) result = series[m];
  WriteAggregateCell(result != -50000.0, result, marker, decimals, out);
}

void WindowMin(const std::string& marker, const MonthWindow& window,
               const std::array<double, 14>& series, int code, int decimals,
               CellText* out) {
  double result = 50000.0;
  for (int m : window)
    if (!IsMissing(series[m], code) && series[m] < result) result = series[m];
  WriteAggregateCell(result != 50000.0, result, marker, decimals, out);
}

void WindowMean(const std::string& marker, const MonthWindow& window,
                const std::array<double, 14>& series, int code, int decimals,
                CellText* out) {
  WindowSum w = SumWindow(window, series, code);
  WriteAggregateCell(w.count != 0, w.count ? w.sum / w.count : 0.0, marker,
                     decimals, out);
}

void WindowTotal(const std::string& marker, const MonthWindow& window,
                 const std::array<double, 14>& series, int code, int decimals,
                 CellText* out) {
  WindowSum w = SumWindow(window, series, code);
  WriteAggregateCell(w.count != 0, w.sum, marker, decimals, out);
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

namespace {

using WindowWriter = void (*)(const std::string&, const MonthWindow&,
                              const std::array<double, 14>&, int, int,
                              CellText*);

struct ItemAggregate {
  int item;
  WindowWriter write;
};

// Pressure (34) is summed over the window like the totals.
constexpr ItemAggregate kItemAggregates[] = {
    {10, WindowMax},   {12, WindowMean},  {13, WindowMean},  {14, WindowMean},
    {15, WindowMin},   {17, WindowMin},   {19, WindowMean},  {20, WindowMean},
    {21, WindowMean},  {22, WindowTotal}, {23, WindowMean},  {24, WindowTotal},
    {25, WindowMax},   {27, WindowMax},   {29, WindowMax},   {31, WindowMin},
    {33, WindowTotal}, {34, WindowTotal}, {35, WindowMean},  {36, WindowTotal},
    {37, WindowTotal}, {38, WindowTotal}, {39, WindowTotal}, {40, WindowTotal},
    {41, WindowTotal}, {42, WindowTotal}, {43, WindowTotal}, {44, WindowTotal},
    {45, WindowTotal}, {46, WindowTotal}, {47, WindowMean},  {48, WindowTotal},
    {49, WindowTotal},
};

// The aggregate of each item from 10 to 49, by item; none for the date and
// year items.
constexpr auto kAggregateOf = [] {
  std::array<WindowWriter, 50> of{};
  for (const auto& a : kItemAggregates) of[a.item] = a.write;
  return of;
}();

// The month-line field each item's aggregate reads (bit i for field i);
// nothing for the items without one.
constexpr auto kAggregateFields = [] {
  std::array<std::uint64_t, 50> fields{};
  for (const MonthItem& item : kMonthItems)
    if (kAggregateOf[item.item] != nullptr)
      fields[item.item] = std::uint64_t{1} << RealFieldPos(item.field);
  return fields;
}();

}  // namespace

std::string MonthMeansRow(const StationMonthLines& s, const std::string& marker,
                          int first, int last, const VariableFlags& flags) {
  CellText out;
  AppendStationIdCells(s, marker, flags, &out);
  const MonthWindow window = WindowMonths(first, last);
  for (const MonthItem& item : kMonthItems) {
    if (!FlagSet(flags[item.item])) continue;
    if (WindowWriter write = kAggregateOf[item.item])
      write(marker, window, s.record.real[item.field], item.code, item.decimals,
            &out);
  }
  out.Cell("   \r\n");
  return out.TakeBytes();
}

MonthMeansReads MonthMeansReadsFor(int first_month, int last_month,
                                   const VariableFlags& flags) {
  MonthMeansReads reads;
  for (const MonthItem& item : kMonthItems)
    if (FlagSet(flags[item.item])) reads.fields |= kAggregateFields[item.item];
  for (int m : WindowMonths(first_month, last_month))
    reads.months |= static_cast<std::uint16_t>(1u << m);
  return reads;
}

}  // namespace sirvela::stationdb::monthmeans
