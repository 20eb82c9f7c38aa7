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
#include <vector>

#include "platform/io_error.h"
#include "stationdb/core/station_file.h"
#include "stationdb/core/text.h"
#include "testing/test_drive.h"
#include "tools/sample_install.h"

namespace sirvela::stationdb {
namespace {

// An unset variable, or a value other than exactly "1", gives the short run.
bool FullRun() {
  const char* full = std::getenv("SIRVELA_EXACTNESS_FULL");
  return full != nullptr && std::string(full) == "1";
}

std::string Printf(double value, int width, int decimals) {
  // Large enough for the longest text asked for: 1e300 has 301 digits before the point, and a
  // failure message adds 25 decimals. A smaller buffer would cut the text and report false
  // differences.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, value);
  return buf;
}

// What the C library reads from a whole token: the value, or nothing when the
// token is not a decimal number of the reader's form. The reader's form is
// narrower than strtod's (no "inf", "nan", hexadecimal, leading blanks).
struct Expected {
  // The defaults mean "not a number", which CheckReads expects the reader to refuse. A token that
  // is too large must be refused as well, so value counts just when number is set and too_large is
  // not.
  bool number = false;
  bool too_large = false;
  double value = 0;
};

bool ReaderForm(const std::string& tok, bool real) {
  size_t i = 0;
  if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) ++i;
  // Digits on both sides of the point are counted together, so ".5" and "5." pass while "." and a
  // bare sign do not.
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
    // An exponent needs a digit of its own: "1e" and "1e+" are refused here, and "1e5.5" fails
    // below because the scan stops at the second part's point.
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
  // The library sets errno on a range error but does not clear it on success, so an earlier
  // token's error would otherwise mark this one too large.
  errno = 0;
  if (real) {
    e.value = std::strtod(tok.c_str(), nullptr);
    // Infinity is tested instead of errno, because strtod may also report ERANGE for a tiny number
    // such as "1e-999", which is a valid reading of 0.
    e.too_large = std::isinf(e.value);
  } else {
    long long v = std::strtoll(tok.c_str(), nullptr, 10);
    // Two limits are checked: ERANGE for what a long long cannot hold, then the range of int, so
    // 2147483647 passes and 2147483648 is too large.
    e.too_large = errno == ERANGE || v < INT_MIN || v > INT_MAX;
    e.value = static_cast<double>(v);
  }
  return e;
}

// Comparing with == would accept 0.0 for -0.0; the bytes differ in the sign bit.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Reads every token of `text` (written to a file) as reals and then as
// integers, each compared with the C library's reading of the same bytes;
// returns the number of tokens.
size_t CheckReads(const testing::TempDrive& drive, const std::string& text) {
  // The reader's own tokens: bytes up to 32 separate, Ctrl-Z ends the data.
  std::vector<std::string> tokens;
  size_t i = 0;
  // Ctrl-Z is itself below 32, so it has to be tested before the separator check, which would
  // otherwise skip it and read on past the end of the data.
  while (i < text.size() && text[i] != '\x1a') {
    // The cast keeps bytes from 0x80 up inside a token; as a signed char they would be negative
    // and count as separators.
    if (static_cast<unsigned char>(text[i]) <= 32) {
      ++i;
      continue;
    }
    size_t start = i;
    while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
    tokens.push_back(text.substr(start, i - start));
  }
  drive.Write("c:\\tokens.txt", text);
  // Each pass opens the file afresh, since the first one leaves its reader at the end.
  for (bool real : {true, false}) {
    TextFile f;
    f.Reset("c:\\tokens.txt");
    // A run of bytes longer than the limit reads as several tokens.
    size_t limit = real ? kRealTokenLimit : kIntTokenLimit;
    // A run three bytes longer than the limit becomes a piece of full length and a piece of three
    // bytes, each judged as a token of its own. The limits of the two kinds are applied
    // separately, so the pieces are cut again for each pass.
    std::vector<std::string> pieces;
    for (const std::string& run : tokens)
      for (size_t at = 0; at < run.size(); at += limit)
        pieces.push_back(run.substr(at, limit));
    for (const std::string& tok : pieces) {
      Expected want = CRead(tok, real);
      SCOPED_TRACE(tok);
      // After an error the loop goes on with the next piece, so this also checks that the reader
      // has consumed exactly the refused token. Stopping short or going too far would put the
      // following comparisons out of step.
      if (!want.number || want.too_large) {
        EXPECT_THROW(real ? f.ReadReal() : f.ReadInt(), platform::IoError);
        continue;
      }
      double got = real ? f.ReadReal() : f.ReadInt();
      // strtod's underflow is 0 or the nearest denormal: both are what the
      // reader gives, down to the sign of a zero.
      EXPECT_TRUE(SameBits(got, want.value)) << got << " " << want.value;
      // One slip can shift all later tokens, so the first failure ends the check. The leading ::
      // is needed because plain testing names the project's own namespace here.
      if (::testing::Test::HasFailure()) return 0;
    }
    // Trailing separators and a Ctrl-Z may remain, but no further token.
    EXPECT_TRUE(f.SeekEof());
  }
  // Counts whole runs, before they are cut to the limits, and counts them once though they are
  // read twice.
  return tokens.size();
}

// Writes `value` with a few widths and the given decimals and compares with
// snprintf.
void CheckWrite(double value, int decimals) {
  // Widths 0 and 1 show that a narrow width does not cut the number, 6 is near the usual length,
  // and 12 pads most short values.
  for (int width : {0, 1, 6, 12}) {
    std::string got = RealText(value, width, decimals);
    std::string want = Printf(value, width, decimals);
    if (got != want) {
      // The value is shown with 25 decimals so that a number just beside a tie can be told from an
      // exact one.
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
  // The paths are gathered before the first CheckReads, which writes its own tokens.txt to the
  // same drive; that file must not join the sample while the directory is being walked.
  std::vector<std::filesystem::path> paths;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(drive.root())) {
    std::string ext = entry.path().extension().string();
    if (entry.is_regular_file() && ext != ".jpg" && ext != ".JPG")
      paths.push_back(entry.path());
  }
  size_t tokens = 0, files = 0, values = 0;
  for (const auto& path : paths) {
    // Binary mode keeps CR LF and Ctrl-Z as they stand in the file.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)),
                     std::istreambuf_iterator<char>());
    ++files;
    tokens += CheckReads(drive, text);
    if (HasFailure()) return;
    // Every number token written back with its own decimals.
    size_t i = 0;
    // Unlike CheckReads, this loop takes Ctrl-Z as a mere separator and goes on, so numbers after
    // it are written back too.
    while (i < text.size()) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
      size_t start = i;
      while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
      std::string tok = text.substr(start, i - start);
      // A token with an exponent has no plain count of decimals to write back. An empty token
      // comes from blanks at the end of the text.
      if (tok.empty() || !ReaderForm(tok, true) ||
          tok.find_first_of("eE") != std::string::npos)
        continue;
      size_t point = tok.find('.');
      // "12.50" has 5 characters and its point at 2, which gives 2 decimals; "5." gives 0.
      int decimals = point == std::string::npos
                         ? 0
                         : static_cast<int>(tok.size() - point - 1);
      CheckWrite(std::strtod(tok.c_str(), nullptr), decimals);
      ++values;
      if (HasFailure()) return;
    }
  }
  // These floors keep the test from passing on a sample that came out empty or nearly so.
  EXPECT_GT(files, 100u);
  EXPECT_GT(values, 50000u);
  RecordProperty("tokens", std::to_string(tokens));
}

