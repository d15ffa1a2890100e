#include "platform/window/window.h"

#include <algorithm>

#include "platform/detail/state.h"
#include "platform/text/utf16.h"
#include "platform/window/placement.h"

namespace tw::platform {

using detail::find_window;
using detail::state;

namespace {

// Reads one field of a live window; none for no window.
template <typename F>
auto query(Window w, F field)
    -> std::optional<decltype(field(std::declval<detail::WindowRec&>()))> {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr) return std::nullopt;
  return field(*rec);
}

}  // namespace

Result<Window> create_window(WindowParams params) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kCreateWindow)) {
    return std::unexpected(std::move(*e));
  }
  detail::Queue& q = detail::own_queue(s);
  detail::WindowRec rec;
  rec.class_style = s.class_styles.try_emplace(params.class_name, params.class_style).first->second;
  rec.class_name = std::move(params.class_name);
  rec.title = to_utf16(params.title);
  rec.pid = s.own_pid;
  rec.tid = q.tid;
  rec.style = params.style;
  rec.ex_style = params.ex_style;
  rec.rect = params.rect;
  const bool message_only = params.owner == kHwndMessage;
  rec.owner = message_only ? Window{} : params.owner;
  rec.visible = params.visible && !message_only;
  rec.local = true;
  rec.thread = std::this_thread::get_id();
  rec.proc = std::move(params.proc);
  const WindowProc proc = rec.proc;
  const Window w = detail::add_window(s, std::move(rec));
  // Out of the Z order, no enumeration or hit test finds it.
  if (message_only) std::erase(s.z_order, w);
  lock.unlock();
  // As the system does, the window exists for its creation messages.
  if (proc && (proc(w, kWmNcCreate, 0, 0) == 0 || proc(w, kWmCreate, 0, 0) == -1)) {
    (void)destroy_window(w);
    return fail(ErrorCode::kIo, "the window procedure refused the window");
  }
  return w;
}

bool destroy_window(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr || !rec->local || rec->thread != std::this_thread::get_id()) {
    return false;
  }
  s.windows.erase(w.id);
  std::erase(s.z_order, w);
  std::erase_if(s.hotkeys, [&](const sim::HotkeyRecord& h) { return h.window == w; });
  std::erase_if(s.tray_icons, [&](const detail::TrayIconRec& t) { return t.window == w; });
  if (s.foreground == w) s.foreground = Window{};
  if (s.capture == w) s.capture = Window{};
  if (auto* q = detail::queue_of(s, std::this_thread::get_id())) {
    std::erase_if(q->timers, [&](const detail::TimerRec& t) { return t.window == w; });
  }
  s.bump();
  return true;
}

LResult default_window_proc(Window w, std::uint32_t message, WParam, LParam) {
  if (message == kWmNcCreate) return 1;
  if (message == kWmPaint) {
    // Painting nothing still marks the window painted.
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (auto* rec = find_window(s, w)) rec->update.reset();
  }
  if (message == kWmClose) (void)destroy_window(w);
  return 0;
}

bool raise_window(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr || !rec->local || rec->parent) return false;
  std::erase(s.z_order, w);
  s.z_order.insert(s.z_order.begin(), w);
  s.bump();
  return true;
}

std::optional<std::uint32_t> class_style(Window w) {
  return query(w, [&](const detail::WindowRec& r) { return r.class_style; });
}

bool is_window(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return find_window(s, w) != nullptr;
}

bool is_window_visible(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  return rec != nullptr && rec->visible;
}

void show_window(Window w, bool visible) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (auto* rec = find_window(s, w)) rec->visible = visible;
}

std::optional<std::string> class_name(Window w, std::size_t max_units) {
  return query(
      w, [&](const detail::WindowRec& r) { return to_utf8(to_utf16(r.class_name), max_units); });
}

std::optional<std::string> window_text(Window w, std::size_t max_units) {
  return query(w, [&](const detail::WindowRec& r) { return to_utf8(r.title, max_units); });
}

std::optional<RectI> window_rect(Window w) {
  return query(w, [&](const detail::WindowRec& r) { return r.rect; });
}

