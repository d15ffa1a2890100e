/*
 * Works in place on a canvas's whole pixel span, whatever its width and height, and does two small
 * sums for effects. fade_factor turns a time into the 0 to 256 multiplier that scale_channels
 * takes. The scaling and adding passes handle 16-byte blocks, then finish up to three leftover
 * pixels with scalar code giving the same bytes.
 */
#include "fx/canvas/canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <emmintrin.h>

namespace tw::fx {

void clear(Canvas canvas) {
  // A large frame is cleared with stores that bypass the cache: twice as fast
  // as plain stores there, and the effect touches little of it afterwards.
  constexpr std::size_t kStreamFrom = std::size_t{1} << 18;  // pixels
  std::span<std::uint32_t> rest = canvas.pixels;
  if (rest.size() < kStreamFrom) {
    std::ranges::fill(rest, 0u);
    return;
  }
  // Streaming stores fault on addresses not 16-byte aligned, so up to three leading pixels are
  // written singly.
  while (reinterpret_cast<std::uintptr_t>(rest.data()) % 16 != 0) {
    rest.front() = 0;
    rest = rest.subspan(1);
  }
  const __m128i zero = _mm_setzero_si128();
  auto* blocks = reinterpret_cast<__m128i*>(rest.data());
  const std::size_t count = rest.size() / 4;
  for (std::size_t i = 0; i < count; ++i) _mm_stream_si128(blocks + i, zero);
  // Streaming stores are weakly ordered; the fence makes them visible before any later store.
  _mm_sfence();
  std::ranges::fill(rest.subspan(count * 4), 0u);
}

float farthest_corner(std::int32_t width, std::int32_t height, float x, float y) {
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // Each axis picks its farther edge independently: width 100 and x 30 give 70.
  const float dx = std::max(std::abs(x), std::abs(w - x));
  const float dy = std::max(std::abs(y), std::abs(h - y));
  return std::hypot(dx, dy);
}

std::uint32_t fade_factor(float t, float start, float end) {
  // With start 2 and end 4, t = 3 gives k = 0.5 and a factor of 128.
  const float k = std::clamp(1.0f - (t - start) / (end - start), 0.0f, 1.0f);
  return static_cast<std::uint32_t>(256.0f * k);
}

// Both passes run four pixels at a time; the bytes are those of the
// one-channel formulas (16-bit products cannot overflow with m ≤ 256).
void scale_channels(Canvas canvas, std::uint32_t m) {
  assert(m <= 256);
  std::uint32_t* px = canvas.pixels.data();
  const std::size_t n = canvas.pixels.size();
  const __m128i zero = _mm_setzero_si128();
  const __m128i factor = _mm_set1_epi16(static_cast<short>(m));
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    // The shift must be logical: 255 × 256 = 65280 would be negative as a signed 16-bit value.
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), factor), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), factor), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_packus_epi16(lo, hi));
  }
  for (; i < n; ++i) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
      out |= (((px[i] >> shift) & 0xFF) * m >> 8) << shift;
    px[i] = out;
  }
}

void add_to_channels(Canvas canvas, ChannelAdd add) {
  // Same byte order as a pixel, so each amount lines up with its channel.
  const std::uint32_t word = std::uint32_t{add.b} | std::uint32_t{add.g} << 8 |
                             std::uint32_t{add.r} << 16 | std::uint32_t{add.a} << 24;
  std::uint32_t* px = canvas.pixels.data();
  const std::size_t n = canvas.pixels.size();
  const __m128i amount = _mm_set1_epi32(static_cast<int>(word));
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), _mm_adds_epu8(v, amount));
  }
  for (; i < n; ++i) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t sum = ((px[i] >> shift) & 0xFF) + ((word >> shift) & 0xFF);
      // Capping before the shift keeps a sum such as 200 + 100 from carrying into the next
      // channel.
      out |= std::min(sum, 255u) << shift;
    }
    px[i] = out;
  }
}

}  // namespace tw::fx
