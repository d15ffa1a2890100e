#include "platform/process/process_desktop.h"

#include "platform/fixture/fixture.h"

namespace tw::platform {

// The process's desktop, never destroyed (see the header). A variable any
// file could read, so it is kept and the desktop stays reachable, not leaked.
sim::Desktop* g_process_desktop = nullptr;

Result<void> open_process_desktop() {
  auto desktop = start_process_desktop();
  if (!desktop) return std::unexpected(std::move(desktop.error()));
  g_process_desktop = desktop->release();
  return {};
}

}  // namespace tw::platform
