// The password-field probe as the labs focus tracking uses it: whether the
// element with the keyboard focus in a process takes a password, and
// whether the focus moved since the previous answer. The Windows side
// supplies it through the labs start data (labs never uses win).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tw::labs {

enum class PasswordFocus : std::uint8_t { kNo = 0, kYes = 1, kUndetermined = 2 };

struct FocusProbeReply {
  std::uint64_t token = 0;  // the requester's, echoed
  PasswordFocus password = PasswordFocus::kUndetermined;
  bool focus_changed = false;
  friend bool operator==(const FocusProbeReply&, const FocusProbeReply&) = default;
};

// A running probe; dropping it ends the probe's thread.
class FocusProbe {
 public:
  virtual ~FocusProbe() = default;
  // Asks about the focused element of `process_id` and waits a short while;
  // a missing, late or foreign reply gives kUndetermined with `token`.
  virtual FocusProbeReply ask(std::uint64_t token, std::uint32_t process_id) = 0;
};

// Starts a probe; null when its thread cannot be started.
using StartFocusProbe = std::function<std::unique_ptr<FocusProbe>()>;

}  // namespace tw::labs
