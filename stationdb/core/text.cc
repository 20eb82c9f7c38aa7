#include "stationdb/core/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/io_error.h"
#include "platform/winpath.h"

namespace sirvela::stationdb {

using platform::ThrowIoError;

std::string RepeatChar(int count, char c) {
  unsigned char b = static_cast<unsigned char>(c);
  if (b == 0 || b > 252) c = ' ';
  if (count <= 0) return {};
  return std::string(static_cast<size_t>(count & 0xFF), c);
}

std::string ReplaceChar(std::string_view text, char old_char, char new_char) {
  std::string out(text);
  for (char& ch : out)
    if (ch == old_char) ch = new_char;
  return out;
}

int LastCharPos(char c, std::string_view text) {
  size_t p = text.rfind(c);
  return p == std::string_view::npos ? 0 : static_cast<int>(p) + 1;
}

void UpperCaseInPlace(std::string* text) {
  for (char& ch : *text)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
}

std::string UpperCaseCopy(std::string_view text) {
  std::string out(text);
  UpperCaseInPlace(&out);
  return out;
}

void AppendPadText(std::string* out, std::string_view text, int width) {
  if (width > 0 && text.size() < static_cast<size_t>(width))
    out->append(static_cast<size_t>(width) - text.size(), ' ');
  out->append(text);
}

std::string PadText(std::string_view text, int width) {
  std::string out;
  AppendPadText(&out, text, width);
  return out;
}

std::string PadRight(std::string_view text, int width) {
  std::string out(text);
  if (width > 0 && out.size() < static_cast<size_t>(width))
    out.append(static_cast<size_t>(width) - out.size(), ' ');
  return out;
}

namespace {

// Powers of ten that are exact doubles.
using number_scan::kExactPow10;

// A number's text is built from the right end of a buffer, so the blanks of
// its width can go in front of it and the whole field reach the output in
// one append.
constexpr size_t kFieldBuffer = 80;

// "00" to "99": two digits per division.
constexpr char kDigitPairs[] =
    "0001020304050607080910111213141516171819"
    "2021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859"
    "6061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the decimal digits of `n` before `end`; returns where they start.
inline char* WriteDigits(unsigned long long n, char* end) {
  while (n >= 100) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (n >= 10) {
    end -= 2;
    std::memcpy(end, kDigitPairs + 2 * n, 2);
  } else {
    *--end = static_cast<char>('0' + n);
  }
  return end;
}

// Blanks for the padding of a field: a fixed-size copy, where a fill of a
// handful of bytes would be a call.
constexpr size_t kBlankRun = 16;
constexpr char kBlanks[kBlankRun + 1] = "                ";

// Appends text right-aligned to `width`; `text` ends the buffer that starts
// at `buffer`, so blanks that fit in front of it are written there.
void AppendField(std::string* out, char* buffer, char* text, const char* end,
                 int width) {
  size_t len = static_cast<size_t>(end - text);
  if (width > 0 && len < static_cast<size_t>(width)) {
    size_t pad = static_cast<size_t>(width) - len;
    size_t room = static_cast<size_t>(text - buffer);
    if (pad <= kBlankRun && room >= kBlankRun) {
      std::memcpy(text - kBlankRun, kBlanks, kBlankRun);
      text -= pad;
    } else if (pad <= room) {
      std::memset(text - pad, ' ', pad);
      text -= pad;
    } else {
      out->append(pad, ' ');
    }
  }
  out->append(text, static_cast<size_t>(end - text));
}

// `magnitude` (finite, not negative) rounded to `decimals` decimals, as the
// whole number of units of the last decimal, in *units: the digits of exact
// decimal rounding. Below 2^52 the halves are doubles, so the once-rounded
// product lies on the same side of a half as the exact one or on the half
// itself. Only there (an exact tie, or a value rounded onto the half) and for
// larger values is it false, leaving the value to a full conversion.
bool RoundedUnits(double magnitude, int decimals, unsigned long long* units) {
  if (decimals < 0 || decimals > 15) return false;
  double scaled = magnitude * kExactPow10[decimals];
  if (!(scaled < 4503599627370496.0)) return false;
  // Below 2^52: the signed conversions, each one instruction.
  long long whole = static_cast<long long>(scaled);
  double fraction = scaled - static_cast<double>(whole);
  if (fraction == 0.5) return false;
  if (fraction > 0.5) ++whole;
  *units = static_cast<unsigned long long>(whole);
  return true;
}

// Writes `units` with `decimals` (more than 0) of its digits after the point
// before `end`; returns where they start.
inline char* PointedDigits(unsigned long long n, int decimals, char* end) {
  char* p = end;
  int left = decimals;
  for (; left >= 2; left -= 2) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (n % 100), 2);
    n /= 100;
  }
  if (left == 1) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  *--p = '.';
  return WriteDigits(n, p);
}

