#ifndef SIRVELA_TESTING_RUN_UNTIL_HALT_H_
#define SIRVELA_TESTING_RUN_UNTIL_HALT_H_

#include "platform/ui/application.h"

namespace sirvela::testing {

// How an in-process program ended: its exit status and the test clock then;
// both -1 when no timer ended it within the time allowed.
struct HaltResult {
  int code = -1;
  long long when_ms = -1;
};

// Fires the test application's timers in order until one ends the program.
inline HaltResult RunTimersUntilHalt(long long max_ms = 24LL * 3600 * 1000) {
  auto& app = platform::ui::Application::Instance();
  try {
    app.RunTimersUntilIdle(max_ms);
  } catch (const platform::ui::HaltRequested& halt) {
    return HaltResult{halt.code, app.NowMs()};
  }
  return HaltResult{};
}

}  // namespace sirvela::testing

#endif  // SIRVELA_TESTING_RUN_UNTIL_HALT_H_
