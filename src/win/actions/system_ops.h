// Actions on the system rather than on text or keys: window operations on
// the target, the sleep request, and the starter of a snip session. Action
// worker threads; none waits on another program's message loop.
#pragma once

#include <optional>
#include <string>

#include "core/action/vars/expand.h"
#include "core/base/error/error.h"
#include "core/config/config/action.h"
#include "platform/types/types.h"
#include "win/actions/snip_request.h"

namespace tw::win {

// Maximises or restores, minimises, asks to close (posted, not waited for)
// or pins and unpins `window`. What the window makes of it is not reported.
void window_op(platform::Window window, config::WindowOpKind op);

// Puts the machine to sleep with the shutdown privilege enabled for the
// request, restored afterwards; returns once the machine has woken. Two
// requests run one after the other. Errors are one-line English texts.
[[nodiscard]] Result<void> system_sleep();

// Starts the "snip" thread unless a session runs (then the request is
// dropped and this succeeds). Fails when the thread cannot start.
[[nodiscard]] Result<void> start_snip_session(SnipRequest request);

// The gesture's bounding box from TW_GESTURE_LEFT/TOP/RIGHT/BOTTOM, corners
// in any order, both edges included; none unless all four read as numbers.
std::optional<snip::Rect> gesture_box(const vars::Variables& variables);

}  // namespace tw::win
