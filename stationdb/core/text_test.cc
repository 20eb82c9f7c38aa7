#include "stationdb/core/text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/text_reader.h"
#include "platform/winpath.h"
#include "testing/test_drive.h"

namespace sirvela::stationdb {
namespace {

using platform::IoError;

TEST(StringRoutines, RepeatReplaceLastPosUpper) {
  EXPECT_EQ(RepeatChar(0, 'x'), "");
  EXPECT_EQ(RepeatChar(3, '\0'), "   ");
  EXPECT_EQ(RepeatChar(3, '\xFF'), "   ");
  EXPECT_EQ(RepeatChar(3, '\xFD'), "   ");
  EXPECT_EQ(RepeatChar(2, '\xFC'), "\xFC\xFC");

  std::string text(300, 'a');
  text[9] = ',';
  text[289] = ',';
  std::string replaced = ReplaceChar(text, ',', ' ');
  EXPECT_EQ(replaced,
            std::string(300, 'a').replace(9, 1, " ").replace(289, 1, " "));
  EXPECT_EQ(text[9], ',');  // the argument is left alone
  EXPECT_EQ(ReplaceChar("", ',', ' '), "");

  EXPECT_EQ(LastCharPos('\\', "c:\\a\\b.txt"), 5);
  EXPECT_EQ(LastCharPos('\\', "b.txt"), 0);
  EXPECT_EQ(LastCharPos('\\', ""), 0);

  EXPECT_EQ(UpperCaseCopy("Estaci\xA2"
                          "n"),
            "ESTACI\xA2"
            "N");
  EXPECT_EQ(UpperCaseCopy("\xF1"
                          "and\xFA"),
            "\xF1"
            "AND\xFA");
}

TEST(NumberText, WidthsAreMinimumsAndNeverCut) {
  struct Case {
    std::string got, want;
  } cases[] = {
      {RealText(99.96, 6, 1), " 100.0"},
      {RealText(-3.14159, 6, 2), " -3.14"},
      {IntText(7, 4), "   7"},
      {RealText(2250, 6, 0), "  2250"},
      {RealText(12345.67, 6, 1), "12345.7"},
      {PadText("9999", 3), "9999"},
      {PadText("9999", 6), "  9999"},
      {PadText("abc", 0), "abc"},
      {PadRight("EST", 6), "EST   "},
      {PadRight("ESTACION", 4), "ESTACION"},
      {PadRight("", 2), "  "},
      {IntText(-12, 1), "-12"},
      {IntText(123456, 3), "123456"},
      {IntText(0, 1), "0"},
      {IntText(10, 3), " 10"},
      {IntText(-100, 1), "-100"},
      {IntText(1009, 1), "1009"},
      {IntText(LLONG_MIN, 1), "-9223372036854775808"},
      // Padding wider than the number's buffer still reaches the width.
      {IntText(5, 30), std::string(29, ' ') + "5"},
      {RealText(0.5, 1, 2), "0.50"},
      {RealText(1e20, 4, 1), "100000000000000000000.0"},
      // No number to write: the missing-value marker, "9999" unless given.
      {RealText(NAN, 6, 1), "  9999"},
      {RealText(-INFINITY, 8, 2), "    9999"},
      {RealText(INFINITY, 6, 1, "****"), "  ****"},
      {RealText(1e308 * 10, 2, 0, "-"), " -"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(NumberText, SeparatedFieldsReadBackAsTokens) {
  struct Case {
    const char* what;
    std::string line;
    std::string want;
  } cases[] = {
      {"padded", "  12", "  12     7"},
      {"full at the line's start", "", "123456"},
      {"full after a field", "  12", "  12 123456"},
      {"wider than its width", "x", "x 1234567"},
      {"negative and full", "1", "1 -12345"},
  };
  const long long values[] = {7, 123456, 123456, 1234567, -12345};
  const int widths[] = {6, 6, 6, 4, 6};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    std::string line = cases[i].line;
    AppendSeparatedInt(&line, values[i], widths[i]);
    EXPECT_EQ(line, cases[i].want);
  }
  std::string reals = "1";
  AppendSeparatedReal(&reals, 12.34, 6, 1);    // "  12.3": padded
  AppendSeparatedReal(&reals, -123.45, 6, 1);  // fills its width
  AppendSeparatedReal(&reals, NAN, 4, 1);      // the marker fills it too
  AppendSeparatedReal(&reals, NAN, 6, 1);      // the marker, padded
  EXPECT_EQ(reals, "1  12.3 -123.5 9999  9999");
}

class TextFileTest : public ::testing::Test {
 protected:
  testing::TempDrive drive;
};

TEST_F(TextFileTest, FreeFormatReadsAcrossLinesAndEndOfFile) {
  drive.Write("c:\\n.txt", "  12\r\n  7\r\n");
  TextFile f;
  f.Reset("c:\\n.txt");
  EXPECT_EQ(f.ReadInt(), 12);
  EXPECT_EQ(f.ReadInt(), 7);
  // A file that ends before the number its reader expects is damaged: the
  // input error, naming the file, never a 0.
  try {
    f.ReadInt();
    ADD_FAILURE() << "no error at the end of the file";
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("c:\\n.txt"), std::string::npos);
  }
  EXPECT_THROW(f.ReadReal(), IoError);
  EXPECT_TRUE(f.Eof());
}

TEST_F(TextFileTest, SeekEofStopsBeforeOptionalTrailingNumbers) {
  drive.Write("c:\\o.txt", "  5\r\n \t\r\n\r\n");
  TextFile f;
  f.Reset("c:\\o.txt");
  EXPECT_FALSE(f.SeekEof());
  EXPECT_EQ(f.ReadInt(), 5);
  EXPECT_TRUE(f.SeekEof());
}

TEST_F(TextFileTest, TokenRules) {
  drive.Write("c:\\t.txt", "2250.0 -1.5e2 +3 .5 \x1a 9");
  TextFile f;
  f.Reset("c:\\t.txt");
  EXPECT_THROW(f.ReadInt(), IoError);  // 2250.0 is not an integer
  EXPECT_DOUBLE_EQ(f.ReadReal(), -150.0);
  EXPECT_EQ(f.ReadInt(), 3);
  EXPECT_DOUBLE_EQ(f.ReadReal(), 0.5);
  EXPECT_THROW(f.ReadInt(), IoError);  // Ctrl-Z ends the data
  EXPECT_TRUE(f.Eof());

  for (const char* bad : {"abc", "1,5", "12x", "--3", "1e", "."}) {
    SCOPED_TRACE(bad);
    drive.Write("c:\\b.txt", bad);
    TextFile g;
    g.Reset("c:\\b.txt");
    EXPECT_THROW(g.ReadReal(), IoError);
  }
}

// A Ctrl-Z ends the file for every read after it, not for numbers alone: a
// number needed past it is an error, and a line read, a skip or an end test
// find the end there.
TEST_F(TextFileTest, CtrlZEndsTheFileForEveryRead) {
  drive.Write("c:\\z.txt",
              "  4\x1a"
              "2.4 5\r\nnext\r\n 7\r\n");
  TextFile f;
  f.Reset("c:\\z.txt");
  EXPECT_EQ(f.ReadReal(), 4.0);
  EXPECT_TRUE(f.Eof());
  EXPECT_THROW(f.ReadReal(), IoError);
  f.SkipLn();
  EXPECT_TRUE(f.SeekEof());
  EXPECT_EQ(f.ReadLn(), "");
  EXPECT_THROW(f.ReadInt(), IoError);

  drive.Write("c:\\z.txt",
              "one\x1a"
              "two\r\nthree\r\n");
  f.Reset("c:\\z.txt");
  EXPECT_EQ(f.ReadLn(), "one");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLn(), "");
}

TEST_F(TextFileTest, NumbersOutOfRangeAreErrors) {
  // An integer field holds 32 bits: a larger number is not wrapped (4294967297
  // is not 1); a real too large for a double is not 0.
  struct Case {
    const char* text;
    bool real;
    bool fails;
    double value;
  } cases[] = {
      {"4294967297", false, true, 0},
      {"2147483648", false, true, 0},
      {"-2147483649", false, true, 0},
      {"2147483647", false, false, 2147483647},
      {"-2147483648", false, false, -2147483648.0},
      {"1e999", true, true, 0},
      {"-1E+400", true, true, 0},
      {"1e308", true, false, 1e308},
      {"1e-999", true, false, 0},
      {"-1.7976931348623157e308", true, false, -1.7976931348623157e308},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    drive.Write("c:\\r.txt", c.text);
    TextFile f;
    f.Reset("c:\\r.txt");
    if (c.fails) {
      EXPECT_THROW(c.real ? f.ReadReal() : f.ReadInt(), IoError);
    } else {
      EXPECT_EQ(c.real ? f.ReadReal() : f.ReadInt(), c.value);
    }
  }
  drive.Write("c:\\w.txt", "9223372036854775807 9223372036854775808");
  TextFile f;
  f.Reset("c:\\w.txt");
  EXPECT_EQ(f.ReadInt64(), 9223372036854775807LL);
  EXPECT_THROW(f.ReadInt64(), IoError);
}

TEST_F(TextFileTest, CrOnlyLineEndsAreLineEnds) {
  // A file with no LF at all ends its lines at CR; in a file with LF a lone CR
  // stays part of its line.
  drive.Write("c:\\cr.txt", "one\r  1  2\rthree\r");
  TextFile f;
  f.Reset("c:\\cr.txt");
  EXPECT_EQ(f.ReadLn(), "one");
  EXPECT_EQ(f.ReadInt(), 1);
  EXPECT_FALSE(f.Eoln());
  f.SkipLn();
  EXPECT_EQ(f.ReadLn(), "three");
  EXPECT_TRUE(f.Eof());

  drive.Write("c:\\mix.txt", "a\rb\r\nc\n");
  TextFile g;
  g.Reset("c:\\mix.txt");
  EXPECT_EQ(g.ReadLn(), "a\rb");
  EXPECT_EQ(g.ReadLn(), "c");
}

TEST_F(TextFileTest, LongTokensAreSplitAndFail) {
  drive.Write("c:\\long.txt", std::string(10000, '7'));
  TextFile f;
  f.Reset("c:\\long.txt");
  EXPECT_THROW(f.ReadInt(), IoError);  // 32 digits overflow
  drive.Write("c:\\long.txt", std::string(40, '1') + "\r\n");
  f.Reset("c:\\long.txt");
  EXPECT_DOUBLE_EQ(f.ReadReal(), 1111111111111111111111111111111111111111.0);
  drive.Write("c:\\long.txt", std::string(10000, 'x'));
  f.Reset("c:\\long.txt");
  try {
    f.ReadReal();
    FAIL();
  } catch (const IoError& e) {
    EXPECT_NE(std::string(e.what()).find("c:\\long.txt"), std::string::npos);
    EXPECT_LT(std::string(e.what()).size(), 200u);
  }
}

TEST_F(TextFileTest, LinesAcceptLfAndCrLf) {
  drive.Write("c:\\l.txt", "one\ntwo\r\nthree\rx\n\nlast");
  TextFile f;
  f.Reset("c:\\l.txt");
  EXPECT_EQ(f.ReadLn(), "one");
  EXPECT_EQ(f.ReadLn(), "two");
  EXPECT_EQ(f.ReadLn(), "three\rx");
  EXPECT_EQ(f.ReadLn(), "");
  EXPECT_EQ(f.ReadLn(), "last");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLn(), "");
  f.SkipLn();
}

// About 200 KB in lines of the longest length.
std::string BigText() {
  std::string text;
  for (int i = 0; i < 12; ++i) text += std::string(kMaxLineBytes, 'b') + "\r\n";
  return text + "last";
}

TEST_F(TextFileTest, EachFileSeesOnlyItsOwnBytes) {
  // Storage passes from file to file; a short file read after a longer one,
  // and two files open at once, still read their own lines and ends.
  drive.Write("c:\\long.txt", std::string(5000, 'a') + "\r\nend\r\n");
  drive.Write("c:\\short.txt", "x\r\n");
  drive.Write("c:\\other.txt", "y");
  TextFile first;
  first.Reset("c:\\long.txt");
  EXPECT_EQ(first.ReadLnView().size(), 5000u);
  first.Close();
  TextFile a, b;
  a.Reset("c:\\short.txt");
  b.Reset("c:\\other.txt");
  EXPECT_EQ(a.ReadLnView(), "x");
  EXPECT_TRUE(a.Eof());
  EXPECT_EQ(b.ReadLn(), "y");
  EXPECT_TRUE(b.Eof());
  EXPECT_EQ(a.ReadLnView(), "");
  // Files asked for in another case are read whole, however much longer one
  // is than the one before.
  const std::string sub = drive.root() + "/sub";
  ASSERT_TRUE(platform::CreateDir("c:\\sub"));
  for (const auto& [name, bytes] :
       {std::pair<std::string, std::string>{"small.txt", "s"},
        {"big.txt", BigText()}}) {
    std::FILE* out = std::fopen((sub + "/" + name).c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  TextFile c;
  c.Reset("c:\\SUB\\SMALL.TXT");
  EXPECT_EQ(c.ReadLn(), "s");
  c.Reset("c:\\SUB\\BIG.TXT");
  for (int i = 0; i < 12; ++i) EXPECT_EQ(c.ReadLnView().size(), kMaxLineBytes);
  EXPECT_EQ(c.ReadLnView(), "last");
  EXPECT_TRUE(c.Eof());
}

// The one look at the path answers what platform::FileExists answers: no
// file and a folder are "not there", anything else is opened or is an error.
TEST_F(TextFileTest, ResetIfFileOpensOnlyWhatExists) {
  drive.Write("c:\\x.txt", "7");
  ASSERT_TRUE(platform::CreateDir("c:\\folder"));
  ASSERT_EQ(::mkfifo(platform::HostPath("c:\\pipe").c_str(), 0644), 0);
  TextFile f;
  EXPECT_FALSE(f.ResetIfFile("c:\\none.txt"));
  EXPECT_FALSE(f.ResetIfFile("c:\\nofolder\\x.txt"));
  EXPECT_FALSE(f.ResetIfFile("c:\\folder"));
  EXPECT_FALSE(f.IsOpen());
  EXPECT_THROW(f.ResetIfFile("c:\\pipe"), IoError);
  ASSERT_TRUE(f.ResetIfFile("c:\\X.TXT"));
  EXPECT_EQ(f.ReadInt(), 7);
}

// A NUL byte or an overlong line is damage: opening the file fails with the
// file and the line named, and nothing of it is read, whichever way it opens.
TEST_F(TextFileTest, DamagedTextIsRefusedNamingTheLine) {
  const std::string longest(kMaxLineBytes, 'n');
  std::string utf16;
  for (char c : std::string("CONF01_SIRV2\r\n*\r\n")) utf16 += {c, '\0'};
  struct Case {
    const char* what;
    std::string bytes;
    int line;  // 0: read as text
  } cases[] = {
      {"NUL on line 2", std::string("a\r\nb\0c\r\n", 8), 2},
      {"UTF-16", utf16, 1},
      {"overlong line", "x\r\n" + longest + "n\r\ny\r\n", 2},
      {"overlong last line, no end", "x\n\n" + longest + "n", 3},
      {"CR-only line ends", "a\rb\r" + longest + "n\r", 3},
      {"longest line, CR LF not counted", longest + "\r\n" + longest, 0},
      {"NUL after Ctrl-Z", std::string("ok\x1a\0", 4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.Write("c:\\d.txt", c.bytes);
    for (bool if_file : {false, true}) {
      TextFile f;
      try {
        if (if_file) {
          EXPECT_TRUE(f.ResetIfFile("c:\\d.txt"));
        } else {
          f.Reset("c:\\d.txt");
        }
        EXPECT_EQ(c.line, 0) << "read as text";
      } catch (const IoError& e) {
        EXPECT_EQ(
            std::string(e.what()).rfind(
                "c:\\d.txt: l\xEDnea " + std::to_string(c.line) + ": ", 0),
            0u)
            << e.what();
        EXPECT_FALSE(f.IsOpen());
      }
    }
  }
}

// A UTF-8 byte-order mark at the head is not text: every read sees the file
// as it is without it. Anywhere else its bytes are text like any other.
TEST_F(TextFileTest, AByteOrderMarkAtTheHeadIsSkipped) {
  const std::string bom = "\xEF\xBB\xBF";
  drive.Write("c:\\b.txt", bom + "VAND\r\n  12  -3.5\r\nc:\\x.cul\r\n");
  TextFile f;
  f.Reset("c:\\b.txt");
  EXPECT_EQ(f.ReadLn(), "VAND");
  EXPECT_EQ(f.ReadInt(), 12);
  EXPECT_EQ(f.ReadReal(), -3.5);
  f.SkipLn();
  EXPECT_EQ(f.ReadLn(), "c:\\x.cul");
  EXPECT_TRUE(f.Eof());

  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"mark alone", bom, {}},
      {"numbers first", bom + "  7\r\n", {"  7"}},
      {"CR-only line ends", bom + "a\rb\r", {"a", "b"}},
      {"Ctrl-Z after it", bom + "\x1a" + "x", {}},
      {"mark not at the head", "x" + bom + "\r\n" + bom, {"x" + bom, bom}},
      {"half a mark", "\xEF\xBBx", {"\xEF\xBBx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.Write("c:\\b.txt", c.bytes);
    std::vector<std::string> lines;
    f.Reset("c:\\b.txt");
    while (!f.Eof()) lines.push_back(f.ReadLn());
    EXPECT_EQ(lines, c.lines);
  }
  // A damaged line is counted from the mark's line, as without it.
  drive.Write("c:\\b.txt", bom + std::string("a\r\nb\0", 5));
  try {
    f.Reset("c:\\b.txt");
    ADD_FAILURE() << "read as text";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("c:\\b.txt: l\xEDnea 2: ", 0), 0u)
        << e.what();
  }
}

// Bytes far from the head are read as the reads reach them, in blocks:
// numbers and line ends that straddle two blocks read as one, and damage
// there is found with its line counted across every block before.
TEST_F(TextFileTest, ReadsGoOnAcrossBlocks) {
  constexpr size_t kBlock = platform::TextReader::kBlockBytes;
  // Numbers of every length, so that one of them straddles each block end.
  std::string numbers;
  long long sum = 0;
  for (int i = 0; numbers.size() < 3 * kBlock; ++i) {
    numbers += std::to_string(i * 7919 % 100003);
    numbers += i % 9 == 0 ? "\r\n" : " ";
    sum += i * 7919 % 100003;
  }
  drive.Write("c:\\n.txt", numbers);
  TextFile f;
  f.Reset("c:\\n.txt");
  long long read = 0;
  while (!f.SeekEof()) read += f.ReadInt();
  EXPECT_EQ(read, sum);

  // The longest line, and a number, whose CR is the first block's last byte
  // and whose LF starts the next; one byte more is too long.
  auto lines_of = [](size_t size) {  // short lines, `size` bytes in all
    static const char* const kFirst[] = {"", "\n", "\r\n", "a\r\n"};
    std::string text = kFirst[size % 4];
    while (text.size() < size) text += "ab\r\n";
    return text;
  };
  const std::string longest(kMaxLineBytes, 'n');
  const std::string before = lines_of(kBlock - 1 - kMaxLineBytes);
  const int before_lines =
      static_cast<int>(std::count(before.begin(), before.end(), '\n'));
  drive.Write("c:\\l.txt", before + longest + "\r\nlast");
  f.Reset("c:\\l.txt");
  for (int i = 0; i < before_lines; ++i) f.SkipLn();
  EXPECT_EQ(f.ReadLnView(), longest);
  EXPECT_EQ(f.ReadLn(), "last");
  EXPECT_TRUE(f.Eof());
  drive.Write("c:\\l.txt", lines_of(kBlock - 4) + "  5\r\n7");
  f.Reset("c:\\l.txt");
  for (size_t i = 0; i < (kBlock - 4) / 4; ++i) f.SkipLn();
  EXPECT_EQ(f.ReadInt(), 5);
  EXPECT_TRUE(f.Eoln());
  f.SkipLn();
  EXPECT_EQ(f.ReadInt(), 7);
  EXPECT_TRUE(f.Eof());
  const std::string shorter = lines_of(kBlock - 2 - kMaxLineBytes);
  drive.Write("c:\\l.txt", shorter + longest + "n\r\nx\r\n");
  try {
    f.Reset("c:\\l.txt");
    while (!f.Eof()) f.SkipLn();
    ADD_FAILURE() << "read as text";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()).rfind(
                  "c:\\l.txt: l\xEDnea " +
                      std::to_string(1 + std::count(shorter.begin(),
                                                    shorter.end(), '\n')) +
                      ": tiene m\xE1s de",
                  0),
              0u)
        << e.what();
  }

  // Past the first block: a NUL, a line one byte too long, both counted.
  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += "linea\r\n";
  for (const auto& [damage, line] :
       {std::pair<std::string, int>{std::string("x\0", 2), 20001},
        {longest + "n\r\n", 20001},
        {"ok\r\n" + longest + "\r\nb" + longest + "\r\n", 20003}}) {
    drive.Write("c:\\d.txt", lines + damage);
    f.Reset("c:\\d.txt");
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(f.ReadLnView(), "linea");
    try {
      while (!f.Eof()) f.SkipLn();
      ADD_FAILURE() << "read as text";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(
                    "c:\\d.txt: l\xEDnea " + std::to_string(line) + ": ", 0),
                0u)
          << e.what();
    }
  }
}

// A reader that stops after the lines its format uses reads nothing more: a
// station followed by a hole of gigabytes or by damage past its first block
// opens, reads and closes at once.
TEST_F(TextFileTest, WhatFollowsTheLinesReadIsNeverRead) {
  std::string head;
  for (int i = 0; i < 21; ++i) head += "  " + std::to_string(i) + "\r\n";
  std::string tail;
  while (tail.size() < 2 * platform::TextReader::kBlockBytes)
    tail += "cola de l\xEDneas\r\n";
  drive.Write("c:\\s.txt", head + tail + std::string("\0\0", 2));
  // Sparse: two gigabytes that take no room on the disk.
  ASSERT_EQ(::truncate(drive.Host("c:\\s.txt").c_str(), 2LL << 30), 0);
  TextFile f;
  f.Reset("c:\\s.txt");
  for (int i = 0; i < 21; ++i) EXPECT_EQ(f.ReadInt(), i);
  f.SkipLn();
  EXPECT_EQ(f.ReadLn(), "cola de l\xEDneas");
  f.Close();
}

// A save's text replaces the file only when it reads back as written.
TEST_F(TextFileTest, ReplaceCheckedTextWritesOnlyWhatReadsBack) {
  // A name line and a line of two 8-wide numbers, as the crop record's.
  auto read_back = [](TextFile& f) {
    std::string name = f.ReadLn();
    double a = f.ReadReal(), b = f.ReadReal();
    return name + "\r\n" + RealText(a, 8, 2) + RealText(b, 8, 2) + "\r\n";
  };
  drive.Write("c:\\r.txt", "old");
  ReplaceCheckedText("c:\\r.txt", "MAIZ\r\n   24.00   12.00\r\n", read_back);
  EXPECT_EQ(drive.Read("c:\\r.txt"), "MAIZ\r\n   24.00   12.00\r\n");

  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"no separator", "MAIZ\r\n   24.00123456.00\r\n",
       "c:\\r.txt: no se guard\xF3: el texto nuevo no se lee: "},
      {"a token longer than a read takes",
       "MAIZ\r\n" + RealText(1e100, 8, 2) + "   12.00\r\n",
       "c:\\r.txt: no se guard\xF3: la l\xEDnea 2 no se leer\xED"
       "a como se escribe: '1000000000000000015902891109759918046836...'"},
      {"a line end in the name", "MA\r\nIZ\r\n   24.00   12.00\r\n",
       "c:\\r.txt: no se guard\xF3: el texto nuevo no se lee: "},
      {"a NUL in the name", std::string("MA\0IZ\r\n   24.00   12.00\r\n", 25),
       "c:\\r.txt: no se guard\xF3: el texto nuevo no se lee: l\xEDnea 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReplaceCheckedText("c:\\r.txt", c.text, read_back);
      ADD_FAILURE() << "written";
    } catch (const IoError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_EQ(drive.Read("c:\\r.txt"), "MAIZ\r\n   24.00   12.00\r\n");
  }
}

