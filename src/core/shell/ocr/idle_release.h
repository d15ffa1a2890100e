// Letting the OCR tool's recognition back end go once it has been idle for
// three minutes: the shared record and the thread body that watches it.
#pragma once

#include <functional>
#include <optional>

#include "core/base/clock/clock.h"
#include "core/base/sync/poisonable_mutex.h"

namespace tw::ocr {

struct OcrBackendState {
  poisonable_mutex mutex;  // poisoned when a holder failed: the record is broken
  std::optional<Clock::SteadyTime> last_use;
  // Releases the held back end with the loaded component's operations;
  // empty when no back end is held or the operations are missing.
  std::function<void()> release;
};

// Wakes every 30 seconds on `clock`; ends when the record is broken or has
// no last use, and after releasing the back end once it has been unused for
// 180 seconds (the last use cleared).
void ocr_backend_idle_release(OcrBackendState& state, Clock& clock);

}  // namespace tw::ocr
