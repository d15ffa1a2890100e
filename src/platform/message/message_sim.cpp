#include "platform/message/message.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <poll.h>
#include <sys/eventfd.h>

#include "core/os/keys/virtual_keys.h"
#include "platform/detail/peer_delivery.h"
#include "platform/detail/state.h"
#include "platform/keyboard/layout.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"

namespace tw::platform {
namespace {

using detail::Queue;
using detail::State;

constexpr std::int64_t kHungAfterMs = 5000;

// The sender of the message whose procedure runs on this thread.
thread_local std::uint32_t t_sender_pid = 0;
// The time of the message this thread took from its queue last.
thread_local std::uint32_t t_message_time = 0;

bool is_pointer_message(std::uint32_t message) {
  return message == kWmPointerUpdate || message == kWmPointerDown || message == kWmPointerUp;
}

// Calls a window procedure with the sender readable through
// message_sender_pid(); `sender` 0 is this process.
LResult call_proc(const WindowProc& proc, Window w, std::uint32_t message, WParam wparam,
                  LParam lparam, std::uint32_t sender) {
  // A window without a procedure has the system's.
  if (!proc) return default_window_proc(w, message, wparam, lparam);
  if (sender == 0) {
    auto& s = detail::state();
    std::lock_guard lock(s.mutex);
    sender = s.own_pid;
  }
  const std::uint32_t outer = std::exchange(t_sender_pid, sender);
  struct Restore {
    std::uint32_t pid;
    ~Restore() { t_sender_pid = pid; }
  } restore{outer};
  return proc(w, message, wparam, lparam);
}

bool is_hung(State& s, const Queue& q) {
  return q.hung ? s.now_ms() - q.hung_since >= kHungAfterMs
                : !q.in_pump_wait && s.now_ms() - q.last_pump >= kHungAfterMs;
}

std::optional<std::int64_t> next_timer_due(const Queue& q) {
  std::optional<std::int64_t> due;
  for (const auto& t : q.timers) {
    if (!due || t.due < *due) due = t.due;
  }
  return due;
}

// The first outside descriptor of the queue that is readable now.
std::optional<int> readable_descriptor(const Queue& q) {
  for (const int fd : q.wake_fds) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLIN | POLLHUP | POLLERR)) != 0) return fd;
  }
  return std::nullopt;
}

// A shown window of the thread with a part that needs paint; 0 for none.
// As the system does, the message comes after the posted ones and the quit.
Window window_needing_paint(const State& s, std::thread::id thread) {
  for (const auto& [id, rec] : s.windows) {
    if (rec.local && rec.visible && rec.thread == thread && rec.update) return Window{id};
  }
  return Window{};
}

// Whether the thread has something for its pump now. Lock held.
bool has_message(State& s, std::thread::id self) {
  Queue* me = detail::queue_of(s, self);
  if (me == nullptr) return true;
  if ((!me->jobs.empty() && !me->hung) || !me->posted.empty() || me->quit ||
      readable_descriptor(*me) || window_needing_paint(s, self)) {
    return true;
  }
  auto due = next_timer_due(*me);
  return due && *due <= s.now_ms();
}

// Takes the next message for the pump; runs jobs on the way. Lock held.
bool next_message(State& s, std::unique_lock<std::mutex>& lock, Queue*& q, Message& out,
                  bool wait) {
  const auto self = std::this_thread::get_id();
  for (;;) {
    q = &detail::own_queue(s);
    q->last_pump = s.now_ms();
    if (!q->jobs.empty() && !q->hung) {
      auto job = std::move(q->jobs.front());
      q->jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
      continue;
    }
    if (!q->posted.empty()) {
      out = q->posted.front();
      q->posted.pop_front();
      return true;
    }
    if (const auto fd = readable_descriptor(*q)) {
      out = Message{Window{}, kWmDescriptorReady, static_cast<WParam>(*fd), 0, s.tick(), s.cursor};
      return true;
    }
    if (q->quit) {
      out = Message{Window{}, kWmQuit, static_cast<WParam>(q->quit_code), 0, s.tick(), s.cursor};
      q->quit = false;
      return false;
    }
    if (const Window painted = window_needing_paint(s, self)) {
      out = Message{painted, kWmPaint, 0, 0, s.tick(), s.cursor};
      return true;
    }
    auto timer = std::min_element(q->timers.begin(), q->timers.end(),
                                  [](const auto& a, const auto& b) { return a.due < b.due; });
    if (timer != q->timers.end() && timer->due <= s.now_ms()) {
      out = Message{timer->window, kWmTimer, timer->id, 0, s.tick(), s.cursor};
      // A late pump gets one message, not a burst.
      timer->due = s.now_ms() + timer->interval;
      return true;
    }
    if (!wait) return false;
    q->in_pump_wait = true;
    detail::wait_platform(
        s, lock, [&] { return has_message(s, self); }, next_timer_due(*q));
    if (Queue* me = detail::queue_of(s, self)) me->in_pump_wait = false;
  }
}

