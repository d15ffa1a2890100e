// Window states and placement: the show state (normal, minimised,
// maximised), show commands, Z-order bands through set_window_pos, the class
// lookup of FindWindow and the focused window of a thread. The special
// handles HWND_TOPMOST, HWND_NOTOPMOST and HWND_BROADCAST live here too.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

// Show commands (ShowWindow) and the placement's show states.
inline constexpr std::uint32_t kSwShowNormal = 1;
inline constexpr std::uint32_t kSwShowMinimized = 2;
inline constexpr std::uint32_t kSwShowMaximized = 3;
// Shows the window, restoring a minimised one, without activating it.
inline constexpr std::uint32_t kSwShowNoActivate = 4;
inline constexpr std::uint32_t kSwMinimize = 6;
inline constexpr std::uint32_t kSwRestore = 9;

// set_window_pos flags.
inline constexpr std::uint32_t kSwpNoSize = 0x0001;
inline constexpr std::uint32_t kSwpNoMove = 0x0002;
inline constexpr std::uint32_t kSwpNoZOrder = 0x0004;
inline constexpr std::uint32_t kSwpNoActivate = 0x0010;

// Special handles: the Z-order bands of set_window_pos, the broadcast
// target of post_message, and the owner that makes create_window's window
// message-only (never enumerated, never shown).
inline constexpr Window kHwndTopmost{~std::uint64_t{0}};
inline constexpr Window kHwndNoTopmost{~std::uint64_t{1}};
inline constexpr Window kHwndBroadcast{0xFFFF};
inline constexpr Window kHwndMessage{~std::uint64_t{2}};

struct WindowPlacement {
  std::uint32_t show_cmd = kSwShowNormal;  // kSwShowNormal, kSwShowMinimized, kSwShowMaximized
};
// The window's placement; kNotFound for no window.
[[nodiscard]] Result<WindowPlacement> window_placement(Window w);
// Whether the window is minimised.
bool is_iconic(Window w);
// Gives the window a show command; whether it was visible before (false
// for no window).
bool show_window_command(Window w, std::uint32_t command);

// Moves the window in the Z order after `insert_after` (a window or one of
// the bands) and to (x, y, cx, cy) unless the flags keep them. The topmost
// bands set or clear kWsExTopmost.
[[nodiscard]] Result<void> set_window_pos(Window w, Window insert_after, std::int32_t x,
                                          std::int32_t y, std::int32_t cx, std::int32_t cy,
                                          std::uint32_t flags);

// The first top-level window of the class (any visibility), as FindWindow
// with no title; 0 when none.
Window find_window(std::string_view class_name);

// The focused window of thread `tid` (GetGUIThreadInfo); 0 when the thread
// has no focus, an error when its information cannot be read (an unknown
// thread).
[[nodiscard]] Result<Window> thread_focus_window(std::uint32_t tid);

}  // namespace tw::platform
