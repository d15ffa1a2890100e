// The floater button's press machine: a press on the button becomes a
// gesture stroke (moved out of it), a move of the button (held, then
// dragged), its menu (held and let go) or nothing (a tap). Platform-neutral;
// the floater window feeds it screen positions and message times and carries
// out the commands it answers with, in order. One per window, one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace tw::labs {

struct PressPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PressPoint&, const PressPoint&) = default;
};

// Start the stroke at the first point and replay the others; drawing look.
struct BeginStroke {
  std::vector<PressPoint> points;
  friend bool operator==(const BeginStroke&, const BeginStroke&) = default;
};
struct StrokeTo {
  PressPoint to;
  friend bool operator==(const StrokeTo&, const StrokeTo&) = default;
};
// The engine sees the button let go; idle look.
struct EndStroke {
  friend bool operator==(const EndStroke&, const EndStroke&) = default;
};
// The stroke is dropped without matching; idle look.
struct CancelStroke {
  friend bool operator==(const CancelStroke&, const CancelStroke&) = default;
};
// Show the hold ring; remember where the window is.
struct HoldStart {
  friend bool operator==(const HoldStart&, const HoldStart&) = default;
};
// Move the window to where it was at HoldStart plus the offset.
struct DragBy {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  friend bool operator==(const DragBy&, const DragBy&) = default;
};
// When moved, the new position is saved.
struct DragEnd {
  bool moved = false;
  friend bool operator==(const DragEnd&, const DragEnd&) = default;
};
struct OpenMenu {
  friend bool operator==(const OpenMenu&, const OpenMenu&) = default;
};

using FloaterCommand = std::variant<BeginStroke, StrokeTo, EndStroke, CancelStroke, HoldStart,
                                    DragBy, DragEnd, OpenMenu>;

enum class PressPhase : std::uint8_t { kIdle, kPressed, kStroking, kHeld, kHeldLocked };

class FloaterPress {
 public:
  // Starts a press at (x, y) at `time` (milliseconds); refused (false)
  // unless idle. `threshold` is how far counts as moving, in pixels; a
  // `locked` button is never dragged.
  bool press(std::int32_t x, std::int32_t y, std::uint64_t time, std::uint64_t long_press,
             float threshold, bool locked);
  // The long-press test (the window's timer): HoldStart once a press has
  // been held long enough without leaving the threshold.
  std::optional<FloaterCommand> hold_check(std::uint64_t now);
  std::vector<FloaterCommand> press_move(std::int32_t x, std::int32_t y, std::uint64_t now);
  // Ends the press.
  std::vector<FloaterCommand> press_release(std::uint64_t now);
  // Ends the press without a result (capture lost, pointer cancelled): a
  // stroke is cancelled, a drag ends where it is.
  std::vector<FloaterCommand> press_cancel();

  PressPhase phase() const { return phase_; }

 private:
  bool left_threshold(std::int32_t x, std::int32_t y) const;

  PressPhase phase_ = PressPhase::kIdle;
  std::vector<PressPoint> points_;  // while pressed
  PressPoint origin_;
  std::uint64_t pressed_at_ = 0;
  std::uint64_t long_press_ = 0;
  float threshold_ = 0;
  bool locked_ = false;
  bool moved_ = false;  // while held
};

}  // namespace tw::labs