Result<void> post_locked(State& s, Window w, std::uint32_t message, WParam wparam, LParam lparam,
                         std::uint32_t sender_pid = 0) {
  if (w == kHwndBroadcast) {
    // Other programs' top-level windows only record it; none of ours listens.
    s.logs.posts.push_back({w, message, wparam, lparam});
    return {};
  }
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr) return fail(ErrorCode::kNotFound, "invalid window handle");
  s.logs.posts.push_back({w, message, wparam, lparam});
  if (rec->local) {
    if (Queue* q = detail::queue_of(s, rec->thread)) {
      q->posted.push_back(Message{w, message, wparam, lparam, s.tick(), s.cursor, sender_pid});
      s.bump();
    }
  }
  return {};
}

struct SendState {
  bool done = false;
  bool abandoned = false;
  LResult result = 0;
};

// Runs a send on the owner's thread; `deadline` bounds the wait. Lock held.
Result<LResult> send_locked(State& s, std::unique_lock<std::mutex>& lock, Window w,
                            std::uint32_t message, WParam wparam, LParam lparam,
                            std::optional<std::int64_t> deadline, bool abort_if_hung) {
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr) return fail(ErrorCode::kNotFound, "invalid window handle");
  if (!rec->local) return LResult{0};
  const auto owner = rec->thread;
  if (owner == std::this_thread::get_id()) {
    WindowProc proc = rec->proc;
    lock.unlock();
    const LResult r = call_proc(proc, w, message, wparam, lparam, 0);
    lock.lock();
    return r;
  }
  Queue* q = detail::queue_of(s, owner);
  if (q == nullptr) return fail(ErrorCode::kIo, "the window's thread has no queue");
  if (abort_if_hung && is_hung(s, *q)) {
    return fail(ErrorCode::kIo, "the window's thread is not responding");
  }
  auto st = std::make_shared<SendState>();
  q->jobs.push_back([st, w, message, wparam, lparam] {
    auto& s2 = detail::state();
    WindowProc proc;
    {
      std::lock_guard l(s2.mutex);
      if (st->abandoned) return;
      if (auto* r = detail::find_window(s2, w)) proc = r->proc;
    }
    const LResult r = call_proc(proc, w, message, wparam, lparam, 0);
    std::lock_guard l(s2.mutex);
    st->result = r;
    st->done = true;
    s2.bump();
  });
  s.bump();
  detail::wait_platform(
      s, lock, [&] { return st->done; }, deadline);
  if (!st->done) {
    st->abandoned = true;
    return fail(ErrorCode::kIo, "the window did not answer in time");
  }
  return st->result;
}

}  // namespace

Result<void> add_wake_descriptor(int fd) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (fd < 0) return fail(ErrorCode::kInvalidArgument, "not a file descriptor");
  Queue& q = detail::own_queue(s);
  if (q.poke.get() < 0) {
    detail::UniqueFd poke(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (poke.get() < 0) return fail(ErrorCode::kIo, "eventfd failed");
    q.poke = std::move(poke);
  }
  if (std::ranges::find(q.wake_fds, fd) == q.wake_fds.end()) q.wake_fds.push_back(fd);
  return {};
}

void remove_wake_descriptor(int fd) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  std::erase(detail::own_queue(s).wake_fds, fd);
}

std::uint32_t current_thread_id() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return detail::own_queue(s).tid;
}

