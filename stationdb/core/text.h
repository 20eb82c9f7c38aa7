#ifndef SIRVELA_STATIONDB_CORE_TEXT_H_
#define SIRVELA_STATIONDB_CORE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "stationdb/core/number_scan.h"

namespace sirvela::stationdb {

// `count` copies of `c` (0..255); byte 0 and bytes above 252 repeat a blank
// instead.
std::string RepeatChar(int count, char c);
// A copy of `text` with every `old_char` turned into `new_char`.
std::string ReplaceChar(std::string_view text, char old_char, char new_char);
// 1-based position of the last `c` in `text`, 0 when absent.
int LastCharPos(char c, std::string_view text);
// Upper-cases the ASCII letters a-z only; every other byte is kept.
std::string UpperCaseCopy(std::string_view text);
void UpperCaseInPlace(std::string* text);

// The longest token a free-format read takes; a longer run of bytes is split
// into two tokens, so no writer of a file that is read back may write longer.
inline constexpr size_t kIntTokenLimit = 32;
inline constexpr size_t kRealTokenLimit = 64;

// The missing-value codes of the station files and the values derived from
// them: 99 for temperatures and day counts, 999 for humidity, coordinates and
// years, 9999 for sums, altitude and record years.
inline constexpr int kMissing99 = 99;
inline constexpr int kMissing999 = 999;
inline constexpr int kMissing9999 = 9999;
// True when `value` is exactly the missing-value code `code`, as read or
// preset; a value that only rounds to the code is data.
constexpr bool IsMissing(double value, double code) { return value == code; }

// The missing-value marker's text when none is configured; a real that is not
// finite is written as it.
inline constexpr char kDefaultMarker[] = "9999";

// Fixed-width number text: right-aligned to a minimum width, never cut.
std::string IntText(long long value, int width = 1);  // value:w
// value:w:d, fixed, "."; a value that is not finite (no number to write) is
// `not_finite` right-aligned in the width, the missing-value marker.
std::string RealText(double value, int width, int decimals,
                     std::string_view not_finite = kDefaultMarker);
std::string PadText(std::string_view text, int width);  // text:w
// `text` followed by blanks up to `width`; a longer text is kept whole.
std::string PadRight(std::string_view text, int width);
// Appends value:w:d to *out without a temporary string.
void AppendRealText(std::string* out, double value, int width, int decimals,
                    std::string_view not_finite = kDefaultMarker);
// Appends value:w and text:w to *out without a temporary string.
void AppendIntText(std::string* out, long long value, int width);
void AppendPadText(std::string* out, std::string_view text, int width);
// Appends one cell of a result row: the marker right-aligned in `width` when
// `value` is exactly the missing-value code `code`, otherwise value:w:d
// (value:w, the value's integer part, when `decimals` is negative); then ",".
void AppendNumberCell(std::string* out, double value, int width, int decimals,
                      double code, std::string_view marker);
// Appends `text` between double quotes, then ","; each `blank` byte of it (when
// not 0) is written as a blank instead.
void AppendQuotedCell(std::string* out, std::string_view text, char blank = 0);
// Append value:w and value:w:d to a line of fixed-width fields; a field that
// fills its width would touch the value before it, so it gets one blank first
// (except at the start of the line). Every value then reads back as its own
// token.
void AppendSeparatedInt(std::string* line, long long value, int width);
void AppendSeparatedReal(std::string* line, double value, int width,
                         int decimals);

// A line of such fields (the same bytes as AppendSeparatedInt and
// AppendSeparatedReal), built in a buffer kept from line to line, for writers
// of many: each field is written in place and the line reaches its output in
// one append.
class SeparatedLine {
 public:
  void Int(long long value, int width);
  void Real(double value, int width, int decimals);
  void AppendTo(std::string* out) const { out->append(buffer_.data(), size_); }
  void Clear() { size_ = 0; }

 private:
  char* Room(size_t bytes);
  char* NumberRoom(size_t length, int width);
  void PutConverted(double value, int width, int decimals);
  void PutField(std::string_view field, int width);

  std::vector<char> buffer_;
  size_t size_ = 0;
};

// A text file opened in one of the suite's modes. Paths are Windows paths
// (mapped by platform::HostPath) and are named as given in error messages.
// Every failure throws platform::IoError. Lines are written with CR LF; reads
// accept LF or CR LF.
class TextFile : public platform::Flushable {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  // Creates or empties the file and opens it for writing. Both ways hold the
  // file's lock until Close (platform::OpenLockedForWriting): a writer of the
  // same file in another run waits, and the file is emptied only then. A file
  // the user keeps is saved whole with ReplaceFileBytes instead.
  void Rewrite(const std::string& path);
  // Opens an existing file for writing at its end.
  void Append(const std::string& path);
  // Opens an existing file for reading.
  void Reset(const std::string& path);
  // Flushes and closes; a no-op when not open.
  void Close();
  bool IsOpen() const { return mode_ != Mode::kClosed; }
  const std::string& path() const { return path_; }

