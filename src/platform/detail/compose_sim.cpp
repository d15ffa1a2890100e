#include "platform/detail/compose.h"

#include <cstddef>
#include <cstring>

namespace tw::platform::detail {

std::vector<std::uint8_t> compose_screen(const State& s, RectI area, bool capture) {
  const auto w = static_cast<std::size_t>(area.width());
  std::vector<std::uint8_t> out(w * static_cast<std::size_t>(area.height()) * 4, 0);
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  // The screen image starts at the virtual screen's origin.
  const RectI screen = monitors_bounds(s);
  for (std::int32_t y = 0; y < area.height(); ++y) {
    const std::int64_t iy = std::int64_t{area.top} + y - screen.top;
    if (iy < 0 || iy >= s.screen_height) continue;
    for (std::int32_t x = 0; x < area.width(); ++x) {
      const std::int64_t ix = std::int64_t{area.left} + x - screen.left;
      if (ix < 0 || ix >= s.screen_width) continue;
      std::memcpy(&out[(y * w + x) * 4],
                  &s.screen[(static_cast<std::size_t>(iy) * s.screen_width + ix) * 4], 4);
    }
  }
  // Bottom of the Z order first; source over destination, premultiplied.
  for (auto it = s.z_order.rbegin(); it != s.z_order.rend(); ++it) {
    const auto& rec = s.windows.at(it->id);
    if (!rec.visible || rec.surface.empty() || (capture && rec.excluded_from_capture)) continue;
    const unsigned alpha = rec.constant_alpha.value_or(255);
    for (std::int32_t y = 0; y < rec.surface_height; ++y) {
      const std::int32_t sy = rec.rect.top + y - area.top;
      if (sy < 0 || sy >= area.height()) continue;
      for (std::int32_t x = 0; x < rec.surface_width; ++x) {
        const std::int32_t sx = rec.rect.left + x - area.left;
        if (sx < 0 || sx >= area.width()) continue;
        const std::uint8_t* own =
            &rec.surface[(static_cast<std::size_t>(y) * rec.surface_width + x) * 4];
        std::uint8_t src[4];
        for (int c = 0; c < 4; ++c) {
          src[c] = static_cast<std::uint8_t>((own[c] * alpha + 127) / 255);
        }
        std::uint8_t* dst = &out[(static_cast<std::size_t>(sy) * w + sx) * 4];
        const unsigned keep = 255u - src[3];
        for (int c = 0; c < 4; ++c) {
          dst[c] = static_cast<std::uint8_t>(src[c] + (dst[c] * keep + 127) / 255);
        }
      }
    }
  }
  return out;
}

}  // namespace tw::platform::detail
