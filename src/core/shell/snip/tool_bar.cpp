#include "core/shell/snip/tool_bar.h"

#include <algorithm>

#include "core/gesture/recognition/saturating.h"

namespace tw::snip {

namespace {

using recognition::saturating_add;

// Widths from a huge scale must clamp, not wrap.
std::int32_t times(std::int32_t count, std::int32_t size) {
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < count; ++i) sum = saturating_add(sum, size);
  return sum;
}

}  // namespace

ToolBarMetrics tool_bar_metrics(double scale, bool palette) {
  ToolBarMetrics m;
  m.size = recognition::round_to_i32(28 * scale);
  m.margin = recognition::round_to_i32(4 * scale);
  m.gap = palette ? recognition::round_to_i32(9 * scale) : 0;
  const std::int32_t buttons =
      times(palette ? 3 + static_cast<std::int32_t>(kPalette.size()) : 3, m.size);
  m.width = saturating_add(saturating_add(buttons, times(2, m.margin)), m.gap);
  m.height = saturating_add(m.size, times(2, m.margin));
  return m;
}

std::vector<Rect> positive_strips(std::span<const Rect> strips) {
  std::vector<Rect> kept;
  std::ranges::copy_if(strips, std::back_inserter(kept),
                       [](const Rect& r) { return r.width > 0 && r.height > 0; });
  return kept;
}

std::vector<SizeButton> size_buttons(std::span<const std::uint64_t> levels, std::int32_t first_x,
                                     std::int32_t bar_y, std::int32_t size, std::int32_t margin) {
  std::vector<SizeButton> buttons;
  std::int32_t x = first_x;
  for (std::uint64_t level : levels) {
    buttons.push_back({level, x, saturating_add(bar_y, margin), size, size});
    x = saturating_add(x, size);
  }
  return buttons;
}

std::vector<Swatch> colour_swatches(bool palette, std::int32_t first_x, std::int32_t bar_y,
                                    std::int32_t size, std::int32_t margin) {
  std::vector<Swatch> swatches;
  if (!palette) return swatches;
  std::int32_t x = first_x;
  for (std::uint32_t colour : kPalette) {
    swatches.push_back({colour, x, saturating_add(bar_y, margin), size, size});
    x = saturating_add(x, size);
  }
  return swatches;
}

}  // namespace tw::snip
