// Requests from outside to end this process the way its own quit does:
// Ctrl+C in its terminal and a termination request (SIGINT and SIGTERM
// here; the console control handler's events on Windows). The caller's
// function runs on a thread of the watch, never inside a signal handler.
#pragma once

#include <functional>
#include <memory>

#include "core/base/error/error.h"

namespace tw::platform {

// Puts the previous handling back when destroyed.
class StopRequestWatch {
 public:
  virtual ~StopRequestWatch() = default;
};

// Calls `on_request` (on the thread "tracewhirl-stop-requests") once for
// each request until the watch is destroyed. The first request of a kind
// also gives it back its default action, so a second Ctrl+C still ends a
// process that does not stop. kInvalidArgument while another watch lives;
// kIo when the system refuses a handler; the thread's start errors.
[[nodiscard]] Result<std::unique_ptr<StopRequestWatch>> watch_stop_requests(
    std::function<void()> on_request);

}  // namespace tw::platform
