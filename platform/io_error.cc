#include "platform/io_error.h"

namespace sirvela::platform {

void ThrowIoError(const std::string& path, const std::string& what) {
  throw IoError(path + ": " + what);
}

}  // namespace sirvela::platform
