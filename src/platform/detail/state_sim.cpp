#include "platform/detail/state.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <poll.h>
#include <unistd.h>

#include "core/os/keys/virtual_keys.h"

namespace tw::platform::detail {
namespace {

// The one live simulated desktop; sim::Desktop sets and clears it.
std::atomic<State*> g_state{nullptr};

void forget_thread(std::thread::id id) {
  State* s = g_state.load();
  if (s == nullptr) return;
  std::lock_guard lock(s->mutex);
  s->queues.erase(id);
  s->registered.erase(id);
  s->waiters.erase(id);
  // The system removes a thread's hooks and windows when it ends.
  std::erase_if(s->hooks, [&](const std::shared_ptr<HookRec>& h) {
    if (h->thread != id) return false;
    h->removed = true;
    return true;
  });
  std::erase_if(s->windows,
                [&](const auto& entry) { return entry.second.local && entry.second.thread == id; });
  std::erase_if(s->z_order, [&](Window w) { return !s->windows.contains(w.id); });
  // Hotkeys and tray icons go with their windows.
  std::erase_if(s->hotkeys,
                [&](const sim::HotkeyRecord& h) { return !s->windows.contains(h.window.id); });
  std::erase_if(s->tray_icons,
                [&](const TrayIconRec& t) { return !s->windows.contains(t.window.id); });
  s->bump();
}

struct ThreadGuard {
  ~ThreadGuard() { forget_thread(std::this_thread::get_id()); }
};

void ensure_guard() {
  thread_local ThreadGuard guard;
}

// Sleeps in poll() on the thread's outside descriptors and its poke eventfd;
// the lock is released meanwhile. A poke that comes before poll() stays
// readable, so no wake is lost.
void poll_wait(std::unique_lock<std::mutex>& lock, const Queue& q) {
  std::vector<pollfd> fds;
  fds.push_back({q.poke.get(), POLLIN, 0});
  for (const int fd : q.wake_fds) fds.push_back({fd, POLLIN, 0});
  lock.unlock();
  (void)::poll(fds.data(), fds.size(), -1);
  std::uint64_t drained = 0;
  (void)!::read(fds[0].fd, &drained, sizeof drained);
  lock.lock();
}

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(o.fd_, -1);
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

void State::poke_waiters() {
  const std::uint64_t one = 1;
  for (const auto& [id, w] : waiters) {
    if (w.poke_fd >= 0) (void)!::write(w.poke_fd, &one, sizeof one);
  }
}

State& state() {
  State* s = g_state.load();
  if (s == nullptr) {
    std::fputs("platform: no simulated desktop is live\n", stderr);
    std::abort();
  }
  return *s;
}

State* live_state() {
  return g_state.load();
}

void set_state(State* s) {
  g_state.store(s);
}

std::optional<Error> take_failure(State& s, sim::Api api) {
  auto it = s.failures.find(api);
  if (it == s.failures.end() || it->second.empty()) return std::nullopt;
  if (it->second.front().skip > 0) {
    --it->second.front().skip;
    return std::nullopt;
  }
  Error e = std::move(it->second.front().error);
  it->second.pop_front();
  return e;
}

std::optional<std::uint32_t> take_code_failure(State& s, sim::Api api) {
  auto it = s.code_failures.find(api);
  if (it == s.code_failures.end() || it->second.empty()) return std::nullopt;
  if (it->second.front().skip > 0) {
    --it->second.front().skip;
    return std::nullopt;
  }
  const std::uint32_t code = it->second.front().code;
  it->second.pop_front();
  return code;
}

Queue& own_queue(State& s) {
  ensure_guard();
  auto [it, made] = s.queues.try_emplace(std::this_thread::get_id());
  if (made) {
    it->second.tid = s.next_tid++;
    it->second.last_pump = s.now_ms();
  }
  return it->second;
}

Queue* queue_of(State& s, std::thread::id thread) {
  auto it = s.queues.find(thread);
  return it == s.queues.end() ? nullptr : &it->second;
}

void wait_platform(State& s, std::unique_lock<std::mutex>& lock, const std::function<bool()>& ready,
                   std::optional<std::int64_t> deadline) {
  ensure_guard();
  const auto id = std::this_thread::get_id();
  s.registered[id] = true;
  for (;;) {
    if (ready() || (deadline && s.now_ms() >= *deadline)) break;
    const Queue* q = queue_of(s, id);
    const bool polls = q != nullptr && !q->wake_fds.empty() && q->poke.get() >= 0;
    WaitRec& w = s.waiters[id];
    w.deadline = deadline;
    w.seen_gen = s.gen;
    w.idle = true;
    w.poke_fd = polls ? q->poke.get() : -1;
    s.settle.notify_all();
    if (polls) {
      poll_wait(lock, *q);
    } else {
      s.changed.wait(lock);
    }
  }
  s.waiters.erase(id);
}

Window add_window(State& s, WindowRec rec) {
  Window w{s.next_handle};
  s.next_handle += 2;
  s.windows.emplace(w.id, std::move(rec));
  s.z_order.insert(s.z_order.begin(), w);
  s.bump();
  return w;
}

void set_show_cmd(State& s, WindowRec& rec, std::uint32_t show_cmd) {
  constexpr std::uint32_t kMaximised = 3;
  if (show_cmd == kMaximised && rec.show_cmd != kMaximised) {
    rec.normal_rect = rec.rect;
    // The monitor with the largest overlap, else the first.
    const MonitorRec* best = s.monitors.empty() ? nullptr : &s.monitors.begin()->second;
    std::int64_t best_area = 0;
    for (const auto& [id, m] : s.monitors) {
      const std::int64_t w =
          std::min(rec.rect.right, m.rect.right) - std::max(rec.rect.left, m.rect.left);
      const std::int64_t h =
          std::min(rec.rect.bottom, m.rect.bottom) - std::max(rec.rect.top, m.rect.top);
      if (w > 0 && h > 0 && w * h > best_area) best_area = w * h, best = &m;
    }
    if (best != nullptr) rec.rect = best->work;
  } else if (show_cmd != kMaximised && rec.show_cmd == kMaximised) {
    rec.rect = rec.normal_rect;
  }
  rec.show_cmd = show_cmd;
}

RectI monitors_bounds(const State& s) {
  if (s.monitors.empty()) return RectI{};
  RectI out = s.monitors.begin()->second.rect;
  for (const auto& [id, m] : s.monitors) {
    out.left = std::min(out.left, m.rect.left);
    out.top = std::min(out.top, m.rect.top);
    out.right = std::max(out.right, m.rect.right);
    out.bottom = std::max(out.bottom, m.rect.bottom);
  }
  return out;
}

std::uint32_t key_message(const State& s, std::uint32_t vk, bool down) {
  const bool alt =
      vk == vk::kMenu || vk == vk::kLMenu || vk == vk::kRMenu || key_held(s, vk::kMenu);
  const bool ctrl = key_held(s, vk::kControl);
  if (alt && !ctrl) return down ? kWmSysKeyDown : kWmSysKeyUp;
  return down ? kWmKeyDown : kWmKeyUp;
}

bool key_held(const State& s, std::uint32_t vk) {
  if (vk > 0xFF) return false;
  if (vk >= vk::kShift && vk <= vk::kMenu) {
    const std::uint32_t left = vk::kLShift + 2 * (vk - vk::kShift);
    return s.key_down[vk] || s.key_down[left] || s.key_down[left + 1];
  }
  return s.key_down[vk];
}

KeyboardLayout keyboard_layout_of(const State& s, std::uint32_t tid) {
  const auto it = s.keyboard_layouts.find(tid);
  return it == s.keyboard_layouts.end() ? kLayoutUs : it->second;
}

std::uint32_t registered_message(State& s, std::string_view name) {
  auto it = s.registered_messages.find(name);
  if (it == s.registered_messages.end()) {
    it = s.registered_messages.emplace(std::string(name), s.next_registered_message++).first;
  }
  return it->second;
}

WindowRec* find_window(State& s, Window w) {
  auto it = s.windows.find(w.id);
  return it == s.windows.end() ? nullptr : &it->second;
}

}  // namespace tw::platform::detail
