#include "platform/input/input.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/os/keys/virtual_keys.h"
#include "platform/detail/state.h"
#include "platform/keyboard/layout.h"
#include "platform/message/message.h"

namespace tw::platform {
namespace {

using detail::Delivery;
using detail::State;

constexpr std::uint32_t kMouseEventMove = 0x0001;
constexpr std::uint32_t kMouseEventAbsolute = 0x8000;
constexpr std::uint32_t kToggleKeys[] = {vk::kCapital, vk::kNumLock, vk::kScroll};
// The system's low-level hook time-out: a procedure that answers later is
// skipped (the event goes on as passed) and its hook silently removed.
constexpr std::int64_t kHookTimeoutMs = 300;

// Hook procedures running on this thread now: queries made inside one may
// deliver the held physical event.
thread_local int t_hook_depth = 0;

// Mouse button flags of an input record, in the order the system reads them.
struct ButtonFlag {
  std::uint32_t flag;
  std::uint32_t message;
  std::uint32_t vk;  // 0 for X: chosen by mouse_data
};
constexpr ButtonFlag kButtonFlags[] = {
    {kMouseEventLeftDown, kWmLButtonDown, vk::kLButton},
    {kMouseEventLeftUp, kWmLButtonUp, vk::kLButton},
    {kMouseEventRightDown, kWmRButtonDown, vk::kRButton},
    {kMouseEventRightUp, kWmRButtonUp, vk::kRButton},
    {kMouseEventMiddleDown, kWmMButtonDown, vk::kMButton},
    {kMouseEventMiddleUp, kWmMButtonUp, vk::kMButton},
    {kMouseEventXDown, kWmXButtonDown, 0},
    {kMouseEventXUp, kWmXButtonUp, 0},
};

bool is_down_message(std::uint32_t m) {
  return m == kWmLButtonDown || m == kWmRButtonDown || m == kWmMButtonDown || m == kWmXButtonDown ||
         m == kWmKeyDown || m == kWmSysKeyDown;
}

void set_key(State& s, std::uint32_t vk, bool down) {
  if (vk > 0xFF) return;
  if (down && !s.key_down[vk] && std::ranges::find(kToggleKeys, vk) != std::end(kToggleKeys)) {
    s.key_toggled[vk] = !s.key_toggled[vk];
  }
  s.key_down[vk] = down;
}

std::uint32_t button_vk(std::uint32_t message, std::uint32_t mouse_data) {
  switch (message) {
    case kWmLButtonDown:
    case kWmLButtonUp:
      return vk::kLButton;
    case kWmRButtonDown:
    case kWmRButtonUp:
      return vk::kRButton;
    case kWmMButtonDown:
    case kWmMButtonUp:
      return vk::kMButton;
    case kWmXButtonDown:
    case kWmXButtonUp:
      return (mouse_data >> 16) == 1 ? vk::kXButton1 : vk::kXButton2;
    default:
      return 0;
  }
}

void deliver_to_window(State& s, const Delivery& d) {
  Window target;
  sim::DeliveryRecord rec;
  rec.message = d.message;
  rec.injected = d.injected;
  if (d.kind == HookKind::kMouse) {
    target = detail::find_window(s, s.capture) ? s.capture : detail::hit_test(s, d.mouse.pt);
    rec.pt = d.mouse.pt;
  } else {
    target = detail::find_window(s, s.foreground) ? s.foreground : Window{};
    rec.vk = d.key.vk;
  }
  rec.window = target;
  s.logs.deliveries.push_back(rec);
  auto* w = detail::find_window(s, target);
  if (w == nullptr || !w->local) return;
  auto* q = detail::queue_of(s, w->thread);
  if (q == nullptr) return;
  LParam lparam = 0;
  WParam wparam = 0;
  if (d.kind == HookKind::kMouse) {
    const std::int32_t cx = d.mouse.pt.x - w->rect.left;
    const std::int32_t cy = d.mouse.pt.y - w->rect.top;
    lparam = static_cast<LParam>((static_cast<std::uint32_t>(cy & 0xFFFF) << 16) |
                                 static_cast<std::uint32_t>(cx & 0xFFFF));
    wparam = d.mouse.mouse_data & 0xFFFF0000u;
  } else {
    wparam = d.key.vk;
  }
  q->posted.push_back(Message{target, d.message, wparam, lparam, s.tick(), s.cursor});
}

std::vector<std::shared_ptr<detail::HookRec>> chain_of(State& s, HookKind kind) {
  std::vector<std::shared_ptr<detail::HookRec>> out;
  if (s.switches.drop_hooks) return out;
  for (const auto& h : s.hooks) {
    if (h->kind == kind && !h->removed) out.push_back(h);
  }
  return out;
}

void start_injected(State& s, std::shared_ptr<Delivery> d);

// The end of the chain: effects of a passed event, then the verdict.
void finish(State& s, const std::shared_ptr<Delivery>& d, bool passed) {
  d->done = true;
  d->passed = passed;
  if (passed) {
    // The key state takes an event, injected or not, once the hooks let it
    // through: a swallowed press never shows as held.
    if (d->kind == HookKind::kMouse) {
      s.cursor = d->mouse.pt;
      if (const auto vk = button_vk(d->message, d->mouse.mouse_data)) {
        set_key(s, vk, is_down_message(d->message));
      }
    } else if (d->key.vk != vk::kPacket) {
      // A typed unit leaves the key state alone.
      set_key(s, d->key.vk, is_down_message(d->message));
    }
    deliver_to_window(s, *d);
    if (d->injected && s.switches.foreign_resend_unmarked &&
        (d->kind == HookKind::kMouse ? d->mouse.extra_info : d->key.extra_info) != 0) {
      auto copy = std::make_shared<Delivery>(*d);
      copy->mouse.extra_info = 0;
      copy->key.extra_info = 0;
      copy->done = false;
      start_injected(s, std::move(copy));
    }
  }
  s.bump();
}

// Places an injected mouse event that goes by the cursor. Lock held.
void place(State& s, Delivery& d) {
  if (!d.from_cursor) return;
  d.mouse.pt = PointI{s.cursor.x + d.from_cursor->x, s.cursor.y + d.from_cursor->y};
  d.from_cursor.reset();
}

// Queues an injected event on its way; the chain runs in the hooks' pumps.
void start_injected(State& s, std::shared_ptr<Delivery> d) {
  d->hooks = chain_of(s, d->kind);
  d->next = 0;
  auto* q = d->hooks.empty() ? nullptr : detail::queue_of(s, d->hooks.front()->thread);
  if (q == nullptr) {
    place(s, *d);
    finish(s, d, true);
    return;
  }
  q->jobs.push_back([d] { detail::continue_delivery(d, true); });
  s.bump();
}

std::vector<std::shared_ptr<Delivery>> mouse_events(State& s, const MouseInput& in) {
  std::vector<std::shared_ptr<Delivery>> out;
  // Where the event goes: a fixed point (an absolute move), or the cursor
  // when the system takes the event up, plus a relative move's offset.
  PointI pt{};
  std::optional<PointI> from_cursor = PointI{};
  auto make = [&](std::uint32_t message, std::uint32_t mouse_data) {
    auto d = std::make_shared<Delivery>();
    d->kind = HookKind::kMouse;
    d->message = message;
    d->injected = true;
    d->from_cursor = from_cursor;
    d->mouse = MouseHookData{
        pt, mouse_data, kMouseHookInjected, in.time != 0 ? in.time : s.tick(), in.extra_info, true};
    out.push_back(d);
  };
  if (in.flags & kMouseEventMove) {
    if (in.flags & kMouseEventAbsolute) {
      from_cursor.reset();
      // Absolute moves are normalised to 0..65535 over the primary monitor.
      RectI primary{};
      for (const auto& [id, m] : s.monitors) {
        if (m.primary) primary = m.rect;
      }
      pt = PointI{primary.left + static_cast<std::int32_t>(static_cast<std::int64_t>(in.dx) *
                                                           primary.width() / 65536),
                  primary.top + static_cast<std::int32_t>(static_cast<std::int64_t>(in.dy) *
                                                          primary.height() / 65536)};
    } else {
      from_cursor = PointI{in.dx, in.dy};
    }
    make(kWmMouseMove, 0);
    // The record's buttons and wheel come where the move took the cursor.
    from_cursor = PointI{};
  }
  const auto high = static_cast<std::uint32_t>(in.mouse_data) << 16;
  for (const auto& b : kButtonFlags) {
    if ((in.flags & b.flag) == 0) continue;
    make(b.message, b.vk == 0 ? high : 0);
  }
  if (in.flags & kMouseEventWheel) make(kWmMouseWheel, high);
  if (in.flags & kMouseEventHWheel) make(kWmMouseHWheel, high);
  return out;
}

}  // namespace

std::uint32_t map_virtual_key_to_scan(std::uint32_t vk) {
  return layout_vk_to_scan(kLayoutUs, vk);
}

void detail::continue_delivery(const std::shared_ptr<Delivery>& d, bool in_pump) {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  place(s, *d);
  const auto self = std::this_thread::get_id();
  while (d->next < d->hooks.size()) {
    auto h = d->hooks[d->next];
    if (h->removed) {
      ++d->next;
      continue;
    }
    if (h->thread == self && (in_pump || d->sync)) {
      MouseHookData mouse = d->mouse;
      KeyHookData key = d->key;
      const LParam lparam = d->kind == HookKind::kMouse ? reinterpret_cast<LParam>(&mouse)
                                                        : reinterpret_cast<LParam>(&key);
      HookProc proc = h->proc;
      const std::int64_t started = s.now_ms();
      lock.unlock();
      const LResult r = [&] {
        struct Depth {
          Depth() { ++t_hook_depth; }
          ~Depth() { --t_hook_depth; }
        } depth;
        return proc(0, d->message, lparam);
      }();
      lock.lock();
      ++d->next;
      if (s.now_ms() - started >= kHookTimeoutMs) {
        h->removed = true;
        std::erase(s.hooks, h);
        continue;
      }
      if (r != 0) {
        finish(s, d, false);
        return;
      }
      continue;
    }
    Queue* q = queue_of(s, h->thread);
    if (q == nullptr) {
      ++d->next;
      continue;
    }
    q->jobs.push_back([d] { continue_delivery(d, true); });
    s.bump();
    return;
  }
  finish(s, d, true);
}

void detail::deliver_held_event() {
  if (t_hook_depth == 0) return;
  auto& s = state();
  std::shared_ptr<Delivery> d;
  {
    std::lock_guard lock(s.mutex);
    if (!s.held) return;
    d = std::exchange(s.held, nullptr);
    s.held_delivered = d;
    s.last_input_tick = s.tick();
    d->mouse.time = d->key.time = s.tick();
    d->hooks = chain_of(s, d->kind);
  }
  continue_delivery(d, true);
}

Result<std::uint32_t> send_input(std::span<const InputRecord> records) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSendInput)) {
    return std::unexpected(std::move(*e));
  }
  // The foreground program sees each Ctrl+letter, Ctrl as this call or the
  // keyboard holds it.
  bool ctrl = detail::key_held(s, vk::kControl);
  std::vector<std::uint32_t> chords;
  const std::uint32_t tid = detail::own_queue(s).tid;
  const std::uint64_t call = s.logs.injected.empty() ? 1 : s.logs.injected.back().call + 1;
  const std::size_t inserted =
      std::min<std::size_t>(records.size(), s.switches.insert_only.value_or(records.size()));
  // One lock for the whole series: no other call's records come between.
  for (const auto& record : records.first(inserted)) {
    s.logs.injected.push_back({call, tid, record});
    s.last_input_tick = s.tick();
    std::vector<std::shared_ptr<Delivery>> events;
    if (const auto* key = std::get_if<KeyInput>(&record)) {
      const bool down = (key->flags & kKeyEventKeyUp) == 0;
      // A typed unit reaches the hooks as the packet key with the unit as
      // its scan code.
      const bool unicode = (key->flags & kKeyEventUnicode) != 0;
      const std::uint32_t code = unicode ? vk::kPacket : key->vk;
      if (code == vk::kControl || code == vk::kLControl || code == vk::kRControl) ctrl = down;
      if (down && ctrl && code >= vk::kA && code <= vk::kZ) chords.push_back(code);
      auto d = std::make_shared<Delivery>();
      d->kind = HookKind::kKeyboard;
      d->injected = true;
      d->message = detail::key_message(s, code, down);
      d->key = KeyHookData{code,
                           key->scan,
                           kKeyHookInjected |
                               ((key->flags & kKeyEventExtended) ? kKeyHookExtended : 0u) |
                               (down ? 0u : 0x80u),
                           key->time != 0 ? key->time : s.tick(),
                           key->extra_info,
                           true};
      events.push_back(std::move(d));
    } else {
      events = mouse_events(s, std::get<MouseInput>(record));
    }
    for (auto& d : events) start_injected(s, std::move(d));
  }
  const auto app = s.clipboard.app;
  lock.unlock();
  if (app) {
    for (const std::uint32_t vk : chords) app(vk);
  }
  return static_cast<std::uint32_t>(inserted);
}

