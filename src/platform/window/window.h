// Windows of the desktop: creating our own, and querying any window's class,
// title, owner, process, styles, rectangle, visibility, Z order and
// properties; the window at a point, the desktop, shell and foreground window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

struct WindowParams {
  std::string class_name{};
  std::string title{};
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  RectI rect{};
  Window owner{};  // kHwndMessage: a message-only window
  bool visible = false;
  WindowProc proc{};  // called on the creating thread
  // kCs* styles of the class, which the first window of the class name fixes.
  std::uint32_t class_style = 0;
};

// Creates a window owned by the calling thread, on top of the Z order. The
// procedure gets kWmNcCreate and kWmCreate before this returns, and refuses
// the window (kIo) by answering them as default_window_proc does not; an
// empty procedure is default_window_proc.
[[nodiscard]] Result<Window> create_window(WindowParams params);
// Destroys a window of the calling thread; false when it is not one.
bool destroy_window(Window w);

// The system's handling of a message a window procedure leaves to it:
// kWmNcCreate accepts the window (1), kWmClose destroys it; the
// simulation answers every other message 0. Every procedure passes the
// messages it does not handle on to it.
LResult default_window_proc(Window w, std::uint32_t message, WParam wparam, LParam lparam);

// Puts a top-level window of ours back on top of the Z order, as a topmost
// window re-asserts its place; false when it is not one.
bool raise_window(Window w);

// The kCs* styles of the window's class; none for no window.
std::optional<std::uint32_t> class_style(Window w);

bool is_window(Window w);
bool is_window_visible(Window w);
void show_window(Window w, bool visible);

// The class name, cut at `max_units` UTF-16 units; none for no window.
std::optional<std::string> class_name(Window w, std::size_t max_units = 256);
// The title, cut at `max_units` UTF-16 units; none for no window.
std::optional<std::string> window_text(Window w, std::size_t max_units = 512);
std::optional<RectI> window_rect(Window w);
// The visible frame inside the window rectangle (the extended frame
// bounds); none when they cannot be read.
std::optional<RectI> extended_frame_bounds(Window w);
// Whether the desktop window manager keeps the window out of sight
// (another virtual desktop, a suspended app); false when it cannot say.
bool is_cloaked(Window w);
std::optional<std::uint32_t> window_style(Window w);
std::optional<std::uint32_t> window_ex_style(Window w);
// Replaces the extended style of a window of ours (kWsExTransparent turns
// its click-through on or off); false when it is not one.
bool set_window_ex_style(Window w, std::uint32_t ex_style);
// The owner window (0 when it has none or does not exist).
Window window_owner(Window w);

struct ThreadProcess {
  std::uint32_t tid = 0;
  std::uint32_t pid = 0;
};
std::optional<ThreadProcess> window_thread_process(Window w);

// The deepest visible window under the point; 0 where there is none.
Window window_from_point(PointI p);
// The top-level window that holds `w`; 0 for no window.
Window root_window(Window w);
// The visible and hidden top-level windows, top of the Z order first.
std::vector<Window> top_level_windows();

Window desktop_window();
Window shell_window();  // 0 when no shell runs
Window foreground_window();
bool set_foreground_window(Window w);
// Brings a window of the calling thread to the front with the keyboard
// focus, joining the input of the foreground window's thread for the
// moment, which lets the system allow it; whether it became the foreground.
bool force_foreground(Window w);

// Turns one kind of the system's touch and pen feedback over the window on
// or off (types 1-11); false when the system refuses.
bool set_window_feedback(Window w, std::uint32_t feedback_type, bool enabled);

// Window properties: named integers attached to a window.
bool set_window_prop(Window w, std::string_view name, LParam value);
std::optional<LParam> window_prop(Window w, std::string_view name);

}  // namespace tw::platform
