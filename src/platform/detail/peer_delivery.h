// Messages that arrive from another process (platform/bridge) and enter a
// window's queue as the system's own posts and sends would, with the
// sender's process id. Private to the platform module.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform::detail {

// Queues a posted message for one of this process's windows. kNotFound for
// no such window, kUnsupported when no desktop is live.
[[nodiscard]] Result<void> post_from_peer(Window w, std::uint32_t message, WParam wparam,
                                          LParam lparam, std::uint32_t sender_pid);

// Queues a sent message; `reply` gets the procedure's result on the window's
// thread once it has run. Never waits. kIo at once when `abort_if_hung` and
// the window's thread has not pumped for 5 seconds.
[[nodiscard]] Result<void> send_from_peer(Window w, std::uint32_t message, WParam wparam,
                                          LParam lparam, std::uint32_t sender_pid,
                                          bool abort_if_hung, std::function<void(LResult)> reply);

// Lists a process of another program of this user in the desktop's process
// table while it talks to us, so that questions about a sender (its image
// path) have answers: `image_path` none means this program's executable.
// False when the table has the process already (that record stays).
bool add_peer_process(std::uint32_t pid, std::optional<std::string> image_path);
// Drops a process that add_peer_process listed; nothing for others.
void remove_peer_process(std::uint32_t pid);

}  // namespace tw::platform::detail
