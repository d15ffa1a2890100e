/*
 * Runs a simulated desktop whose whole world, from windows and monitors to input, clipboard and
 * clock, sits in one detail::State. The constructor publishes that state through
 * detail::set_state, which is how free platform calls such as post_message reach it without being
 * handed a desktop. The state's mutex guards this data, and code that delivers input or posts
 * messages gathers what it needs under the lock, then lets go before the call. Time is virtual and
 * moves through advance until follow_real_time hands it to a pacer thread. Changes that waiting
 * threads must notice end in bump, which starts a new generation that advance and wait_blocked
 * compare waiters against.
 */
#include "platform/sim/desktop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "core/base/text/ascii.h"
#include "core/os/files/file_system.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/png/png.h"
#include "platform/clipboard/clipboard.h"
#include "platform/detail/compose.h"
#include "platform/detail/state.h"
#include "platform/detail/toast_events.h"
#include "platform/hotkey/hotkey.h"
#include "platform/message/message.h"
#include "platform/session/session.h"
#include "platform/text/utf16.h"

namespace tw::platform::sim {

Desktop::Desktop() : state_(std::make_unique<detail::State>()) {
  auto& s = *state_;
  s.desktop = Window{s.next_handle};
  // Handles go up in steps of two, and the desktop window takes the first one before any other
  // window can be added.
  s.next_handle += 2;
  detail::WindowRec desk;
  desk.class_name = "#32769";
  s.windows.emplace(s.desktop.id, std::move(desk));
  s.z_order.push_back(s.desktop);
  s.processes[s.own_pid] = {std::string(kOwnExePath), false, false};
  // Published last, once the desktop window and the own process entry are in place, so nobody can
  // look up a half-filled state.
  detail::set_state(state_.get());
}

// Tears down in a fixed order: the pacer thread uses the state by reference, so it has to be
// joined before anything else goes. Toasts are detached while the state is still published, and
// the private folder is removed last.
Desktop::~Desktop() {
  if (pacer_.joinable()) {
    {
      std::lock_guard lock(state_->mutex);
      // Set under the mutex so that the pacer cannot test the flag, miss the change and then sleep
      // through the notification.
      state_->pacer_stop = true;
    }
    state_->settle.notify_all();
    pacer_.join();
  }
  detail::detach_toasts(*state_);
  detail::set_state(nullptr);
  if (!state_->private_folder.empty()) {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(state_->private_folder, ignored);
  }
}

Monitor Desktop::add_monitor(const MonitorSpec& spec) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  Monitor m{s.next_monitor++};
  detail::MonitorRec rec;
  rec.rect = spec.rect;
  // Without a work area of its own, the monitor offers its full rectangle.
  rec.work = spec.work.value_or(spec.rect);
  rec.dpi = spec.dpi;
  rec.primary = spec.primary;
  // A default name counts the monitors already present, so the first one becomes \\.\DISPLAY1 and
  // the next \\.\DISPLAY2.
  rec.device =
      spec.device.empty() ? fmt::format("\\\\.\\DISPLAY{}", s.monitors.size() + 1) : spec.device;
  s.monitors.emplace(m.id, std::move(rec));
  // The desktop window spans the monitors together, so its rectangle is worked out again after
  // each addition. The at() lookup relies on remove_window refusing to drop the desktop.
  s.windows.at(s.desktop.id).rect = detail::monitors_bounds(s);
  s.bump();
  return m;
}

Window Desktop::add_window(const WindowSpec& spec) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  detail::WindowRec rec;
  rec.class_name = spec.class_name;
  // A UTF-16 title wins over the UTF-8 one and is stored unconverted.
  rec.title = spec.title_utf16 ? *spec.title_utf16 : to_utf16(spec.title);
  rec.pid = spec.pid;
  rec.tid = spec.tid;
  rec.style = spec.style;
  rec.ex_style = spec.ex_style;
  rec.rect = spec.rect;
  rec.owner = spec.owner;
  rec.parent = spec.parent;
  rec.visible = spec.visible;
  return detail::add_window(s, std::move(rec));
}

void Desktop::add_process(std::uint32_t pid, const ProcessSpec& spec) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // A second call with the same pid replaces the earlier entry.
  s.processes[pid] = {spec.image_path, spec.elevated, spec.protected_};
}

// Drops just the process record; windows carrying this pid stay on the desktop.
void Desktop::remove_process(std::uint32_t pid) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.processes.erase(pid);
}

void Desktop::remove_window(Window w) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // The desktop window must outlive the others, since add_monitor looks it up and counts on
  // finding it.
  if (w == s.desktop) return;
  s.windows.erase(w.id);
  std::erase(s.z_order, w);
  s.bump();
}

void Desktop::own_process(std::uint32_t pid, std::string exe_path, bool elevated) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // The old entry goes before the new one is written, so passing the current pid again rewrites
  // the entry instead of losing it.
  s.processes.erase(s.own_pid);
  s.own_pid = pid;
  s.processes[pid] = {std::move(exe_path), elevated, false};
}

std::uint32_t Desktop::own_pid() const {
  std::lock_guard lock(state_->mutex);
  return state_->own_pid;
}

