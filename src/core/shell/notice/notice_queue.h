// Notices: short messages for the user that any thread raises and the
// engine's tick shows as the overlay label. The process-wide queue exists
// before the engine and outlives it; only the newest queued notice is shown.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tw {

struct Notice {
  std::string text;  // UTF-8
  // The display duration as whole seconds and the nanoseconds beyond them.
  std::uint64_t seconds = 0;
  std::uint32_t nanoseconds = 0;

  static Notice from_ms(std::string text, std::uint64_t ms);
  // The duration, saturated at the largest one the steady clock can add.
  std::chrono::nanoseconds duration() const;
};

// A first-in first-out queue without a bound, under its own mutex.
class NoticeQueue {
 public:
  void push(Notice notice);
  // Removes every queued notice and returns the last one appended; the
  // others are discarded unread. Nothing when the queue was empty.
  std::optional<Notice> take_newest();

 private:
  std::mutex mutex_;
  std::vector<Notice> notices_;
};

// The process's queue.
NoticeQueue& notice_queue();

// Appends a notice of `text` shown for `ms` milliseconds. Any thread, before
// or after the engine exists.
void queue_notice(std::string text, std::uint64_t ms);

}  // namespace tw
