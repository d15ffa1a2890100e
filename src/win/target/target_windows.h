// Which window a gesture is aimed at: the record of the window under a point
// or in the foreground, the fullscreen judgement, the desktop and shell
// classes; and the process and window lists that actions and pickers use.
// Stateless, any thread; system failures become none, false or empty.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/gesture/target/target_window.h"
#include "core/gesture/zones/edge_zones.h"
#include "platform/types/types.h"

namespace tw::win {

TargetWindow window_at_point_record(std::int32_t x, std::int32_t y);
std::optional<TargetWindow> foreground_record();
// The foreground window itself (no root step) when it is fullscreen.
std::optional<TargetWindow> fullscreen_foreground_record();
// A window without a full caption covering its monitor; never the desktop
// or the shell.
bool is_fullscreen_window(platform::Window w);
// The shell's own window classes, compared exactly.
bool is_shell_class(std::string_view window_class);

// The full image path of a process; none when it cannot be read.
std::optional<std::string> process_image_path(std::uint32_t pid);
// The FileDescription of an executable's version resource without trailing
// NULs and surrounding white space; none when it has none or it is empty.
std::optional<std::string> file_description(std::string_view path);
// Processes whose executable file name is `name` (ASCII case ignored).
std::vector<std::uint32_t> process_ids_by_name(std::string_view name);
std::optional<std::string> image_path_by_name(std::string_view name);
// This program's file name; "tracewhirl.exe" when it cannot be had.
std::string own_exe_name();
// The settings program's file name.
inline constexpr std::string_view kSettingsExeName = "tracewhirl-settings.exe";
// Posts a close to each titled, unowned top-level window of program `name`
// in another process; returns how many were asked.
std::size_t close_windows_by_name(std::string_view name);

struct TitledWindow {
  platform::Window window;
  std::string title;
};
// Visible top-level windows in Z order with their titles.
std::vector<TitledWindow> list_titled_windows();
std::optional<platform::Window> find_program_window(const std::vector<TitledWindow>& list,
                                                    std::string_view exe);
// With a separator in `exe`: the whole path (either slash, ASCII case
// ignored); else the path's file name.
bool exe_matches_path(std::string_view exe, std::string_view program_path);

struct ProgramWindow {
  std::string program_path;
  std::string title;
};
// One entry per program, its first window in Z order, for the window picker.
std::vector<ProgramWindow> list_program_windows();

using TextMatcher = std::function<bool(std::string_view)>;
std::optional<platform::Window> find_window_by_pattern(const TextMatcher& window_class,
                                                       const TextMatcher& title);
// (title, window) of at most 32 matching windows.
std::vector<std::pair<std::string, platform::Window>> list_windows_by_pattern(
    const TextMatcher& window_class, const TextMatcher& title);

// Every monitor's rectangle, in enumeration order.
std::vector<zones::Rect> monitor_rects();

}  // namespace tw::win
