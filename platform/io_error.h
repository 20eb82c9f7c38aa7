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

}  // namespace sirvela::platform

#endif  // SIRVELA_PLATFORM_IO_ERROR_H_
