// Copying or cutting the selection by asking the focused control of the
// foreground window (WM_COPY / WM_CUT) instead of sending keys. Any thread
// but the engine's: it waits up to 300 ms for the control's answer.
#pragma once

namespace tw::win {

// True when the focused control answered and the clipboard changed. Logs
// the outcome once there was a focused control to ask.
bool copy_or_cut_by_message(bool cut);

}  // namespace tw::win
