#ifndef SIRVELA_STATIONDB_CORE_NUMBER_SCAN_H_
#define SIRVELA_STATIONDB_CORE_NUMBER_SCAN_H_

// The free-format reader's common case, kept inline so that a reader of many
// numbers pays no call for each one. Little-endian word tricks; the loads are
// byte-swapped on a big-endian machine.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  // An integer token has seven digits at most: within every int.
  int Int() const {
    const int value = static_cast<int>(mantissa);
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

// The low `n` bytes of a word set, for n from 0 to 7.
inline constexpr uint64_t kBytesBelow[8] = {
    0,          0xFF,         0xFFFF,         0xFFFFFF,
    0xFFFFFFFF, 0xFFFFFFFFFF, 0xFFFFFFFFFFFF, 0xFFFFFFFFFFFFFF};

// `w` with its byte `point` (0 to 7) taken out: the bytes above it moved down
// over it.
inline uint64_t WithoutPoint(uint64_t w, int point) {
  const uint64_t whole = kBytesBelow[point];
  return (w & whole) | ((w >> 8) & ~whole);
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
    w = WithoutPoint(w, point);
    digits += fraction;
  }
  if (digits < 1 || static_cast<unsigned char>(*after) > 32) return nullptr;
  n->negative = negative;
  n->fraction_digits = fraction;
  n->mantissa = DigitsValue(w, digits);
  return after;
}

// The bytes of a 64-byte window, one bit each (bit k: byte k): blanks, and
// the bytes a common token is made of (digits, point, minus sign), with the
// points and the minus signs on their own.
struct WindowBytes {
  uint64_t blank = 0;
  uint64_t token = 0;
  uint64_t point = 0;
  uint64_t minus = 0;
};

#if defined(__SSE2__)
inline WindowBytes ClassifyWindow(const char* q) {
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i zero = _mm_set1_epi8('0');
  const __m128i nine = _mm_set1_epi8(9);
  const __m128i point = _mm_set1_epi8('.');
  const __m128i minus = _mm_set1_epi8('-');
  WindowBytes m;
  for (int k = 0; k < 4; ++k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k));
    __m128i d = _mm_sub_epi8(v, zero);
    __m128i is_digit = _mm_cmpeq_epi8(_mm_min_epu8(d, nine), d);  // d <= 9
    __m128i is_point = _mm_cmpeq_epi8(v, point);
    __m128i is_minus = _mm_cmpeq_epi8(v, minus);
    auto bits = [k](__m128i x) {
      return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(x)))
             << (16 * k);
    };
    m.blank |= bits(_mm_cmpeq_epi8(v, blank));
    m.point |= bits(is_point);
    m.minus |= bits(is_minus);
    m.token |= bits(_mm_or_si128(is_digit, _mm_or_si128(is_point, is_minus)));
  }
  return m;
}
#endif

