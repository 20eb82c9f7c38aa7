// Number reading and writing against the C library: every number token of a
// sample installation and random tokens and values read as strtod/strtoll
// read them, and every real is written as snprintf("%*.*f") writes it.
// SIRVELA_EXACTNESS_FULL=1 runs the whole installation and many more random
// cases (minutes, by hand).
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/io_error.h"
#include "stationdb/core/number_scan.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"
#include "testing/test_drive.h"
#include "tools/sample_install.h"

namespace sirvela::stationdb {
namespace {

bool FullRun() {
  const char* full = std::getenv("SIRVELA_EXACTNESS_FULL");
  return full != nullptr && std::string(full) == "1";
}

std::string Printf(double value, int width, int decimals) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  return buf;
}

// What the C library reads from a whole token: the value, or nothing when the
// token is not a decimal number of the reader's form. The reader's form is
// narrower than strtod's (no "inf", "nan", hexadecimal, leading blanks).
struct Expected {
  bool number = false;
  bool too_large = false;
  double value = 0;
};

bool ReaderForm(const std::string& tok, bool real) {
  size_t i = 0;
  if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
  size_t digits = 0;
  while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i])))
    ++i, ++digits;
  if (!real) return digits > 0 && i == tok.size();
  if (i < tok.size() && tok[i] == '.') {
    ++i;
    while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i])))
      ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < tok.size() && (tok[i] == 'e' || tok[i] == 'E')) {
    ++i;
    if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < tok.size() && std::isdigit(static_cast<unsigned char>(tok[i])))
      ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  return i == tok.size();
}

Expected CRead(const std::string& tok, bool real) {
  Expected e;
  if (!ReaderForm(tok, real)) return e;
  e.number = true;
  errno = 0;
  if (real) {
    e.value = std::strtod(tok.c_str(), nullptr);
    e.too_large = std::isinf(e.value);
  } else {
    long long v = std::strtoll(tok.c_str(), nullptr, 10);
    e.too_large = errno == ERANGE || v < INT_MIN || v > INT_MAX;
    e.value = static_cast<double>(v);
  }
  return e;
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads every token of `text` (written to a file) as reals and then as
// integers, each compared with the C library's reading of the same bytes;
// returns the number of tokens.
size_t CheckReads(const testing::TempDrive& drive, const std::string& text) {
  // The reader's own tokens: bytes up to 32 separate, Ctrl-Z ends the data.
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size() && text[i] != '\x1a') {
    if (static_cast<unsigned char>(text[i]) <= 32) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
    tokens.push_back(text.substr(start, i - start));
  }
  drive.Write("c:\\tokens.txt", text);
  for (bool real : {true, false}) {
    TextFile f;
    f.Reset("c:\\tokens.txt");
    // A run of bytes longer than the limit reads as several tokens.
    size_t limit = real ? kRealTokenLimit : kIntTokenLimit;
    std::vector<std::string> pieces;
    for (const std::string& run : tokens)
      for (size_t at = 0; at < run.size(); at += limit)
        pieces.push_back(run.substr(at, limit));
    for (const std::string& tok : pieces) {
      Expected want = CRead(tok, real);
      SCOPED_TRACE(tok);
      if (!want.number || want.too_large) {
        EXPECT_THROW(real ? f.ReadReal() : f.ReadInt(), platform::IoError);
        continue;
      }
      double got = real ? f.ReadReal() : f.ReadInt();
      // strtod's underflow is 0 or the nearest denormal: both are what the
      // reader gives, down to the sign of a zero.
      EXPECT_TRUE(SameBits(got, want.value)) << got << " " << want.value;
      if (::testing::Test::HasFailure()) return 0;
    }
    EXPECT_TRUE(f.SeekEof());
  }
  return tokens.size();
}

// Writes `value` with a few widths and the given decimals and compares with
// snprintf.
void CheckWrite(double value, int decimals) {
  for (int width : {0, 1, 6, 12}) {
    std::string got = RealText(value, width, decimals);
    std::string want = Printf(value, width, decimals);
    if (got != want) {
      ADD_FAILURE() << "RealText(" << Printf(value, 0, 25) << ", " << width
                    << ", " << decimals << ") = '" << got << "', snprintf '"
                    << want << "'";
      return;
    }
  }
}

