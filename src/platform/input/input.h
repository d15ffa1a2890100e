// Input state and injection: key state, the cursor, mouse capture, the last
// input tick, and send_input, which comes back through the hook chains later
// with the injected flag and the record's extra-info value.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::platform {

// Sends one record. The hooks see it later on their own threads, and the key
// state and cursor take it once they let it through (at once when no hook
// is installed). Fails when the system blocks it. Safe from any thread.
[[nodiscard]] Result<void> send_input(const InputRecord& record);
// Sends the records as one unbroken series (no other input comes between
// them) and returns how many the system inserted: fewer when it blocks the
// rest, which are then dropped. Safe from any thread.
[[nodiscard]] Result<std::uint32_t> send_input(std::span<const InputRecord> records);

// The scan code of a virtual key in the US layout (MAPVK_VK_TO_VSC); 0 for
// keys without one.
std::uint32_t map_virtual_key_to_scan(std::uint32_t vk);

// Whether the virtual key (mouse buttons 1, 2, 4, 5, 6 too) is down now.
bool key_down(std::uint32_t vk);
// Whether a toggle key (Caps Lock, Num Lock, …) is on.
bool key_toggled(std::uint32_t vk);

PointI cursor_pos();
void set_cursor_pos(PointI p);
// Shows one of the system's cursors (for WM_SETCURSOR); errors are ignored.
void set_cursor(CursorShape shape);

// Routes mouse messages to a window of the calling thread. The window that
// loses the capture to another, or by release_capture, is sent
// kWmCaptureChanged first.
void set_capture(Window w);
void release_capture();

// A touch or pen pointer as the pointer message being handled saw it.
inline constexpr std::uint32_t kPointerFlagInContact = 0x0004;
inline constexpr std::uint32_t kPointerFlagCanceled = 0x8000;
struct PointerInfo {
  std::uint32_t id = 0;
  std::uint32_t flags = 0;          // kPointerFlag*
  PointI pixel_location{};          // screen pixels
  std::uint32_t time = 0;           // tick count
  std::uint32_t history_count = 1;  // the frames it coalesces, this one included
  friend bool operator==(const PointerInfo&, const PointerInfo&) = default;
};
// The pointer's state for the message being handled; none when it cannot be
// read (an unknown id, or no such input on this system).
[[nodiscard]] std::optional<PointerInfo> pointer_info(std::uint32_t pointer_id);
// The frames that message coalesces, newest first (as many as its
// history_count); none when they cannot be read.
[[nodiscard]] std::optional<std::vector<PointerInfo>> pointer_info_history(std::uint32_t pointer_id,
                                                                           std::uint32_t count);

// The tick count of the last physical or injected input.
[[nodiscard]] Result<std::uint32_t> last_input_tick();

// Installs a low-level hook for the calling thread (it runs in its pump),
// ahead of the hooks already there.
[[nodiscard]] Result<Hook> set_hook(HookKind kind, HookProc proc);
// Removes a hook; false when it is not installed.
bool unhook(Hook h);
// Passes the event on: the hooks after this one run when this one returns 0.
// A procedure that takes 300 ms or more is skipped (its event goes on as
// passed) and its hook removed without notice, as the system does.
LResult call_next_hook(int code, WParam wparam, LParam lparam);

// Tells the backend what the engine may swallow next beyond its trigger
// buttons (a backend that must grab input to swallow it grabs this much).
// The simulation records it for tests and otherwise ignores it.
void input_interest(InputInterest interest);

}  // namespace tw::platform