// Stores the handle without looking it up, so an empty window can be made the foreground too, and
// the event is raised even when nothing changes.
void Desktop::set_foreground(Window w) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.foreground = w;
  detail::raise_win_event(s, WinEvent::kForeground, w);
}

void Desktop::set_shell_window(Window w) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.shell = w;
}

void Desktop::set_cursor(PointI p) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.cursor = p;
}

void Desktop::set_key(std::uint32_t vk, bool down) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // The table is indexed by key code, so codes above 0xFF are ignored. This changes the recorded
  // state alone; unlike key, it sends nothing through the hooks.
  if (vk <= 0xFF) s.key_down[vk] = down;
}

void Desktop::set_tick(std::uint32_t tick) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // Keeps the offset from the clock, so that base plus now_ms gives the wanted tick. Unsigned wrap
  // makes this work in both directions: tick 100 at now 500 stores 0xFFFFFE70, and adding 500
  // yields 100 again.
  s.tick_base = tick - static_cast<std::uint32_t>(s.now_ms());
}

void Desktop::set_env(std::string name, std::string value) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.environment.insert_or_assign(std::move(name), std::move(value));
}

void Desktop::set_ui_languages(std::vector<std::string> tags) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.ui_languages = std::move(tags);
}

// Marks the queues that exist for this thread at the time of the call; a thread without a queue is
// left unmarked. The start time is rewritten on every call, also when the thread recovers.
void Desktop::set_hung(std::uint32_t tid, bool hung) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  for (auto& [id, q] : s.queues) {
    if (q.tid == tid) {
      q.hung = hung;
      q.hung_since = s.now_ms();
    }
  }
  s.bump();
}

void Desktop::set_switches(const Switches& switches) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // Replaces the whole set, so a caller changing one switch has to pass the others along.
  s.switches = switches;
}

namespace {

struct ButtonMessage {
  std::uint32_t message;
  std::uint32_t data;
};

// Looks the button up by its numeric value, so the rows must stay in the order of the Button
// enumerators and the value must lie within 0 to 4. Both X buttons share their messages and differ
// in the high word of data, 1 or 2.
ButtonMessage button_message(Button b, bool down) {
  struct Row {
    std::uint32_t down, up, data;
  };
  constexpr Row kRows[] = {{kWmLButtonDown, kWmLButtonUp, 0},
                           {kWmRButtonDown, kWmRButtonUp, 0},
                           {kWmMButtonDown, kWmMButtonUp, 0},
                           {kWmXButtonDown, kWmXButtonUp, 1u << 16},
                           {kWmXButtonDown, kWmXButtonUp, 2u << 16}};
  const Row& r = kRows[static_cast<int>(b)];
  return {down ? r.down : r.up, r.data};
}

std::uint32_t key_flags(bool down, bool extended) {
  // Bit 0x80 marks a release: a plain press gives 0, the release of an extended key gives
  // kKeyHookExtended with 0x80.
  return (extended ? kKeyHookExtended : 0u) | (down ? 0u : 0x80u);
}

// A physical event before its chain is chosen. Lock held.
std::shared_ptr<detail::Delivery> physical(detail::State& s, std::uint32_t message, HookKind kind,
                                           std::uint32_t mouse_data, std::uint32_t vk,
                                           std::uint32_t scan, std::uint32_t flags,
                                           std::optional<PointI> pt) {
  auto d = std::make_shared<detail::Delivery>();
  d->kind = kind;
  d->message = message;
  d->sync = true;
  // Both records are filled whichever kind was asked for, and the consumer picks by kind. Without
  // a point of its own, as for buttons and the wheel, the event happens at the cursor.
  d->mouse = MouseHookData{pt.value_or(s.cursor), mouse_data, 0, s.tick(), 0, true};
  d->key = KeyHookData{vk, scan, flags, s.tick(), 0, true};
  return d;
}

}  // namespace

void Desktop::set_show_state(Window w, std::uint32_t show_cmd) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // A window that cannot be found is skipped silently, here and in the window setters that follow.
  if (auto* rec = detail::find_window(s, w)) detail::set_show_cmd(s, *rec, show_cmd);
}

void Desktop::set_frame_margins(Window w, std::optional<RectI> margins) {
  std::lock_guard lock(state_->mutex);
  if (auto* rec = detail::find_window(*state_, w)) rec->frame_margins = margins;
}

void Desktop::set_cloaked(Window w, bool cloaked) {
  std::lock_guard lock(state_->mutex);
  if (auto* rec = detail::find_window(*state_, w)) rec->cloaked = cloaked;
}

void Desktop::set_min_size(Window w, std::int32_t width, std::int32_t height) {
  std::lock_guard lock(state_->mutex);
  if (auto* rec = detail::find_window(*state_, w)) {
    rec->min_width = width;
    rec->min_height = height;
  }
}

void Desktop::set_cannot_restore(Window w, bool refuses) {
  std::lock_guard lock(state_->mutex);
  if (auto* rec = detail::find_window(*state_, w)) rec->cannot_restore = refuses;
}

void Desktop::set_focus(Window w) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  if (auto* rec = detail::find_window(s, w)) {
    // Focus is kept per thread, under the thread that owns the window, so focusing a window of one
    // thread leaves the focus of the others alone.
    s.focus[rec->tid] = w;
    detail::raise_win_event(s, WinEvent::kFocus, w);
  }
}

