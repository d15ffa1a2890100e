/*
 * Computes exp, powers, atan2 and sine with cosine on four floats at once, without branches. Each
 * function reduces its argument to a short range, evaluates polynomials there, then restores the
 * scale, quadrant or sign with masks and bit operations. exp and pow_lanes share exp_reduced and
 * differ in how they split off the power of two.
 */
#include "fx/vmath/vmath.h"

namespace tw::fx::vmath {
namespace {

const __m128 kSign = _mm_set1_ps(-0.0f);

__m128 select(__m128 mask, __m128 yes, __m128 no) {
  return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// e^r · 2^n for |r| ≤ ln 2 / 2 and n in [−126, 127].
__m128 exp_reduced(__m128 r, __m128i n) {
  const __m128 z = r * r;
  __m128 p = _mm_set1_ps(1.9875691500e-4f);
  p = p * r + 1.3981999507e-3f;
  p = p * r + 8.3334519073e-3f;
  p = p * r + 4.1665795894e-2f;
  p = p * r + 1.6666665459e-1f;
  p = p * r + 5.0000001201e-1f;
  const __m128 e = p * z + r + 1.0f;
  // Adding the bias 127 and shifting by 23 writes 2^n straight into the exponent bits: n = 0 gives
  // 1.0. An n outside the range would spill into the sign or leave no normal number.
  return e * _mm_castsi128_ps(_mm_slli_epi32(_mm_add_epi32(n, _mm_set1_epi32(127)), 23));
}

}  // namespace

__m128 exp(__m128 x) {
  // The cap keeps n at 127 or less, as 88 · 1.4427 is about 126.96. With x as the second operand a
  // NaN lane stays NaN; swapped, it would become 88.
  x = _mm_min_ps(_mm_set1_ps(88.0f), x);
  const __m128i n = _mm_cvtps_epi32(x * 1.44269504088896341f);
  const __m128 nf = _mm_cvtepi32_ps(n);
  // ln 2 in two parts, the first exact in a product with n.
  const __m128 r = x - nf * 0.693359375f + nf * 2.12194440e-4f;
  const __m128 underflow = _mm_cmplt_ps(x, _mm_set1_ps(-87.33654475f));
  return _mm_andnot_ps(underflow, exp_reduced(r, n));
}

__m128 pow_lanes(PowerBase base, __m128 e) {
  // e · log2(base) in double keeps the fraction exact enough for an f32
  // result whatever the whole part.
  const __m128d l = _mm_set1_pd(base.log2);
  const __m128d t_low = _mm_cvtps_pd(e) * l;
  const __m128d t_high = _mm_cvtps_pd(_mm_movehl_ps(e, e)) * l;
  const __m128i n_low = _mm_cvtpd_epi32(t_low);
  const __m128i n_high = _mm_cvtpd_epi32(t_high);
  const __m128d ln2 = _mm_set1_pd(0.6931471805599453);
  const __m128 r = _mm_movelh_ps(_mm_cvtpd_ps((t_low - _mm_cvtepi32_pd(n_low)) * ln2),
                                 _mm_cvtpd_ps((t_high - _mm_cvtepi32_pd(n_high)) * ln2));
  // Each conversion from double fills just the low two lanes, so the halves are joined here in the
  // same lane order as r.
  return exp_reduced(r, _mm_unpacklo_epi64(n_low, n_high));
}

__m128 atan2(__m128 y, __m128 x) {
  const __m128 ax = _mm_andnot_ps(kSign, x);
  const __m128 ay = _mm_andnot_ps(kSign, y);
  const __m128 most = _mm_max_ps(ax, ay);
  const __m128 least = _mm_min_ps(ax, ay);
  // Two zeros divide to NaN, and the mask turns that ratio into 0.
  const __m128 ratio = _mm_and_ps(_mm_cmpgt_ps(most, _mm_setzero_ps()), least / most);
  // Above tan(π/8), atan(a) = π/4 + atan((a − 1)/(a + 1)), the difference
  // taken before the division where it is exact.
  const __m128 upper = _mm_cmpgt_ps(ratio, _mm_set1_ps(0.4142135623730950f));
  const __m128 a = select(upper, (least - most) / (least + most), ratio);
  const __m128 z = a * a;
  __m128 p = _mm_set1_ps(8.05374449538e-2f);
  p = p * z - 1.38776856032e-1f;
  p = p * z + 1.99777106478e-1f;
  p = p * z - 3.33329491539e-1f;
  __m128 angle = _mm_and_ps(upper, _mm_set1_ps(0.785398163397448f)) + (p * z * a + a);
  // Undoes the exchange of the larger and smaller side. For y = 2, x = 1 the ratio 0.5 gives a =
  // −1/3 and an angle of 0.4636, and π/2 − 0.4636 = 1.1071.
  angle = select(_mm_cmpgt_ps(ay, ax), _mm_set1_ps(1.57079632679489661f) - angle, angle);
  const __m128 left = _mm_castsi128_ps(_mm_srai_epi32(_mm_castps_si128(x), 31));
  angle = select(left, _mm_set1_ps(3.14159265358979f) - angle, angle);
  return _mm_xor_ps(angle, _mm_and_ps(kSign, y));
}

SinCos sincos(__m128 x) {
  __m128 sin_sign = _mm_and_ps(kSign, x);
  x = _mm_andnot_ps(kSign, x);
  // The nearest even multiple j of π/4 and x − j · π/4 in three parts.
  __m128i j = _mm_cvttps_epi32(x * 1.27323954473516f);
  // Rounds the truncated octant up to even, which leaves a remainder within about π/4. For x = 2,
  // 2.546 truncates to 2, j stays 2 and the remainder is 0.4292.
  j = _mm_and_si128(_mm_add_epi32(j, _mm_set1_epi32(1)), _mm_set1_epi32(~1));
  const __m128 jf = _mm_cvtepi32_ps(j);
  x = x - jf * 0.78515625f - jf * 2.4187564849853515625e-4f - jf * 3.77489497744594108e-8f;

  const __m128i four = _mm_set1_epi32(4);
  sin_sign = _mm_xor_ps(sin_sign, _mm_castsi128_ps(_mm_slli_epi32(_mm_and_si128(j, four), 29)));
  // Cosine is negated where j mod 8 is 2 or 4, the left half of the circle.
  const __m128 cos_sign = _mm_castsi128_ps(
      _mm_slli_epi32(_mm_andnot_si128(_mm_sub_epi32(j, _mm_set1_epi32(2)), four), 29));
  const __m128 swapped =
      _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(j, _mm_set1_epi32(2)), _mm_set1_epi32(2)));

  const __m128 z = x * x;
  __m128 c = _mm_set1_ps(2.443315711809948e-5f);
  c = c * z - 1.388731625493765e-3f;
  c = c * z + 4.166664568298827e-2f;
  c = c * z * z - z * 0.5f + 1.0f;
  __m128 s = _mm_set1_ps(-1.9515295891e-4f);
  s = s * z + 8.3321608736e-3f;
  s = s * z - 1.6666654611e-1f;
  s = s * z * x + x;
  return {_mm_xor_ps(select(swapped, c, s), sin_sign), _mm_xor_ps(select(swapped, s, c), cos_sign)};
}

}  // namespace tw::fx::vmath
