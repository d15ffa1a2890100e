/*
 * Alternates between emptying the calling thread's message queue and testing a condition, so
 * window procedures and hooks run on the very thread that waits.
 */
#include "platform/contract/support/contract_desktop.h"

#include <thread>

#include "platform/message/message.h"

namespace tw::platform::contract {
namespace {

void run_messages() {
  Message m;
  while (peek_message(m)) (void)dispatch_message(m);
}

}  // namespace

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    run_messages();
    // Tested before the deadline, so a zero timeout still pumps once and can succeed.
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void pump_for(std::chrono::milliseconds duration) {
  (void)pump_until([] { return false; }, duration);
}

}  // namespace tw::platform::contract