void Desktop::set_secure_desktop(bool secure) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  // Repeating the current value raises no event; listeners hear about real switches alone.
  if (s.secure_desktop == secure) return;
  s.secure_desktop = secure;
  detail::raise_win_event(s, WinEvent::kDesktopSwitch, Window{});
}

void Desktop::set_keyboard_layout(std::uint32_t tid, KeyboardLayout layout) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.keyboard_layouts.insert_or_assign(tid, layout);
}

// Queues the session change for each local window that asked for it and whose thread has a queue.
// Messages go straight into the queues under the lock, and a single bump at the end wakes the
// waiters for all of them.
void Desktop::session_event(std::uint32_t code) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  for (auto& [id, rec] : s.windows) {
    if (!rec.local || !rec.session_notify) continue;
    if (detail::Queue* q = detail::queue_of(s, rec.thread)) {
      q->posted.push_back(Message{Window{id}, kWmWtsSessionChange, code, 0, s.tick(), s.cursor});
    }
  }
  s.bump();
}

void Desktop::set_client_area_animation(bool on) {
  std::lock_guard lock(state_->mutex);
  state_->client_area_animation = on;
}

void Desktop::set_privilege(const std::string& name, bool held, bool enabled) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.privileges[name] = {held, enabled};
}

bool Desktop::privilege_enabled(const std::string& name) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->privileges.find(name);
  // A name that was never set reads as not enabled.
  return it != state_->privileges.end() && it->second.enabled;
}

std::uint32_t Desktop::open_tokens() const {
  std::lock_guard lock(state_->mutex);
  return state_->open_tokens;
}

// Sends one physical event through the hooks of its kind and blocks until the delivery is done.
// The result tells whether the hooks let it pass.
bool Desktop::play(std::uint32_t message, HookKind kind, std::uint32_t mouse_data, std::uint32_t vk,
                   std::uint32_t scan, std::uint32_t flags, std::optional<PointI> pt) {
  auto& s = *state_;
  std::shared_ptr<detail::Delivery> d;
  {
    std::lock_guard lock(s.mutex);
    // Counts as user input even if the hooks are dropped or swallow the event.
    s.last_input_tick = s.tick();
    d = physical(s, message, kind, mouse_data, vk, scan, flags, pt);
    if (!s.switches.drop_hooks) {
      for (const auto& h : s.hooks) {
        // The chain is fixed here, in the order of s.hooks; a hook added later does not join this
        // delivery. With drop_hooks set the chain stays empty.
        if (h->kind == kind) d->hooks.push_back(h);
      }
    }
  }
  // Runs after the lock scope has closed; the lock is taken again just to wait for the result.
  detail::continue_delivery(d, false);
  std::unique_lock lock(s.mutex);
  detail::wait_platform(
      s, lock, [&] { return d->done; }, std::nullopt);
  return d->passed;
}

// Turns a list of points into down, update and up messages for the window under the first point.
// That window gets the whole stroke, even where later points leave it. Everything is built under
// the lock and posted after it is released.
Result<void> Desktop::pen_stroke(const PenStroke& stroke) {
  constexpr std::uint32_t kInRange = 0x0002;
  constexpr std::uint32_t kDown = 0x10000;
  constexpr std::uint32_t kUpdate = 0x20000;
  constexpr std::uint32_t kUp = 0x40000;
  auto& s = *state_;
  struct Post {
    std::uint32_t message;
    std::vector<PointerInfo> frame;  // newest first
  };
  std::vector<Post> posts;
  Window target;
  {
    std::lock_guard lock(s.mutex);
    if (stroke.points.empty()) return fail(ErrorCode::kInvalidArgument, "a stroke without points");
    target = detail::hit_test(s, stroke.points.front());
    auto* rec = detail::find_window(s, target);
    if (rec == nullptr || !rec->local) return fail(ErrorCode::kNotFound, "no window of ours there");
    // Read once, so all points of the stroke carry the same time.
    const std::uint32_t tick = s.tick();
    const auto info = [&](PointI at, std::uint32_t flags) {
      return PointerInfo{stroke.pointer_id, flags, at, tick, 1};
    };
    const std::uint32_t contact = kPointerFlagInContact | kInRange;
    posts.push_back({kWmPointerDown, {info(stroke.points.front(), contact | kDown)}});
    // A coalesce count of 0 is treated as 1; a step of 0 would keep the loop below from ending.
    const std::size_t step = std::max<std::uint32_t>(stroke.coalesce, 1);
    // The first point went into the down message, so updates start at index 1. Six points with
    // coalesce 2 give the frames {2, 1}, {4, 3} and {5}, followed by an up at point 5.
    for (std::size_t i = 1; i < stroke.points.size(); i += step) {
      Post update{kWmPointerUpdate, {}};
      const std::size_t end = std::min(i + step, stroke.points.size());
      // Counts from end - 1 down to i, which puts the newest point first; testing before the
      // decrement keeps the unsigned index from wrapping at the end.
      for (std::size_t k = end; k-- > i;) {
        update.frame.push_back(info(stroke.points[k], contact | kUpdate));
      }
      posts.push_back(std::move(update));
    }
    if (stroke.canceled) {
      // A canceled stroke ends in an update rather than an up. If it has just one point, an update
      // at that same point is added, so the flag does not land on the down message.
      if (posts.size() == 1)
        posts.push_back({kWmPointerUpdate, {info(stroke.points.back(), contact | kUpdate)}});
      posts.back().frame.front().flags |= kPointerFlagCanceled;
    } else {
      posts.push_back({kWmPointerUp, {info(stroke.points.back(), kInRange | kUp)}});
    }
    // Frames are stored before any message is posted, so a window thread handling a message at
    // once already finds its frame.
    for (const Post& post : posts) s.pointer_frames[stroke.pointer_id].push_back(post.frame);
  }
  for (const Post& post : posts) {
    const PointerInfo& now = post.frame.front();
    // The low word holds the pointer id, the high word the low 16 bits of the flags. The down,
    // update and up bits lie above those 16 bits and are cut off here; they stay readable in the
    // stored frame.
    const auto wparam = static_cast<WParam>(stroke.pointer_id & 0xFFFF) |
                        (static_cast<WParam>(now.flags & 0xFFFF) << 16);
    // Packs y into the high word and x into the low word. Masking keeps negative coordinates in 16
    // bits, so x = -1 becomes 0xFFFF and does not spill into y.
    const auto lparam =
        static_cast<LParam>((static_cast<std::uint32_t>(now.pixel_location.y & 0xFFFF) << 16) |
                            static_cast<std::uint32_t>(now.pixel_location.x & 0xFFFF));
    if (auto posted = post_message(target, post.message, wparam, lparam); !posted) return posted;
  }
  return {};
}