Result<void> send_input(const InputRecord& record) {
  auto inserted = send_input(std::span<const InputRecord>(&record, 1));
  if (!inserted) return std::unexpected(std::move(inserted.error()));
  if (*inserted == 0) return fail(ErrorCode::kIo, "the system blocked the input");
  return {};
}

bool key_down(std::uint32_t vk) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  ++s.logs.key_state_reads;
  return detail::key_held(s, vk);
}

bool key_toggled(std::uint32_t vk) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return vk <= 0xFF && s.key_toggled[vk];
}

PointI cursor_pos() {
  detail::deliver_held_event();
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  ++s.logs.cursor_reads;
  return s.cursor;
}

void set_cursor_pos(PointI p) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.cursor = p;
}

void set_cursor(CursorShape shape) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.logs.cursors.push_back(shape);
}

namespace {

// Gives the capture to `w` (none: releases it) and tells the window that had
// it, after the lock is let go.
void change_capture(Window w) {
  auto& s = detail::state();
  Window lost{};
  {
    std::lock_guard lock(s.mutex);
    if (w) {
      auto* rec = detail::find_window(s, w);
      if (rec == nullptr || !rec->local || rec->thread != std::this_thread::get_id()) return;
    }
    if (s.capture == w) return;
    lost = std::exchange(s.capture, w);
    auto* old = detail::find_window(s, lost);
    if (old == nullptr || !old->local) lost = Window{};
  }
  if (lost) send_message(lost, kWmCaptureChanged, 0, static_cast<LParam>(w.id));
}

}  // namespace

