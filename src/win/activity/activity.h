// The process-wide activity marker: what the engine thread is doing now, as a
// phase and a detail, for the stall watchdog to read without locks. Work
// marks itself with ActivityScope, which restores the caller's mark.
#pragma once

#include <cstdint>
#include <string_view>

namespace tw::win {

enum class Phase : std::uint8_t {
  kIdle = 0,
  kMouseHook = 1,
  kKeyboardHook = 2,
  kDisplaySync = 3,
  kTrayTimer = 4,
  kHookCheck = 5,
  kConfigPoll = 6,
  kDisplayChange = 7,
  kTrailFade = 8,
  kOverlay = 9,
  kMonitorQuery = 10,
  kWindowUnderCursor = 11,
  kFullscreenCheck = 12,
  kFunEffect = 13,
  kTrimMemory = 14,
};

struct ActivityMark {
  std::uint8_t phase = 0;
  std::uint32_t detail = 0;
};

// Swaps in (phase, detail), phase first, and returns the previous pair.
ActivityMark mark_activity(Phase phase, std::uint32_t detail);
// Puts a pair back as mark_activity found it (plain stores).
void restore_activity(ActivityMark previous);
// The current pair, read with plain loads (the watchdog's view).
ActivityMark read_activity();
// The watchdog's name of a phase; a phase above 14 reads as "idle".
std::string_view phase_name(std::uint8_t phase);

// Marks a stretch of work and restores the caller's mark on every way out.
class ActivityScope {
 public:
  ActivityScope(Phase phase, std::uint32_t detail) : previous_(mark_activity(phase, detail)) {}
  ~ActivityScope() { restore_activity(previous_); }
  ActivityScope(const ActivityScope&) = delete;
  ActivityScope& operator=(const ActivityScope&) = delete;

 private:
  ActivityMark previous_;
};

}  // namespace tw::win
