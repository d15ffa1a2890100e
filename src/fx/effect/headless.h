// Plays an effect into a canvas without a window or a clock, for tests,
// benchmarks and tools: frames at fixed steps, t and dt as the effect window
// makes them, no sleeping.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"
#include "fx/effect/frame_rules.h"

namespace tw::fx {

// Called after each frame with its number (from 0), its t and the canvas.
using FrameWatcher = std::function<void(std::int64_t frame, float t, Canvas canvas)>;

// Renders frame k at t = k × step until the effect asks for no more frames
// or a frame starts after kLongestPlay; the number of frames rendered, or the
// effect's error.
[[nodiscard]] Result<std::int64_t> play_headless(Effect& effect, Canvas canvas,
                                                 std::chrono::nanoseconds step = kFramePeriod,
                                                 const FrameWatcher& watch = {});

}  // namespace tw::fx