TEST_F(TextFileTest, WriteModes) {
  TextFile f;
  f.Rewrite("c:\\w.txt");
  f.Write("a");
  f.WriteLn("b");
  f.Close();
  f.Append("c:\\w.txt");
  f.WriteLn();
  f.Close();
  EXPECT_EQ(drive.Read("c:\\w.txt"), "ab\r\n\r\n");
  EXPECT_THROW(f.Append("c:\\missing.txt"), IoError);
  EXPECT_THROW(f.Reset("c:\\missing.txt"), IoError);
  EXPECT_THROW(f.Rewrite("c:\\no\\such\\folder.txt"), IoError);
}

TEST_F(TextFileTest, UnbufferedWritesReachTheFileAtOnce) {
  TextFile f;
  f.Rewrite("c:\\u.txt");
  f.SetUnbuffered(true);
  f.Write("cell,");
  EXPECT_EQ(drive.Read("c:\\u.txt"), "cell,");
  f.Close();
}

TEST_F(TextFileTest, ReplaceFileBytesKeepsOldFileOnFailure) {
  drive.Write("c:\\r.txt", "old");
  ReplaceFileBytes("c:\\r.txt", "new");
  EXPECT_EQ(drive.Read("c:\\r.txt"), "new");
  EXPECT_THROW(ReplaceFileBytes("c:\\nofolder\\r.txt", "x"), IoError);
}

}  // namespace
}  // namespace sirvela::stationdb

namespace sirvela::stationdb {
namespace {

// Reals are written with the digits of exact decimal rounding, a negative
// value that rounds to zero with its sign.
TEST(NumberText, FastPathMatchesExactRounding) {
  unsigned seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245u + 12345u;
    double v = (static_cast<int>(seed >> 8) % 2000000 - 1000000) / 997.0;
    int d = static_cast<int>(seed % 4);
    char buf[64];
    auto r =
        std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, d);
    ASSERT_EQ(RealText(v, 1, d), std::string(buf, r.ptr)) << v << " " << d;
  }
  EXPECT_EQ(RealText(-0.04, 6, 1), "  -0.0");
  EXPECT_EQ(RealText(0.0, 4, 0), "   0");
  EXPECT_EQ(RealText(9999.0, 8, 1), "  9999.0");
}

}  // namespace
}  // namespace sirvela::stationdb