// Writes `magnitude` (finite, not negative) rounded to `decimals` decimals
// before `end` (see RoundedUnits); returns where they start, or nullptr for a
// value left to a full conversion.
char* FixedDigits(double magnitude, int decimals, char* end) {
  unsigned long long n;
  if (!RoundedUnits(magnitude, decimals, &n)) return nullptr;
  return decimals > 0 ? PointedDigits(n, decimals, end) : WriteDigits(n, end);
}

// FixedDigits of a finite `value` with its sign.
char* SignedFixedDigits(double value, int decimals, char* end) {
  char* text = FixedDigits(std::fabs(value), decimals, end);
  if (text != nullptr && std::signbit(value)) *--text = '-';
  return text;
}

// |value|, which LLONG_MIN has too.
unsigned long long Magnitude(long long value) {
  return value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                   : static_cast<unsigned long long>(value);
}

// The digits of `value`, with its sign, before `end`; returns where they
// start.
char* IntDigits(long long value, char* end) {
  char* text = WriteDigits(Magnitude(value), end);
  if (value < 0) *--text = '-';
  return text;
}

}  // namespace

void AppendIntText(std::string* out, long long value, int width) {
  char buffer[kFieldBuffer];
  char* end = buffer + sizeof buffer;
  AppendField(out, buffer, IntDigits(value, end), end, width);
}

std::string IntText(long long value, int width) {
  std::string out;
  AppendIntText(&out, value, width);
  return out;
}

void AppendRealText(std::string* out, double value, int width, int decimals,
                    std::string_view not_finite) {
  if (!std::isfinite(value)) {
    // An overflow or an undefined result: no number to write, so the cell says
    // the value is missing, as a missing input would.
    AppendPadText(out, not_finite, width);
    return;
  }
  char buffer[kFieldBuffer];
  char* end = buffer + sizeof buffer;
  if (char* text = SignedFixedDigits(value, decimals, end)) {
    AppendField(out, buffer, text, end, width);
    return;
  }
  char digits[400];
  auto r = std::to_chars(digits, digits + sizeof digits, value,
                         std::chars_format::fixed, decimals);
  AppendField(out, digits, digits, r.ptr, width);
}

std::string RealText(double value, int width, int decimals,
                     std::string_view not_finite) {
  std::string out;
  AppendRealText(&out, value, width, decimals, not_finite);
  return out;
}

void AppendNumberCell(std::string* out, double value, int width, int decimals,
                      double code, std::string_view marker) {
  if (IsMissing(value, code)) {
    AppendPadText(out, marker, width);
  } else if (decimals < 0) {
    AppendIntText(out, static_cast<long long>(value), width);
  } else {
    AppendRealText(out, value, width, decimals);
  }
  out->push_back(',');
}

void AppendQuotedCell(std::string* out, std::string_view text, char blank) {
  *out += '"';
  size_t at = out->size();
  out->append(text);
  if (blank != 0) std::replace(out->begin() + at, out->end(), blank, ' ');
  *out += "\",";
}

namespace {

// Whether a number field of `length` bytes that starts with `first` gets a
// blank before it: one that fills its width starts with its sign or digit (a
// marker fills it only with its own bytes), and is moved one blank away from
// the field before it (none at the start of a line).
bool NeedsBlank(bool line_start, size_t length, char first, int width) {
  return !line_start && length > 0 && static_cast<long long>(length) >= width &&
         first != ' ';
}

// After a number field was appended at `at`.
void SeparateField(std::string* line, size_t at, int width) {
  if (at < line->size() &&
      NeedsBlank(at == 0, line->size() - at, (*line)[at], width))
    line->insert(at, 1, ' ');
}

}  // namespace

void AppendSeparatedInt(std::string* line, long long value, int width) {
  size_t at = line->size();
  AppendIntText(line, value, width);
  SeparateField(line, at, width);
}

void AppendSeparatedReal(std::string* line, double value, int width,
                         int decimals) {
  size_t at = line->size();
  AppendRealText(line, value, width, decimals);
  SeparateField(line, at, width);
}

