/*
 * Implements the system helpers with Linux calls: an eventfd as the wake source, and posix_spawn
 * with waitpid to run one case again. run_case_in_child gives the raw wait status, not an exit
 * code, because ended_by_access_violation decodes it with the wait macros.
 */
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>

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
  // One read takes the whole count and resets it to zero, however many signals came before;
  // EFD_NONBLOCK makes it return at once when there were none.
  std::uint64_t count = 0;
  (void)!::read(descriptor_, &count, sizeof count);
}

int run_case_in_child(std::string_view test_name) {
  // The real path, so the child names its module as the parent would.
  std::error_code failed;
  std::string program = std::filesystem::read_symlink("/proc/self/exe", failed).string();
  if (failed) return -1;
  std::string filter = "--gtest_filter=" + std::string(test_name);
  char* argv[] = {program.data(), filter.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    // A signal can interrupt the wait while the child still runs, so EINTR waits again.
    if (errno != EINTR) return -1;
  }
  return status;
}

std::string test_program_path() {
  std::error_code failed;
  return std::filesystem::read_symlink("/proc/self/exe", failed).string();
}

bool ended_by_access_violation(int exit_status) {
  return WIFSIGNALED(exit_status) && WTERMSIG(exit_status) == SIGSEGV;
}

bool interrupt_self() {
  return std::raise(SIGINT) == 0;
}

}  // namespace tw::platform::contract