void set_capture(Window w) {
  change_capture(w);
}

void release_capture() {
  change_capture(Window{});
}

std::optional<PointerInfo> pointer_info(std::uint32_t pointer_id) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (detail::take_failure(s, sim::Api::kPointerInfo)) return std::nullopt;
  const auto it = s.pointer_current.find(pointer_id);
  if (it == s.pointer_current.end() || it->second.empty()) return std::nullopt;
  PointerInfo info = it->second.front();
  info.history_count = static_cast<std::uint32_t>(it->second.size());
  return info;
}

std::optional<std::vector<PointerInfo>> pointer_info_history(std::uint32_t pointer_id,
                                                             std::uint32_t count) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (detail::take_failure(s, sim::Api::kPointerInfoHistory)) return std::nullopt;
  const auto it = s.pointer_current.find(pointer_id);
  if (it == s.pointer_current.end() || it->second.empty() || count < 1) return std::nullopt;
  std::vector<PointerInfo> out(
      it->second.begin(), it->second.begin() + std::min<std::size_t>(count, it->second.size()));
  for (PointerInfo& info : out) info.history_count = static_cast<std::uint32_t>(it->second.size());
  return out;
}

Result<std::uint32_t> last_input_tick() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kLastInputInfo)) {
    return std::unexpected(std::move(*e));
  }
  return s.last_input_tick;
}

Result<Hook> set_hook(HookKind kind, HookProc proc) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSetHook)) {
    return std::unexpected(std::move(*e));
  }
  if (!proc) return fail(ErrorCode::kInvalidArgument, "no hook procedure");
  detail::own_queue(s);
  auto h = std::make_shared<detail::HookRec>();
  h->id = s.next_hook++;
  h->kind = kind;
  h->proc = std::move(proc);
  h->thread = std::this_thread::get_id();
  s.hooks.insert(s.hooks.begin(), h);
  return Hook{h->id};
}

bool unhook(Hook hook) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  auto it = std::ranges::find_if(s.hooks, [&](const auto& h) { return h->id == hook.id; });
  if (it == s.hooks.end()) return false;
  (*it)->removed = true;
  s.hooks.erase(it);
  return true;
}

LResult call_next_hook(int, WParam, LParam) {
  return 0;
}

void input_interest(InputInterest interest) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  s.interest = interest;
}

}  // namespace tw::platform
