#ifndef SIRVELA_PLATFORM_CONVERT_H_
#define SIRVELA_PLATFORM_CONVERT_H_

// The platform's text-to-number conversions. The decimal separator is always
// ".", whatever the locale: a decimal comma is not a number.

#include <string_view>

namespace sirvela::platform {

// Reads the number at the start of `text` as the platform's Val does: leading
// blanks, an optional sign, decimal digits (or hex digits after "$" or "0x").
// Returns the value of the digits read before the first byte that does not
// belong to the number (0 when there are none) and sets *error_pos to that
// byte's 1-based position, 0 when the whole text is a number. An empty text
// gives 0 with position 1. Values are 32-bit: a digit that would overflow ends
// the number there.
int ValInt(std::string_view text, int* error_pos = nullptr);

// The whole text as an integer by the rules of ValInt; false when it is not
// one.
bool TryStrToInt(std::string_view text, int* value);
// The whole text as an integer, or `default_value` when it is not one.
int StrToIntDef(std::string_view text, int default_value);
// The whole text as an integer; throws platform::IoError when it is not one.
int StrToInt(std::string_view text);

// A real in fixed or exponent notation with "." as the decimal separator,
// blanks allowed around it; false ("not a number") for anything else,
// including a decimal comma, an empty text, infinities and NaN.
bool TryStrToFloat(std::string_view text, double* value);
// As TryStrToFloat; throws platform::IoError when the text is not a number.
double StrToFloat(std::string_view text);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_CONVERT_H_
