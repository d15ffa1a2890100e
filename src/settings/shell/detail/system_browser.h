// The system's part of finding helper programs (helper_programs_posix.cpp,
// helper_programs_win32.cpp); helper_programs.h holds the rules over it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/base/error/error.h"
#include "core/os/location/environment.h"
#include "settings/shell/helper_programs.h"

namespace tw::settings::detail {

// What separates PATH's folders.
extern const char kPathListSeparator;
// Whether a program name is a path rather than a name to look up.
bool names_a_path(std::string_view name);
// `file` as a program that can be started (on Windows also with ".exe"
// added to a name without an extension); none when it is not one.
std::optional<std::filesystem::path> runnable(const std::filesystem::path& file);

// Whether a window can be shown at all: Linux needs DISPLAY or
// WAYLAND_DISPLAY; Windows always can.
bool can_show_windows(const location::EnvLookup& env);
// The folder for the page's redirect file, which holds the secret: Linux's
// private bridge folder (made 0700, or checked); on Windows `profile`, which
// the user's own folder rights cover.
Result<std::filesystem::path> redirect_folder(const location::EnvLookup& env,
                                              const std::filesystem::path& profile);
// The system's Chromium-based browser, else Windows' default browser; none
// (Linux without chromium) when there is no browser to use.
std::optional<PageBrowser> system_browser(const location::EnvLookup& env);

}  // namespace tw::settings::detail
