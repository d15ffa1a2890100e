#include "fx/effect/headless.h"

#include <cassert>
#include <utility>

namespace tw::fx {

Result<std::int64_t> play_headless(Effect& effect, Canvas canvas, std::chrono::nanoseconds step,
                                   const FrameWatcher& watch) {
  assert(step.count() > 0);
  std::chrono::nanoseconds previous{0};
  for (std::int64_t frame = 0;; ++frame) {
    const std::chrono::nanoseconds start = step * frame;
    const float t = frame_time(start);
    auto more = effect.render(canvas, t, frame_step(start - previous));
    if (!more) return std::unexpected(std::move(more.error()));
    if (watch) watch(frame, t, canvas);
    if (!*more || play_over(start)) return frame + 1;
    previous = start;
  }
}

}  // namespace tw::fx
