// The capture window: a full-screen topmost window over the frozen screen
// whose messages drive the editor, and the loop that runs until the editor
// asks to end and then carries out the chosen action.
#pragma once

#include "core/base/error/error.h"
#include "platform/types/types.h"
#include "win/actions/snip_request.h"
#include "win/snip/session_capture.h"

namespace tw::win {

// Opens the window on the frozen screen, runs its loop, carries out the
// pending action through `exits` and closes it. Fails with "Create
// screenshot window: …" or "Create screen buffer".
[[nodiscard]] Result<void> run_capture_window(const SnipRequest& request, CaptureSetup setup,
                                              const SessionExits& exits);

// The window's parts without its loop, for callers that deliver its
// messages themselves: opens it hidden with the editor's state in this
// thread's slot and the first frame drawn (failing as run_capture_window
// does), and destroys it with the state.
[[nodiscard]] Result<platform::Window> open_capture_window(const SnipRequest& request,
                                                           CaptureSetup setup);
void close_capture_window(platform::Window w);

// The window procedure of the capture window: a message finds the editor
// state lent to another (sent while a handler runs) or missing, and gets
// the default handling.
platform::LResult snip_window_proc(platform::Window w, std::uint32_t message,
                                   platform::WParam wparam, platform::LParam lparam);

}  // namespace tw::win
