#include "fx/canvas/canvas.h"

#include <algorithm>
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
  while (reinterpret_cast<std::uintptr_t>(rest.data()) % 16 != 0) {
    rest.front() = 0;
    rest = rest.subspan(1);
  }
  const __m128i zero = _mm_setzero_si128();
  auto* blocks = reinterpret_cast<__m128i*>(rest.data());
  const std::size_t count = rest.size() / 4;
  for (std::size_t i = 0; i < count; ++i) _mm_stream_si128(blocks + i, zero);
  _mm_sfence();
  std::ranges::fill(rest.subspan(count * 4), 0u);
}

}  // namespace tw::fx