bool get_message(Message& out) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  Queue* q = nullptr;
  // A quit posted to a window ends the loop like one posted to the thread.
  const bool got = next_message(s, lock, q, out, true);
  if (got) t_message_time = out.time;
  return got && out.message != kWmQuit;
}

bool peek_message(Message& out) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  Queue* q = nullptr;
  const bool quit_pending = detail::own_queue(s).quit;
  const bool got = next_message(s, lock, q, out, false);
  if (got) t_message_time = out.time;
  return got || quit_pending;
}

bool wait_message(std::uint32_t timeout_ms) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  const auto self = std::this_thread::get_id();
  Queue& q = detail::own_queue(s);
  q.last_pump = s.now_ms();
  if (has_message(s, self)) return true;
  std::int64_t deadline = s.now_ms() + timeout_ms;
  if (const auto due = next_timer_due(q)) deadline = std::min(deadline, *due);
  q.in_pump_wait = true;
  detail::wait_platform(
      s, lock, [&] { return has_message(s, self); }, deadline);
  Queue* me = detail::queue_of(s, self);
  if (me != nullptr) {
    me->in_pump_wait = false;
    me->last_pump = s.now_ms();
  }
  return has_message(s, self);
}

bool translate_message(const Message& m) {
  if (m.message != kWmKeyDown) return false;
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  const auto vk = static_cast<std::uint32_t>(m.wparam);
  // Bits 16-23 of lparam hold the scan code, bit 24 marks an extended key.
  const auto scan = static_cast<std::uint32_t>(((m.lparam >> 16) & 0xFF) |
                                               ((m.lparam & (LParam{1} << 24)) ? 0xE000 : 0));
  const KeyText text =
      layout_key_text(detail::keyboard_layout_of(s, detail::own_queue(s).tid), vk, scan,
                      KeyShifts{.shift = detail::key_held(s, vk::kShift),
                                .caps_lock = s.key_toggled[vk::kCapital]});
  // A dead key waits for the next one: it queues no character of its own.
  if (text.dead || text.units.empty()) return false;
  for (const char16_t unit : text.units) {
    if (!post_locked(s, m.window, kWmChar, unit, m.lparam)) return false;
  }
  return true;
}

LResult dispatch_message(const Message& m) {
  auto& s = detail::state();
  WindowProc proc;
  {
    std::lock_guard lock(s.mutex);
    auto* rec = detail::find_window(s, m.window);
    if (rec == nullptr || !rec->local) return 0;
    proc = rec->proc;
    // A pointer message brings its pen frames with it.
    if (is_pointer_message(m.message)) {
      const auto id = static_cast<std::uint32_t>(m.wparam & 0xFFFF);
      auto& waiting = s.pointer_frames[id];
      if (!waiting.empty()) {
        s.pointer_current[id] = std::move(waiting.front());
        waiting.pop_front();
      }
    }
  }
  return call_proc(proc, m.window, m.message, m.wparam, m.lparam, m.sender_pid);
}

std::uint32_t message_sender_pid() {
  return t_sender_pid;
}

Result<void> post_message(Window w, std::uint32_t message, WParam wparam, LParam lparam) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kPostMessage)) {
    return std::unexpected(std::move(*e));
  }
  return post_locked(s, w, message, wparam, lparam);
}

Result<void> post_thread_message(std::uint32_t tid, std::uint32_t message, WParam wparam,
                                 LParam lparam) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kPostThreadMessage)) {
    return std::unexpected(std::move(*e));
  }
  for (auto& [thread, q] : s.queues) {
    if (q.tid != tid) continue;
    q.posted.push_back(Message{Window{}, message, wparam, lparam, s.tick(), s.cursor});
    s.bump();
    return {};
  }
  return fail(ErrorCode::kNotFound, "no such thread");
}

void post_quit_message(int code) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  Queue& q = detail::own_queue(s);
  q.quit = true;
  q.quit_code = code;
  s.bump();
}

LResult send_message(Window w, std::uint32_t message, WParam wparam, LParam lparam) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  return send_locked(s, lock, w, message, wparam, lparam, std::nullopt, false).value_or(0);
}

