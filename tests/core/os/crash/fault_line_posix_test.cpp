#include <csignal>

#include <gtest/gtest.h>

#include "core/os/crash/fault_line.h"

namespace tw::crash {
namespace {

TEST(FaultLine, MapsFatalSignalsToExceptionCodes) {
  struct Case {
    int signal_number;
    std::optional<std::uint32_t> want;
  };
  const Case cases[] = {
      {SIGSEGV, 0xC0000005}, {SIGBUS, 0xC0000005}, {SIGILL, 0xC000001D},
      {SIGFPE, 0xC0000094},  {SIGABRT, {}},        {SIGTERM, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signal_number);
    EXPECT_EQ(fault_code_for_signal(c.signal_number), c.want);
  }
}

}  // namespace
}  // namespace tw::crash
