#ifndef SIRVELA_PLATFORM_IO_ERROR_H_
#define SIRVELA_PLATFORM_IO_ERROR_H_

#include <stdexcept>
#include <string>

namespace sirvela::platform {

// The platform's input/output error: a failed open, read, write or close, or a
// number token that cannot be converted. The event loop shows it in the error
// box.
class IoError : public std::runtime_error {
 public:
  explicit IoError(const std::string& what) : std::runtime_error(what) {}
};

// Throws IoError with "<path>: <what>".
[[noreturn]] void ThrowIoError(const std::string& path,
                               const std::string& what);

// The system's reason for the error number `err`, as the suite's messages
// give it: in Spanish for the failures a user meets (no space left, no
// permission, a read-only disk, nothing there, a file too large, a folder
// where a file was expected), else the system's own text.
const char* SystemErrorText(int err);

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_IO_ERROR_H_
