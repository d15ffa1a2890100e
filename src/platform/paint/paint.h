// Painting one of our plain windows (or a layered one given a constant
// alpha) from pixels the caller keeps, as they are or stretched: a part
// marked as needing paint is copied to the screen when the window's kWmPaint
// arrives, which the thread's loop gets once nothing else is waiting.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

// Marks `area` (client coordinates; none: the whole client area) as needing
// paint, without erasing it first.
void invalidate(Window w, std::optional<RectI> area = std::nullopt);

// Answers kWmPaint: copies the part that needs paint from `pixels`, width ×
// height premultiplied B, G, R, A pixels row by row with the client area's
// top-left first, and marks it painted. Fails for a window that is not ours
// or a buffer of the wrong size; the part is marked painted all the same, so
// the message does not come again for it.
[[nodiscard]] Result<void> paint_window(Window w, std::span<const std::uint32_t> pixels,
                                        std::int32_t width, std::int32_t height);

// Answers kWmPaint as paint_window does, but stretches the whole of `pixels`
// over the whole client area (smoothed) and, with `frame` (0xRRGGBB), draws a
// one-pixel frame of that colour along the client area's edge.
[[nodiscard]] Result<void> paint_window_stretched(
    Window w, std::span<const std::uint32_t> pixels, std::int32_t width, std::int32_t height,
    std::optional<std::uint32_t> frame = std::nullopt);

}  // namespace tw::platform