Result<LResult> send_message_timeout(Window w, std::uint32_t message, WParam wparam, LParam lparam,
                                     SendTimeout how) {
  auto& s = detail::state();
  std::unique_lock lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSendMessageTimeout)) {
    return std::unexpected(std::move(*e));
  }
  return send_locked(s, lock, w, message, wparam, lparam, s.now_ms() + how.timeout_ms,
                     how.abort_if_hung);
}

Result<std::uintptr_t> set_timer(Window w, std::uintptr_t id, std::uint32_t interval_ms) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  if (auto e = detail::take_failure(s, sim::Api::kSetTimer)) {
    return std::unexpected(std::move(*e));
  }
  auto* rec = detail::find_window(s, w);
  if (rec == nullptr || !rec->local || rec->thread != std::this_thread::get_id()) {
    return fail(ErrorCode::kInvalidArgument, "not a window of this thread");
  }
  Queue& q = detail::own_queue(s);
  // The system's floor for timer intervals.
  const std::uint32_t interval = std::max<std::uint32_t>(interval_ms, 10);
  std::erase_if(q.timers, [&](const auto& t) { return t.window == w && t.id == id; });
  q.timers.push_back({w, id, interval, s.now_ms() + interval});
  s.bump();
  return id;
}

bool kill_timer(Window w, std::uintptr_t id) {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  Queue& q = detail::own_queue(s);
  return std::erase_if(q.timers, [&](const auto& t) { return t.window == w && t.id == id; }) > 0;
}

std::uint32_t tick_count() {
  auto& s = detail::state();
  std::lock_guard lock(s.mutex);
  return s.tick();
}

std::uint32_t message_time() {
  return t_message_time;
}

namespace detail {

Result<void> post_from_peer(Window w, std::uint32_t message, WParam wparam, LParam lparam,
                            std::uint32_t sender_pid) {
  State* s = live_state();
  if (s == nullptr) return fail(ErrorCode::kUnsupported, "no desktop is live");
  std::lock_guard lock(s->mutex);
  auto* rec = find_window(*s, w);
  if (rec == nullptr || !rec->local) return fail(ErrorCode::kNotFound, "invalid window handle");
  return post_locked(*s, w, message, wparam, lparam, sender_pid);
}

Result<void> send_from_peer(Window w, std::uint32_t message, WParam wparam, LParam lparam,
                            std::uint32_t sender_pid, bool abort_if_hung,
                            std::function<void(LResult)> reply) {
  State* s = live_state();
  if (s == nullptr) return fail(ErrorCode::kUnsupported, "no desktop is live");
  std::lock_guard lock(s->mutex);
  auto* rec = find_window(*s, w);
  if (rec == nullptr || !rec->local) return fail(ErrorCode::kNotFound, "invalid window handle");
  Queue* q = queue_of(*s, rec->thread);
  if (q == nullptr) return fail(ErrorCode::kIo, "the window's thread has no queue");
  if (abort_if_hung && is_hung(*s, *q)) {
    return fail(ErrorCode::kIo, "the window's thread is not responding");
  }
  q->jobs.push_back([w, message, wparam, lparam, sender_pid, reply = std::move(reply)] {
    WindowProc proc;
    {
      auto& s2 = state();
      std::lock_guard l(s2.mutex);
      if (auto* r = find_window(s2, w)) proc = r->proc;
    }
    reply(call_proc(proc, w, message, wparam, lparam, sender_pid));
  });
  s->bump();
  return {};
}

bool add_peer_process(std::uint32_t pid, std::optional<std::string> image_path) {
  State* s = live_state();
  if (s == nullptr) return false;
  std::lock_guard lock(s->mutex);
  if (s->processes.contains(pid)) return false;
  ProcessRec rec;
  if (image_path) {
    rec.image_path = std::move(*image_path);
  } else if (auto own = s->processes.find(s->own_pid); own != s->processes.end()) {
    rec.image_path = own->second.image_path;
  }
  s->processes.emplace(pid, std::move(rec));
  s->peer_processes.insert(pid);
  s->bump();
  return true;
}

void remove_peer_process(std::uint32_t pid) {
  State* s = live_state();
  if (s == nullptr) return;
  std::lock_guard lock(s->mutex);
  if (s->peer_processes.erase(pid) == 0) return;
  s->processes.erase(pid);
  s->bump();
}

}  // namespace detail

}  // namespace tw::platform
