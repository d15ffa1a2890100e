// The input method of one of our windows: attached while text is typed
// into it, detached otherwise, and its composition and candidate windows
// placed at the caret.
#pragma once

#include "platform/types/types.h"

namespace tw::platform {

// Gives the window the default input method context, or none (typed keys
// then arrive as plain characters). Errors are ignored.
void attach_ime(Window w, bool attached);

// Puts the composition window at `composition` and the candidate list at
// `candidates`, both in client coordinates; false when the window has no
// input method context.
bool place_ime(Window w, PointI composition, PointI candidates);

}  // namespace tw::platform
