/*
 * Asks the processor about AVX2 once, in a function-local static, and keeps the test override in a
 * separate atomic so it can change between calls.
 */
#include "fx/cpu/cpu.h"

#include <atomic>

namespace tw::fx {
namespace {

std::atomic<bool> sse2_forced{false};

bool processor_runs_avx2() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

bool has_avx2() {
  static const bool runs_avx2 = processor_runs_avx2();
  return runs_avx2 && !sse2_forced.load(std::memory_order_relaxed);
}

void force_sse2_for_testing(bool on) {
  sse2_forced.store(on, std::memory_order_relaxed);
}

}  // namespace tw::fx
