// The sender a window procedure call reports (message_sender_pid()) when it
// is not this process: the bridge names the process of a request that came
// from another one, for the call it makes next. Windows builds only; private
// to the platform module.
#pragma once

#include <cstdint>
#include <optional>

namespace tw::platform::detail {

// The next procedure call on this thread reports `pid` (0: unknown) as its
// sender.
void set_next_sender_pid(std::uint32_t pid);
// What set_next_sender_pid left for this call, once; none for a message of
// this process.
std::optional<std::uint32_t> take_next_sender_pid();

}  // namespace tw::platform::detail
