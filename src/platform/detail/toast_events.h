// The test control's side of the toast service: firing a toast's events as
// the system would, on a thread of its own. Private to the platform module.
#pragma once

#include <cstdint>
#include <string>

#include "platform/detail/state.h"
#include "platform/toast/toast.h"

namespace tw::platform::detail {

// Runs the toast's Activated handler with `arguments` on another thread and
// waits for it; false when the program has released the toast.
bool fire_toast_activated(State& s, std::uint64_t toast, std::string arguments);
// Likewise for Dismissed; the toast leaves the screen.
bool fire_toast_dismissed(State& s, std::uint64_t toast, ToastDismissReason reason);

// Cuts the desktop's toasts loose before it goes away: a toast released
// later records nothing.
void detach_toasts(State& s);

}  // namespace tw::platform::detail
