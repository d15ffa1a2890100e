// The system's part of finding helper programs (helper_programs_posix.cpp,
// helper_programs_win32.cpp); helper_programs.h holds the rules over it.
#pragma once

#include <filesystem>
#include <optional>

#include "core/os/location/environment.h"

namespace tw::settings::detail {

// Whether a window can be shown at all: Linux needs DISPLAY or
// WAYLAND_DISPLAY; Windows always can.
bool can_show_windows(const location::EnvLookup& env);
// The system's Chromium-based browser; none when it has none.
std::optional<std::filesystem::path> system_browser(const location::EnvLookup& env);

}  // namespace tw::settings::detail
