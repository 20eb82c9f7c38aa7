#ifndef SIRVELA_STATIONDB_CORE_NUMBER_SCAN_H_
#define SIRVELA_STATIONDB_CORE_NUMBER_SCAN_H_

// The free-format reader's common case, kept inline so that a reader of many
// numbers pays no call for each one. Little-endian word tricks; the loads are
// byte-swapped on a big-endian machine.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sirvela::stationdb::number_scan {

// Powers of ten that are exact doubles.
inline constexpr double kExactPow10[16] = {1e0,  1e1,  1e2,  1e3, 1e4,  1e5,
                                           1e6,  1e7,  1e8,  1e9, 1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15};

// The common number token: sign? digits ["." digits], 15 digits at most.
struct ShortNumber {
  unsigned long long mantissa = 0;  // the digits, without the point
  int fraction_digits = 0;
  bool negative = false;

  // The digits and the power of ten are exact doubles, so one correctly
  // rounded division gives what a full conversion of the text gives.
  double Real() const {
    double value = static_cast<double>(mantissa) / kExactPow10[fraction_digits];
    return negative ? -value : value;
  }
};

// Eight bytes at `p`, the first in the lowest byte.
inline uint64_t LoadWord(const char* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  if constexpr (std::endian::native == std::endian::big)
    w = __builtin_bswap64(w);
  return w;
}

constexpr uint64_t kEachByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

// The high bit of each byte of `w` that is not an ASCII digit. Each byte is
// worked out on its own (no carry or borrow crosses into the next one).
inline uint64_t NonDigitBytes(uint64_t w) {
  uint64_t low7 = w & ~kHighBits;
  uint64_t from_zero = (low7 | kHighBits) - kEachByte * '0';   // set: >= '0'
  uint64_t past_nine = low7 + kEachByte * (0x80 - ('9' + 1));  // set: > '9'
  return (~from_zero | past_nine | w) & kHighBits;
}

// The value of the `count` (1 to 7) digits in the low bytes of `w`, the
// first digit the most significant: the digits less '0' (no borrow leaves a
// digit byte) moved to the top, which leaves leading zeros below them and
// drops what followed them; then pairs, fours and eights combined by
// multiplication.
inline uint32_t DigitsValue(uint64_t w, int count) {
  w = (w - kEachByte * '0') << (8 * (8 - count));
  w = w * 10 + (w >> 8);  // each even byte: two digits
  constexpr uint64_t kPairs = 0x000000FF000000FF;
  w = ((w & kPairs) * (100 + (1000000ULL << 32)) +
       ((w >> 16) & kPairs) * (1 + (10000ULL << 32))) >>
      32;
  return static_cast<uint32_t>(w);
}

// The common number token read a word at a time: blanks (spaces
// only) before the token, then sign? digits ["." digits] of at most eight
// bytes in all, ended by a separator. Returns nullptr for anything else
// (other control bytes, longer tokens, no digits, the last bytes of the
// data), which TextFile's byte-by-byte scan then reads from the same place;
// what it accepts, that scan reads alike.
[[gnu::always_inline]] inline const char* ScanShortNumberByWords(
    const char* q, const char* end, bool real, ShortNumber* n) {
  // Room for eight bytes of blanks and the sign and eight token bytes.
  constexpr ptrdiff_t kRoom = 17;
  if (end - q < kRoom) return nullptr;
  for (;;) {
    uint64_t not_blank = LoadWord(q) ^ (kEachByte * ' ');
    if (not_blank != 0) {
      q += std::countr_zero(not_blank) >> 3;
      break;
    }
    q += 8;
    if (end - q < kRoom) return nullptr;
  }
  bool negative = *q == '-';
  if (negative || *q == '+') ++q;
  uint64_t w = LoadWord(q);
  uint64_t stops = NonDigitBytes(w);
  if (stops == 0) return nullptr;  // eight digits or more
  int digits = std::countr_zero(stops) >> 3;
  int fraction = 0;
  const char* after = q + digits;
  if (real && *after == '.') {
    uint64_t past_point = stops & (stops - 1);
    if (past_point == 0) return nullptr;
    int point = digits;
    fraction = (std::countr_zero(past_point) >> 3) - point - 1;
    after += 1 + fraction;
    // The fraction's digits moved down over the point.
    uint64_t whole = point == 0 ? 0 : ~0ULL >> (64 - 8 * point);
    w = (w & whole) | ((w >> 8) & ~whole);
    digits += fraction;
  }
  if (digits < 1 || static_cast<unsigned char>(*after) > 32) return nullptr;
  n->negative = negative;
  n->fraction_digits = fraction;
  n->mantissa = DigitsValue(w, digits);
  return after;
}

}  // namespace sirvela::stationdb::number_scan

#endif  // SIRVELA_STATIONDB_CORE_NUMBER_SCAN_H_