TEST(NumberExactness, RandomTokensReadAsTheCLibrary) {
  testing::TempDrive drive;
  // The fixed seed gives the same tokens on each run, so a failure can be repeated.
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
                              " \x02 ",
                              "   \x01"};
  const int kSeps = static_cast<int>(std::size(seps));
  // The cases sit on the edges of reading: signed zeros, the largest double and the first text
  // past it, int's limits, and digit counts on both sides of 15. 2.4e-324 is below half the
  // smallest denormal and reads as 0, while 2.5e-324 rounds up to it. 9007199254740993 is 2^53 +
  // 1, halfway between two doubles. The last group is malformed and must be refused.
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
      // Kinds 0 to 5 stay short, with at most 7 digits before the point and 6 after; 6 to 9 run up
      // to 25 and 24, past what converts exactly. Kinds 0 to 3 may end in a tie digit and 9 gets
      // an exponent.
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
        // A third of the exponents reach up to 399, so that overflow and underflow both occur.
        tok += std::to_string(pick(3) == 0 ? pick(400) : pick(30));
      }
      // About one token in 200 gets a letter, which sets refused tokens among good ones and makes
      // the reader recover in mid-file.
      if (pick(200) == 0)
        tok.insert(pick(static_cast<int>(tok.size())), 1, 'x');
      text += tok;
      text += seps[pick(kSeps)];
    }
    tokens += CheckReads(drive, text);
    if (HasFailure()) return;
  }
  // Five rounds of 20000 make exactly 100000 tokens; the fixed cases of round 0 carry the count
  // past it.
  EXPECT_GT(tokens, 100000u);
}

