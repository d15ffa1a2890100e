// A bounded ring of preallocated slots for many producers and one consumer:
// `try_push` never waits (a full ring refuses), the consumer sleeps on an
// atomic until a value arrives.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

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
          signal_.fetch_add(1, std::memory_order_release);
          signal_.notify_one();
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

  // Consumer only: waits for the oldest value and moves it into `out`.
  void pop_wait(T& out) {
    for (;;) {
      const std::uint32_t seen = signal_.load(std::memory_order_acquire);
      if (try_pop(out)) return;
      signal_.wait(seen, std::memory_order_acquire);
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

  alignas(64) std::atomic<std::size_t> head_{0};
  alignas(64) std::size_t tail_ = 0;
  alignas(64) std::atomic<std::uint32_t> signal_{0};
  std::atomic<bool> gone_{false};
  std::array<Slot, N> slots_;
};

}  // namespace tw::log
