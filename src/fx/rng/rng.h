// The screen effects' random numbers: a 64-bit xorshift owned by one effect,
// seeded once from the wall clock, so one seed gives one animation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/base/clock/clock.h"

namespace tw::fx {

class Rng {
 public:
  // `seed` is never 0: xorshift would stay at 0 for ever.
  explicit Rng(std::uint64_t seed);

  // Advances the state (shifts 13, 7, 17) and returns it.
  std::uint64_t next();
  // The top 24 bits of next() as a value in [0, 1).
  float next_f32();
  // lo + next_f32() × (hi − lo), the width taken in single precision.
  float range(float lo, float hi);
  // A toss that comes up with probability p: next_f32() < p.
  bool chance(float p);
  // N draws of next_f32, in order.
  template <std::size_t N>
  std::array<float, N> next_f32s() {
    std::array<float, N> r{};
    for (float& v : r) v = next_f32();
    return r;
  }

 private:
  std::uint64_t state_;
};

// The seed for `file_time` (100-ns ticks since 1601): the nanoseconds since
// 1970 plus one, wrapping; 1 before 1970 and where the sum wraps to 0.
std::uint64_t seed_from_file_time(std::uint64_t file_time);

// seed_from_file_time of the clock's file time now.
std::uint64_t clock_seed(Clock& clock);

}  // namespace tw::fx
