// The distances, durations and limits of the input road, and the rules
// that derive distances and the label duration from the settings.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace tw::engine {

inline constexpr std::chrono::milliseconds kSkipEntryLifetime{500};
inline constexpr std::chrono::seconds kReplayWindow{1};
// More replays than this within kReplayWindow: the click is not replayed.
inline constexpr std::size_t kReplayLimit = 5;
// More quantiser steps than this cancel the gesture.
inline constexpr std::size_t kMaxStrokeSteps = 50;
inline constexpr std::chrono::milliseconds kTooLongLabel{1500};
inline constexpr std::int64_t kPreviewSpacingPx = 10;
// The label preview's corner retry runs at most once per display frame.
inline constexpr std::chrono::milliseconds kPreviewRetryInterval{16};
inline constexpr std::int64_t kEdgeReachPx = 32;
inline constexpr std::chrono::milliseconds kEdgeDwell{30};
inline constexpr std::chrono::seconds kBombSpacing{30};
inline constexpr std::uint8_t kBombEffect = 2;
inline constexpr std::chrono::milliseconds kLabelMin{300};
inline constexpr std::chrono::milliseconds kLabelMax{3000};

// Pixels a pointer may wander before it counts as moved:
// max(min_stroke_px / 3, 6).
std::int64_t jitter_px(std::uint32_t min_stroke_px);

// Pixels from the origin before a stroke counts as started:
// max(jitter, min_stroke_px / 2).
std::int64_t start_threshold_px(std::uint32_t min_stroke_px);

// How long a gesture label stays: `hold_ms` clamped to 300..3000 ms.
std::chrono::milliseconds label_duration(std::uint32_t hold_ms);

// max(|ax - bx|, |ay - by|), in 64 bits so that no i32 pair overflows.
std::int64_t chebyshev_px(std::int32_t ax, std::int32_t ay, std::int32_t bx, std::int32_t by);

}  // namespace tw::engine
