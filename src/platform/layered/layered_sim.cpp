#include "platform/layered/layered.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/detail/state.h"

namespace tw::platform {

Result<std::vector<std::uint32_t>> make_surface(std::int32_t width, std::int32_t height) {
  {
    auto& s = detail::state();
    std::lock_guard lock(s.mutex);
    if (auto e = detail::take_failure(s, sim::Api::kMakeSurface)) return std::unexpected(*e);
  }
  if (width < 1 || height < 1) return fail(ErrorCode::kInvalidArgument, "the surface is empty");
  // The largest a 32-bit bitmap can be addressed with.
  constexpr std::uint64_t kMaxBytes = std::uint64_t{1} << 31;
  const std::uint64_t bytes = std::uint64_t(width) * std::uint64_t(height) * 4;
  if (bytes > kMaxBytes) return fail(ErrorCode::kInvalidArgument, "the surface is too large");
  try {
    return std::vector<std::uint32_t>(static_cast<std::size_t>(bytes / 4), 0u);
  } catch (const std::bad_alloc&) {
    return fail(ErrorCode::kIo, "not enough memory for the surface");
  }
}

Result<void> update_layered(Window w, const LayeredPresent& present) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (present.dirty.has_value()) {
    if (auto e = detail::take_failure(s, sim::Api::kUpdateLayeredPart)) return std::unexpected(*e);
  }
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local)
    return fail(ErrorCode::kNotFound, "not a window of this process");
  if ((rec->ex_style & kWsExLayered) == 0) {
    return fail(ErrorCode::kInvalidArgument, "the window is not layered");
  }
  if (present.width < 1 || present.height < 1) {
    return fail(ErrorCode::kInvalidArgument, "the surface is empty");
  }
  const std::size_t row = static_cast<std::size_t>(present.width) * 4;
  if (present.bgra.size() != row * static_cast<std::size_t>(present.height)) {
    return fail(ErrorCode::kInvalidArgument, "the buffer does not match the surface size");
  }
  const RectI whole{0, 0, present.width, present.height};
  const RectI part = present.dirty.value_or(whole);
  if (part.left < 0 || part.top < 0 || part.right > present.width || part.bottom > present.height ||
      part.left >= part.right || part.top >= part.bottom) {
    return fail(ErrorCode::kInvalidArgument, "the dirty rectangle is outside the surface");
  }
  auto& store = rec->surface;
  const bool resized = rec->surface_width != present.width || rec->surface_height != present.height;
  if (resized) {
    store.assign(present.bgra.begin(), present.bgra.end());
  } else {
    const std::size_t offset = static_cast<std::size_t>(part.left) * 4;
    const std::size_t bytes = static_cast<std::size_t>(part.width()) * 4;
    for (std::int32_t y = part.top; y < part.bottom; ++y) {
      std::memcpy(store.data() + static_cast<std::size_t>(y) * row + offset,
                  present.bgra.data() + static_cast<std::size_t>(y) * row + offset, bytes);
    }
  }
  rec->surface_width = present.width;
  rec->surface_height = present.height;
  rec->rect = RectI{present.pos.x, present.pos.y, present.pos.x + present.width,
                    present.pos.y + present.height};
  rec->visible = true;
  // A resized surface was taken whole, whatever the caller marked.
  const bool partial = present.dirty.has_value() && !resized && part != whole;
  s.logs.presents.push_back({w, rec->rect, partial, s.tick(), resized ? whole : part});
  return {};
}

}  // namespace tw::platform
