#ifndef SIRVELA_TESTING_FILE_LIMIT_H_
#define SIRVELA_TESTING_FILE_LIMIT_H_

#include <functional>

namespace sirvela::testing {

// Runs `body` with this process unable to grow any file beyond `bytes`: a
// write past it fails (EFBIG) part way, as on a full disk. The limit is lifted
// afterwards, also when `body` throws.
void WithFileSizeLimit(long long bytes, const std::function<void()>& body);

}  // namespace sirvela::testing

#endif  // SIRVELA_TESTING_FILE_LIMIT_H_