// Gives nullopt both for an unknown window and for a feedback type that was never set on it, so
// false means it was set to off.
std::optional<bool> Desktop::window_feedback(Window w, std::uint32_t feedback_type) const {
  std::lock_guard lock(state_->mutex);
  auto* rec = detail::find_window(*state_, w);
  if (rec == nullptr) return std::nullopt;
  const auto it = rec->feedback.find(feedback_type);
  if (it == rec->feedback.end()) return std::nullopt;
  return it->second;
}

bool Desktop::mouse_move(PointI p) {
  // The hooks see the new point; the cursor follows only when they pass.
  return play(kWmMouseMove, HookKind::kMouse, 0, 0, 0, 0, p);
}

bool Desktop::mouse_button(Button b, bool down) {
  const auto m = button_message(b, down);
  return play(m.message, HookKind::kMouse, m.data, 0, 0, 0);
}

bool Desktop::wheel(std::int32_t delta, bool horizontal) {
  // Going through 16 bits keeps the sign of a backward turn inside the high word: -120 becomes
  // 0xFF88 and then 0xFF880000.
  const auto high = static_cast<std::uint32_t>(static_cast<std::uint16_t>(delta)) << 16;
  return play(horizontal ? kWmMouseHWheel : kWmMouseWheel, HookKind::kMouse, high, 0, 0, 0);
}

bool Desktop::key(std::uint32_t vk, bool down, std::uint32_t scan, bool extended) {
  auto& s = *state_;
  std::uint32_t message = 0;
  {
    std::lock_guard lock(s.mutex);
    // The message depends on the desktop's state as well as on the key, so it is chosen under the
    // lock, which is released before play takes it again.
    message = detail::key_message(s, vk, down);
  }
  return play(message, HookKind::kKeyboard, 0, vk, scan, key_flags(down, extended));
}

// Prepares an event without sending it. There is one slot, shared with hold_reentrant_key, so a
// later call replaces an event still held.
void Desktop::hold_reentrant_button(Button b, bool down) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  const auto m = button_message(b, down);
  s.held = physical(s, m.message, HookKind::kMouse, m.data, 0, 0, 0, std::nullopt);
  // Forgets the previous outcome, so reentrant_verdict does not report an older event as this one.
  s.held_delivered = nullptr;
}

void Desktop::hold_reentrant_key(std::uint32_t vk, bool down) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  s.held = physical(s, detail::key_message(s, vk, down), HookKind::kKeyboard, 0, vk, 0,
                    key_flags(down, false), std::nullopt);
  s.held_delivered = nullptr;
}

std::optional<bool> Desktop::reentrant_verdict() const {
  std::lock_guard lock(state_->mutex);
  const auto& d = state_->held_delivered;
  // No verdict yet: the held event was not delivered, or its delivery is still under way.
  if (d == nullptr || !d->done) return std::nullopt;
  return d->passed;
}

std::optional<InputInterest> Desktop::input_interest() const {
  std::lock_guard lock(state_->mutex);
  return state_->interest;
}

