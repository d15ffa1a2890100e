// The console of the process that started this one, for a program of the
// GUI subsystem that prints answers to a command. The simulation records
// every attach instead of attaching: in the desktop's logs
// (Logs::console_attaches) and, when a simulation folder is named, as one
// line "<pid>" per call in its file console-attach.log.
#pragma once

#include <string_view>

#include "platform/types/system_error.h"

namespace tw::platform {

inline constexpr std::string_view kConsoleRecordFileName = "console-attach.log";

// Attaches to the parent process's console (AttachConsole): standard
// streams the parent did not hand over write to that console from now on,
// in UTF-8. The system's code when there is none or one is attached
// already. The simulation's standard streams are inherited already, so it
// only records the call.
[[nodiscard]] SysResult<void> attach_parent_console();

}  // namespace tw::platform
