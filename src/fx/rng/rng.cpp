/*
 * Steps one 64-bit xorshift state and scales its high bits into floats. Each draw moves that state
 * on, so the order of calls decides the values.
 */
#include "fx/rng/rng.h"

#include <cassert>

namespace tw::fx {

Rng::Rng(std::uint64_t seed) : state_(seed) {
  assert(seed != 0);
}

std::uint64_t Rng::next() {
  std::uint64_t x = state_;
  x ^= x << 13;
  x ^= x >> 7;
  x ^= x << 17;
  state_ = x;
  return x;
}

float Rng::next_f32() {
  // 24 bits fit a float exactly, so the largest result is 1 − 2^-24 and rounding never gives 1.
  return static_cast<float>(next() >> 40) * 0x1p-24f;
}

float Rng::range(float lo, float hi) {
  const float width = hi - lo;
  return lo + next_f32() * width;
}

bool Rng::chance(float p) {
  return next_f32() < p;
}

std::uint64_t seed_from_file_time(std::uint64_t file_time) {
  if (file_time < kFileTimeUnixEpoch) return 1;
  const std::uint64_t seed = (file_time - kFileTimeUnixEpoch) * 100 + 1;
  // Only the 2^64 wrap gives 0, which would freeze the generator.
  return seed == 0 ? 1 : seed;
}

std::uint64_t clock_seed(Clock& clock) {
  return seed_from_file_time(clock.file_time());
}

}  // namespace tw::fx
