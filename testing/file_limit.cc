/*
 * Caps file growth around a callback by lowering the process's soft RLIMIT_FSIZE, then restoring
 * it.
 */
#include "testing/file_limit.h"

#include <signal.h>
#include <sys/resource.h>

namespace sirvela::testing {

void WithFileSizeLimit(long long bytes, const std::function<void()>& body) {
  ::signal(SIGXFSZ, SIG_IGN);  // fail the write instead of ending the process
  rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  // The hard limit stays as saved, so raising the soft one again needs no privilege.
  limited.rlim_cur = static_cast<rlim_t>(bytes);
  ::setrlimit(RLIMIT_FSIZE, &limited);
  struct Restore {
    rlimit value;
    ~Restore() { ::setrlimit(RLIMIT_FSIZE, &value); }
  } restore{saved};
  body();
}

}  // namespace sirvela::testing
