#include "platform/crash/fatal_signals.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <string>

#include "core/base/clock/virtual_clock.h"
#include "core/os/crash/fault_line.h"
#include "core/os/log/timestamp.h"

namespace tw::platform {
namespace {

using crash::FaultRecord;
using crash::fault_code_for_signal;
using crash::format_fault_line;
using crash::kFaultLineCapacity;

constexpr std::array kFatalSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};

// Written at install, read by the handler: the handler cannot allocate or
// convert paths, so it keeps a zero-terminated copy.
std::array<char, 4096> g_log_path{};
std::chrono::minutes g_utc_offset{0};
alignas(16) std::array<char, 64 * 1024> g_signal_stack{};

std::uintptr_t fault_address([[maybe_unused]] const siginfo_t* info,
                             [[maybe_unused]] const void* context) {
#if defined(__x86_64__)
  return static_cast<std::uintptr_t>(
      static_cast<const ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
  return static_cast<std::uintptr_t>(static_cast<const ucontext_t*>(context)->uc_mcontext.pc);
#else
  return reinterpret_cast<std::uintptr_t>(info->si_addr);
#endif
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

void on_fatal_signal(int signal_number, siginfo_t* info, void* context) {
  FaultRecord record;
  record.code = fault_code_for_signal(signal_number).value_or(0);
  record.address = fault_address(info, context);
  Dl_info module{};
  // dladdr is not on the async-signal-safe list, but it only reads the
  // loader's lists; it is the one way to name the module.
  if (dladdr(reinterpret_cast<void*>(record.address), &module) != 0 &&
      module.dli_fname != nullptr) {
    record.module_path = module.dli_fname;
    record.module_base = reinterpret_cast<std::uintptr_t>(module.dli_fbase);
  }

  // Stamp, space, line, newline: the shape of every log line.
  std::array<char, kLogTimestampSize + 1 + kFaultLineCapacity + 1> line{};
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const Clock::UtcTime utc{std::chrono::seconds(now.tv_sec) +
                           std::chrono::nanoseconds(now.tv_nsec)};
  write_log_timestamp(local_time_at(utc, g_utc_offset),
                      std::span<char, kLogTimestampSize>(line.data(), kLogTimestampSize));
  line[kLogTimestampSize] = ' ';
  char* text = line.data() + kLogTimestampSize + 1;
  std::size_t size =
      format_fault_line(&record, std::span<char, kFaultLineCapacity>(text, kFaultLineCapacity));
  text[size++] = '\n';

  if (g_log_path[0] != '\0') {
    const int fd = ::open(g_log_path.data(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
      write_all(fd, line.data(), kLogTimestampSize + 1 + size);
      ::close(fd);
    }
  }
  write_all(STDERR_FILENO, text, size);

  // The handler was reset to the default on entry; the raised signal stays
  // blocked until return and then ends the process as it would have.
  ::raise(signal_number);
}

}  // namespace

Result<void> install_fatal_signal_handlers(const std::filesystem::path& log_path) {
  const std::string path = log_path.string();
  if (path.size() >= g_log_path.size() || path.find('\0') != std::string::npos) {
    return fail(ErrorCode::kInvalidArgument, "log path too long for the crash handler: " + path);
  }
  std::memcpy(g_log_path.data(), path.c_str(), path.size() + 1);

  const std::time_t t = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&t, &local) != nullptr) g_utc_offset = std::chrono::minutes(local.tm_gmtoff / 60);

  // Keep an alternate stack someone else (a sanitizer) already set up.
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0) {
    stack_t ours{};
    ours.ss_sp = g_signal_stack.data();
    ours.ss_size = g_signal_stack.size();
    (void)sigaltstack(&ours, nullptr);  // without it only a stack overflow goes unreported
  }

  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : kFatalSignals) {
    if (sigaction(signal_number, &action, nullptr) != 0) {
      return fail(ErrorCode::kIo, std::string("sigaction: ") + std::strerror(errno));
    }
  }
  return {};
}

}  // namespace tw::platform
