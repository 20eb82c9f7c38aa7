// Reading and writing one month line of a station file (45 fields, 306
// characters).
#include <benchmark/benchmark.h>

#include <string>

#include "stationdb/core/text.h"
#include "testing/test_drive.h"

namespace sd = sirvela::stationdb;

static std::string MonthLine() {
  std::string line;
  for (int i = 0; i < 45; ++i) line += sd::RealText(12.3 + i, 6, 1) + " ";
  return line.substr(0, 306);
}

static void BM_WriteMonthLine(benchmark::State& state) {
  double v[45];
  for (int i = 0; i < 45; ++i)
    v[i] = 10.2 + i * 3.7;  // values with one decimal, as in station files
  for (auto _ : state) {
    std::string line;
    // The 45 numbers take six characters and a blank each, 45 x 7 = 315, so 320 leaves the appends
    // no need to grow the string while they are timed.
    line.reserve(320);
    for (int i = 0; i < 45; ++i) {
      sd::AppendRealText(&line, v[i], 6, 1);
      line += ' ';
    }
    benchmark::DoNotOptimize(line);
  }
}
BENCHMARK(BM_WriteMonthLine);

static void BM_ReadMonthLine(benchmark::State& state) {
  sirvela::testing::TempDrive drive;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += MonthLine() + "\r\n";
  drive.Write("c:\\m.txt", text);
  sd::TextFile f;
  f.Reset("c:\\m.txt");
  for (auto _ : state) {
    if (f.Eof()) {
      // Going back to the start of the file is kept out of the timing. The file holds 1000 lines,
      // so that many reads pass between two such pauses.
      state.PauseTiming();
      f.Reset("c:\\m.txt");
      state.ResumeTiming();
    }
    double sum = 0;
    for (int i = 0; i < 45; ++i) sum += f.ReadReal();
    f.SkipLn();
    // Nothing else uses the sum; handing it over keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReadMonthLine);

BENCHMARK_MAIN();
