// Worker threads that nobody waits for: action and replay workers and the
// effect thread. Each is joined once its body has ended, by the next start
// or idle wait. A thread that cannot be started is logged and its work
// dropped; the caller runs on. Any thread.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "core/base/error/error.h"

namespace tw::win {

// Runs `body` on a new detached thread named `name`. When the thread cannot
// be created, logs "failed to spawn thread" with `operation` and the system's
// reason, drops `body` and returns false.
bool start_detached(std::string name, std::string_view operation, std::function<void()> body);
// The same without the log line: the system's reason comes back instead,
// for a caller that reports it in its own words.
[[nodiscard]] Result<void> spawn_detached(std::string name, std::function<void()> body);

// Waits, in real time and at most `limit`, until every thread started by
// start_detached has finished its body, and joins those that have; false on
// time-out. For the end of the process and for tests that read what a worker
// did.
bool wait_detached_idle(std::chrono::milliseconds limit);

}  // namespace tw::win
