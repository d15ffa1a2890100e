/*
 * Places the tool bar next to the selection and the property bar next to the tool bar.
 * toolbar_layout picks a monitor, scales the measures and tries below, above, then inside the
 * selection. property_bar_layout takes that result, including its above flag, so it must run
 * second. Positions are computed in 64 bits and clamped to 32 bits when stored.
 */
#include "core/shell/snip/bar_layout.h"

#include <algorithm>
#include <limits>

#include "core/gesture/recognition/saturating.h"

namespace tw::snip {

namespace {

using recognition::round_to_i32;
using std::int64_t;

constexpr std::uint8_t kSeparator = 255;
// Button ids in display order, which is not numeric: 7 stands before 5. The 15 ids and 2
// separators must agree with the width formula in toolbar_layout.
constexpr std::array<std::uint8_t, 17> kSlots = {0, 1, 2,          3,  4,  7,  5,  6, kSeparator,
                                                 8, 9, kSeparator, 10, 11, 12, 13, 14};
constexpr std::uint64_t kLevels[] = {0, 1, 2};

// x kept so a bar of `width` ends inside the monitor, never left of it.
int64_t fit_x(int64_t x, int64_t width, const Rect& monitor) {
  return fit_start(x, width, monitor.x, right_end(monitor));
}

bool shows_toolbar(SnipMode mode) {
  switch (mode) {
    case SnipMode::kDraggingText:
    case SnipMode::kDraggingMark:
    case SnipMode::kEditing:
    case SnipMode::kDrawing:
    case SnipMode::kTyping:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<ToolbarLayout> toolbar_layout(const std::optional<Rect>& selection, SnipMode mode,
                                            const BarScreen& screen) {
  if (!selection || !shows_toolbar(mode)) return std::nullopt;
  const Rect& sel = *selection;
  // The middle of the selection's last pixel row. Without the -1 the point could fall on the
  // monitor beneath.
  const Point reference{clamp_to_i32(sel.x + int64_t{sel.width} / 2),
                        clamp_to_i32(bottom_end(sel) - 1)};
  const Monitor m = monitor_at(screen.monitors, reference, screen.virtual_screen);
  const int64_t b = round_to_i32(32 * m.scale);
  const int64_t p = round_to_i32(4 * m.scale);
  const int64_t g = round_to_i32(9 * m.scale);
  const int64_t d = round_to_i32(6 * m.scale);
  const int64_t height = b + 2 * p;
  // At scale 1 this is 15 × 32 + 2 × 9 + 2 × 4 = 506, with a height of 40.
  const int64_t width = 15 * b + 2 * g + 2 * p;

  const int64_t x = fit_x(right_end(sel) - width, width, m.rect);
  int64_t y = bottom_end(sel) + d;
  bool above = false;
  // With no room below or above, the bar goes inside the selection's lower edge. A selection
  // filling rows 0 to 1079 of its monitor at scale 1 fails at 1086 and at -46, and gets 1080 - 6 -
  // 40 = 1034.
  if (bottom_end(m.rect) < y + height) {
    y = sel.y - d - height;
    above = true;
    if (y < m.rect.y) {
      y = std::max<int64_t>(m.rect.y, bottom_end(sel) - d - height);
      above = false;
    }
  }

  ToolbarLayout layout;
  layout.rect = {clamp_to_i32(x), clamp_to_i32(y), clamp_to_i32(width), clamp_to_i32(height)};
  layout.above = above;
  int64_t at = x + p;
  for (const std::uint8_t slot : kSlots) {
    if (slot == kSeparator) {
      layout.separators.push_back(clamp_to_i32(at + g / 2));
      at += g;
    } else {
      layout.buttons.push_back(
          {slot, {clamp_to_i32(at), clamp_to_i32(y + p), clamp_to_i32(b), clamp_to_i32(b)}});
      at += b;
    }
  }
  return layout;
}

std::optional<MarkKind> property_bar_tool(std::uint8_t tool, std::optional<MarkKind> selected) {
  if (tool < kMarkKindCount) return static_cast<MarkKind>(tool);
  return selected;
}

std::optional<PropertyBarLayout> property_bar_layout(const std::optional<ToolbarLayout>& toolbar,
                                                     std::optional<MarkKind> tool,
                                                     const BarScreen& screen) {
  if (!toolbar || !tool) return std::nullopt;
  const Rect& bar = toolbar->rect;
  const Monitor m = monitor_at(screen.monitors, {bar.x, bar.y}, screen.virtual_screen);
  const bool palette = *tool != MarkKind::kMosaic && *tool != MarkKind::kBlur;
  const ToolBarMetrics metrics = tool_bar_metrics(m.scale, palette);
  const int64_t p = metrics.margin;
  const int64_t x = fit_x(bar.x, metrics.width, m.rect);
  int64_t y = 0;
  // Continues on the tool bar's side, away from the selection, and changes to the bar's other side
  // when the monitor's edge is in the way.
  if (toolbar->above) {
    y = bar.y - metrics.height - p;
    if (y < m.rect.y) y = bottom_end(bar) + p;
  } else {
    y = bottom_end(bar) + p;
    if (bottom_end(m.rect) < y + metrics.height) y = bar.y - metrics.height - p;
  }

  PropertyBarLayout layout;
  layout.rect = {clamp_to_i32(x), clamp_to_i32(y), metrics.width, metrics.height};
  const std::int32_t first = clamp_to_i32(x + p);
  layout.sizes = size_buttons(kLevels, first, layout.rect.y, metrics.size, metrics.margin);
  if (palette) {
    // Starts after the three size buttons and a gap; for mosaic and blur the field stays empty.
    layout.colours =
        colour_swatches(true, clamp_to_i32(first + 3 * int64_t{metrics.size} + metrics.gap),
                        layout.rect.y, metrics.size, metrics.margin);
  }
  return layout;
}

}  // namespace tw::snip