TEST(NumberExactness, RandomValuesWriteAsSnprintf) {
  std::mt19937_64 rng(1712);
  auto pick = [&](int n) { return static_cast<int>(rng() % n); };
  // 2.5 is an exact half at no decimals, while 2.675 is stored slightly below its half and is
  // written 2.67 at two. -1e-300 keeps its sign though its written digits are zeros.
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
        // 12345 divided by 10^3 is 12.345, a near tie when two decimals are written.
        value = static_cast<double>(digits) / std::pow(10.0, pick(10));
        break;
      }
      case 1: {  // an exact half of the last written digit
        long long units = static_cast<long long>(rng() % 2000000000LL);
        // Units 267 at two decimals give 2.675, which the division can only approximate; at zero
        // decimals 267.5 is held exactly.
        value = (static_cast<double>(units) + 0.5) / std::pow(10.0, decimals);
        break;
      }
      case 2: {  // any double of a wide range
        // The shift leaves 53 random bits, which a double holds exactly, and ldexp moves them by
        // 2^-100 to 2^19 without rounding.
        value = std::ldexp(static_cast<double>(rng() >> 11), pick(120) - 100);
        break;
      }
      case 3: {  // near the end of the exact integers once scaled
        // At two decimals the centre is 90071992547409.92, which times 100 is 2^53; the offset of
        // up to 370 either way puts values on both sides of that limit.
        value = std::ldexp(1.0, 53) / std::pow(10.0, decimals) +
                (static_cast<double>(pick(2001)) - 1000) * 0.37;
        break;
      }
      default: {  // the station files' own range
        // From -1000.000 to 18999.999 in thousandths. The cast comes before the subtraction, which
        // would wrap around in unsigned arithmetic.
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
  // LLONG_MIN has no positive counterpart in a long long, so a writer cannot simply negate it; its
  // 20 characters also leave padding at width 25.
  const long long fixed_cases[] = {0, -1, LLONG_MIN, LLONG_MAX, INT_MIN};
  for (long long v : fixed_cases)
    for (int w : {0, 1, 5, 25}) {
      char buf[64];
      std::snprintf(buf, sizeof buf, "%*lld", w, v);
      EXPECT_EQ(IntText(v, w), buf);
    }
  for (int n = 0; n < 100000; ++n) {
    // Shifting by 0 to 62 bits keeps the sign and spreads the values over all lengths, from 19
    // digits down to one; unshifted, nearly all would be long.
    long long v = static_cast<long long>(rng()) >> (rng() % 63);
    int w = static_cast<int>(rng() % 12);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%*lld", w, v);
    ASSERT_EQ(IntText(v, w), buf);
  }
}

}  // namespace
}  // namespace sirvela::stationdb
