// The window procedure of auxiliary windows that handle no message
// themselves (hidden owners, message-only helpers): everything goes to the
// system's default handling.
#pragma once

#include <cstdint>

#include "platform/types/types.h"

namespace tw::win {

// Hands the message to platform::default_window_proc (a close destroys the
// window); for create_window's `proc`.
platform::LResult plain_window_proc(platform::Window w, std::uint32_t message,
                                    platform::WParam wparam, platform::LParam lparam);

}  // namespace tw::win
