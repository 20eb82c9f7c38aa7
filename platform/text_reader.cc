#include "platform/text_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/io_error.h"

namespace sirvela::platform {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kDamaged[] =
    "el archivo est\xE1 da\xF1"
    "ado";

}  // namespace

std::string LineText(long long line) {
  return "l\xEDnea " + std::to_string(line);
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buf_ = std::string();
  pos_ = 0;
  at_eof_ = true;
}

void TextReader::Open(const std::string& path, bool check) {
  Close();
  std::string error;
  struct stat st;
  fd_ = OpenFileForReading(path, &error, &st);
  if (fd_ < 0) ThrowIoError(path, error);
  Start(path, check, &st);
}

bool TextReader::OpenIfFile(const std::string& path, bool check) {
  Close();
  std::string error;
  struct stat st;
  fd_ = OpenFileForReading(path, &error, &st);
  if (fd_ < 0) {
    // Looked at again only when the open failed: a station that is there
    // costs one look.
    if (!FileExists(path)) return false;
    ThrowIoError(path, error);
  }
  Start(path, check, &st);
  return true;
}

void TextReader::OpenText(const std::string& path, std::string text,
                          bool check) {
  Close();
  buf_ = std::move(text);
  Start(path, check);
}

void TextReader::Start(const std::string& path, bool check,
                       const struct stat* opened) {
  path_ = path;
  check_ = check;
  id_ = {};
  pos_ = 0;
  base_ = 0;
  lines_ = 0;
  line_start_ = 0;
  last_cr_ = false;
  line_end_ = '\n';
  try {
    if (fd_ >= 0) {
      // The open's own look at the file serves, when it gives one.
      struct stat st;
      if (opened != nullptr)
        st = *opened;
      else if (::fstat(fd_, &st) != 0)
        ThrowIoError(path_, std::string("no se puede examinar: ") +
                                SystemErrorText(errno));
      id_ = FileIdOf(st);
      size_ = st.st_size;
      read_ = 0;
      at_eof_ = false;
      // Sized from the fstat with one byte to spare, so that a file within a
      // block is read with one call that comes back short: its end.
      ReadMore(static_cast<size_t>(std::clamp<long long>(
          size_ + 1, 1, static_cast<long long>(kBlockBytes))));
    } else {
      at_eof_ = true;
    }
    if (buf_.compare(0, 3, kByteOrderMark) == 0) pos_ = 3;
    line_start_ = static_cast<long long>(pos_);
    // What the first block holds sets the line end; a file of one block is
    // thus judged whole.
    const std::string_view head = std::string_view(buf_).substr(pos_);
    const std::string_view data = head.substr(0, head.find('\x1a'));
    if (data.find('\n') == std::string_view::npos &&
        data.find('\r') != std::string_view::npos)
      line_end_ = '\r';
    TakeNewBytes(pos_);
  } catch (...) {
    Close();
    throw;
  }
}

bool TextReader::Load() {
  if (at_eof_) return false;
  const size_t from = ReadMore(kBlockBytes);
  TakeNewBytes(from);
  return buf_.size() > from;
}

size_t TextReader::ReadMore(size_t want) {
  // The bytes already read go: what is held is the line or number being read.
  if (pos_ > 0) {
    buf_.erase(0, pos_);
    base_ += static_cast<long long>(pos_);
    pos_ = 0;
  }
  const size_t from = buf_.size();
  try {
    buf_.resize(from + want);
  } catch (const std::exception&) {  // std::bad_alloc, std::length_error
    ThrowNoMemory();
  }
  ssize_t n;
  do {
    n = ::read(fd_, buf_.data() + from, want);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    const int err = errno;
    buf_.resize(from);
    ThrowIoError(path_, std::string("error al leer: ") + SystemErrorText(err));
  }
  buf_.resize(from + static_cast<size_t>(n));
  read_ += n;
  // A read that comes short of what was asked at the size the file had has
  // reached the end of a regular file: no further call is needed to see it.
  if (n == 0 || (static_cast<size_t>(n) < want && read_ >= size_))
    at_eof_ = true;
  return from;
}

void TextReader::TakeNewBytes(size_t from) {
  if (const size_t eof = buf_.find('\x1a', from); eof != std::string::npos) {
    buf_.resize(eof);
    at_eof_ = true;
  }
  if (!check_) return;
  const char* const data = buf_.data();
  const size_t to = buf_.size();
  if (const void* nul = std::memchr(data + from, 0, to - from)) {
    const char* at = static_cast<const char*>(nul);
    ThrowDamaged(lines_ + 1 + std::count(data + from, at, line_end_),
                 "tiene un byte nulo; " + std::string(kDamaged) +
                     " o no es texto de un byte por car\xE1"
                     "cter (\xBFUTF-16?)");
  }
  auto too_long = [&] {
    ThrowDamaged(lines_ + 1, "tiene m\xE1s de " +
                                 std::to_string(kMaxLineBytes) + " bytes; " +
                                 kDamaged);
  };
  const auto max = static_cast<long long>(kMaxLineBytes);
  for (size_t i = from; i < to;) {
    const void* end = std::memchr(data + i, line_end_, to - i);
    if (end == nullptr) break;
    const auto at = static_cast<size_t>(static_cast<const char*>(end) - data);
    long long length = base_ + static_cast<long long>(at) - line_start_;
    const bool cr = at > from ? data[at - 1] == '\r' : last_cr_;
    if (line_end_ == '\n' && length > 0 && cr) --length;
    if (length > max) too_long();
    ++lines_;
    line_start_ = base_ + static_cast<long long>(at) + 1;
    i = at + 1;
  }
  if (to > from) last_cr_ = data[to - 1] == '\r';
  // The line not yet ended: longer than a line may be, unless its last byte
  // is the CR of a CR LF.
  long long open = base_ + static_cast<long long>(to) - line_start_;
  if (line_end_ == '\n' && open > 0 && last_cr_) --open;
  if (open > max) too_long();
}

void TextReader::ThrowDamaged(long long line, const std::string& why) const {
  ThrowIoError(path_, LineText(line) + ": " + why);
}

void TextReader::ThrowNoMemory() const {
  ThrowIoError(path_, "no hay memoria suficiente para leerlo");
}

void TextReader::Fill(size_t want) {
  while (buf_.size() - pos_ < want && Load()) {
  }
}

std::string_view TextReader::ReadLine() {
  size_t scanned = 0;  // bytes past pos_ known to hold no line end
  for (;;) {
    const std::string_view rest = std::string_view(buf_).substr(pos_);
    const size_t end = rest.find(line_end_, scanned);
    if (end != std::string_view::npos) {
      pos_ += end + 1;
      const size_t stop =
          line_end_ == '\n' && end > 0 && rest[end - 1] == '\r' ? end - 1 : end;
      return rest.substr(0, stop);
    }
    scanned = rest.size();
    if (!Load()) {
      // The last line, without an end.
      pos_ = buf_.size();
      return std::string_view(buf_).substr(buf_.size() - scanned);
    }
  }
}

void TextReader::SkipLine() {
  for (;;) {
    const char* start = buf_.data() + pos_;
    if (const void* end = std::memchr(start, line_end_, buf_.size() - pos_)) {
      pos_ += static_cast<size_t>(static_cast<const char*>(end) - start) + 1;
      return;
    }
    pos_ = buf_.size();
    if (!Load()) return;
  }
}

}  // namespace sirvela::platform
