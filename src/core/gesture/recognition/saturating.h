// Conversions from 64-bit floats to signed 32-bit integers that clamp to the
// integer range instead of overflowing; not-a-number becomes 0. Every
// "with saturation" in the recognition code goes through these.
#pragma once

#include <cstdint>

namespace tw::recognition {

// Drops the fraction of `v` (toward zero) and clamps it to the int32 range.
std::int32_t saturating_i32(double v);

// Rounds `v` to the nearest integer, halves away from zero, then clamps.
std::int32_t round_to_i32(double v);

// Adds two int32 values, clamping the sum instead of overflowing.
std::int32_t saturating_add(std::int32_t a, std::int32_t b);

}  // namespace tw::recognition
