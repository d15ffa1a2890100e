#include "core/shell/notice/notice_queue.h"

#include <limits>
#include <utility>

namespace tw {

Notice Notice::from_ms(std::string text, std::uint64_t ms) {
  return Notice{std::move(text), ms / 1000, static_cast<std::uint32_t>((ms % 1000) * 1'000'000)};
}

std::chrono::nanoseconds Notice::duration() const {
  // A caller's huge duration must not overflow the deadline: it saturates
  // to a notice that stays up, rather than one that wraps into the past.
  constexpr std::uint64_t kMaxSeconds =
      static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / 1'000'000'000) / 2;
  if (seconds >= kMaxSeconds) return std::chrono::seconds(kMaxSeconds);
  return std::chrono::seconds(seconds) + std::chrono::nanoseconds(nanoseconds);
}

void NoticeQueue::push(Notice notice) {
  std::lock_guard lock(mutex_);
  notices_.push_back(std::move(notice));
}

std::optional<Notice> NoticeQueue::take_newest() {
  std::vector<Notice> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(notices_);
  }
  if (taken.empty()) return std::nullopt;
  return std::move(taken.back());
}

NoticeQueue& notice_queue() {
  static NoticeQueue& queue = *new NoticeQueue;  // never destroyed: late threads may queue
  return queue;
}

void queue_notice(std::string text, std::uint64_t ms) {
  notice_queue().push(Notice::from_ms(std::move(text), ms));
}

}  // namespace tw
