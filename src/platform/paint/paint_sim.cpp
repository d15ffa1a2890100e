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

Result<void> paint_window(Window w, std::span<const std::uint32_t> pixels, std::int32_t width,
                          std::int32_t height) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local) {
    return fail(ErrorCode::kInvalidArgument, "The window handle is invalid.");
  }
  const std::optional<RectI> part = std::exchange(rec->update, std::nullopt);
  if (auto failure = detail::take_failure(s, sim::Api::kPaint)) {
    return std::unexpected(std::move(*failure));
  }
  if (width < 1 || height < 1 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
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
  if (!part) return {};
  const RectI copy = clipped(clipped(*part, width, height), client_w, client_h);
  s.logs.paints.push_back({w, copy, true});
  for (std::int32_t y = copy.top; y < copy.bottom; ++y) {
    std::memcpy(rec->surface.data() + (static_cast<std::size_t>(y) * client_w + copy.left) * 4,
                pixels.data() + static_cast<std::size_t>(y) * width + copy.left,
                static_cast<std::size_t>(copy.width()) * 4);
  }
  s.bump();
  return {};
}

}  // namespace tw::platform
