// Single-precision maths four lanes at a time (SSE2) for the per-pixel and
// per-cell passes: exp, a power of a fixed base, atan2, sine and cosine, each
// within about an ulp of the standard library's float functions. Scalar
// maths and anything wider than SSE2 do not belong here.
#pragma once

#include <emmintrin.h>
#include <cmath>

namespace tw::fx::vmath {

// e^x per lane. Lanes below ln(FLT_MIN) give 0; x is at most 88.
__m128 exp(__m128 x);

// What pow_lanes raises: log2 of the base, worked out once in double.
struct PowerBase {
  explicit PowerBase(float base) : log2(std::log2(static_cast<double>(base))) {}
  double log2;
};

// base^e per lane for a positive base shared by every lane, with
// base^e ≥ FLT_MIN and < 2^127.
__m128 pow_lanes(PowerBase base, __m128 e);

// atan2(y, x) per lane in [−π, π]; (0, 0) gives 0.
__m128 atan2(__m128 y, __m128 x);

// sin(x) and cos(x) per lane, for |x| up to 8192.
struct SinCos {
  __m128 sin;
  __m128 cos;
};
SinCos sincos(__m128 x);

}  // namespace tw::fx::vmath
