#include "platform/window/placement.h"

#include <algorithm>

#include "platform/detail/state.h"

namespace tw::platform {

using detail::find_window;
using detail::state;

namespace {

bool minimised(std::uint32_t show_cmd) {
  return show_cmd == kSwShowMinimized;
}

}  // namespace

Result<WindowPlacement> window_placement(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kWindowPlacement)) {
    return std::unexpected(std::move(*e));
  }
  auto* rec = find_window(s, w);
  if (rec == nullptr) return fail(ErrorCode::kNotFound, "Invalid window handle. (1400)");
  return WindowPlacement{rec->show_cmd};
}

bool is_iconic(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  return rec != nullptr && minimised(rec->show_cmd);
}

bool show_window_command(Window w, std::uint32_t command) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr) return false;
  s.logs.shows.push_back({w, command});
  const bool was_visible = rec->visible;
  switch (command) {
    case kSwShowMinimized:
    case kSwMinimize:
      rec->show_cmd = kSwShowMinimized;
      rec->visible = true;
      // A minimised window gives up the foreground.
      if (s.foreground == w) s.foreground = Window{};
      break;
    case kSwShowMaximized:
      detail::set_show_cmd(s, *rec, kSwShowMaximized);
      rec->visible = true;
      break;
    case kSwShowNormal:
    case kSwShowNoActivate:
    case kSwRestore:
      if (!rec->cannot_restore) detail::set_show_cmd(s, *rec, kSwShowNormal);
      rec->visible = true;
      break;
    default:
      break;
  }
  s.bump();
  return was_visible;
}

Result<void> set_window_pos(Window w, Window insert_after, std::int32_t x, std::int32_t y,
                            std::int32_t cx, std::int32_t cy, std::uint32_t flags) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSetWindowPos)) {
    return std::unexpected(std::move(*e));
  }
  auto* rec = find_window(s, w);
  if (rec == nullptr) return fail(ErrorCode::kNotFound, "Invalid window handle. (1400)");
  s.logs.window_positions.push_back({w, insert_after, RectI{x, y, x + cx, y + cy}, flags});
  if (insert_after == kHwndTopmost) rec->ex_style |= kWsExTopmost;
  if (insert_after == kHwndNoTopmost) rec->ex_style &= ~kWsExTopmost;
  if ((flags & kSwpNoMove) == 0) {
    const std::int32_t width = rec->rect.width();
    const std::int32_t height = rec->rect.height();
    rec->rect = RectI{x, y, x + width, y + height};
  }
  if ((flags & kSwpNoSize) == 0) {
    rec->rect.right = rec->rect.left + std::max(cx, rec->min_width);
    rec->rect.bottom = rec->rect.top + std::max(cy, rec->min_height);
  }
  if ((flags & kSwpNoActivate) == 0) s.foreground = w;
  s.bump();
  return {};
}

Window find_window(std::string_view class_name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  const auto it = std::find_if(s.z_order.begin(), s.z_order.end(), [&](Window w) {
    const auto& rec = s.windows.at(w.id);
    return w != s.desktop && !rec.parent && rec.class_name == class_name;
  });
  return it == s.z_order.end() ? Window{} : *it;
}

Result<Window> thread_focus_window(std::uint32_t tid) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kGuiThreadInfo)) return std::unexpected(*e);
  const bool known =
      std::ranges::any_of(s.windows, [&](const auto& w) { return w.second.tid == tid; });
  if (tid == 0 || !known) return fail(ErrorCode::kNotFound, "GetGUIThreadInfo: no such thread");
  const auto it = s.focus.find(tid);
  if (it == s.focus.end() || find_window(s, it->second) == nullptr) return Window{};
  return it->second;
}

}  // namespace tw::platform