// Moves virtual time forward by ms, stopping at each deadline on the way so that threads wake in
// order and can set new deadlines. From 0 with ms 100 and deadlines 30 and 70, the clock stops at
// 30, 70 and 100; a wait until 50 begun at 30 is honored in between.
Result<void> Desktop::advance(std::uint32_t ms) {
  auto& s = *state_;
  std::unique_lock lock(s.mutex);
  if (s.real_time) return fail(ErrorCode::kInvalidArgument, "the desktop follows real time");
  const auto self = std::this_thread::get_id();
  auto settled = [&] {
    for (const auto& [id, on] : s.registered) {
      // The caller is busy in here and could not become idle, so counting it would make every
      // advance time out.
      if (id == self) continue;
      auto it = s.waiters.find(id);
      // A thread has settled when it is idle and has seen the current generation; one idle since
      // before the last bump may still have work to notice.
      if (it == s.waiters.end() || !it->second.idle || it->second.seen_gen != s.gen) {
        return false;
      }
    }
    return true;
  };
  auto settle = [&]() -> Result<void> {
    // The wait gives up the mutex, which lets the other threads run. The limit is real time, not
    // simulated time.
    if (s.settle.wait_for(lock, settle_limit_, settled)) return {};
    return fail(ErrorCode::kInternal,
                fmt::format("a thread did not settle within {} ms", settle_limit_.count()));
  };
  const std::int64_t target = s.now_ms() + ms;
  // Threads still running may be about to register a deadline, so they must settle before the
  // first one is picked.
  if (auto r = settle(); !r) return r;
  for (;;) {
    std::optional<std::int64_t> next;
    for (const auto& [id, w] : s.waiters) {
      // Deadlines at or before now are passed over; otherwise a waiter that stays on after its
      // deadline would be picked again and again. One exactly at the target still counts.
      if (w.deadline && *w.deadline > s.now_ms() && *w.deadline <= target &&
          (!next || *w.deadline < *next)) {
        next = w.deadline;
      }
    }
    if (!next) break;
    s.set_now_ms(*next);
    s.bump();
    // On failure the clock stays at the deadline reached, short of the target.
    if (auto r = settle(); !r) return r;
  }
  // Covers the stretch after the last deadline. With ms 0 the time does not move, but the threads
  // are still bumped and settled.
  s.set_now_ms(target);
  s.bump();
  return settle();
}

Result<void> Desktop::follow_real_time() {
  auto& s = *state_;
  std::int64_t switched_at = 0;
  {
    std::lock_guard lock(s.mutex);
    if (s.real_time)
      return fail(ErrorCode::kInvalidArgument, "the desktop follows real time already");
    // Both origins are taken under one lock, before the flag flips, so simulated time carries on
    // from where virtual time stood.
    s.virtual_origin = s.clock.steady_now();
    s.real_origin = real_clock().steady_now();
    s.real_time = true;
    switched_at = s.now_ms();
  }
  // Wakes every waiter whose deadline has come; a deadline already woken
  // for is not woken for again, so waiters that wait on need no spin. It
  // counts from the switch, not from its own start: a waiter may come first.
  auto pace = [&s, switched_at] {
    std::unique_lock lock(s.mutex);
    std::int64_t woken_up_to = switched_at;
    while (!s.pacer_stop) {
      const std::int64_t now = s.now_ms();
      std::optional<std::int64_t> next;
      for (const auto& [id, w] : s.waiters) {
        if (w.deadline && *w.deadline > woken_up_to && (!next || *w.deadline < *next)) {
          next = w.deadline;
        }
      }
      if (next && *next <= now) {
        // Set to now rather than to the deadline found, so one bump serves all that are due: with
        // deadlines 30 and 35 at time 40, neither is woken for twice.
        woken_up_to = now;
        s.bump();
      } else if (next) {
        // Rounded up: a wait cut short would only spin.
        const std::int64_t rate = s.time_rate;
        // The gap is in simulated time and is divided by the rate to get real time. With 25 ms to
        // go at rate 10, this waits 3 ms; 2 would end 5 simulated ms early.
        s.settle.wait_for(lock, std::chrono::milliseconds((*next - now + rate - 1) / rate));
      } else {
        // Nobody has a deadline ahead, so it sleeps until settle is notified, as the destructor
        // does to stop it.
        s.settle.wait(lock);
      }
    }
  };
  auto thread = spawn_named_thread("desktop-clock", pace);
  if (!thread) {
    std::lock_guard lock(s.mutex);
    // The flag was set before the thread existed, so a failed start takes it back and leaves
    // advance usable.
    s.real_time = false;
    return std::unexpected(std::move(thread.error()));
  }
  pacer_ = std::move(*thread);
  return {};
}

// Sets how many simulated milliseconds pass per real one. It has to come before follow_real_time,
// and 0 is refused because the pacer divides by the rate.
Result<void> Desktop::set_time_rate(std::uint32_t rate) {
  auto& s = *state_;
  std::lock_guard lock(s.mutex);
  if (s.real_time)
    return fail(ErrorCode::kInvalidArgument, "the desktop follows real time already");
  if (rate == 0) return fail(ErrorCode::kInvalidArgument, "a time rate must be above 0");
  s.time_rate = rate;
  return {};
}

// Waits until at least this many threads are idle in the current generation. Unlike advance it
// counts waiters, registered or not, and does not move the clock.
Result<void> Desktop::wait_blocked(std::size_t threads) {
  auto& s = *state_;
  std::unique_lock lock(s.mutex);
  const bool ok = s.settle.wait_for(lock, settle_limit_, [&] {
    std::size_t n = 0;
    // The condition adds 1 for a waiter that is idle and up to date, and 0 otherwise.
    for (const auto& [id, w] : s.waiters) n += w.idle && w.seen_gen == s.gen;
    return n >= threads;
  });
  if (ok) return {};
  return fail(ErrorCode::kInternal,
              fmt::format("threads did not block within {} ms", settle_limit_.count()));
}

