#include "fx/cpu/cpu.h"

#include <gtest/gtest.h>

namespace tw::fx {
namespace {

TEST(Cpu, ForcingSse2HidesAvx2UntilReleased) {
  const bool before = has_avx2();
  force_sse2_for_testing(true);
  EXPECT_FALSE(has_avx2());
  force_sse2_for_testing(false);
  EXPECT_EQ(has_avx2(), before);
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  EXPECT_EQ(before, __builtin_cpu_supports("avx2") != 0);
#endif
}

}  // namespace
}  // namespace tw::fx
