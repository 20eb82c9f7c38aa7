#ifndef SIRVELA_STATIONDB_CORE_TEXT_H_
#define SIRVELA_STATIONDB_CORE_TEXT_H_

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/text_reader.h"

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

// The longest line a text file read may hold, without its line end.
inline constexpr size_t kMaxLineBytes = platform::kMaxLineBytes;

// A text file opened in one of the suite's modes. Paths are Windows paths
// (mapped by platform::HostPath) and are named as given in error messages.
// Every failure throws platform::IoError. Lines are written with CR LF. Reads
// follow platform::TextReader: the file is read in blocks as far as its reader
// goes, never whole; a byte-order mark at its head is skipped; reads accept LF
// or CR LF; a Ctrl-Z byte ends the data; a NUL byte or a line longer than
// kMaxLineBytes is damage, refused naming the file and the line (in the first
// 64 KiB when the file is opened, so nothing of it is read).
class TextFile {
 public:
  TextFile() = default;
  // Opened for reading (Reset).
  explicit TextFile(const std::string& path) { Reset(path); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  // Creates or empties the file and opens it for writing. Both ways hold the
  // file's lock until Close (platform::OpenLockedForWriting): a writer of the
  // same file in another run waits, and the file is emptied only then. A file
  // the user keeps is saved whole with ReplaceFileBytes instead.
  void Rewrite(const std::string& path);
  // Rewrite, unless the file is one a run must not replace (under any name,
  // case or link, platform::Drive::Protect): that one is left untouched and
  // false returned. Rewrite throws for it.
  bool RewriteUnlessProtected(const std::string& path);
  // Opens an existing file for writing at its end.
  void Append(const std::string& path);
  // Opens an existing file for reading.
  void Reset(const std::string& path);
  // The same, except that where the path names nothing or a folder
  // (platform::FileExists false) it returns false and opens nothing.
  bool ResetIfFile(const std::string& path);
  // Reads `text` as if it were the file at `path`, with the same checks: a
  // save's new text, read back before it replaces the file.
  void ResetText(const std::string& path, std::string text);
  // Opens an existing file for reading without the damage checks: a file the
  // suite wrote itself, copied line by line.
  void ResetForCopy(const std::string& path);
  // Flushes and closes; a no-op when not open.
  void Close();
  bool IsOpen() const { return mode_ != Mode::kClosed; }
  const std::string& path() const { return path_; }
  // The identity of the file last opened for reading.
  const platform::FileId& file_id() const { return reader_.file_id(); }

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
  // before the number all throw: a file that ends early is damaged, never
  // read as zeros.
  int ReadInt();
  // The same for a 64-bit integer.
  long long ReadInt64();
  double ReadReal();
  // Skips blanks, control bytes and line ends; true when no number is left,
  // so a reader of optional trailing values can stop before it.
  bool SeekEof();
  // True at the end of the data.
  bool Eof();
  // True at a line end or at the end of the file.
  bool Eoln();

 private:
  enum class Mode { kClosed, kRead, kWrite };
  // Hands the pending bytes to the operating system; what it cannot write
  // stays pending.
  void FlushToOs() noexcept;
  // False, with `unless_protected`, when the drive protects the file
  // (nothing opened).
  bool OpenForWrite(const std::string& path, bool append,
                    bool unless_protected = false);
  // Throws unless the file is open for reading.
  void CheckReading() const;
  // Moves past bytes of code 32 or less; false at the end of the data.
  bool SkipSeparators();
  void FlushOrThrow();
  // Adds `text` and `end` to the pending writes, flushing when they are many.
  void Hold(std::string_view text, std::string_view end);
  void WriteThrough(std::string_view text);
  // Moves past the separators before the next token; the bytes from there,
  // `max_len` at most (a longer run of token bytes is split).
  std::string_view TokenRoom(size_t max_len);
  // The token that starts `room`: up to the next separator from `parsed`,
  // where a read of a number from `room` stopped; moves past it.
  std::string_view TakeToken(std::string_view room, const char* parsed);
  long long ReadInteger(long long min, long long max);

  Mode mode_ = Mode::kClosed;
  std::string path_;
  int fd_ = -1;
  bool unbuffered_ = false;
  std::string buffer_;  // pending writes
  platform::TextReader reader_;
};

// Replaces a file whole with `bytes` (platform::ReplaceFile): a failure
// leaves the old file as it was. Throws platform::IoError.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

// A user's save of a file the batch programs read: `text` replaces the file
// at `path` (platform::ReplaceFile, synced) only when it reads back as
// written. `read_back` reads the text with the file's own reader and returns
// what the file's writer makes of the values read; a text that does not come
// back byte for byte (a number that runs into the next one, a line end inside
// a name) or that the reader refuses is not written, and platform::IoError
// names the file and the line. The old file is then left as it was.
void ReplaceCheckedText(const std::string& path, const std::string& text,
                        const std::function<std::string(TextFile&)>& read_back);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_TEXT_H_