void Desktop::set_settle_limit(std::chrono::milliseconds limit) {
  // Takes no lock, so it must not run while another thread is in advance or wait_blocked, which
  // read the limit.
  settle_limit_ = limit;
}

bool Desktop::activate_toast(std::uint64_t toast, std::string arguments) {
  return detail::fire_toast_activated(*state_, toast, std::move(arguments));
}

bool Desktop::dismiss_toast(std::uint64_t toast, ToastDismissReason reason) {
  return detail::fire_toast_dismissed(*state_, toast, reason);
}

std::int64_t Desktop::now_ms() const {
  // Takes the mutex itself; code that already holds it asks the state's own now_ms instead.
  std::lock_guard lock(state_->mutex);
  return state_->now_ms();
}

std::optional<std::uint32_t> Desktop::timer_interval(Window w, std::uintptr_t id) const {
  std::lock_guard lock(state_->mutex);
  for (const auto& [thread, queue] : state_->queues) {
    for (const auto& t : queue.timers) {
      // Timer ids are matched together with their window, so two windows can use the same id.
      if (t.window == w && t.id == id) return t.interval;
    }
  }
  return std::nullopt;
}

void Desktop::set_screen_image(std::int32_t width, std::int32_t height,
                               std::vector<std::uint8_t> bgra) {
  std::lock_guard lock(state_->mutex);
  state_->screen = std::move(bgra);
  state_->screen_width = width;
  state_->screen_height = height;
}

std::optional<std::uint32_t> Desktop::pixel(Window w, std::int32_t x, std::int32_t y) const {
  std::lock_guard lock(state_->mutex);
  auto* rec = detail::find_window(*state_, w);
  if (rec == nullptr || x < 0 || y < 0 || x >= rec->surface_width || y >= rec->surface_height) {
    return std::nullopt;
  }
  // Four bytes per pixel, row by row: at width 10, the pixel (3, 2) starts at byte (20 + 3) * 4 =
  // 92. Widening y first keeps the product out of 32-bit arithmetic.
  const std::uint8_t* px =
      rec->surface.data() + (static_cast<std::size_t>(y) * rec->surface_width + x) * 4;
  // The bytes lie in the order blue, green, red, alpha, so the result reads 0xAARRGGBB.
  return std::uint32_t{px[3]} << 24 | std::uint32_t{px[2]} << 16 | std::uint32_t{px[1]} << 8 |
         px[0];
}

Result<void> Desktop::write_png(Window w, const std::filesystem::path& path) const {
  std::vector<std::uint8_t> bgra;
  std::int32_t width = 0;
  std::int32_t height = 0;
  {
    std::lock_guard lock(state_->mutex);
    auto* rec = detail::find_window(*state_, w);
    if (rec == nullptr || rec->surface.empty()) {
      return fail(ErrorCode::kNotFound, "the window has presented nothing");
    }
    // Copies the surface so that encoding and writing the file happen without the lock and do not
    // hold up other threads.
    bgra = rec->surface;
    width = rec->surface_width;
    height = rec->surface_height;
  }
  return png::save_png(files::system_file_system(), path, width, height,
                       png::unpremultiply_to_rgba(bgra));
}

Result<void> Desktop::write_desktop_png(const std::filesystem::path& path) const {
  std::vector<std::uint8_t> out;
  RectI screen;
  {
    std::lock_guard lock(state_->mutex);
    // The picture covers the bounding rectangle of the monitors, so its pixel (0, 0) is the top
    // left of that rectangle, which need not be the desktop's origin.
    screen = detail::monitors_bounds(*state_);
    if (screen.width() < 1 || screen.height() < 1) {
      return fail(ErrorCode::kNotFound, "the desktop has no monitors");
    }
    out = detail::compose_screen(*state_, screen);
  }
  return png::save_png(files::system_file_system(), path, screen.width(), screen.height(),
                       png::unpremultiply_to_rgba(out));
}

void Desktop::choose_in_menu(MenuChoice choice) {
  std::lock_guard lock(state_->mutex);
  state_->menu_choices.push_back(std::move(choice));
}

std::vector<TrayIconState> Desktop::tray_icons() const {
  std::lock_guard lock(state_->mutex);
  std::vector<TrayIconState> out;
  for (const auto& t : state_->tray_icons) {
    out.push_back({t.window, t.id, t.callback_message, t.icon, to_utf8(t.tip)});
  }
  return out;
}

std::optional<IconImage> Desktop::icon_image(Icon icon) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->icons.find(icon.id);
  if (it == state_->icons.end()) return std::nullopt;
  return it->second;
}

void Desktop::set_file_icon(std::string_view path, std::optional<FileIcon> icon) {
  std::lock_guard lock(state_->mutex);
  // Keys are lowered in ASCII, so paths that differ just in the case of A to Z share one entry.
  std::string key = text::ascii_lower(path);
  if (icon) {
    state_->file_icons.insert_or_assign(std::move(key), std::move(*icon));
  } else {
    state_->file_icons.erase(key);
  }
}