// Up to `count` common tokens from `p`, read 64 bytes at a time: number i
// a real when real(i) says so, an integer otherwise, each that keep(i) wants
// handed to store(i, n) (the others are checked alike and not converted).
// Reads exactly what ScanShortNumberByWords reads token by
// token, and stops (with *done tokens read) where that would not go on, and
// also at a "+" sign, a line end, a token across the last 80 bytes of the
// data, or on a machine without SSE2; TextFile's token-by-token reads then
// carry on from the returned position (after the last token read, at its
// separator).
template <typename IsReal, typename Keep, typename Store>
[[gnu::always_inline]] inline const char* ScanShortNumbers(
    const char* p, const char* end, int count, IsReal real, Keep keep,
    Store store, int* done) {
  // Counted here, not in *done, which a store of an int might alias.
  int i = 0;
  const char* last = p;
#if defined(__SSE2__)
  // A window of 64 bytes, and an 8-byte load at any of them.
  constexpr ptrdiff_t kRoom = 64 + 16;
  const char* q = p;
  auto scan = [&]() __attribute__((always_inline)) {
    while (i < count && end - q >= kRoom) {
      const WindowBytes m = ClassifyWindow(q);
      // The first and the last byte of each run of token bytes: taken in
      // pairs, lowest first.
      uint64_t starts = m.token & ~(m.token << 1);
      uint64_t ends = m.token & ~(m.token >> 1);
      // Where reading stops: a byte that is neither a blank nor a token's,
      // or a minus sign inside a token.
      const uint64_t stops = ~(m.blank | m.token) | (m.minus & ~starts);
      const int first_stop = stops == 0 ? 64 : std::countr_zero(stops);
      for (;;) {
        if (starts == 0) {  // blanks to the window's end, or a stop
          if (first_stop < 64) return;
          q += 64;
          break;
        }
        // starts, ends and points are not 0 where their lowest bit is taken.
        const int start = __builtin_ctzll(starts);
        if (first_stop < start) return;
        const uint64_t start_bit = starts & -starts;
        const uint64_t end_bit = ends & -ends;
        if (end_bit >> 63) {  // the run may go on past the window
          if (start == 0) return;
          q += start;
          break;
        }
        const int after = __builtin_ctzll(ends) + 1;
        if (first_stop < after) return;
        // A control byte right after the token ends it (and the scan, at the
        // next token).
        if (first_stop == after && static_cast<unsigned char>(q[after]) > 32)
          return;
        const bool negative = (m.minus & start_bit) != 0;
        const int body = start + (negative ? 1 : 0);
        const int length = after - body;
        if (length < 1 || length > 7) return;
        int point = -1;
        if (const uint64_t points = m.point & ((end_bit << 1) - start_bit);
            points != 0) {
          if (!real(i) || (points & (points - 1)) != 0) return;
          point = __builtin_ctzll(points) - body;
          if (length < 2) return;  // a point and no digit
        }
        if (keep(i)) {
          uint64_t w = LoadWord(q + body);
          int digits = length;
          ShortNumber n;
          if (point >= 0) {
            n.fraction_digits = length - point - 1;
            digits = length - 1;
            w = WithoutPoint(w, point);
          }
          n.mantissa = DigitsValue(w, digits);
          n.negative = negative;
          store(i, n);
        }
        last = q + after;
        if (++i == count) break;
        starts &= starts - 1;
        ends &= ends - 1;
      }
    }
  };
  scan();
#else
  (void)end;
  (void)count;
  (void)real;
  (void)keep;
  (void)store;
#endif
  *done = i;
  return last;
}

// The columns of a line written field by field, each number right-aligned
// in its field's width (a real with its decimals), as the station file
// writer lays out a month line. Fields are added in order, at most 320
// columns in all; a width is 2 to 8 (the first at most 7), so a number that
// fills its field leaves a blank before it and is never longer than a common
// token.
struct FixedColumns {
  static constexpr int kMaxFields = 64;
  static constexpr int kWindows = 5;  // 320 columns

  int fields = 0;
  int16_t last[kMaxFields] = {};     // column of each field's last byte
  int8_t decimals[kMaxFields] = {};  // digits after the point; 0: no point
  // One bit per column: each field's last byte, each real's point.
  uint64_t ends[kWindows] = {};
  uint64_t points[kWindows] = {};

  constexpr void Add(int width, int field_decimals) {
    const int first = fields == 0 ? 0 : last[fields - 1] + 1;
    const int end = first + width - 1;
    if (fields == kMaxFields || width < 2 || width > (fields == 0 ? 7 : 8) ||
        field_decimals < 0 || field_decimals > width - 2 ||
        end >= 64 * kWindows)
      throw "FixedColumns: a field that does not fit the layout";
    last[fields] = static_cast<int16_t>(end);
    decimals[fields] = static_cast<int8_t>(field_decimals);
    ends[end / 64] |= uint64_t{1} << (end % 64);
    if (field_decimals > 0) {
      const int point = end - field_decimals;
      points[point / 64] |= uint64_t{1} << (point % 64);
    }
    ++fields;
  }
};