inline char* SeparatedLine::Room(size_t bytes) {
  if (buffer_.size() - size_ < bytes) [[unlikely]]
    buffer_.resize(std::max(2 * buffer_.size(), size_ + bytes + 256));
  return buffer_.data() + size_;
}

// The number of decimal digits of `n`, at least one: the bit width gives
// the count or one more, and one comparison tells which.
constexpr auto kPowersOf10 = [] {
  std::array<unsigned long long, 20> powers{1};
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();
inline int DigitCount(unsigned long long n) {
  n |= 1;  // 0 has one digit; no power of 10 but 1 is odd
  int below = (std::bit_width(n) * 1233) >> 12;  // 1233 / 4096 ~ log10(2)
  return below + (n >= kPowersOf10[below] ? 1 : 0);
}

// Room for number text of `length` bytes, right-aligned in `width`; a number
// that fills its width is moved one blank away from the field before it (none
// at the line's start). Returns where the text ends.
inline char* SeparatedLine::NumberRoom(size_t length, int width) {
  const size_t pad = static_cast<long long>(length) < width
                         ? static_cast<size_t>(width) - length
                         : (size_ != 0 ? 1 : 0);
  char* p = Room(pad + kBlankRun + length);
  if (pad <= kBlankRun) {
    std::memcpy(p, kBlanks, kBlankRun);
  } else {
    std::memset(p, ' ', pad);
  }
  size_ += pad + length;
  return p + pad + length;
}

// A field already padded to its width.
void SeparatedLine::PutField(std::string_view field, int width) {
  const size_t blank = NeedsBlank(size_ == 0, field.size(),
                                  field.empty() ? ' ' : field[0], width)
                           ? 1
                           : 0;
  char* p = Room(blank + field.size());
  if (blank) *p = ' ';
  std::memcpy(p + blank, field.data(), field.size());
  size_ += blank + field.size();
}

// The digits are written straight into the line, their count worked out
// first.
void SeparatedLine::Int(long long value, int width) {
  const bool negative = value < 0;
  const unsigned long long magnitude = Magnitude(value);
  char* end = NumberRoom((negative ? 1 : 0) + DigitCount(magnitude), width);
  char* text = WriteDigits(magnitude, end);
  if (negative) text[-1] = '-';
}

void SeparatedLine::Real(double value, int width, int decimals) {
  unsigned long long units;
  if (std::isfinite(value) && RoundedUnits(std::fabs(value), decimals, &units))
      [[likely]] {
    const bool negative = std::signbit(value);
    const int digits = DigitCount(units);
    // With decimals, at least one digit before the point ("0.5").
    const size_t length =
        (negative ? 1 : 0) +
        (decimals > 0 ? 1 + static_cast<size_t>(std::max(digits, decimals + 1))
                      : static_cast<size_t>(digits));
    char* end = NumberRoom(length, width);
    char* text = decimals > 0 ? PointedDigits(units, decimals, end)
                              : WriteDigits(units, end);
    if (negative) text[-1] = '-';
    return;
  }
  PutConverted(value, width, decimals);
}

// No number, or one for the full conversion: kept apart, so that the quick
// path above needs no string.
[[gnu::noinline]] void SeparatedLine::PutConverted(double value, int width,
                                                   int decimals) {
  std::string field;
  AppendRealText(&field, value, width, decimals);
  PutField(field, width);
}

// ---------------------------------------------------------------- TextFile

TextFile::~TextFile() {
  if (mode_ == Mode::kWrite) {
    FlushToOs();
    platform::UnregisterOpenFile(this);
  }
  if (fd_ >= 0) ::close(fd_);
}

void TextFile::OpenForWrite(const std::string& path, bool append) {
  Close();
  int flags = O_WRONLY | (append ? O_APPEND : (O_CREAT | O_TRUNC));
  int fd = platform::OpenFileForWriting(path, flags);
  if (fd < 0)
    ThrowIoError(
        path, std::string("cannot open for writing: ") + std::strerror(errno));
  fd_ = fd;
  path_ = path;
  mode_ = Mode::kWrite;
  TakeSpareBuffer(false);
  buffer_.clear();
  platform::RegisterOpenFile(this);
}

void TextFile::Rewrite(const std::string& path) { OpenForWrite(path, false); }
void TextFile::Append(const std::string& path) { OpenForWrite(path, true); }

namespace {

// The storage of the last files closed, handed to the next files opened the
// same way: a program that reads and writes a few files per station then
// reuses the same blocks instead of allocating and freeing them for every
// file. Two of each way, since a program reads its stations while their list
// is open: with one, the list took the stations' storage at every state and
// each state's first stations grew new blocks (fresh pages, each a fault). A
// read's storage keeps its bytes, which the next read reads over, so that
// sizing it for a file like the last fills little. Storage larger than this
// is given back. Never destroyed, since files may still close while the
// process ends; the suite reads and writes from one thread.
constexpr size_t kSpareBufferLimit = 1 << 20;
constexpr int kSpareBuffers = 2;

std::string* SpareBuffers(bool reading) {
  static auto* spares = new std::string[2 * kSpareBuffers];
  return spares + (reading ? kSpareBuffers : 0);
}

bool LessRoom(const std::string& a, const std::string& b) {
  return a.capacity() < b.capacity();
}

}  // namespace

void TextFile::TakeSpareBuffer(bool reading) {
  std::string* spares = SpareBuffers(reading);
  std::string& largest =
      *std::max_element(spares, spares + kSpareBuffers, LessRoom);
  if (largest.capacity() > buffer_.capacity()) buffer_.swap(largest);
}

void TextFile::ReleaseBuffer(bool reading) {
  std::string* spares = SpareBuffers(reading);
  std::string& smallest =
      *std::min_element(spares, spares + kSpareBuffers, LessRoom);
  if (buffer_.capacity() > smallest.capacity() &&
      buffer_.capacity() <= kSpareBufferLimit)
    buffer_.swap(smallest);
  buffer_.clear();
  buffer_.shrink_to_fit();
}

void TextFile::Reset(const std::string& path) {
  Close();
  TakeSpareBuffer(true);
  std::string error;
  if (!platform::ReadWholeFile(path, &buffer_, &error))
    ThrowIoError(path, error);
  path_ = path;
  pos_ = 0;
  mode_ = Mode::kRead;
  line_end_ = buffer_.find('\n') == std::string::npos &&
                      buffer_.find('\r') != std::string::npos
                  ? '\r'
                  : '\n';
}

void TextFile::FlushToOs() noexcept {
  off_t written = 0;
  platform::WriteAll(fd_, buffer_.data(), buffer_.size(), &written);
  buffer_.erase(0, static_cast<size_t>(written));
}

void TextFile::FlushOrThrow() {
  FlushToOs();
  if (!buffer_.empty()) {
    int err = errno;
    buffer_.clear();
    ThrowIoError(path_, std::string("write failed: ") + std::strerror(err));
  }
}

void TextFile::Close() {
  if (mode_ == Mode::kClosed) return;
  Mode was = mode_;
  mode_ = Mode::kClosed;
  if (was == Mode::kWrite) {
    platform::UnregisterOpenFile(this);
    FlushToOs();
    bool lost = !buffer_.empty();
    int err = errno;
    buffer_.clear();
    bool close_failed = ::close(fd_) != 0;
    if (close_failed && !lost) err = errno;
    fd_ = -1;
    if (lost || close_failed)
      ThrowIoError(path_, std::string("write failed: ") + std::strerror(err));
  }
  ReleaseBuffer(was == Mode::kRead);
  pos_ = 0;
}

void TextFile::WriteThrough(std::string_view text) {
  off_t written = 0;
  if (!platform::WriteAll(fd_, text.data(), text.size(), &written))
    ThrowIoError(path_, std::string("write failed: ") + std::strerror(errno));
}

void TextFile::Write(std::string_view text) {
  if (mode_ != Mode::kWrite) ThrowIoError(path_, "file not open for writing");
  // Nothing pending: an unbuffered write goes out from the caller's bytes.
  if (unbuffered_ && buffer_.empty()) return WriteThrough(text);
  buffer_.append(text);
  if (unbuffered_ || buffer_.size() >= (1u << 16)) FlushOrThrow();
}

void TextFile::WriteLn(std::string_view text) {
  if (mode_ != Mode::kWrite) ThrowIoError(path_, "file not open for writing");
  buffer_.append(text);
  buffer_.append("\r\n");
  if (unbuffered_ || buffer_.size() >= (1u << 16)) FlushOrThrow();
}

std::string TextFile::ReadLn() { return std::string(ReadLnView()); }

std::string_view TextFile::ReadLnView() {
  if (mode_ != Mode::kRead) ThrowIoError(path_, "file not open for reading");
  std::string_view data(buffer_);
  size_t start = pos_;
  size_t end = data.find(line_end_, pos_);
  if (end == std::string::npos) {
    pos_ = data.size();
    return data.substr(start);
  }
  pos_ = end + 1;
  size_t stop = end;
  if (line_end_ == '\n' && stop > start && data[stop - 1] == '\r') --stop;
  return data.substr(start, stop - start);
}

void TextFile::SkipLn() {
  if (mode_ != Mode::kRead) ThrowIoError(path_, "file not open for reading");
  size_t end = buffer_.find(line_end_, pos_);
  pos_ = end == std::string::npos ? buffer_.size() : end + 1;
}

bool TextFile::SeekEof() {
  if (mode_ != Mode::kRead) ThrowIoError(path_, "file not open for reading");
  while (pos_ < buffer_.size() &&
         static_cast<unsigned char>(buffer_[pos_]) <= 32 &&
         buffer_[pos_] != '\x1a')
    ++pos_;
  return Eof();
}

bool TextFile::Eof() const {
  return pos_ >= buffer_.size() || buffer_[pos_] == '\x1a';
}

bool TextFile::Eoln() const {
  return Eof() || buffer_[pos_] == line_end_ ||
         (buffer_[pos_] == '\r' && pos_ + 1 < buffer_.size() &&
          buffer_[pos_ + 1] == '\n');
}

std::string_view TextFile::NextToken(size_t max_len) {
  if (mode_ != Mode::kRead) ThrowIoError(path_, "file not open for reading");
  while (pos_ < buffer_.size()) {
    unsigned char b = static_cast<unsigned char>(buffer_[pos_]);
    if (b == 26) return {};  // Ctrl-Z ends the data
    if (b > 32) break;
    ++pos_;
  }
  size_t start = pos_;
  while (pos_ < buffer_.size() &&
         pos_ - start<max_len&& static_cast<unsigned char>(buffer_[pos_])> 32)
    ++pos_;
  return std::string_view(buffer_).substr(start, pos_ - start);
}

namespace {

std::string Printable(std::string_view token) {
  std::string out;
  for (char c : token.substr(0, 40)) {
    unsigned char b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127) {
      out += c;
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  if (token.size() > 40) out += "...";
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Skips the separators from `q`, then reads sign? digits ["." digits] (the
// point only when `real`) with at most 15 digits in all, so that the digits
// are an exact double; it must end at a separator or the end of the data.
// Returns the byte after it, or nullptr for any other token (longer, with an
// exponent, not a number, none at all), which the full path reads. The
// readers try number_scan's word-at-a-time form first; this one takes what
// that leaves (tabs and line ends before a token, eight bytes or more, the
// last bytes of the data).
const char* ScanShortNumber(const char* q, const char* end, bool real,
                            number_scan::ShortNumber* n) {
  while (q < end) {
    unsigned char b = static_cast<unsigned char>(*q);
    if (b > 32 || b == 26) break;  // a token, or Ctrl-Z
    ++q;
  }
  if (q < end && (*q == '-' || *q == '+')) n->negative = *q++ == '-';
  // 16 digits and a point at most: one digit more than allowed shows a
  // longer token without reading all of it.
  const char* limit = end - q > 17 ? q + 17 : end;
  const char* start = q;
  unsigned long long mantissa = 0;
  unsigned digit;
  while (q < limit && (digit = static_cast<unsigned char>(*q) - 48u) <= 9) {
    mantissa = mantissa * 10 + digit;
    ++q;
  }
  ptrdiff_t digits = q - start;
  if (real && q < limit && *q == '.') {
    const char* fraction = ++q;
    while (q < limit && (digit = static_cast<unsigned char>(*q) - 48u) <= 9) {
      mantissa = mantissa * 10 + digit;
      ++q;
    }
    n->fraction_digits = static_cast<int>(q - fraction);
    digits += q - fraction;
  }
  bool at_separator = q == end || static_cast<unsigned char>(*q) <= 32;
  if (digits < 1 || digits > 15 || !at_separator) return nullptr;
  n->mantissa = mantissa;
  return q;
}

}  // namespace

long long TextFile::ReadInteger(long long min, long long max) {
  if (mode_ != Mode::kRead) ThrowIoError(path_, "file not open for reading");
  number_scan::ShortNumber n;
  const char* after = ScanShortNumber(
      buffer_.data() + pos_, buffer_.data() + buffer_.size(), false, &n);
  if (after != nullptr) {
    long long value = static_cast<long long>(n.mantissa);
    if (n.negative) value = -value;
    if (value >= min && value <= max) {
      pos_ = static_cast<size_t>(after - buffer_.data());
      return value;
    }
  }
  return ReadIntegerToken(min, max);
}

long long TextFile::ReadIntegerToken(long long min, long long max) {
  std::string_view tok = NextToken(kIntTokenLimit);
  if (tok.empty())
    ThrowIoError(path_, "unexpected end of file (integer expected)");
  std::string_view digits = tok;
  bool negative = false;
  if (digits[0] == '+' || digits[0] == '-') {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  bool ok = !digits.empty();
  for (char c : digits) ok = ok && IsDigit(c);
  if (!ok)
    ThrowIoError(path_, "invalid numeric format (integer expected): '" +
                            Printable(tok) + "'");
  // The magnitude, then the sign, so that the most negative value reads too.
  unsigned long long magnitude = 0;
  auto r =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  constexpr unsigned long long kMaxMagnitude = 1ULL << 63;
  bool in_range = r.ec == std::errc() &&
                  magnitude <= (negative ? kMaxMagnitude : kMaxMagnitude - 1);
  long long value = 0;
  if (in_range)
    value = negative ? static_cast<long long>(0ULL - magnitude)
                     : static_cast<long long>(magnitude);
  if (!in_range || value < min || value > max)
    ThrowIoError(path_, "number out of range (integer expected): '" +
                            Printable(tok) + "'");
  return value;
}

int TextFile::ReadIntSlow() {
  return static_cast<int>(ReadInteger(INT_MIN, INT_MAX));
}

long long TextFile::ReadInt64() { return ReadInteger(LLONG_MIN, LLONG_MAX); }

double TextFile::ReadRealSlow() {
  if (mode_ != Mode::kRead) ThrowIoError(path_, "file not open for reading");
  number_scan::ShortNumber n;
  const char* after = ScanShortNumber(
      buffer_.data() + pos_, buffer_.data() + buffer_.size(), true, &n);
  if (after == nullptr) return ReadRealToken();
  pos_ = static_cast<size_t>(after - buffer_.data());
  return n.Real();
}

double TextFile::ReadRealToken() {
  std::string_view tok = NextToken(kRealTokenLimit);
  if (tok.empty())
    ThrowIoError(path_, "unexpected end of file (number expected)");
  std::string_view s = tok;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  // sign? digits ["." digits] [("e"|"E") sign? digits], at least one mantissa
  // digit.
  size_t i = 0, mantissa_digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissa_digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++mantissa_digits;
  }
  bool ok = mantissa_digits > 0;
  bool negative_exponent = false;
  if (ok && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
      negative_exponent = s[i++] == '-';
    size_t exp_digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exp_digits;
    ok = exp_digits > 0;
  }
  ok = ok && i == s.size();
  double value = 0;
  if (!ok)
    ThrowIoError(path_, "invalid numeric format (number expected): '" +
                            Printable(tok) + "'");
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  // A token of at most 64 bytes is out of range only through its exponent: a
  // negative one makes it too small for a double (it reads as 0), a positive
  // one too large (no number can stand for it).
  if (r.ec == std::errc::result_out_of_range && negative_exponent) {
    value = 0;
  } else if (r.ec != std::errc() || !std::isfinite(value)) {
    ThrowIoError(path_, "number out of range (number expected): '" +
                            Printable(tok) + "'");
  }
  return negative ? -value : value;
}

// ---------------------------------------------------------------- whole files

std::string ReadFileBytes(const std::string& path) {
  std::string data, error;
  if (!platform::ReadWholeFile(path, &data, &error)) ThrowIoError(path, error);
  return data;
}

void ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  std::string host = platform::HostPath(path);
  std::string tmp = host + ".tmp~";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0)
    ThrowIoError(path, std::string("cannot write: ") + std::strerror(errno));
  off_t written = 0;
  int err = 0;
  if (!platform::WriteAll(fd, bytes.data(), bytes.size(), &written))
    err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(tmp.c_str(), host.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    ThrowIoError(path, std::string("write failed: ") + std::strerror(err));
  }
  platform::NotePathChange(host, true);
}

}  // namespace sirvela::stationdb
