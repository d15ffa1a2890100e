// The snip session's thread body as the snip starter runs it; replaced by
// the snip session of src/win/snip when it lands. Until then a session ends
// at once.
#pragma once

#include "win/actions/snip_request.h"

namespace tw::win {

// The body of the snip session thread; it clears the session flag when it
// ends: at once.
void snip_session_body(SnipRequest request);

}  // namespace tw::win