// The first `count` numbers of a line at `p` when the line holds them in
// exactly the columns of `columns`: each number within its field, blanks
// between, no other byte, a real with its point where its decimals put it,
// an integer with none, a minus sign only first, and a blank or a control
// byte after the last field. Hands each number i whose bit is set in `kept`
// to store(i, n) as ScanShortNumbers would, and returns the end of the last
// field; any other line (or too little room after `p`) returns nullptr with
// nothing handed on, for ScanShortNumbers and the token reads to take. The
// fields are checked all at once, 64 columns at a time, not token by token.
template <typename Store>
[[gnu::always_inline]] inline const char* ScanFixedColumns(
    const char* p, const char* end, const FixedColumns& columns, int count,
    uint64_t kept, Store store) {
#if defined(__SSE2__)
  if (count < 1 || count > columns.fields) return nullptr;
  const int length = columns.last[count - 1] + 1;
  const int windows = (length + 63) / 64;
  if (end - p < 64 * windows + 16 || static_cast<unsigned char>(p[length]) > 32)
    return nullptr;
  // The columns of window k that belong to the line's first `count` fields.
  auto range_of = [length](int k) {
    const int left = length - 64 * k;
    return left >= 64 ? ~uint64_t{0} : (uint64_t{1} << left) - 1;
  };
  uint64_t token[FixedColumns::kWindows];
  uint64_t odd = 0;  // any column that breaks the layout
  for (int k = 0; k < windows; ++k) {
    const WindowBytes m = ClassifyWindow(p + 64 * k);
    const uint64_t range = range_of(k);
    token[k] = m.token & range;
    const uint64_t before = k == 0 ? 0 : token[k - 1] >> 63;
    const uint64_t starts = token[k] & ~((token[k] << 1) | before);
    odd |= (~(m.blank | m.token) & range) |
           ((m.point ^ columns.points[k]) & range) |
           (m.minus & range & (~starts | columns.ends[k]));
  }
  // Each run of token bytes ends where a field ends, and nowhere else.
  for (int k = 0; k < windows; ++k) {
    const uint64_t next = k + 1 < windows ? token[k + 1] & 1 : 0;
    odd |= (token[k] & ~((token[k] >> 1) | (next << 63))) ^
           (columns.ends[k] & range_of(k));
  }
  if (odd != 0) return nullptr;
  if (count < 64) kept &= (uint64_t{1} << count) - 1;
  for (; kept != 0; kept &= kept - 1) {
    const int i = std::countr_zero(kept);
    const int last = columns.last[i];
    // The eight bytes that end at the field's last byte: the number, and a
    // blank before it (blanks put in front of a field near the line start).
    uint64_t w = last >= 7 ? LoadWord(p + last - 7)
                           : (LoadWord(p) << (8 * (7 - last))) |
                                 ((kEachByte * ' ') >> (8 * (last + 1)));
    // The high bit of each blank byte; exact, as the line holds nothing but
    // blanks, digits, points and minus signs.
    const uint64_t t = w ^ (kEachByte * ' ');
    const uint64_t blanks = (t - kEachByte) & ~t & kHighBits;
    const int before = (63 - std::countl_zero(blanks)) >> 3;  // last blank
    w >>= 8 * (before + 1);  // the number in the low bytes
    int digits = 7 - before;
    ShortNumber n;
    n.negative = (w & 0xFF) == '-';
    if (n.negative) {
      w >>= 8;
      --digits;
    }
    if (const int d = columns.decimals[i]; d > 0) {
      n.fraction_digits = d;
      w = WithoutPoint(w, digits - d - 1);
      --digits;
    }
    n.mantissa = DigitsValue(w, digits);
    store(i, n);
  }
  return p + length;
#else
  (void)p;
  (void)end;
  (void)columns;
  (void)count;
  (void)kept;
  (void)store;
  return nullptr;
#endif
}

}  // namespace sirvela::stationdb::number_scan

#endif  // SIRVELA_STATIONDB_CORE_NUMBER_SCAN_H_
