// The password-field probe: the "labs-uia" thread, which asks UI Automation
// whether the element with the keyboard focus in a process takes a password
// and whether the focus moved since its previous answer, and the channel
// through which the labs focus tracking asks it. Waits go through the
// desktop's clock.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "labs/runtime/focus_probe.h"

namespace tw::win {

inline constexpr std::chrono::milliseconds kFocusProbeReplyLimit{60};

namespace detail {
struct FocusReplySlot;
}

// The probe's end of one reply; a request dropped unanswered ends the wait.
class FocusReplySender {
 public:
  explicit FocusReplySender(std::shared_ptr<detail::FocusReplySlot> slot);
  ~FocusReplySender();
  FocusReplySender(FocusReplySender&&) noexcept = default;
  FocusReplySender& operator=(FocusReplySender&&) noexcept;
  FocusReplySender(const FocusReplySender&) = delete;
  FocusReplySender& operator=(const FocusReplySender&) = delete;

  // Hands the reply over once; false when the requester stopped waiting.
  bool send(const labs::FocusProbeReply& reply);

 private:
  std::shared_ptr<detail::FocusReplySlot> slot_;
};

struct FocusProbeRequest {
  std::uint64_t token = 0;
  std::uint32_t process_id = 0;
  FocusReplySender reply;
};

// Requests in arrival order: any number of requesters, one probe thread.
class FocusProbeChannel {
 public:
  // False once the channel is closed.
  bool send(FocusProbeRequest request);
  // The next request, waiting for one; none once the channel is closed.
  std::optional<FocusProbeRequest> receive();
  // Drops the queued requests; receive and send fail from now on.
  void close();
  bool closed() const;
  // Sends a request and waits at most `limit` for its reply; a missing, late
  // or foreign reply gives kUndetermined with `token`.
  labs::FocusProbeReply ask(std::uint64_t token, std::uint32_t process_id,
                            std::chrono::milliseconds limit = kFocusProbeReplyLimit);

 private:
  mutable std::mutex mutex_;
  std::deque<FocusProbeRequest> queue_;
  bool closed_ = false;
  std::atomic<bool> ready_{false};  // a request is queued or the channel closed
};

// The thread body: answers the channel's requests one at a time until it is
// closed, and closes it when it ends, also when COM or UI Automation cannot
// start, so that later requests find it closed.
void password_focus_probe(FocusProbeChannel& requests);

// Starts the "labs-uia" thread on a channel of its own, for the labs start
// data; null when the thread cannot be started.
std::unique_ptr<labs::FocusProbe> start_password_focus_probe();

}  // namespace tw::win
