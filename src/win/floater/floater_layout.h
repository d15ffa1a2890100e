// Where the floater button goes and how opaque it is drawn: its default or
// stored place on a monitor, kept inside the work area, and the place a drag
// stores. Pure; any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/config/config/labs_settings.h"
#include "labs/runtime/monitor.h"

namespace tw::win {

struct FloaterPlace {
  std::int32_t x = 0;  // top-left, screen pixels
  std::int32_t y = 0;
  std::int32_t size = 0;  // side, pixels
  double scale = 1.0;
  friend bool operator==(const FloaterPlace&, const FloaterPlace&) = default;
};

// The side for `size` 0, 1, 2 (more counts as 2) at `scale`.
std::int32_t floater_side(std::uint8_t size, double scale);

// The custom place on the monitor named `display` when `position` is
// "custom", else the default place on the primary monitor; none without
// monitors.
std::optional<FloaterPlace> layout_floater_place(const config::FloaterSettings& settings,
                                                 std::span<const labs::LabsMonitor> monitors);

// The monitor holding the button's centre, else the primary one.
const labs::LabsMonitor* floater_monitor(std::span<const labs::LabsMonitor> monitors,
                                         std::int32_t x, std::int32_t y, std::int32_t size);

// (x, y) kept inside `monitor`'s work area, 24 scaled pixels off the left,
// right and bottom edges; flush with the top allowed.
std::pair<std::int32_t, std::int32_t> clamp_floater(const labs::LabsMonitor& monitor,
                                                    std::int32_t x, std::int32_t y,
                                                    std::int32_t size);

// The stored place of a button dropped at (x, y): `position` "custom", the
// monitor's name and the unscaled offset from its work area.
void store_floater_place(config::FloaterSettings& settings, const labs::LabsMonitor& monitor,
                         std::int32_t x, std::int32_t y);

// The percentage the button is drawn at: the drawing opacity while a stroke
// from it runs, else the idle one but at least 20.
std::uint32_t floater_opacity(const config::FloaterSettings& settings, bool drawing);

}  // namespace tw::win
