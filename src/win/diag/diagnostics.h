// The report of the "diag" command: whether an engine runs, which other mouse
// tools run, where the log is, the window under the cursor and the windows
// judged fullscreen. Any thread; reads the desktop, changes nothing.
#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::win {

// Mouse and hotkey tools known to fight over the same input, in report order.
inline constexpr std::array<std::string_view, 7> kConflictingTools = {
    "uTools.exe",
    "Quicker.exe",
    "AutoHotkey.exe",
    "AutoHotkey64.exe",
    "XMouseButtonControl.exe",
    "StrokesPlus.net.exe",
    "PowerToys.MouseWithoutBorders.exe",
};

// The names, in their order, of which at least one process runs (executable
// file name compared ignoring ASCII case).
std::vector<std::string> running_conflicting_tools(std::span<const std::string_view> names);

// The report's lines in the active language, each ending in a newline;
// `log_path` is the engine's log file.
std::string diagnostics_report(const std::filesystem::path& log_path);

}  // namespace tw::win
