// The last log line of a process killed by a fault (a fatal signal on Linux,
// an unhandled exception on Windows), and the table that maps those signals
// to the exception codes that line has always named. Both are safe inside a
// signal handler: no allocation, no locks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tw::crash {

inline constexpr std::uint32_t kAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kIllegalInstruction = 0xC000001D;
inline constexpr std::uint32_t kIntegerDivideByZero = 0xC0000094;

// Where a fault happened. `module_path` is the file of the loaded module that
// holds `address` (any folder part is dropped), empty when none does.
struct FaultRecord {
  std::uint32_t code = 0;
  std::uintptr_t address = 0;
  std::string_view module_path;
  std::uintptr_t module_base = 0;
};

// The code reported for a fatal signal: SIGSEGV and SIGBUS an access
// violation, SIGILL an illegal instruction, SIGFPE a division by zero;
// nothing for any other signal. Linux only: Windows reports the code itself.
std::optional<std::uint32_t> fault_code_for_signal(int signal_number);

// Room for the longest line; a longer module name is cut to fit.
inline constexpr std::size_t kFaultLineCapacity = 512;

// Writes the line for `record` (null: the fault has no record) into `out`
// and returns its length in bytes, no newline:
// "未处理的系统异常 0xC0000005，地址 x.dll+0x1A2B，进程即将退出".
std::size_t format_fault_line(const FaultRecord* record, std::span<char, kFaultLineCapacity> out);

}  // namespace tw::crash