Result<void> Desktop::tray_event(Window w, std::uint32_t id, std::uint32_t mouse_message) {
  auto& s = *state_;
  std::uint32_t callback = 0;
  PointI at{};
  {
    std::lock_guard lock(s.mutex);
    auto it = std::ranges::find_if(
        s.tray_icons, [&](const detail::TrayIconRec& t) { return t.window == w && t.id == id; });
    if (it == s.tray_icons.end()) return fail(ErrorCode::kNotFound, "no such tray icon");
    callback = it->callback_message;
    at = s.cursor;
  }
  // As the shell sends version 4 callbacks: the anchor point in wparam, the
  // event and the icon id in lparam.
  const auto anchor = static_cast<WParam>(static_cast<std::uint16_t>(at.x)) |
                      static_cast<WParam>(static_cast<std::uint16_t>(at.y)) << 16;
  // The icon id fills the high word and the mouse message the low one, so id 5 with message 0x0202
  // gives 0x00050202.
  return post_message(w, callback, anchor,
                      static_cast<LParam>((id & 0xFFFF) << 16 | (mouse_message & 0xFFFF)));
}

// Acts out a restart of the shell: the icons are gone first, then each local window without a
// parent gets the registered message and can add its icon again.
void Desktop::restart_shell() {
  auto& s = *state_;
  std::vector<Window> windows;
  std::uint32_t message = 0;
  {
    std::lock_guard lock(s.mutex);
    s.tray_icons.clear();
    message = detail::registered_message(s, kTaskbarCreatedMessage);
    for (const auto& [id, rec] : s.windows) {
      if (rec.local && !rec.parent) windows.push_back(Window{id});
    }
  }
  // Posted without the lock. A window may vanish after the list was made, so a failed post is
  // ignored and the rest still get theirs.
  for (Window w : windows) (void)post_message(w, message, 0, 0);
}

void Desktop::take_hotkey_elsewhere(std::uint32_t modifiers, std::uint32_t vk) {
  std::lock_guard lock(state_->mutex);
  // Kept apart from the desktop's own hotkeys, so press_hotkey does not match it.
  state_->foreign_hotkeys.push_back({.modifiers = modifiers, .vk = vk});
}

bool Desktop::press_hotkey(std::uint32_t modifiers, std::uint32_t vk) {
  std::optional<HotkeyRecord> hit;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& h : state_->hotkeys) {
      // The no-repeat bit affects how a hotkey is registered, not which keys it is, so it is
      // masked out on both sides.
      if (h.vk == vk && (h.modifiers & ~kModNoRepeat) == (modifiers & ~kModNoRepeat)) hit = h;
    }
  }
  if (!hit) return false;
  // The key goes into the high word and the modifiers into the low one: modifiers 2 with key 0x41
  // gives 0x00410002.
  const auto lparam = static_cast<LParam>((vk << 16) | ((modifiers & ~kModNoRepeat) & 0xFFFF));
  return post_message(hit->window, kWmHotkey, static_cast<WParam>(hit->id), lparam).has_value();
}

std::vector<HotkeyRecord> Desktop::hotkeys() const {
  std::lock_guard lock(state_->mutex);
  return state_->hotkeys;
}

Logs Desktop::logs() const {
  std::lock_guard lock(state_->mutex);
  return state_->logs;
}

void Desktop::clear_logs() {
  std::lock_guard lock(state_->mutex);
  state_->logs = Logs{};
}

ClipboardEntry unicode_text_entry(std::string_view text, bool terminated) {
  std::vector<std::byte> bytes = unicode_text_block(text);
  // Cuts off the closing char16_t, two bytes, to form a text block without its terminator.
  if (!terminated) bytes.resize(bytes.size() - sizeof(char16_t));
  return {std::to_underlying(ClipboardFormat::kUnicodeText), std::move(bytes)};
}

void Desktop::put_clipboard(std::vector<ClipboardEntry> entries) {
  std::lock_guard lock(state_->mutex);
  detail::put_clipboard_entries(*state_, std::move(entries));
}

std::vector<ClipboardEntry> Desktop::clipboard_entries() const {
  std::lock_guard lock(state_->mutex);
  return state_->clipboard.entries;
}

void Desktop::hold_clipboard(std::uint32_t opens) {
  std::lock_guard lock(state_->mutex);
  // Replaces the count; repeated calls do not add up.
  state_->clipboard.held_opens = opens;
}

void Desktop::write_clipboard_at(ClipboardMoment moment, std::vector<ClipboardEntry> entries) {
  std::lock_guard lock(state_->mutex);
  (moment == ClipboardMoment::kOpen ? state_->clipboard.write_at_open
                                    : state_->clipboard.write_at_read) = std::move(entries);
}

void Desktop::set_clipboard_app(std::function<void(std::uint32_t vk)> app) {
  std::lock_guard lock(state_->mutex);
  state_->clipboard.app = std::move(app);
}

void Desktop::set_ddc_monitors(Monitor m, std::vector<DdcMonitor> physical) {
  std::lock_guard lock(state_->mutex);
  state_->ddc[m.id] = std::move(physical);
}

