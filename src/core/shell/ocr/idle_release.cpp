/*
 * Sleeps in 30-second steps and checks the shared record under its mutex after each, so the
 * release can come about one step later than the 180 seconds.
 */
#include "core/shell/ocr/idle_release.h"

#include <chrono>
#include <utility>

#include "core/base/sync/parker.h"

namespace tw::ocr {

using namespace std::chrono_literals;

void ocr_backend_idle_release(OcrBackendState& state, Clock& clock) {
  Parker parker(clock);
  for (;;) {
    parker.park_for(30s);
    poisonable_mutex::guard lock(state.mutex);
    if (lock.poisoned() || !state.last_use) return;
    if (clock.steady_now() - *state.last_use < 180s) continue;
    state.last_use.reset();
    if (state.release) {
      // The function is taken out of the record before it runs, and the mutex stays held until it
      // returns.
      auto release = std::exchange(state.release, nullptr);
      release();
    }
    return;
  }
}

}  // namespace tw::ocr
