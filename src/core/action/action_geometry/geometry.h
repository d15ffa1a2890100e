// The arithmetic of the window layout actions: which windows they may
// touch, the order in which monitors follow each other, moving a window
// between work areas, and a visible frame grown by its invisible borders.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tw::geometry {

// Physical pixels of the virtual desktop.
struct LayoutRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

struct MonitorGeometry {
  LayoutRect bounds;
  LayoutRect work_area;
};

// How far the rectangle the system positions reaches past the visible frame.
struct FrameMargins {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// Finite, with a positive size and finite far edges.
bool is_usable(const LayoutRect& r);

// False for the desktop and for the five shell classes (exact names).
bool is_layout_target(bool desktop, std::string_view window_class);

// The monitor after (+1) or before (-1) `current` in left-to-right,
// top-to-bottom order among the usable ones, wrapping; none with fewer than
// two usable monitors or an unusable current one.
std::optional<std::size_t> step_monitor(std::span<const MonitorGeometry> monitors,
                                        std::size_t current, int step);

// `window` moved from work area `from` to `to`, keeping its relative place
// and size.
std::optional<LayoutRect> map_between_work_areas(const LayoutRect& window, const LayoutRect& from,
                                                 const LayoutRect& to);

// The rectangle to give the system so that the visible frame is `visible`.
std::optional<LayoutRect> outer_from_visible(const FrameMargins& margins,
                                             const LayoutRect& visible);

}  // namespace tw::geometry
