// The low-level mouse and keyboard hooks of the engine thread: installing and
// removing them, the callbacks and their dispatch to the engine, the health
// check that reinstalls silent hooks, the overlay's screen check and the
// labs input feed. Engine thread only, except where a line says otherwise.
#pragma once

#include <cstdint>

#include "core/base/clock/clock.h"
#include "core/base/error/error.h"
#include "core/gesture/zones/edge_zones.h"
#include "engine/input/input_event.h"
#include "platform/types/types.h"

namespace tw::win {

// Starts the hook state of this thread: the clock the callbacks time
// themselves with, no hooks, no gap seen, no input interest reported.
void begin_hook_thread(Clock& clock);

// Installs the mouse hook, then the keyboard hook. The error's message is
// the translated "cli.hook_mouse_failed" / "cli.hook_kbd_failed" text; a
// failed keyboard hook takes the mouse hook out again.
[[nodiscard]] Result<void> install_hooks();
// Removes installed hooks (mouse first); failures are ignored.
void remove_hooks();
bool hooks_installed();

platform::LResult mouse_hook_proc(int code, platform::WParam wparam, platform::LParam lparam);
platform::LResult keyboard_hook_proc(int code, platform::WParam wparam, platform::LParam lparam);

// Hands one event to the engine and turns its verdict into the hook's
// answer: 1 swallows, anything else passes on. When the engine's state
// changes what it may swallow next, reports it with input_interest. A swallow of an event the
// system cannot stop passes it, logged the first time for each event kind.
platform::LResult dispatch_input_event(const engine::InputEvent& event, bool injected,
                                       bool swallowable, int code, platform::WParam wparam,
                                       platform::LParam lparam);

// Rebuilds the overlay when its bounds differ from `screen`; false when no
// engine was reached (slot taken or empty).
bool sync_overlay_to_screen(const zones::Rect& screen);
// The virtual screen, a width or height below 2 made 1.
zones::Rect virtual_screen_rect();

// Reinstalls the hooks when the system saw input they did not (every 250 ms).
void check_hook_health();

// The tick of the latest callback or installation (process-wide).
std::uint32_t last_hook_event_tick();

// 0 not elevated, 1 elevated, 2 not determined. This program's own answer
// is read once per run: platform::own_process_elevated.
int process_elevation(std::uint32_t pid);

// The labs feed: while labs_running is set, every event the engine does not
// swallow goes to labs::offer_labs_input, stamped on the hook clock; input
// injected by other programs only with allow_injected_input.
// Clears this thread's set of keys the feed has seen held; the labs start
// and stop call it. Engine thread.
void clear_labs_pressed_keys();

}  // namespace tw::win
