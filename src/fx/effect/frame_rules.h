// The timing every player of an effect keeps: the frame period, the longest
// play and the largest step between frames, and t and dt from them.
#pragma once

#include <algorithm>
#include <chrono>

namespace tw::fx {

inline constexpr std::chrono::nanoseconds kFramePeriod{16'667'000};
inline constexpr std::chrono::seconds kLongestPlay{15};
inline constexpr float kLongestFrameStep = 0.05f;

// t: seconds since the play started.
inline float frame_time(std::chrono::nanoseconds since_start) {
  return std::chrono::duration<float>(since_start).count();
}

// dt: seconds since the previous frame started, at most kLongestFrameStep,
// so a stall slows the animation down instead of making it jump.
inline float frame_step(std::chrono::nanoseconds since_previous) {
  return std::min(frame_time(since_previous), kLongestFrameStep);
}

// Whether a frame that started `since_start` into the play is the last one
// the play allows (it is still drawn and shown).
inline bool play_over(std::chrono::nanoseconds since_start) {
  return since_start > kLongestPlay;
}

}  // namespace tw::fx
