#ifndef SIRVELA_PLATFORM_TEXT_READER_H_
#define SIRVELA_PLATFORM_TEXT_READER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace sirvela::platform {

// The longest line a text file read may hold, without its line end. The
// widest line the suite writes is a station line with every number at the
// widest a double prints (about 10,500 bytes); the installed files' lines are
// a few hundred bytes. A longer line is damage, not data.
inline constexpr size_t kMaxLineBytes = 16384;

// "línea N", where a message about one line of a file starts.
std::string LineText(long long line);

// A text file read from its start in blocks: no more of it is held than the
// line or number being read and one block, so a file's size never sets the
// memory a read takes, and a reader that stops after the lines it uses never
// reads the rest. The rules every text read of the suite follows:
// - a UTF-8 byte-order mark (EF BB BF) at the head is skipped;
// - a Ctrl-Z byte ends the data: nothing at or after it is read;
// - a line ends at LF (a CR just before it is not part of the line), or at CR
//   in a file whose first block holds CR and no LF;
// - with the damage check, a NUL byte (a text saved as UTF-16, binary junk,
//   a hole) or a line longer than kMaxLineBytes is damage: IoError
//   "<path>: línea N: ...". The first block, 64 KiB and so the whole of any
//   station, list, record or configuration file, is checked when the file is
//   opened, so such a file is refused before anything of it is read; later
//   blocks when the read reaches them.
// Paths are Windows paths, named as given in messages; every failure throws
// IoError naming the file, a failed allocation too.
class TextReader {
 public:
  // What one read(2) asks for.
  static constexpr size_t kBlockBytes = 65536;

  TextReader() = default;
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  ~TextReader() { Close(); }

  // Opens an existing file (OpenFileForReading) and reads its first block.
  void Open(const std::string& path, bool check);
  // The same, except that where the path names nothing or a folder
  // (FileExists false) it returns false and opens nothing.
  bool OpenIfFile(const std::string& path, bool check);
  // Reads `text` as if it were the whole file at `path`.
  void OpenText(const std::string& path, std::string text, bool check);
  // Gives up the file and the bytes held.
  void Close();

  const std::string& path() const { return path_; }
  // The identity of the file opened (zero for a text).
  const FileId& file_id() const { return id_; }

  // The bytes from the read position on, at least `want` of them unless the
  // data ends sooner. The view holds until the next call that reads.
  std::string_view Peek(size_t want) {
    if (buf_.size() - pos_ < want) Fill(want);
    return std::string_view(buf_.data() + pos_, buf_.size() - pos_);
  }
  // Moves the read position on by `count` bytes of the last Peek.
  void Skip(size_t count) { pos_ += count; }
  // True when no byte is left to read.
  bool AtEnd() { return Peek(1).empty(); }
  // The rest of the line without its end, moving past the end; empty at the
  // end of the data. The view holds until the next call that reads.
  std::string_view ReadLine();
  // Moves past the next line end, holding none of the line.
  void SkipLine();
  // The byte that ends a line: LF, or CR in a file without LF.
  char line_end() const { return line_end_; }

 private:
  // Starts reading what fd_ (or the text in buf_) holds; `opened` is the
  // stat of fd_ when the caller has it.
  void Start(const std::string& path, bool check,
             const struct stat* opened = nullptr);
  // Loads blocks until `want` bytes are held past pos_ or the data ends.
  void Fill(size_t want);
  // Reads the next block after the bytes held and takes it (TakeNewBytes).
  // False when the data holds no more.
  bool Load();
  // Reads up to `want` more bytes after those held, first dropping the bytes
  // already read; returns where the new bytes start in buf_.
  size_t ReadMore(size_t want);
  // Ctrl-Z and the damage check for the bytes of buf_ from `from` on.
  void TakeNewBytes(size_t from);
  [[noreturn]] void ThrowDamaged(long long line, const std::string& why) const;
  [[noreturn]] void ThrowNoMemory() const;

  std::string path_;
  int fd_ = -1;
  FileId id_;
  bool check_ = true;
  bool at_eof_ = true;  // nothing more to read from fd_
  long long size_ = 0;  // the file's size when opened
  long long read_ = 0;  // bytes read from fd_
  std::string buf_;
  size_t pos_ = 0;        // read position in buf_
  long long base_ = 0;    // offset in the data of buf_[0]
  char line_end_ = '\n';  // see line_end()
  // The damage check: line ends seen, where the line being checked starts
  // (an offset in the data) and whether the last byte checked was CR.
  long long lines_ = 0;
  long long line_start_ = 0;
  bool last_cr_ = false;
};

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_TEXT_READER_H_
