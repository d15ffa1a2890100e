// The snip session: the body of the "snip" thread that start_snip_session
// spawns. It freezes the screen, then either takes the gesture's area at
// once (mode 2) or hands the frozen screen to the capture window.
#pragma once

#include "core/base/error/error.h"
#include "win/actions/snip_request.h"
#include "win/snip/session_capture.h"

namespace tw::win {

// Runs the session; a failure is logged ("自定义截图失败：…") and shown as
// `snip.failed` for 2400 ms. The session flag is cleared last, whatever
// happened.
void snip_thread_main(SnipRequest request);

// One session with these exits: the frozen screen, the monitors and
// windows, then the direct mode or the capture window.
[[nodiscard]] Result<void> run_snip_session(const SnipRequest& request, const SessionExits& exits);

}  // namespace tw::win
