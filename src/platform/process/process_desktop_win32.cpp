#include "platform/process/process_desktop.h"

namespace tw::platform {

Result<void> open_process_desktop() {
  return {};
}

}  // namespace tw::platform
