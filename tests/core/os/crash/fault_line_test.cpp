#include "core/os/crash/fault_line.h"

#include <string>

#include <gtest/gtest.h>

namespace tw::crash {
namespace {

std::string line_of(const FaultRecord* record) {
  std::array<char, kFaultLineCapacity> out{};
  const std::size_t size = format_fault_line(record, out);
  EXPECT_LE(size, out.size());
  return std::string(out.data(), size);
}

TEST(FaultLine, NamesCodeModuleAndOffset) {
  constexpr std::uintptr_t kBase = 0x7FF6'1000'0000;
  struct Case {
    FaultRecord record;
    std::string want;
  };
  const Case cases[] = {
      {{kAccessViolation, kBase + 0x1A2B, "x.dll", kBase},
       "未处理的系统异常 0xC0000005，地址 x.dll+0x1A2B，进程即将退出"},
      {{kIllegalInstruction, kBase + 0x10, R"(C:\Apps\Tool\x.dll)", kBase},
       "未处理的系统异常 0xC000001D，地址 x.dll+0x10，进程即将退出"},
      {{kIntegerDivideByZero, kBase, "/usr/lib/x86_64-linux-gnu/libc.so.6", kBase},
       "未处理的系统异常 0xC0000094，地址 libc.so.6+0x0，进程即将退出"},
      {{0x5, 0xDEADBEEF, "", 0}, "未处理的系统异常 0x00000005，地址 0xDEADBEEF，进程即将退出"},
      // A path that names a folder has no file name: the bare address is shown.
      {{kAccessViolation, 0x1000, "/opt/tool/", 0x800},
       "未处理的系统异常 0xC0000005，地址 0x1000，进程即将退出"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(line_of(&c.record), c.want);
  }
}

TEST(FaultLine, WithoutARecord) {
  EXPECT_EQ(line_of(nullptr), "未处理的系统异常，进程即将退出");
}

TEST(FaultLine, CutsALongModuleNameButKeepsTheLineWhole) {
  // Two-byte characters after zero or one byte: one of the two cuts would
  // split a character if the cut ignored boundaries.
  for (const std::string prefix : {"", "a"}) {
    SCOPED_TRACE(prefix);
    std::string long_name = prefix;
    for (int i = 0; i < 1000; ++i) long_name += "é";
    const FaultRecord record{kAccessViolation, 0x2000 + 0xFF, long_name, 0x2000};
    const std::string line = line_of(&record);
    EXPECT_TRUE(line.starts_with("未处理的系统异常 0xC0000005，地址 " + prefix + "é")) << line;
    EXPECT_TRUE(line.ends_with("é+0xFF，进程即将退出")) << line;
  }
}

}  // namespace
}  // namespace tw::crash
