#include "win/seams/snip.h"

namespace tw::win {

void snip_session_body(SnipRequest) {
  snip_session_flag().store(false);
}

}  // namespace tw::win