TEST(NumberExactness, SampleInstallationReadsAndWritesAsTheCLibrary) {
  testing::TempDrive drive;
  tools::SampleOptions options;
  options.all_variables = true;
  if (!FullRun()) options.states = {1, 33};
  tools::GenerateSampleInstall(options);
  std::vector<std::filesystem::path> paths;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(drive.root())) {
    std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && ext != ".jpg" && ext != ".JPG")
      paths.push_back(entry.path());
  }
  size_t tokens = 0, files = 0, values = 0;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
    ++files;
    tokens += CheckReads(drive, text);
    if (HasFailure()) return;
    // Every number token written back with its own decimals.
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
      size_t start = i;
      while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
      std::string tok = text.substr(start, i - start);
      if (tok.empty() || !ReaderForm(tok, true) ||
          tok.find_first_of("eE") != std::string::npos)
        continue;
      size_t point = tok.find('.');
      int decimals = point == std::string::npos
                         ? 0
                         : static_cast<int>(tok.size() - point - 1);
      CheckWrite(std::strtod(tok.c_str(), nullptr), decimals);
      ++values;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(files, 100u);
  EXPECT_GT(values, 50000u);
  RecordProperty("tokens", std::to_string(tokens));
}

TEST(NumberExactness, RandomTokensReadAsTheCLibrary) {
  testing::TempDrive drive;
  std::mt19937_64 rng(20261217);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  // Runs of blanks longer than a machine word, and control bytes other than
  // blanks before and after tokens.
  const std::string seps[] = {" ",
                              "  ",
                              "\t",
                              "\r\n",
                              "\n",
                              " \r\n  ",
                              std::string(9, ' '),
                              std::string(17, ' '),
                              std::string(" \0 ", 3),
                              "   \x01"};
  const int kSeps = static_cast<int>(std::size(seps));
  const std::string fixed_cases[] = {"0",
                                     "-0",
                                     "+0",
                                     "-0.0",
                                     ".5",
                                     "5.",
                                     "-.5",
                                     "1e999",
                                     "-1E+400",
                                     "1e-999",
                                     "-1e-999",
                                     "1e308",
                                     "1.7976931348623157e308",
                                     "1.7976931348623159e308",
                                     "4.9e-324",
                                     "2.4e-324",
                                     "2.5e-324",
                                     "2.2250738585072011e-308",
                                     "2147483647",
                                     "2147483648",
                                     "-2147483648",
                                     "-2147483649",
                                     "999999999999999",
                                     "9999999999999999",
                                     "123456789012345",
                                     "1234567890123456",
                                     "0.000000000000001",
                                     "9007199254740993",
                                     "0.1",
                                     "0.3",
                                     "2.675",
                                     "1e23",
                                     "8.5e-7",
                                     "1.",
                                     "+",
                                     "-",
                                     ".",
                                     "1e",
                                     "1e+",
                                     "--1",
                                     "1,5",
                                     "12x",
                                     "0x10",
                                     "inf",
                                     "nan",
                                     "1e5.5",
                                     "١"};
  int rounds = FullRun() ? 400 : 5;
  size_t tokens = 0;
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    if (round == 0)
      for (const std::string& tok : fixed_cases) text += tok + " ";
    for (int n = 0; n < 20000; ++n) {
      std::string tok;
      int kind = pick(10);
      if (pick(3) == 0) tok += "-+"[pick(2)];
      int digits = kind < 6 ? 1 + pick(7) : 1 + pick(25);
      for (int d = 0; d < digits; ++d) tok += static_cast<char>('0' + pick(10));
      if (pick(3) != 0) {
        tok += '.';
        int fraction = kind < 6 ? pick(7) : pick(25);
        for (int d = 0; d < fraction; ++d)
          tok += static_cast<char>('0' + pick(10));
        if (kind < 4 && fraction > 0) tok.back() = '5';  // ties such as x.x5
      }
      if (kind == 9) {
        tok += "eE"[pick(2)];
        if (pick(2)) tok += "+-"[pick(2)];
        tok += std::to_string(pick(3) == 0 ? pick(400) : pick(30));
      }
      if (pick(200) == 0) tok.insert(pick(static_cast<int>(tok.size())), "x");
      text += tok;
      text += seps[pick(kSeps)];
    }
    tokens += CheckReads(drive, text);
    if (HasFailure()) return;
  }
  EXPECT_GT(tokens, 100000u);
}

