/*
 * Turns one press at a time into commands, with phase_ deciding what each event means. A press
 * leaves kPressed either by distance, which makes it a stroke, or by time, which makes it held;
 * whichever comes first is final until the press ends. Moves and releases run the time test
 * themselves before acting, so the outcome does not depend on a timer having fired.
 */
#include "labs/controls/press.h"

#include <cmath>
#include <utility>

namespace tw::labs {

bool FloaterPress::press(std::int32_t x, std::int32_t y, std::uint64_t time,
                         std::uint64_t long_press, float threshold, bool locked) {
  if (phase_ != PressPhase::kIdle) return false;
  phase_ = PressPhase::kPressed;
  points_.assign(1, {x, y});
  origin_ = {x, y};
  pressed_at_ = time;
  long_press_ = long_press;
  threshold_ = threshold;
  locked_ = locked;
  moved_ = false;
  return true;
}

std::optional<FloaterCommand> FloaterPress::hold_check(std::uint64_t now) {
  if (phase_ != PressPhase::kPressed) return std::nullopt;
  // A clock that went back counts as no time held.
  const std::uint64_t held = now > pressed_at_ ? now - pressed_at_ : 0;
  if (held < long_press_) return std::nullopt;
  points_.clear();
  // A locked button changes phase without a command, so its caller sees nothing until the release
  // opens the menu.
  if (locked_) {
    phase_ = PressPhase::kHeldLocked;
    return std::nullopt;
  }
  phase_ = PressPhase::kHeld;
  moved_ = false;
  return HoldStart{};
}

bool FloaterPress::left_threshold(std::int32_t x, std::int32_t y) const {
  // Widening to 64 bits first keeps the difference of two far-apart positions from overflowing. A
  // distance equal to the threshold already counts as having left it.
  const auto dx = static_cast<float>(std::int64_t{x} - origin_.x);
  const auto dy = static_cast<float>(std::int64_t{y} - origin_.y);
  return std::sqrt(dx * dx + dy * dy) >= threshold_;
}

std::vector<FloaterCommand> FloaterPress::press_move(std::int32_t x, std::int32_t y,
                                                     std::uint64_t now) {
  std::vector<FloaterCommand> out;
  // May change phase_, so it must precede the switch. With a press at time 1000, a long press of
  // 500 and a threshold of 10, a first move of 30 pixels at 1600 gives HoldStart and then DragBy,
  // not a stroke.
  if (auto held = hold_check(now)) out.push_back(std::move(*held));
  switch (phase_) {
    case PressPhase::kPressed:
      points_.push_back({x, y});
      if (left_threshold(x, y)) {
        // Hands over the origin and every position since, including this one, and leaves points_
        // empty.
        out.push_back(BeginStroke{std::exchange(points_, {})});
        phase_ = PressPhase::kStroking;
      }
      break;
    case PressPhase::kStroking:
      out.push_back(StrokeTo{{x, y}});
      break;
    case PressPhase::kHeld:
      // Once set, this stays set for the hold, so a drag can return to the origin and still sends
      // its offsets.
      moved_ = moved_ || left_threshold(x, y);
      if (moved_) {
        // Offsets from where the press began; the wrap-around of extreme
        // screen positions is the window's to clamp.
        out.push_back(DragBy{static_cast<std::int32_t>(std::int64_t{x} - origin_.x),
                             static_cast<std::int32_t>(std::int64_t{y} - origin_.y)});
      }
      break;
    case PressPhase::kIdle:
    case PressPhase::kHeldLocked:
      break;
  }
  return out;
}

std::vector<FloaterCommand> FloaterPress::press_release(std::uint64_t now) {
  std::vector<FloaterCommand> out;
  if (auto held = hold_check(now)) out.push_back(std::move(*held));
  switch (phase_) {
    case PressPhase::kStroking:
      out.push_back(EndStroke{});
      break;
    case PressPhase::kHeld:
      out.push_back(DragEnd{moved_});
      if (!moved_) out.push_back(OpenMenu{});
      break;
    case PressPhase::kHeldLocked:
      out.push_back(OpenMenu{});
      break;
    case PressPhase::kIdle:
    case PressPhase::kPressed:
      break;
  }
  phase_ = PressPhase::kIdle;
  points_.clear();
  return out;
}

std::vector<FloaterCommand> FloaterPress::press_cancel() {
  std::vector<FloaterCommand> out;
  if (phase_ == PressPhase::kStroking) out.push_back(CancelStroke{});
  // Reports false even after a drag, and unlike a release opens no menu.
  if (phase_ == PressPhase::kHeld) out.push_back(DragEnd{false});
  phase_ = PressPhase::kIdle;
  points_.clear();
  return out;
}

}  // namespace tw::labs
