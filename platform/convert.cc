/*
 * Turns text into 32-bit integers and doubles, keeping no state between calls. Integers have a
 * single scanner, ValInt; TryStrToInt accepts its result only when the error position comes back
 * 0, and StrToIntDef and StrToInt build on that, one answering a refusal with the default, the
 * other with an IoError. Reals go through TryStrToFloat, which checks the shape by hand and leaves
 * the conversion itself to from_chars.
 */
#include "platform/convert.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "platform/io_error.h"

namespace sirvela::platform {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Strips control bytes such as tabs and line ends as well as spaces. The unsigned cast matters
// where char is signed: bytes from 0x80 up would otherwise compare below a space and be stripped
// too.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
    s.remove_suffix(1);
  return s;
}

}  // namespace

int ValInt(std::string_view text, int* error_pos) {
  size_t i = 0, n = text.size();
  while (i < n && text[i] == ' ') ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < n && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == '0' &&
             (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Accumulate as a negative number so that INT_MIN is reachable.
  long long value = 0;
  size_t digits_start = i;
  for (; i < n; ++i) {
    int d = base == 16 ? HexDigit(text[i])
                       : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (d < 0) break;
    long long next = value * base - d;
    // The sum is held in 64 bits, so one digit too many is seen before it is kept. For
    // "2147483648" the value stands at -214748364 and next would be -2147483648, allowed only
    // after a minus sign, so the scan stops at position 10.
    if (next < INT_MIN || (!negative && -next > INT_MAX)) break;
    value = next;
  }
  // A sign or a hex prefix with no digit after it is not a number: "-" gives 0 with position 2.
  bool whole = i == n && i > digits_start;
  if (error_pos != nullptr) *error_pos = whole ? 0 : static_cast<int>(i) + 1;
  return static_cast<int>(negative ? value : -value);
}

bool TryStrToInt(std::string_view text, int* value) {
  int error_pos = 0;
  int v = ValInt(text, &error_pos);
  if (error_pos != 0) return false;
  *value = v;
  return true;
}

int StrToIntDef(std::string_view text, int default_value) {
  int value = default_value;
  return TryStrToInt(text, &value) ? value : default_value;
}

int StrToInt(std::string_view text) {
  int value = 0;
  if (!TryStrToInt(text, &value))
    throw IoError("'" + std::string(text) +
                  "' no es un n\xFA"
                  "mero entero v\xE1"
                  "lido");
  return value;
}

bool TryStrToFloat(std::string_view text, double* value) {
  std::string_view s = TrimBlanks(text);
  // Check the shape first: from_chars alone would take "inf", "nan" or hex.
  size_t i = 0, n = s.size();
  bool negative = false;
  if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  size_t mantissa_start = i;
  size_t int_digits = 0, frac_digits = 0;
  while (i < n && IsDigit(s[i])) ++i, ++int_digits;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && IsDigit(s[i])) ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exp_digits = 0;
    while (i < n && IsDigit(s[i])) ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != n) return false;
  // from_chars takes no leading "+", so it is given the text after the sign, and the sign is
  // applied to the result.
  std::string_view body = s.substr(mantissa_start);
  double v = 0;
  auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
  if (ec != std::errc() || end != body.data() + body.size() ||
      !std::isfinite(v))
    return false;
  *value = negative ? -v : v;
  return true;
}

double StrToFloat(std::string_view text) {
  double value = 0;
  if (!TryStrToFloat(text, &value))
    throw IoError("'" + std::string(text) +
                  "' no es un n\xFA"
                  "mero v\xE1"
                  "lido");
  return value;
}

}  // namespace sirvela::platform
