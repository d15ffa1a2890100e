// What the effect tests share: a canvas that owns its pixels, the
// premultiplied rule, a frame digest, whether anything is lit, a blocky
// picture to capture, and whole playbacks folded into one digest.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "fx/canvas/canvas.h"
#include "fx/effect/effect.h"
#include "fx/effect/headless.h"

namespace tw::fx {

struct Frame {
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint32_t> pixels;
  Frame(std::int32_t w, std::int32_t h)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) {}
  Canvas canvas() { return {pixels, width, height}; }
  std::uint32_t at(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

inline bool premultiplied(std::span<const std::uint32_t> pixels) {
  for (std::uint32_t px : pixels) {
    const std::uint32_t a = px >> 24;
    if ((px & 0xFF) > a || ((px >> 8) & 0xFF) > a || ((px >> 16) & 0xFF) > a) return false;
  }
  return true;
}

// FNV-1a over a frame's words.
inline std::uint64_t digest(std::span<const std::uint32_t> pixels) {
  std::uint64_t h = 14695981039346656037u;
  for (std::uint32_t px : pixels) h = (h ^ px) * 1099511628211u;
  return h;
}

// Blocks of 16 × 16 pixels, each its own opaque colour: a picture whose
// every pixel tells where it came from, to a block.
inline std::vector<std::uint32_t> blocky(std::int32_t w, std::int32_t h) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (std::int32_t y = 0; y < h; ++y) {
    for (std::int32_t x = 0; x < w; ++x) {
      const auto bx = static_cast<std::uint32_t>(x / 16);
      const auto by = static_cast<std::uint32_t>(y / 16);
      px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
          0xFF000000u | (bx * 37 % 256) << 16 | (by * 53 % 256) << 8 | ((bx + by) * 11 % 256);
    }
  }
  return px;
}

inline bool any_lit(std::span<const std::uint32_t> pixels) {
  return std::ranges::any_of(pixels, [](std::uint32_t px) { return px != 0; });
}

// A whole playback at 60 frames a second whose frames, folded into one
// digest, were recorded: a w × h canvas, the effect's point, with or
// without the blocky picture as capture.
struct RecordedPlayback {
  std::int32_t w, h;
  float cx, cy;
  bool with_capture;
  std::uint64_t digest;
};

inline std::optional<std::vector<std::uint32_t>> capture_of(const RecordedPlayback& c) {
  return c.with_capture ? std::optional(blocky(c.w, c.h)) : std::nullopt;
}

// `effect` played headless on a playback's canvas: the frames rendered and
// every frame's digest folded into one.
struct PlaybackDigest {
  Result<std::int64_t> frames;
  std::uint64_t digest;
};
inline PlaybackDigest play_digest(Effect& effect, const RecordedPlayback& c) {
  Frame f(c.w, c.h);
  std::uint64_t all = 14695981039346656037u;
  auto frames =
      play_headless(effect, f.canvas(), kFramePeriod, [&](std::int64_t, float, Canvas canvas) {
        all = (all ^ digest(canvas.pixels)) * 1099511628211u;
      });
  return {std::move(frames), all};
}

}  // namespace tw::fx
