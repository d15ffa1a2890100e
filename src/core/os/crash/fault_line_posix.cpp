#include <algorithm>
#include <array>
#include <csignal>

#include "core/os/crash/fault_line.h"

namespace tw::crash {
namespace {

struct SignalCode {
  int signal_number;
  std::uint32_t code;
};

constexpr std::array kSignalCodes = {
    SignalCode{SIGSEGV, kAccessViolation},
    SignalCode{SIGBUS, kAccessViolation},
    SignalCode{SIGILL, kIllegalInstruction},
    SignalCode{SIGFPE, kIntegerDivideByZero},
};

}  // namespace

std::optional<std::uint32_t> fault_code_for_signal(int signal_number) {
  const auto row = std::ranges::find(kSignalCodes, signal_number, &SignalCode::signal_number);
  if (row == kSignalCodes.end()) return std::nullopt;
  return row->code;
}

}  // namespace tw::crash
