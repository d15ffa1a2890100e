// The desktop a contract case runs on, and input given as a person gives it.
// On the simulation: a sim::Desktop with one 1280 × 800 primary monitor, a
// plain screen behind the windows and time that follows the system's, whose
// players give physical input. On Windows: the system's own desktop (under
// Wine, the virtual desktop of cmake/wine-desktop.sh), with xdotool, named
// in TW_XDOTOOL, for physical input.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform::contract {

enum class Button : std::uint8_t { kLeft, kRight, kMiddle };

class Desktop {
 public:
  Desktop();
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Why this desktop cannot give physical input (for GTEST_SKIP); none when
  // it can.
  std::optional<std::string> physical_input_missing() const;
  // Moves the pointer to `at` and presses or releases `button` there, as a
  // person would. The hooks see it in their thread's pump, maybe after this
  // returns: wait for one event to arrive before giving the next.
  [[nodiscard]] Result<void> physical_button(PointI at, Button button, bool down);
  // A program file whose first icon the shell gives at `side` pixels: a
  // fixture on the simulation, the system's Notepad on Windows.
  std::string file_with_icon(std::int32_t side);
  // The cursor this thread shows: the simulation's last set_cursor, on
  // Windows the system's cursor GetCursor gives. None when it is none of
  // CursorShape's.
  std::optional<CursorShape> shown_cursor() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs the calling thread's messages until `done()` holds or `timeout` of
// real time has passed; whether it held.
bool pump_until(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Runs the calling thread's messages for `duration`, for a case that shows
// something never arrives.
void pump_for(std::chrono::milliseconds duration);

}  // namespace tw::platform::contract
