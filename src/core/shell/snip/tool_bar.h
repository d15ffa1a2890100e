// Geometry of the capture editor that needs no window: the strips left of a
// rectangle difference, and the rows of the tool bar (size buttons, colour
// swatches) with the bar's measures for a display scale.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/shell/snip/geometry.h"

namespace tw::snip {

struct SizeButton {
  std::uint64_t level = 0;  // 0, 1 or 2
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const SizeButton&, const SizeButton&) = default;
};

struct Swatch {
  std::uint32_t colour = 0;  // 0xRRGGBB
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const Swatch&, const Swatch&) = default;
};

// The tool bar's colours in order; the first is the editor's initial colour.
inline constexpr std::array<std::uint32_t, 8> kPalette = {
    0xE53935, 0xFB8C00, 0xFDD835, 0x43A047, 0x1E88E5, 0x8E24AA, 0x212121, 0xFFFFFF,
};

// Button size, margin and palette gap for a display scale (rounded halves
// away from zero, saturated, NaN as 0), and the bar's size from them.
struct ToolBarMetrics {
  std::int32_t size = 0;
  std::int32_t margin = 0;
  std::int32_t gap = 0;  // 0 without the palette
  std::int32_t width = 0;
  std::int32_t height = 0;

  friend bool operator==(const ToolBarMetrics&, const ToolBarMetrics&) = default;
};
ToolBarMetrics tool_bar_metrics(double scale, bool palette);

// The rectangles, in order, with positive width and height.
std::vector<Rect> positive_strips(std::span<const Rect> strips);

// One square button of side `size` per level, from `first_x` rightwards, at
// `bar_y` + `margin`.
std::vector<SizeButton> size_buttons(std::span<const std::uint64_t> levels, std::int32_t first_x,
                                     std::int32_t bar_y, std::int32_t size, std::int32_t margin);

// The palette as squares from `first_x` rightwards; none without the palette.
std::vector<Swatch> colour_swatches(bool palette, std::int32_t first_x, std::int32_t bar_y,
                                    std::int32_t size, std::int32_t margin);

}  // namespace tw::snip
