// The file dialogs of a settings program that is not under test: zenity's
// when it is installed (started from an argument vector, its answer read
// from its output), else the system's own (on Linux the simulated desktop
// answers them).
#pragma once

#include "core/os/location/environment.h"
#include "settings/shell/in_process_shell.h"

namespace tw::settings {

DialogRunner native_dialogs(const location::EnvLookup& env);

}  // namespace tw::settings
