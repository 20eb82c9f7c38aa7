/*
 * Formats numbers and text as fixed-width fields and cells, and reads and writes text files
 * through one object that is closed, reading or writing at a time. The Append functions build text
 * at the end of a caller's string, and the ones that return a string wrap them. Opening first
 * closes what was open. Written bytes collect in a buffer that goes out when it is large, on Close
 * or in the destructor. Number reads skip separators, peek at a bounded stretch, parse it in place
 * and consume the whole token before judging it. ReplaceCheckedText joins both halves: it reads
 * new text back through a TextFile before replacing the file.
 */
#include "stationdb/core/text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

#include "platform/io_error.h"
#include "platform/replace_file.h"

namespace sirvela::stationdb {

using platform::LineText;
using platform::ThrowIoError;

std::string RepeatChar(int count, char c) {
  unsigned char b = static_cast<unsigned char>(c);
  if (b == 0 || b > 252) c = ' ';
  if (count <= 0) return {};
  // Only the low eight bits of the count are used, so 255 gives 255 copies, 256 gives none and 300
  // gives 44.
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
  // The test for a positive width comes before the cast, because a negative width turned into
  // size_t would be huge and ask for endless blanks.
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

void AppendIntText(std::string* out, long long value, int width) {
  char buffer[24];
  // The longest value, the most negative one, takes 20 characters. to_chars writes no terminating
  // zero, so the length comes from the returned pointer.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
  AppendPadText(out, std::string_view(buffer, r.ptr - buffer), width);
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
  // The largest double has 309 digits before the point.
  char buffer[400];
  // A sign, 309 digits and the point take 311 bytes, which leaves 89 decimals for the largest
  // values. Callers must keep `decimals` within that.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, value,
                         std::chars_format::fixed, decimals);
  AppendPadText(out, std::string_view(buffer, r.ptr - buffer), width);
}

std::string RealText(double value, int width, int decimals,
                     std::string_view not_finite) {
  std::string out;
  AppendRealText(&out, value, width, decimals, not_finite);
  return out;
}

void AppendNumberCell(std::string* out, double value, int width, int decimals,
                      double code, std::string_view marker) {
  // The code is compared before any rounding: with code 99 and no decimals, 99.0 becomes the
  // marker while 99.2 is written as 99.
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
  // Taken after the opening quote, so the replacement below touches this cell's text and not the
  // cells already in the row.
  size_t at = out->size();
  out->append(text);
  if (blank != 0) std::replace(out->begin() + at, out->end(), blank, ' ');
  *out += "\",";
}

namespace {

// After a number field was appended at `at`: one that fills its width starts
// with its sign or digit (a marker fills it only with its own bytes), and is
// moved one blank away from the field before it (none at the start of a
// line).
void SeparateField(std::string* line, size_t at, int width) {
  // With "  12" in the line and 123456 appended at width 6, `at` is 4, the length 6 reaches the
  // width and the byte there is a digit, so a blank goes in. A 7 at the same width starts with its
  // own padding and stays put.
  const size_t length = line->size() - at;
  if (at > 0 && length > 0 && static_cast<long long>(length) >= width &&
      (*line)[at] != ' ')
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

// ---------------------------------------------------------------- TextFile

TextFile::~TextFile() {
  // The flush cannot throw, so bytes that fail to go out here are lost without an error. A caller
  // that must know whether the file was written calls Close itself.
  if (mode_ == Mode::kWrite) FlushToOs();
  if (fd_ >= 0) platform::CloseLocked(fd_);
}

bool TextFile::OpenForWrite(const std::string& path, bool append,
                            bool unless_protected) {
  // This can throw for the file that was open before, in which case the new one is not touched.
  // The members are set only after a successful open, so a failure leaves the object closed.
  Close();
  int fd = platform::OpenLockedForWriting(path, append);
  if (fd < 0 && errno == EEXIST) {
    if (unless_protected) return false;
    ThrowIoError(path, platform::kSuiteInputText);
  }
  if (fd < 0)
    ThrowIoError(path, std::string("no se puede abrir para escribir: ") +
                           platform::SystemErrorText(errno));
  fd_ = fd;
  path_ = path;
  mode_ = Mode::kWrite;
  // The unbuffered setting is not reset here or in Close: it carries over to the next file opened
  // with the same object.
  buffer_.clear();
  return true;
}

void TextFile::Rewrite(const std::string& path) { OpenForWrite(path, false); }
bool TextFile::RewriteUnlessProtected(const std::string& path) {
  return OpenForWrite(path, false, true);
}
void TextFile::Append(const std::string& path) { OpenForWrite(path, true); }

void TextFile::Reset(const std::string& path) {
  Close();
  reader_.Open(path, /*check=*/true);
  path_ = path;
  // Set only once the reader has opened the file; if Open throws, the object stays closed and
  // later reads are refused.
  mode_ = Mode::kRead;
}

void TextFile::ResetForCopy(const std::string& path) {
  Close();
  reader_.Open(path, /*check=*/false);
  path_ = path;
  mode_ = Mode::kRead;
}

bool TextFile::ResetIfFile(const std::string& path) {
  Close();
  if (!reader_.OpenIfFile(path, /*check=*/true)) return false;
  path_ = path;
  mode_ = Mode::kRead;
  return true;
}

void TextFile::ResetText(const std::string& path, std::string text) {
  Close();
  reader_.OpenText(path, std::move(text), /*check=*/true);
  path_ = path;
  mode_ = Mode::kRead;
}

void TextFile::FlushToOs() noexcept {
  off_t written = 0;
  platform::WriteAll(fd_, buffer_.data(), buffer_.size(), &written);
  // What was written is dropped and the rest stays, so callers detect a failure by a buffer that
  // is not empty. They read errno after this returns, so nothing added here may change it.
  buffer_.erase(0, static_cast<size_t>(written));
}

void TextFile::FlushOrThrow() {
  FlushToOs();
  if (!buffer_.empty()) {
    int err = errno;
    // Emptied before the throw, so that Close or the destructor does not try the same bytes again.
    // The error number is saved first.
    buffer_.clear();
    ThrowIoError(path_, std::string("error al escribir: ") +
                            platform::SystemErrorText(err));
  }
}

void TextFile::Close() {
  if (mode_ == Mode::kClosed) return;
  Mode was = mode_;
  // Marked closed before anything can fail: if this call throws, a second Close does nothing and
  // the destructor does not flush.
  mode_ = Mode::kClosed;
  if (was == Mode::kWrite) {
    FlushToOs();
    bool lost = !buffer_.empty();
    int err = errno;
    buffer_.clear();
    bool close_failed = platform::CloseLocked(fd_) != 0;
    // A failed write is the earlier cause, so its error number is kept even when closing fails as
    // well.
    if (close_failed && !lost) err = errno;
    // Cleared before the throw below, otherwise the destructor would close the same descriptor a
    // second time.
    fd_ = -1;
    if (lost || close_failed)
      ThrowIoError(path_, std::string("error al escribir: ") +
                              platform::SystemErrorText(err));
  }
  reader_.Close();
  buffer_.clear();
  buffer_.shrink_to_fit();
}

// These bytes never enter the buffer, so a failed write is reported once and not tried again on
// Close.
void TextFile::WriteThrough(std::string_view text) {
  off_t written = 0;
  if (!platform::WriteAll(fd_, text.data(), text.size(), &written))
    ThrowIoError(path_, std::string("error al escribir: ") +
                            platform::SystemErrorText(errno));
}

void TextFile::Write(std::string_view text) {
  if (mode_ != Mode::kWrite)
    ThrowIoError(path_, "el archivo no est\xE1 abierto para escribir");
  // Nothing pending: an unbuffered write goes out from the caller's bytes.
  if (unbuffered_ && buffer_.empty()) return WriteThrough(text);
  // Also the path for an unbuffered write while older bytes are pending: they are joined and
  // flushed together, which keeps the order of the writes.
  Hold(text, {});
}

void TextFile::Hold(std::string_view text, std::string_view end) {
  try {
    // The text and its line end are joined before the flush, so an unbuffered line is handed over
    // together with its CR LF.
    buffer_.append(text);
    buffer_.append(end);
  } catch (const std::exception&) {  // std::bad_alloc, std::length_error
    ThrowIoError(path_, "no hay memoria suficiente para escribirlo");
  }
  if (unbuffered_ || buffer_.size() >= (1u << 16)) FlushOrThrow();
}

void TextFile::WriteLn(std::string_view text) {
  if (mode_ != Mode::kWrite)
    ThrowIoError(path_, "el archivo no est\xE1 abierto para escribir");
  Hold(text, "\r\n");
}

std::string TextFile::ReadLn() { return std::string(ReadLnView()); }

void TextFile::CheckReading() const {
  if (mode_ != Mode::kRead)
    ThrowIoError(path_, "el archivo no est\xE1 abierto para leer");
}

std::string_view TextFile::ReadLnView() {
  CheckReading();
  return reader_.ReadLine();
}

void TextFile::SkipLn() {
  CheckReading();
  reader_.SkipLine();
}

bool TextFile::SkipSeparators() {
  for (;;) {
    // One byte is enough to ask for, since an empty answer means the end of the data. If
    // everything held is separators, the loop skips it and peeks again, so a run of blanks may be
    // longer than what the reader holds.
    const std::string_view held = reader_.Peek(1);
    if (held.empty()) return false;
    size_t i = 0;
    while (i < held.size() && static_cast<unsigned char>(held[i]) <= 32) ++i;
    reader_.Skip(i);
    if (i < held.size()) return true;
  }
}

bool TextFile::SeekEof() {
  CheckReading();
  return !SkipSeparators();
}

// A file not open for reading counts as ended, so a loop that tests this stops instead of running
// into a throw.
bool TextFile::Eof() { return mode_ != Mode::kRead || reader_.AtEnd(); }

bool TextFile::Eoln() {
  if (mode_ != Mode::kRead) return true;
  // Two bytes are needed to tell CR LF from a lone CR, which is part of the line unless the reader
  // found CR to be the file's line end.
  const std::string_view next = reader_.Peek(2);
  return next.empty() || next[0] == reader_.line_end() ||
         (next[0] == '\r' && next.size() > 1 && next[1] == '\n');
}

namespace {

// The cast matters where char is signed: a byte such as 0xED would be negative and pass for a
// separator. SkipSeparators uses the same limit, and the two must agree on where a token starts
// and ends.
bool IsSeparator(char c) { return static_cast<unsigned char>(c) <= 32; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Printable(std::string_view token) {
  std::string out;
  // At most 40 bytes are shown, each as itself or as four characters such as \xED, so a damaged
  // token cannot flood the message.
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

// The token's sign taken off: true when it was a minus.
bool TakeSign(std::string_view* s) {
  // from_chars does not accept a plus, so the sign is taken off by hand. Just one is removed:
  // "--3" leaves "-3", which the callers refuse by its first byte.
  if (s->empty() || ((*s)[0] != '+' && (*s)[0] != '-')) return false;
  const bool negative = (*s)[0] == '-';
  s->remove_prefix(1);
  return negative;
}

}  // namespace

std::string_view TextFile::TokenRoom(size_t max_len) {
  CheckReading();
  if (!SkipSeparators()) return {};
  // Never empty here, since a byte that is not a separator was just found; callers can therefore
  // take an empty result as the end of the data.
  return reader_.Peek(max_len).substr(0, max_len);
}

std::string_view TextFile::TakeToken(std::string_view room,
                                     const char* parsed) {
  const char* end = room.data() + room.size();
  while (parsed < end && !IsSeparator(*parsed)) ++parsed;
  const size_t length = static_cast<size_t>(parsed - room.data());
  // The whole token is consumed even when parsing stopped inside it. Reading "2250.0" as an
  // integer stops at the point, yet the next read starts after the final 0.
  reader_.Skip(length);
  return room.substr(0, length);
}

long long TextFile::ReadInteger(long long min, long long max) {
  const std::string_view room = TokenRoom(kIntTokenLimit);
  if (room.empty())
    ThrowIoError(path_, "fin de archivo inesperado (se esperaba un entero)");
  std::string_view digits = room;
  const bool negative = TakeSign(&digits);
  // The magnitude, then the sign, so that the most negative value reads too.
  unsigned long long magnitude = 0;
  auto r =
      std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
  const std::string_view tok = TakeToken(room, r.ptr);
  // The digit test catches a sign standing alone: in "- 5" parsing stops right at the token's end,
  // so the pointer comparison by itself would accept "-".
  if (digits.empty() || !IsDigit(digits[0]) || r.ptr != tok.end())
    ThrowIoError(path_,
                 "formato num\xE9"
                 "rico no v\xE1"
                 "lido (se esperaba un entero): '" +
                     Printable(tok) + "'");
  constexpr unsigned long long kMaxMagnitude = 1ULL << 63;
  // Digits that overflow 64 bits still parse to the token's end and are caught here by the error
  // code. The magnitude 9223372036854775808 passes only with a minus, and subtracting it from 0 in
  // unsigned arithmetic gives the bits of the most negative value.
  bool in_range = r.ec == std::errc() &&
                  magnitude <= (negative ? kMaxMagnitude : kMaxMagnitude - 1);
  long long value = 0;
  if (in_range)
    value = negative ? static_cast<long long>(0ULL - magnitude)
                     : static_cast<long long>(magnitude);
  if (!in_range || value < min || value > max)
    ThrowIoError(path_,
                 "n\xFA"
                 "mero fuera de rango (se esperaba un entero): '" +
                     Printable(tok) + "'");
  return value;
}

int TextFile::ReadInt() {
  return static_cast<int>(ReadInteger(INT_MIN, INT_MAX));
}

long long TextFile::ReadInt64() { return ReadInteger(LLONG_MIN, LLONG_MAX); }

double TextFile::ReadReal() {
  const std::string_view room = TokenRoom(kRealTokenLimit);
  if (room.empty())
    ThrowIoError(path_,
                 "fin de archivo inesperado (se esperaba un n\xFA"
                 "mero)");
  std::string_view s = room;
  const bool negative = TakeSign(&s);
  // sign? digits ["." digits] [("e"|"E") sign? digits], at least one mantissa
  // digit: a first byte that is a digit or the point keeps out the library's
  // "inf" and "nan", and the rest is the library's decimal form.
  double value = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), value);
  const std::string_view tok = TakeToken(room, r.ptr);
  // For "1,5" parsing stops at the comma and for "1e" at the letter, both short of the token's
  // end, so neither is read as 1.
  if (s.empty() || !(IsDigit(s[0]) || s[0] == '.') || r.ptr != tok.end() ||
      r.ec == std::errc::invalid_argument)
    ThrowIoError(path_,
                 "formato num\xE9"
                 "rico no v\xE1"
                 "lido (se esperaba un n\xFA"
                 "mero): '" +
                     Printable(tok) + "'");
  // A token of at most 64 bytes is out of range only through its exponent: a
  // negative one makes it too small for a double (it reads as 0), a positive
  // one too large (no number can stand for it).
  if (r.ec == std::errc::result_out_of_range) {
    // The token has already matched the number form, so an exponent letter is followed by a sign
    // or a digit and the byte after it exists.
    const size_t e = tok.find_first_of("eE");
    if (e == std::string_view::npos || tok[e + 1] != '-')
      ThrowIoError(path_,
                   "n\xFA"
                   "mero fuera de rango (se esperaba un n\xFA"
                   "mero): '" +
                       Printable(tok) + "'");
    value = 0;
  }
  // The sign is applied to a zero too, so "-1e-999" reads as negative zero.
  return negative ? -value : value;
}

// ---------------------------------------------------------------- whole files

void ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  platform::ReplaceFile(path, bytes);
}

void ReplaceCheckedText(
    const std::string& path, const std::string& text,
    const std::function<std::string(TextFile&)>& read_back) {
  const std::string refused = "no se guard\xF3: ";
  std::string again;
  try {
    TextFile f;
    // The reader gets its own copy, because the original is compared and written afterwards. The
    // path serves only to name the file in errors.
    f.ResetText(path, text);
    again = read_back(f);
  } catch (const platform::IoError& e) {
    // The reader names the file too; say it once.
    std::string_view what = e.what();
    if (what.rfind(path + ": ", 0) == 0) what.remove_prefix(path.size() + 2);
    ThrowIoError(path,
                 refused + "el texto nuevo no se lee: " + std::string(what));
  }
  if (again == text) {
    platform::ReplaceFile(path, text, platform::Durability::kSynced);
    return;
  }
  // The line where the text read back first differs.
  const auto at = static_cast<size_t>(
      std::mismatch(text.begin(), text.end(), again.begin(), again.end())
          .first -
      text.begin());
  // No line end before it: rfind's npos + 1 is 0, the first line.
  const size_t from = at == 0 ? 0 : text.rfind('\n', at - 1) + 1;
  std::string_view line = std::string_view(text).substr(from);
  line = line.substr(0, line.find_first_of("\r\n"));
  ThrowIoError(path, refused + "la " +
                         LineText(1 + std::count(text.begin(),
                                                 text.begin() + from, '\n')) +
                         " no se leer\xED"
                         "a como se escribe: '" +
                         Printable(line) + "'");
}

}  // namespace sirvela::stationdb
