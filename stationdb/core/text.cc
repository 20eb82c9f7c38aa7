#include "stationdb/core/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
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

std::string UpperCaseCopy(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

std::string PadText(std::string_view text, int width) {
  std::string out;
  if (width > 0 && text.size() < static_cast<size_t>(width))
    out.assign(static_cast<size_t>(width) - text.size(), ' ');
  out.append(text);
  return out;
}

std::string PadRight(std::string_view text, int width) {
  std::string out(text);
  if (width > 0 && out.size() < static_cast<size_t>(width))
    out.append(static_cast<size_t>(width) - out.size(), ' ');
  return out;
}

std::string IntText(long long value, int width) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return PadText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)),
                 width);
}

namespace {

constexpr double kPow10[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};

// Fast path for the common case: the scaled value is far from a rounding tie,
// so rounding the product gives the same digits as rounding the exact value.
bool AppendFixedFast(std::string* out, double value, int width, int decimals) {
  if (decimals < 0 || decimals > 6 || !(std::fabs(value) < 1e12)) return false;
  double scaled = std::fabs(value) * kPow10[decimals];
  double floor = std::floor(scaled);
  double frac = scaled - floor;
  if (std::fabs(frac - 0.5) < 1e-6) return false;
  unsigned long long n =
      static_cast<unsigned long long>(floor) + (frac > 0.5 ? 1 : 0);
  char digits[32];
  int len = 0;
  do {
    digits[len++] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  while (len <= decimals)
    digits[len++] = '0';  // at least one digit before the point
  char buf[40];
  int pos = 0;
  if (std::signbit(value)) buf[pos++] = '-';
  for (int i = len - 1; i >= 0; --i) {
    buf[pos++] = digits[i];
    if (i == decimals && decimals > 0) buf[pos++] = '.';
  }
  if (pos < width) out->append(static_cast<size_t>(width - pos), ' ');
  out->append(buf, static_cast<size_t>(pos));
  return true;
}

}  // namespace

void AppendRealText(std::string* out, double value, int width, int decimals,
                    std::string_view not_finite) {
  if (!std::isfinite(value)) {
    // An overflow or an undefined result: no number to write, so the cell says
    // the value is missing, as a missing input would.
    *out += PadText(not_finite, width);
    return;
  }
  if (AppendFixedFast(out, value, width, decimals)) return;
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed,
                         decimals);
  *out +=
      PadText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), width);
}

std::string RealText(double value, int width, int decimals,
                     std::string_view not_finite) {
  std::string out;
  AppendRealText(&out, value, width, decimals, not_finite);
  return out;
}

void AppendSeparatedField(std::string* line, std::string_view text, int width) {
  if (!line->empty() && static_cast<int>(text.size()) >= width &&
      !text.empty() && text[0] != ' ')
    *line += ' ';
  *line += text;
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
  buffer_.clear();
  platform::RegisterOpenFile(this);
}

void TextFile::Rewrite(const std::string& path) { OpenForWrite(path, false); }
void TextFile::Append(const std::string& path) { OpenForWrite(path, true); }

void TextFile::Reset(const std::string& path) {
  Close();
  buffer_ = ReadFileBytes(path);
  path_ = path;
  pos_ = 0;
  mode_ = Mode::kRead;
  line_end_ = buffer_.find('\n') == std::string::npos &&
                      buffer_.find('\r') != std::string::npos
                  ? '\r'
                  : '\n';
}

void TextFile::FlushToOs() noexcept {
  size_t off = 0;
  while (off < buffer_.size()) {
    ssize_t w = ::write(fd_, buffer_.data() + off, buffer_.size() - off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    off += static_cast<size_t>(w);
  }
  buffer_.erase(0, off);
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
  buffer_.clear();
  buffer_.shrink_to_fit();
  pos_ = 0;
}

void TextFile::Write(std::string_view text) {
  if (mode_ != Mode::kWrite) ThrowIoError(path_, "file not open for writing");
  buffer_.append(text);
  if (unbuffered_ || buffer_.size() >= (1u << 16)) FlushOrThrow();
}

void TextFile::WriteLn(std::string_view text) {
  if (mode_ != Mode::kWrite) ThrowIoError(path_, "file not open for writing");
  buffer_.append(text);
  buffer_.append("\r\n");
  if (unbuffered_ || buffer_.size() >= (1u << 16)) FlushOrThrow();
}

std::string TextFile::ReadLn() {
  if (mode_ != Mode::kRead) ThrowIoError(path_, "file not open for reading");
  size_t start = pos_;
  size_t end = buffer_.find(line_end_, pos_);
  if (end == std::string::npos) {
    pos_ = buffer_.size();
    return buffer_.substr(start);
  }
  pos_ = end + 1;
  size_t stop = end;
  if (line_end_ == '\n' && stop > start && buffer_[stop - 1] == '\r') --stop;
  return buffer_.substr(start, stop - start);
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

}  // namespace

long long TextFile::ReadInteger(long long min, long long max) {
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

int TextFile::ReadInt() {
  return static_cast<int>(ReadInteger(INT_MIN, INT_MAX));
}

long long TextFile::ReadInt64() { return ReadInteger(LLONG_MIN, LLONG_MAX); }

double TextFile::ReadReal() {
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
  size_t i = 0, mantissa_digits = 0, fraction_digits = 0;
  unsigned long long mantissa = 0;  // exact while mantissa_digits <= 15
  while (i < s.size() && IsDigit(s[i])) {
    mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
    ++i, ++mantissa_digits;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      mantissa = mantissa * 10 + static_cast<unsigned>(s[i] - '0');
      ++i, ++mantissa_digits, ++fraction_digits;
    }
  }
  bool ok = mantissa_digits > 0;
  if (ok && i == s.size() && mantissa_digits <= 15) {
    // Both operands are exact doubles, so one correctly rounded division gives
    // the same value as a full conversion of the text.
    static constexpr double kScale[16] = {1e0,  1e1,  1e2,  1e3, 1e4,  1e5,
                                          1e6,  1e7,  1e8,  1e9, 1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15};
    double value = static_cast<double>(mantissa) / kScale[fraction_digits];
    return negative ? -value : value;
  }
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
  size_t off = 0;
  int err = 0;
  while (off < bytes.size()) {
    ssize_t w = ::write(fd, bytes.data() + off, bytes.size() - off);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      err = w < 0 ? errno : ENOSPC;
      break;
    }
    off += static_cast<size_t>(w);
  }
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(tmp.c_str(), host.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmp.c_str());
    ThrowIoError(path, std::string("write failed: ") + std::strerror(err));
  }
}

}  // namespace sirvela::stationdb
