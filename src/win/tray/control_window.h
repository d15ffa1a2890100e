// The hidden control window "TracewhirlTray" of the engine thread: it owns
// the tray icon, the pause hotkey and the timers, and other processes find
// the engine through it. Engine thread only, except the lookups.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/types/types.h"

namespace tw::win {

inline constexpr std::string_view kControlWindowClass = "TracewhirlTray";

// Creates the control window (and, with `show_tray`, the tray icon) and
// keeps the configuration path; false when the window cannot be made.
bool create_control_window(bool show_tray, std::string_view pause_hotkey,
                           std::optional<std::filesystem::path> config_path);
// Deletes the tray icon and its images when the control window was made.
void remove_tray_icon(bool created);
// The configuration path the control window keeps.
std::optional<std::filesystem::path> stored_config_path();
// This thread's control window; 0 when none was made.
platform::Window control_window();
// Re-sends the tray icon and tip for the language and pause state. Until the
// tray icon lands: nothing to refresh.
void refresh_tray_icon();

}  // namespace tw::win
