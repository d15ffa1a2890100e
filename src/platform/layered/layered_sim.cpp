#include "platform/layered/layered.h"

#include <cstring>

#include "platform/detail/state.h"
#include "platform/layered/detail/surface_check.h"

namespace tw::platform {

Result<std::vector<std::uint32_t>> make_surface(std::int32_t width, std::int32_t height) {
  {
    auto& s = detail::state();
    std::lock_guard lock(s.mutex);
    if (auto e = detail::take_failure(s, sim::Api::kMakeSurface)) return std::unexpected(*e);
  }
  return detail::allocate_surface(width, height);
}

Result<void> update_layered(Window w, const LayeredPresent& present) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const sim::Api api =
      present.dirty.has_value() ? sim::Api::kUpdateLayeredPart : sim::Api::kUpdateLayeredWhole;
  if (auto e = detail::take_failure(s, api)) return std::unexpected(*e);
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local)
    return fail(ErrorCode::kNotFound, "not a window of this process");
  if ((rec->ex_style & kWsExLayered) == 0) {
    return fail(ErrorCode::kInvalidArgument, "the window is not layered");
  }
  const auto checked = detail::present_part(present);
  if (!checked) return std::unexpected(checked.error());
  const RectI part = *checked;
  const RectI whole{0, 0, present.width, present.height};
  const std::size_t row = static_cast<std::size_t>(present.width) * 4;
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

Result<void> set_layered_alpha(Window w, std::uint8_t alpha) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local)
    return fail(ErrorCode::kNotFound, "not a window of this process");
  if ((rec->ex_style & kWsExLayered) == 0) {
    return fail(ErrorCode::kInvalidArgument, "the window is not layered");
  }
  rec->constant_alpha = alpha;
  s.bump();
  return {};
}

std::optional<std::uint8_t> layered_alpha(Window w) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local) return std::nullopt;
  return rec->constant_alpha;
}

}  // namespace tw::platform
