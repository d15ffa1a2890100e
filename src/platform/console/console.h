// The console of the process that started this one. The simulation records
// every attach instead of attaching: in the desktop's logs
// (Logs::console_attaches) and, when a simulation folder is named, as one
// line "<pid>" per call in its file console-attach.log.
#pragma once

#include <string_view>

#include "platform/types/system_error.h"

namespace tw::platform {

inline constexpr std::string_view kConsoleRecordFileName = "console-attach.log";

// Attaches to the parent process's console; the standard streams are
// inherited here already, so it only records the call.
[[nodiscard]] SysResult<void> attach_parent_console();

}  // namespace tw::platform
