// Gives the calling thread's name to the system, for debuggers and crash
// tools (system_name_posix.cpp, system_name_win32.cpp).
#pragma once

#include <string_view>

namespace tw::detail {

// Best effort: a system without thread names ignores it.
void set_system_thread_name(std::string_view name);

}  // namespace tw::detail
