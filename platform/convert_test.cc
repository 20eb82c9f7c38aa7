/*
 * Checks the conversions against tables of texts with the outcome expected for each, then the
 * wrappers that fall back to a default or throw. Both the accepted forms and the refusals are
 * covered, since callers depend on where the line falls between them.
 */
#include "platform/convert.h"

#include <gtest/gtest.h>

#include "platform/io_error.h"

namespace sirvela::platform {
namespace {

TEST(ValInt, ReadsTheDigitsBeforeTheFirstBadByte) {
  struct Case {
    const char* text;
    int value;
    int error_pos;
  } cases[] = {
      {"2500", 2500, 0},
      {"0", 0, 0},
      {"", 0, 1},
      {"abc", 0, 1},
      {"2500ms", 2500, 5},
      {"  42", 42, 0},
      {"42 ", 42, 3},
      {"-17", -17, 0},
      {"+8", 8, 0},
      {"-", 0, 2},
      {"3.5", 3, 2},
      {"1,5", 1, 2},
      {"$1F", 31, 0},
      {"0x10", 16, 0},
      {"2147483647", 2147483647, 0},
      {"-2147483648", -2147483647 - 1, 0},
      {"2147483648", 214748364, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts at a value ValInt never reports, so a position left unset fails the check.
    int pos = -1;
    EXPECT_EQ(ValInt(c.text, &pos), c.value);
    EXPECT_EQ(pos, c.error_pos);
  }
}

TEST(StrToInt, WholeTextOrNotANumber) {
  int v = 7;
  EXPECT_TRUE(TryStrToInt("65", &v));
  EXPECT_EQ(v, 65);
  EXPECT_FALSE(TryStrToInt("6 5", &v));
  EXPECT_FALSE(TryStrToInt("", &v));
  // Still 65 after two refusals: a failed conversion leaves the caller's variable alone.
  EXPECT_EQ(v, 65);
  EXPECT_EQ(StrToIntDef("x", 10), 10);
  EXPECT_EQ(StrToIntDef("-3", 10), -3);
  EXPECT_EQ(StrToInt("12"), 12);
  EXPECT_THROW(StrToInt("12a"), IoError);
}

// The refused texts fail at different steps: "0x10" stops at the "x" in the shape check, while
// "1e999" has a valid shape and is refused only because from_chars finds it out of range.
TEST(StrToFloat, PointIsTheOnlyDecimalSeparator) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.5", true, 1.5},     {" -0.25 ", true, -0.25}, {"+3", true, 3},
      {"7.", true, 7},        {".5", true, 0.5},        {"1e3", true, 1000},
      {"2.5E-1", true, 0.25}, {"1,5", false, 0},        {"", false, 0},
      {"  ", false, 0},       {".", false, 0},          {"1e", false, 0},
      {"inf", false, 0},      {"nan", false, 0},        {"0x10", false, 0},
      {"1.5.2", false, 0},    {"1 5", false, 0},        {"1e999", false, 0},
      {"--1", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    double v = -99;
    EXPECT_EQ(TryStrToFloat(c.text, &v), c.ok);
    // The value column counts only for accepted texts.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value);
    }
  }
  EXPECT_THROW(StrToFloat("0,8"), IoError);
  EXPECT_DOUBLE_EQ(StrToFloat("0.8"), 0.8);
}

}  // namespace
}  // namespace sirvela::platform
