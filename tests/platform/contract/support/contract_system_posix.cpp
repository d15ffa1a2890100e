#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "platform/contract/support/contract_system.h"

namespace tw::platform::contract {

WakeSource::WakeSource() : descriptor_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSource::~WakeSource() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void WakeSource::signal() {
  const std::uint64_t one = 1;
  (void)!::write(descriptor_, &one, sizeof one);
}

void WakeSource::drain() {
  std::uint64_t count = 0;
  (void)!::read(descriptor_, &count, sizeof count);
}

bool ended_by_access_violation(int exit_status) {
  return WIFSIGNALED(exit_status) && WTERMSIG(exit_status) == SIGSEGV;
}

bool interrupt_self() {
  return std::raise(SIGINT) == 0;
}

}  // namespace tw::platform::contract
