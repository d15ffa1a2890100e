/*
 * Stands in for the console attach by counting the call in the live desktop's logs and appending
 * this process's pid to the record file.
 */
#include "platform/console/console.h"

#include <unistd.h>

#include <fstream>
#include <mutex>

#include "platform/detail/state.h"
#include "platform/sim_folder/sim_folder.h"

namespace tw::platform {

SysResult<void> attach_parent_console() {
  std::optional<std::uint32_t> failure;
  if (detail::State* s = detail::live_state()) {
    std::lock_guard lock(s->mutex);
    ++s->logs.console_attaches;
    failure = detail::take_code_failure(*s, sim::Api::kAttachConsole);
  }
  if (auto folder = explicit_simulation_folder()) {
    std::ofstream out(*folder / kConsoleRecordFileName, std::ios::app);
    out << ::getpid() << '\n';
  }
  // Returned last, so a failed attach is recorded too.
  if (failure) return sys_fail(*failure);
  return {};
}

}  // namespace tw::platform