std::optional<RectI> extended_frame_bounds(Window w) {
  return query(w,
               [&](const detail::WindowRec& r) -> std::optional<RectI> {
                 if (!r.frame_margins) return std::nullopt;
                 const RectI& m = *r.frame_margins;
                 return RectI{r.rect.left + m.left, r.rect.top + m.top, r.rect.right - m.right,
                              r.rect.bottom - m.bottom};
               })
      .value_or(std::nullopt);
}

bool is_cloaked(Window w) {
  return query(w, [](const detail::WindowRec& r) { return r.cloaked; }).value_or(false);
}

std::optional<std::uint32_t> window_style(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (detail::take_failure(s, sim::Api::kWindowStyle)) return std::nullopt;
  const auto* rec = find_window(s, w);
  return rec != nullptr ? std::optional(rec->style) : std::nullopt;
}

std::optional<std::uint32_t> window_ex_style(Window w) {
  return query(w, [&](const detail::WindowRec& r) { return r.ex_style; });
}

bool set_window_ex_style(Window w, std::uint32_t ex_style) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr || !rec->local) return false;
  rec->ex_style = ex_style;
  s.bump();
  return true;
}

Window window_owner(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  return rec == nullptr ? Window{} : rec->owner;
}

std::optional<ThreadProcess> window_thread_process(Window w) {
  return query(w, [&](const detail::WindowRec& r) { return ThreadProcess{r.tid, r.pid}; });
}

Window detail::hit_test(detail::State& s, PointI p) {
  // The desktop window is the backdrop: only its children are candidates.
  // Layered click-through windows (overlays) are never hit.
  constexpr std::uint32_t kClickThrough = kWsExLayered | kWsExTransparent;
  auto hit = [&](Window parent) -> Window {
    for (Window w : s.z_order) {
      const auto& rec = s.windows.at(w.id);
      if (rec.parent == parent && w != s.desktop && rec.visible && rec.rect.contains(p) &&
          (rec.ex_style & kClickThrough) != kClickThrough) {
        return w;
      }
    }
    return Window{};
  };
  Window found = hit(Window{});
  if (!found) return Window{};
  while (Window child = hit(found)) found = child;
  return found;
}

Window window_from_point(PointI p) {
  detail::deliver_held_event();
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return detail::hit_test(s, p);
}

Window root_window(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr) return Window{};
  while (rec->parent) {
    auto* up = find_window(s, rec->parent);
    if (up == nullptr) break;
    w = rec->parent;
    rec = up;
  }
  return w;
}

std::vector<Window> top_level_windows() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<Window> out;
  for (Window w : s.z_order) {
    if (w != s.desktop && !s.windows.at(w.id).parent) out.push_back(w);
  }
  return out;
}

Window desktop_window() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.desktop;
}

Window shell_window() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return find_window(s, s.shell) ? s.shell : Window{};
}

Window foreground_window() {
  detail::deliver_held_event();
  auto& s = state();
  std::lock_guard lock(s.mutex);
  ++s.logs.foreground_reads;
  return find_window(s, s.foreground) ? s.foreground : Window{};
}

bool set_foreground_window(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (find_window(s, w) == nullptr || s.switches.refuse_foreground) return false;
  s.foreground = w;
  return true;
}

bool force_foreground(Window w) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr || !rec->local) return false;
  std::erase(s.z_order, w);
  s.z_order.insert(s.z_order.begin(), w);
  s.focus[rec->tid] = w;
  if (!s.switches.refuse_foreground) s.foreground = w;
  s.bump();
  return s.foreground == w;
}

bool set_window_feedback(Window w, std::uint32_t feedback_type, bool enabled) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr || feedback_type < 1 || feedback_type > 11) return false;
  rec->feedback.insert_or_assign(feedback_type, enabled);
  return true;
}

bool set_window_prop(Window w, std::string_view name, LParam value) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr) return false;
  rec->props.insert_or_assign(std::string(name), value);
  return true;
}

std::optional<LParam> window_prop(Window w, std::string_view name) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  auto* rec = find_window(s, w);
  if (rec == nullptr) return std::nullopt;
  auto it = rec->props.find(name);
  if (it == rec->props.end()) return std::nullopt;
  return it->second;
}

}  // namespace tw::platform
