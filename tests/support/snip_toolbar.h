// Where a capture window test clicks to pick a tool on the editing toolbar.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "core/shell/snip/bar_layout.h"
#include "core/shell/snip/marks.h"

namespace tw::testing {

// The screen point at the centre of `kind`'s toolbar button for a selection
// on a screen of one monitor at scale 1; none when the bar has no such
// button.
inline std::optional<snip::Point> tool_button_centre(const snip::Rect& selection,
                                                     const snip::Rect& screen,
                                                     snip::MarkKind kind) {
  const std::vector<snip::Monitor> monitors = {{screen, 1.0}};
  const auto bar = snip::toolbar_layout(selection, snip::SnipMode::kEditing, {monitors, screen});
  if (!bar) return std::nullopt;
  const auto button =
      std::ranges::find(bar->buttons, std::to_underlying(kind), &snip::ToolbarButton::id);
  if (button == bar->buttons.end()) return std::nullopt;
  return snip::Point{button->rect.x + button->rect.width / 2,
                     button->rect.y + button->rect.height / 2};
}

}  // namespace tw::testing
