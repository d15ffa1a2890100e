#include "platform/paint/paint.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/detail/state.h"

namespace tw::platform {
namespace {

RectI clipped(const RectI& r, std::int32_t width, std::int32_t height) {
  return {std::clamp(r.left, 0, width), std::clamp(r.top, 0, height), std::clamp(r.right, 0, width),
          std::clamp(r.bottom, 0, height)};
}

bool is_empty(const RectI& r) {
  return r.width() <= 0 || r.height() <= 0;
}

}  // namespace

void invalidate(Window w, std::optional<RectI> area) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local) return;
  const std::int32_t width = rec->rect.width();
  const std::int32_t height = rec->rect.height();
  const RectI part = clipped(area.value_or(RectI{0, 0, width, height}), width, height);
  if (is_empty(part)) return;
  s.logs.paints.push_back({w, part, false});
  rec->update = rec->update ? RectI{std::min(rec->update->left, part.left),
                                    std::min(rec->update->top, part.top),
                                    std::max(rec->update->right, part.right),
                                    std::max(rec->update->bottom, part.bottom)}
                            : part;
  s.bump();
}

namespace {

bool fits(std::span<const std::uint32_t> pixels, std::int32_t width, std::int32_t height) {
  return width >= 1 && height >= 1 &&
         pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

// What both paints share: the window found, its part to paint taken (none:
// nothing needs paint), the buffer checked and the surface sized to the
// client area.
Result<std::optional<RectI>> begin_paint(detail::State& s, detail::WindowRec*& rec, Window w,
                                         std::span<const std::uint32_t> pixels, std::int32_t width,
                                         std::int32_t height) {
  rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local) {
    return fail(ErrorCode::kInvalidArgument, "The window handle is invalid.");
  }
  const std::optional<RectI> part = std::exchange(rec->update, std::nullopt);
  if (auto failure = detail::take_failure(s, sim::Api::kPaint)) {
    return std::unexpected(std::move(*failure));
  }
  if (!fits(pixels, width, height)) {
    return fail(ErrorCode::kInvalidArgument, "The pixels do not match their size.");
  }
  const std::int32_t client_w = rec->rect.width();
  const std::int32_t client_h = rec->rect.height();
  if (rec->surface_width != client_w || rec->surface_height != client_h) {
    rec->surface.assign(static_cast<std::size_t>(std::max(client_w, 0)) *
                            static_cast<std::size_t>(std::max(client_h, 0)) * 4,
                        0);
    rec->surface_width = client_w;
    rec->surface_height = client_h;
  }
  return part;
}

void put_pixel(detail::WindowRec& rec, std::int32_t x, std::int32_t y, std::uint32_t bgra) {
  std::memcpy(rec.surface.data() + (static_cast<std::size_t>(y) * rec.surface_width + x) * 4, &bgra,
              4);
}

}  // namespace

Result<void> paint_window(Window w, std::span<const std::uint32_t> pixels, std::int32_t width,
                          std::int32_t height) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  detail::WindowRec* rec = nullptr;
  const auto part = begin_paint(s, rec, w, pixels, width, height);
  if (!part) return std::unexpected(part.error());
  if (!*part) return {};
  const RectI copy =
      clipped(clipped(**part, width, height), rec->surface_width, rec->surface_height);
  s.logs.paints.push_back({w, copy, true});
  for (std::int32_t y = copy.top; y < copy.bottom; ++y) {
    std::memcpy(
        rec->surface.data() + (static_cast<std::size_t>(y) * rec->surface_width + copy.left) * 4,
        pixels.data() + static_cast<std::size_t>(y) * width + copy.left,
        static_cast<std::size_t>(copy.width()) * 4);
  }
  s.bump();
  return {};
}

Result<void> paint_window_stretched(Window w, std::span<const std::uint32_t> pixels,
                                    std::int32_t width, std::int32_t height,
                                    std::optional<std::uint32_t> frame) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  detail::WindowRec* rec = nullptr;
  const auto part = begin_paint(s, rec, w, pixels, width, height);
  if (!part) return std::unexpected(part.error());
  if (!*part || rec->surface_width < 1 || rec->surface_height < 1) return {};
  // Nearest pixel: the simulation does not smooth.
  const std::int32_t cw = rec->surface_width;
  const std::int32_t ch = rec->surface_height;
  for (std::int32_t y = 0; y < ch; ++y) {
    const auto sy = static_cast<std::size_t>(std::int64_t{y} * height / ch);
    for (std::int32_t x = 0; x < cw; ++x) {
      const auto sx = static_cast<std::size_t>(std::int64_t{x} * width / cw);
      put_pixel(*rec, x, y, pixels[sy * static_cast<std::size_t>(width) + sx]);
    }
  }
  if (frame) {
    const std::uint32_t edge = 0xFF000000u | (*frame & 0xFFFFFFu);
    for (std::int32_t x = 0; x < cw; ++x) {
      put_pixel(*rec, x, 0, edge);
      put_pixel(*rec, x, ch - 1, edge);
    }
    for (std::int32_t y = 0; y < ch; ++y) {
      put_pixel(*rec, 0, y, edge);
      put_pixel(*rec, cw - 1, y, edge);
    }
  }
  s.logs.paints.push_back({w, RectI{0, 0, cw, ch}, true});
  s.bump();
  return {};
}

}  // namespace tw::platform
