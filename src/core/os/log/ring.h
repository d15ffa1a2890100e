// A bounded ring of preallocated slots for many producers and one consumer:
// `try_push` never waits for room (a full ring refuses), the consumer sleeps
// until a value arrives.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace tw::log {

template <typename T, std::size_t N>
class BoundedRing {
  static_assert(N >= 2 && (N & (N - 1)) == 0, "capacity must be a power of two");

 public:
  BoundedRing() {
    for (std::size_t i = 0; i < N; ++i) slots_[i].seq.store(i, std::memory_order_relaxed);
  }

  static constexpr std::size_t capacity() { return N; }

  // Stores a value made by `fill(T&)` into a free slot. False, without calling
  // `fill`, when N values are pending or the consumer has gone.
  template <typename Fill>
  bool try_push(Fill&& fill) {
    if (gone_.load(std::memory_order_relaxed)) return false;
    std::size_t pos = head_.load(std::memory_order_relaxed);
    for (;;) {
      Slot& slot = slots_[pos & (N - 1)];
      const std::size_t seq = slot.seq.load(std::memory_order_acquire);
      const auto diff = static_cast<std::ptrdiff_t>(seq) - static_cast<std::ptrdiff_t>(pos);
      if (diff == 0) {
        if (head_.compare_exchange_weak(pos, pos + 1, std::memory_order_relaxed)) {
          fill(slot.value);
          slot.seq.store(pos + 1, std::memory_order_release);
          wake_consumer();
          return true;
        }
      } else if (diff < 0) {
        return false;  // full
      } else {
        pos = head_.load(std::memory_order_relaxed);
      }
    }
  }

  // Consumer only: moves the oldest value into `out`; false when none is ready.
  bool try_pop(T& out) {
    Slot& slot = slots_[tail_ & (N - 1)];
    if (slot.seq.load(std::memory_order_acquire) != tail_ + 1) return false;
    out = std::move(slot.value);
    slot.seq.store(tail_ + N, std::memory_order_release);
    ++tail_;
    return true;
  }

  // Consumer only: how many values are pushed or being pushed and not yet
  // taken.
  std::size_t pending() const {
    const std::size_t n = head_.load(std::memory_order_acquire) - tail_;
    return n < N ? n : N;
  }

  // Consumer only: waits for the oldest value and moves it into `out`.
  void pop_wait(T& out) {
    // Not std::atomic::wait: without a futex (MinGW-w64's g++ 12) it can
    // miss a notify that comes between its check and its sleep.
    while (!try_pop(out)) {
      std::unique_lock lock(sleep_mutex_);
      sleeping_.store(true, std::memory_order_relaxed);
      // Either the producer sees the flag after its store, or this sees the
      // value (both sides fence between their store and their load).
      std::atomic_thread_fence(std::memory_order_seq_cst);
      if (try_pop(out)) {
        sleeping_.store(false, std::memory_order_relaxed);
        return;
      }
      woken_.wait(lock, [this] { return !sleeping_.load(std::memory_order_relaxed); });
    }
  }

  // The consumer has left: every later push is refused.
  void mark_gone() { gone_.store(true, std::memory_order_release); }
  bool gone() const { return gone_.load(std::memory_order_acquire); }

 private:
  struct Slot {
    std::atomic<std::size_t> seq;
    T value;
  };

  // After a value is stored: wakes the consumer if it sleeps, taking the
  // lock only then.
  void wake_consumer() {
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (!sleeping_.load(std::memory_order_relaxed)) return;
    {
      std::lock_guard lock(sleep_mutex_);
      sleeping_.store(false, std::memory_order_relaxed);
    }
    woken_.notify_one();
  }

  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::size_t tail_ = 0;
  alignas(64) std::atomic<bool> sleeping_{false};
  std::mutex sleep_mutex_;
  std::condition_variable woken_;
  std::atomic<bool> gone_{false};
  std::array<Slot, N> slots_;
};

}  // namespace tw::log
