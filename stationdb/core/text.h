#ifndef SIRVELA_STATIONDB_CORE_TEXT_H_
#define SIRVELA_STATIONDB_CORE_TEXT_H_

#include <string>
#include <string_view>

#include "platform/files.h"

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

// Fixed-width number text: right-aligned to a minimum width, never cut.
std::string IntText(long long value, int width = 1);  // value:w
std::string RealText(double value, int width,
                     int decimals);                     // value:w:d, fixed, "."
std::string PadText(std::string_view text, int width);  // text:w
// Appends value:w:d to *out without a temporary string.
void AppendRealText(std::string* out, double value, int width, int decimals);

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

  // Creates or empties the file and opens it for writing.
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
  // Moves past the next line end (Pascal's ReadLn with no variable).
  void SkipLn();
  // Free-format reads: blanks and control bytes are skipped; end of file or
  // Ctrl-Z yields 0; a token that is not a number of the kind throws.
  long long ReadInt();
  double ReadReal();
  // True at the end of the data or at a Ctrl-Z byte.
  bool Eof() const;
  // True at a line end or at the end of the file.
  bool Eoln() const;

  void FlushToOs() noexcept override;

 private:
  enum class Mode { kClosed, kRead, kWrite };
  void OpenForWrite(const std::string& path, bool append);
  void FlushOrThrow();
  std::string_view NextToken(size_t max_len);

  Mode mode_ = Mode::kClosed;
  std::string path_;
  int fd_ = -1;
  bool unbuffered_ = false;
  std::string buffer_;  // pending writes, or the whole file when reading
  size_t pos_ = 0;      // read position
};

// Reads a whole file's bytes; throws platform::IoError when it cannot.
std::string ReadFileBytes(const std::string& path);
// Writes bytes to a file through a temporary file in the same folder renamed
// over it, so a failure leaves the old file whole. Throws platform::IoError.
void ReplaceFileBytes(const std::string& path, std::string_view bytes);

}  // namespace sirvela::stationdb

#endif  // SIRVELA_STATIONDB_CORE_TEXT_H_