  // With unbuffered writes every Write call reaches the operating system at
  // once (one write call), so an interrupted run keeps every cell written.
  void SetUnbuffered(bool unbuffered) { unbuffered_ = unbuffered; }
  void Write(std::string_view text);
  void WriteLn(std::string_view text = {});

  // Reads the rest of the line (without its end) and moves past the line end.
  std::string ReadLn();
  // The same line without a copy: the view holds until the file is read on,
  // reopened or closed.
  std::string_view ReadLnView();
  // Moves past the next line end (Pascal's ReadLn with no variable).
  void SkipLn();
  // Free-format reads: blanks and control bytes are skipped. A token that is
  // not a number of the kind, a number out of the kind's range (an integer
  // outside 32 bits, a real too large for a double) and the end of the data
  // (end of file or Ctrl-Z) before the number all throw: a file that ends
  // early is damaged, never read as zeros.
  int ReadInt() {
    number_scan::ShortNumber n;
    if (ScanCommonNumber(false, &n)) return n.Int();
    return ReadIntSlow();
  }
  // The same for a 64-bit integer.
  long long ReadInt64();
  // Reads the first of `count` numbers in a row as ReadReal (real(i) true)
  // or ReadInt would, as far as number_scan::ScanShortNumbers takes them,
  // handing each that keep(i) wants to store(i, n); returns how many it read.
  // The caller reads the rest one by one.
  template <typename IsReal, typename Keep, typename Store>
  [[gnu::always_inline]] int ReadShortNumbers(int count, IsReal real, Keep keep,
                                              Store store) {
    if (mode_ != Mode::kRead) return 0;
    const char* data = buffer_.data();
    int done = 0;
    const char* after = number_scan::ScanShortNumbers(
        data + pos_, data + buffer_.size(), count, real, keep, store, &done);
    pos_ = static_cast<size_t>(after - data);
    return done;
  }
  // Reads the first `count` numbers of a line that lays them out exactly in
  // `columns` (number_scan::ScanFixedColumns), handing each number i whose
  // bit is set in `kept` to store(i, n), and moves past them; false (nothing
  // read) for any other line, which ReadShortNumbers and the token reads then
  // take.
  template <typename Store>
  [[gnu::always_inline]] bool ReadFixedColumns(
      const number_scan::FixedColumns& columns, int count, std::uint64_t kept,
      Store store) {
    if (mode_ != Mode::kRead) return false;
    const char* data = buffer_.data();
    const char* after = number_scan::ScanFixedColumns(
        data + pos_, data + buffer_.size(), columns, count, kept, store);
    if (after == nullptr) return false;
    pos_ = static_cast<size_t>(after - data);
    return true;
  }
  double ReadReal() {
    number_scan::ShortNumber n;
    if (ScanCommonNumber(true, &n)) return n.Real();
    return ReadRealSlow();
  }
  // Skips blanks, control bytes and line ends; true when no number is left,
  // so a reader of optional trailing values can stop before it.
  bool SeekEof();
  // True at the end of the data or at a Ctrl-Z byte.
  bool Eof() const;
  // True at a line end or at the end of the file.
  bool Eoln() const;

  void FlushToOs() noexcept override;

 private:
  enum class Mode { kClosed, kRead, kWrite };
  void OpenForWrite(const std::string& path, bool append);
  void FlushOrThrow();
  void WriteThrough(std::string_view text);
  // Storage handed from file to file, reads to reads and writes to writes
  // (see text.cc).
  void TakeSpareBuffer(bool reading);
  void ReleaseBuffer(bool reading);
  std::string_view NextToken(size_t max_len);
  // The common token read a word at a time, moving past it; nullptr (and
  // nothing moved) for anything else, which the slow forms read.
  [[gnu::always_inline]] const char* ScanCommonNumber(
      bool real, number_scan::ShortNumber* n) {
    if (mode_ != Mode::kRead) return nullptr;
    const char* data = buffer_.data();
    const char* after = number_scan::ScanShortNumberByWords(
        data + pos_, data + buffer_.size(), real, n);
    if (after != nullptr) pos_ = static_cast<size_t>(after - data);
    return after;
  }
  int ReadIntSlow();
  double ReadRealSlow();
  long long ReadInteger(long long min, long long max);
  long long ReadIntegerToken(long long min, long long max);
  double ReadRealToken();

  Mode mode_ = Mode::kClosed;
  std::string path_;
  int fd_ = -1;
  bool unbuffered_ = false;
  std::string buffer_;  // pending writes, or the whole file when reading
  size_t pos_ = 0;      // read position
  // The byte that ends a line: LF, or CR in a file that holds no LF at all
  // (CR-only line ends read as line ends, never as one long line).
  char line_end_ = '\n';
};

// Reads a whole file's bytes; throws platform::IoError when it cannot.
std::string ReadFileBytes(const std::string& path);
// Replaces a file whole with `bytes` (platform::ReplaceFile): a failure
// leaves the old file as it was. Throws platform::IoError.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_TEXT_H_
