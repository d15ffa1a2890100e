// The snip session's rules that need no desktop: a monitor's scale from its
// DPI, the gesture's area that a session may take, how a box is written in
// the log, and the process-wide slot of the last region delivered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/sync/poisonable_mutex.h"
#include "core/shell/snip/geometry.h"

namespace tw::snip {

// Effective DPI / 96 in [1, 4]; 96 when the query failed.
double monitor_scale(std::optional<std::uint32_t> dpi);

// The gesture's box clipped to the virtual screen, when at least 10 × 10
// is left of it.
std::optional<Rect> gesture_area(const std::optional<Rect>& box, const Rect& virtual_screen);

// "x=1, y=2, w=3, h=4", or "无" without a box.
std::string box_text(const std::optional<Rect>& box);

// The last region copied, saved, recognised or pinned. A write stores even
// after a holder died by an exception; a read then answers none.
class RegionSlot {
 public:
  void remember(const Rect& region);
  std::optional<Rect> recall() const;
  // Marks the slot as left half-written (what a failed holder does).
  void poison_for_testing() { mutex_.poison_for_testing(); }

 private:
  mutable poisonable_mutex mutex_;
  std::optional<Rect> region_;
};
// The process's slot.
RegionSlot& last_region();

}  // namespace tw::snip
