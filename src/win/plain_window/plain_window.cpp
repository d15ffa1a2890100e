/*
 * Forwards every message unchanged to the platform's default window procedure and returns its
 * result, keeping no state.
 */
#include "win/plain_window/plain_window.h"

#include "platform/window/window.h"

namespace tw::win {

platform::LResult plain_window_proc(platform::Window w, std::uint32_t message,
                                    platform::WParam wparam, platform::LParam lparam) {
  return platform::default_window_proc(w, message, wparam, lparam);
}

}  // namespace tw::win