void Desktop::set_ddc_gate(std::function<void()> gate) {
  std::lock_guard lock(state_->mutex);
  state_->ddc_gate = std::move(gate);
}

std::vector<DdcMonitor> Desktop::ddc_monitors(Monitor m) const {
  std::lock_guard lock(state_->mutex);
  const auto it = state_->ddc.find(m.id);
  // A monitor without an entry gives an empty list, the same as one set to have none.
  return it == state_->ddc.end() ? std::vector<DdcMonitor>{} : it->second;
}

void Desktop::set_wmi_instances(std::vector<WmiInstance> instances) {
  std::lock_guard lock(state_->mutex);
  state_->wmi = std::move(instances);
}

void Desktop::set_shell_folder_windows(std::vector<ShellFolderWindow> windows) {
  std::lock_guard lock(state_->mutex);
  state_->shell_folders = std::move(windows);
}

std::vector<WmiInstance> Desktop::wmi_instances() const {
  std::lock_guard lock(state_->mutex);
  return state_->wmi;
}

void Desktop::set_audio_endpoints(std::vector<AudioEndpointSpec> endpoints) {
  std::lock_guard lock(state_->mutex);
  state_->audio_endpoints = std::move(endpoints);
}

std::vector<AudioEndpointSpec> Desktop::audio_endpoints() const {
  std::lock_guard lock(state_->mutex);
  return state_->audio_endpoints;
}

void Desktop::set_audio_gate(std::function<void()> gate) {
  std::lock_guard lock(state_->mutex);
  state_->audio_gate = std::move(gate);
}

std::uint32_t Desktop::audio_peak_users() const {
  std::lock_guard lock(state_->mutex);
  return state_->audio_peak_users;
}

std::uint32_t Desktop::com_initializations() const {
  std::lock_guard lock(state_->mutex);
  std::uint32_t sum = 0;
  // Adds up nested initializations, so one thread at depth 2 counts as much as two threads at
  // depth 1.
  for (const auto& [thread, com] : state_->com_threads) sum += com.depth;
  return sum;
}

void Desktop::set_focused_element(std::optional<UiElementSpec> element) {
  std::lock_guard lock(state_->mutex);
  state_->focused_element = std::move(element);
}

void Desktop::set_uia_delay(std::uint32_t ms) {
  std::lock_guard lock(state_->mutex);
  state_->uia_delay_ms = ms;
}

std::uint32_t Desktop::uia_objects() const {
  std::lock_guard lock(state_->mutex);
  return state_->uia_objects;
}

void Desktop::set_file_info(std::string_view path, std::optional<std::string> description) {
  std::lock_guard lock(state_->mutex);
  std::string key = text::ascii_lower(path);
  if (description) {
    state_->file_descriptions.insert_or_assign(std::move(key), std::move(*description));
  } else {
    state_->file_descriptions.erase(key);
  }
}

void Desktop::fail_next(Api api, Error error, std::uint32_t skip) {
  std::lock_guard lock(state_->mutex);
  // Failures line up per Api in the order of the calls; a second one does not replace the first.
  // Each carries its own skip count.
  state_->failures[api].push_back({skip, std::move(error)});
}

void Desktop::fail_next_code(Api api, std::uint32_t code, std::uint32_t skip) {
  std::lock_guard lock(state_->mutex);
  // Codes wait in a list of their own, separate from the errors queued by fail_next.
  state_->code_failures[api].push_back({skip, code});
}

void Desktop::set_pictures_folder(std::optional<std::string> folder) {
  std::lock_guard lock(state_->mutex);
  state_->pictures_folder = std::move(folder);
}

void Desktop::add_library(std::string path,
                          std::map<std::string, LibrarySymbol, std::less<>> symbols) {
  std::lock_guard lock(state_->mutex);
  std::string key = text::ascii_lower(path);
  // A new library at a path replaces the old one; handles given out stay valid.
  for (auto& [at, entries] : state_->libraries) {
    if (at == key) {
      // Assigned in place, so the entry keeps its position in the list; erasing and appending it
      // again would shift the ones behind.
      entries = std::move(symbols);
      return;
    }
  }
  state_->libraries.emplace_back(std::move(key), std::move(symbols));
}

void Desktop::set_temp_folder(std::optional<std::string> folder) {
  std::lock_guard lock(state_->mutex);
  state_->temp_folder = std::move(folder);
}

void Desktop::set_system_ocr(std::optional<OcrEngineSpec> engine) {
  std::lock_guard lock(state_->mutex);
  state_->system_ocr = std::move(engine);
}

void Desktop::answer_file_dialog(std::optional<std::string> path) {
  std::lock_guard lock(state_->mutex);
  // Answers are queued in order, and an empty one is queued as well, not treated as a request to
  // clear.
  state_->file_dialog_answers.push_back(std::move(path));
}

void Desktop::set_simulation_folder(std::filesystem::path folder) {
  std::lock_guard lock(state_->mutex);
  state_->simulation_folder = std::move(folder);
}

void Desktop::use_process_folder() {
  std::lock_guard lock(state_->mutex);
  state_->process_folder = true;
}

}  // namespace tw::platform::sim