// The numbers a scan handed on (index, number) are those of `kept`, in
// order, each as the token scan read it (`want`).
void ExpectHandedOn(
    const std::vector<std::pair<int, number_scan::ShortNumber>>& got,
    const std::vector<int>& kept,
    const std::vector<number_scan::ShortNumber>& want) {
  ASSERT_EQ(got.size(), kept.size());
  for (size_t k = 0; k < got.size(); ++k) {
    const auto& [i, n] = got[k];
    ASSERT_EQ(i, kept[k]);
    EXPECT_EQ(n.mantissa, want[i].mantissa) << i;
    EXPECT_EQ(n.fraction_digits, want[i].fraction_digits) << i;
    EXPECT_EQ(n.negative, want[i].negative) << i;
  }
}

// The station reader takes a line's numbers through ScanShortNumbers and the
// rest token by token. Over random lines of common tokens, blanks, and the
// bytes and forms that stop a scan, it reads what the token scan reads, as
// far as it goes, and stops at the same place; a line of common tokens with
// room after it is read whole. The numbers it is not to keep are checked
// alike (the same stop) and not handed on.
TEST(NumberExactness, LineScanReadsAsTheTokenScan) {
  using number_scan::ShortNumber;
  std::mt19937_64 rng(20261218);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  const std::string odd[] = {"+5",
                             "5x",
                             "1.2.3",
                             "1-2",
                             "--1",
                             "-",
                             ".",
                             "-.",
                             "12345678",
                             "1234567",
                             "12345.6",
                             "-0.000001",
                             ".5",
                             "5.",
                             "-0",
                             "\t7",
                             "\r\n",
                             "\x1a",
                             std::string(1, '\0'),
                             "\x01",
                             "9e2",
                             "1,5",
                             std::string(70, '7')};
  const int kOdd = static_cast<int>(std::size(odd));
  int whole_lines = 0;
  for (int round = 0; round < (FullRun() ? 200000 : 20000); ++round) {
    const bool clean = pick(2) == 0;
    const bool room = pick(4) != 0;
    const int count = 1 + pick(45);
    std::vector<bool> real, kept;
    std::string text;
    for (int i = 0; i < count + pick(3); ++i) {
      text += std::string(1 + pick(clean ? 8 : 70), ' ');
      real.push_back(pick(3) != 0);
      kept.push_back(pick(4) != 0);
      std::string tok;
      if (!clean && pick(12) == 0) {
        tok = odd[pick(kOdd)];
      } else {
        if (pick(4) == 0) tok += '-';
        const int length = 1 + pick(clean ? 7 : 9);
        const int point =
            real.back() && length > 1 && pick(3) != 0 ? pick(length) : -1;
        for (int d = 0; d < length; ++d)
          tok += d == point ? '.' : static_cast<char>('0' + pick(10));
      }
      text += tok;
    }
    text += "\r\n 1 2 3\r\n";
    if (room) text += std::string(100, ' ');
    const char* begin = text.data();
    const char* end = begin + text.size();
    // Token by token.
    std::vector<ShortNumber> want;
    std::vector<const char*> after;
    for (const char* q = begin; static_cast<int>(want.size()) < count;) {
      ShortNumber n;
      const char* next =
          number_scan::ScanShortNumberByWords(q, end, real[want.size()], &n);
      if (next == nullptr) break;
      want.push_back(n);
      after.push_back(next);
      q = next;
    }
    // The line at once.
    std::vector<std::pair<int, ShortNumber>> got;
    int done = -1;
    const char* stop = number_scan::ScanShortNumbers(
        begin, end, count, [&](int i) { return static_cast<bool>(real[i]); },
        [&](int i) { return static_cast<bool>(kept[i]); },
        [&](int i, const ShortNumber& n) { got.emplace_back(i, n); }, &done);
    SCOPED_TRACE(text);
    ASSERT_LE(done, static_cast<int>(want.size()));
    std::vector<int> kept_read;
    for (int i = 0; i < done; ++i)
      if (kept[i]) kept_read.push_back(i);
    ExpectHandedOn(got, kept_read, want);
    EXPECT_EQ(stop, done == 0 ? begin : after[done - 1]);
    if (clean && room) {
      EXPECT_EQ(done, count);
      ++whole_lines;
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(whole_lines, 5000);
}

// A line in the writer's columns is read at once (ScanFixedColumns). Over
// the station file's month line and random layouts, lines written in their
// columns, some with a number that overflows its field, and some with bytes
// changed, put in or taken out: a line it takes is read as the token scan
// reads it (the same numbers, the same end), every line written in its
// columns is taken, and a line it leaves has nothing handed on.
TEST(NumberExactness, FixedColumnsReadAsTheTokenScan) {
  using number_scan::FixedColumns;
  using number_scan::ShortNumber;
  std::mt19937_64 rng(20261217);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  FixedColumns station;
  for (const StationField& f : kStationFields)
    station.Add(f.width, f.is_real ? f.decimals : 0);
  const char changes[] = {' ', '.',    '-',  '+',  'x',  '\t',  '5',
                          '0', '\x1a', '\0', '\r', '\n', '\xb0'};
  int taken = 0, changed_taken = 0, left = 0;
  for (int round = 0; round < (FullRun() ? 200000 : 20000); ++round) {
    FixedColumns columns = station;
    if (pick(2) == 0) {
      columns = FixedColumns();
      const int fields = 1 + pick(45);
      for (int i = 0; i < fields; ++i) {
        const int width = 2 + pick(i == 0 ? 6 : 7);
        if (i > 0 && columns.last[i - 1] + width >= 64 * FixedColumns::kWindows)
          break;
        columns.Add(width, pick(2) ? pick(width - 1) : 0);
      }
    }
    const int count = 1 + pick(columns.fields);
    const bool clean = pick(3) == 0;
    std::string text;
    for (int i = 0; i < columns.fields; ++i) {
      const int width =
          columns.last[i] + 1 - (i == 0 ? 0 : columns.last[i - 1] + 1);
      const int d = columns.decimals[i];
      const int fraction = d > 0 ? d + 1 : 0;
      const bool minus = pick(5) == 0 && width - 1 - fraction >= 2;
      const int most = width - 1 - fraction - (minus ? 1 : 0);
      int digits = d > 0 ? pick(most + 1) : 1 + pick(most);
      if (!clean && pick(60) == 0) ++digits;  // fills its field
      std::string tok = minus ? "-" : "";
      for (int k = 0; k < digits; ++k) tok += static_cast<char>('0' + pick(10));
      if (d > 0) {
        tok += '.';
        for (int k = 0; k < d; ++k) tok += static_cast<char>('0' + pick(10));
      }
      if (static_cast<int>(tok.size()) < width)
        text += std::string(width - tok.size(), ' ');
      text += tok;
    }
    if (!clean) {
      for (int n = 1 + pick(3); n > 0 && !text.empty(); --n) {
        const int at = pick(static_cast<int>(text.size()));
        switch (pick(3)) {
          case 0:
            text[at] = changes[pick(static_cast<int>(std::size(changes)))];
            break;
          case 1:
            text.insert(text.begin() + at,
                        changes[pick(static_cast<int>(std::size(changes)))]);
            break;
          default:
            text.erase(text.begin() + at);
        }
      }
    }
    text += "\r\n 1 2 3\r\n" + std::string(400, ' ');
    std::uint64_t kept = rng();
    auto real = [&](int i) { return columns.decimals[i] > 0; };
    const char* begin = text.data();
    const char* end = begin + text.size();
    std::vector<ShortNumber> want;
    const char* after = begin;
    for (const char* q = begin; static_cast<int>(want.size()) < count;) {
      ShortNumber n;
      const char* next = number_scan::ScanShortNumberByWords(
          q, end, real(static_cast<int>(want.size())), &n);
      if (next == nullptr) break;
      want.push_back(n);
      after = q = next;
    }
    std::vector<std::pair<int, ShortNumber>> got;
    const char* stop = number_scan::ScanFixedColumns(
        begin, end, columns, count, kept,
        [&](int i, const ShortNumber& n) { got.emplace_back(i, n); });
    SCOPED_TRACE(text.substr(0, text.find('\r')));
    SCOPED_TRACE(count);
    if (clean) {
      EXPECT_NE(stop, nullptr) << "a line in its columns";
    }
    if (stop == nullptr) {
      EXPECT_TRUE(got.empty());
      ++left;
    } else {
      ++taken;
      if (!clean) ++changed_taken;
      ASSERT_EQ(static_cast<int>(want.size()), count);
      EXPECT_EQ(stop, after);
      std::vector<int> kept_fields;
      for (int i = 0; i < count; ++i)
        if ((kept >> i) & 1) kept_fields.push_back(i);
      ExpectHandedOn(got, kept_fields, want);
    }
    if (HasFailure()) return;
  }
  EXPECT_GT(taken, 5000);
  EXPECT_GT(changed_taken, 100);  // changes that keep the columns
  EXPECT_GT(left, 5000);
}

TEST(NumberExactness, RandomValuesWriteAsSnprintf) {
  std::mt19937_64 rng(1712);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  const double fixed_cases[] = {0.0,
                                -0.0,
                                0.5,
                                1.5,
                                2.5,
                                -2.5,
                                0.125,
                                0.375,
                                2.675,
                                1.005,
                                1e15,
                                1e16,
                                1e22,
                                1e300,
                                -1e-300,
                                5e-324,
                                4503599627370495.5,
                                9007199254740991.0,
                                9007199254740993.0,
                                123456789.125,
                                0.05,
                                99.95,
                                -99.95,
                                9999.0,
                                1e-7,
                                0.00000049999};
  for (double v : fixed_cases)
    for (int d = 0; d <= 15; ++d) CheckWrite(v, d);
  int count = FullRun() ? 20000000 : 300000;
  for (int n = 0; n < count && !HasFailure(); ++n) {
    int decimals = pick(8);
    double value;
    switch (pick(5)) {
      case 0: {  // a decimal with a few more digits than written: ties, near
                 // ties
        long long digits = static_cast<long long>(rng() % 100000000000LL);
        value = static_cast<double>(digits) / std::pow(10.0, pick(10));
        break;
      }
      case 1: {  // an exact half of the last written digit
        long long units = static_cast<long long>(rng() % 2000000000LL);
        value = (static_cast<double>(units) + 0.5) / std::pow(10.0, decimals);
        break;
      }
      case 2: {  // any double of a wide range
        value = std::ldexp(static_cast<double>(rng() >> 11), pick(120) - 100);
        break;
      }
      case 3: {  // near the end of the exact integers once scaled
        value = std::ldexp(1.0, 53) / std::pow(10.0, decimals) +
                (static_cast<double>(pick(2001)) - 1000) * 0.37;
        break;
      }
      default: {  // the station files' own range
        value = (static_cast<double>(rng() % 20000000) - 1000000) / 1000.0;
        break;
      }
    }
    if (pick(2)) value = -value;
    CheckWrite(value, decimals);
  }
}

TEST(NumberExactness, IntegersWriteAsSnprintf) {
  std::mt19937_64 rng(99);
  const long long fixed_cases[] = {0, -1, LLONG_MIN, LLONG_MAX, INT_MIN};
  for (long long v : fixed_cases)
    for (int w : {0, 1, 5, 25}) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%*lld", w, v);
      EXPECT_EQ(IntText(v, w), buf);
    }
  for (int n = 0; n < 100000; ++n) {
    long long v = static_cast<long long>(rng()) >> (rng() % 63);
    int w = static_cast<int>(rng() % 12);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*lld", w, v);
    ASSERT_EQ(IntText(v, w), buf);
  }
}

}  // namespace
}  // namespace sirvela::stationdb
