// The process-level commands of the tray menu and of other threads: open the
// settings program or the configuration folder, restart (also as
// administrator), quit, and finding the control window of a running engine.
// Every command line quotes each argument, so paths with blanks stay whole.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/error/error.h"
#include "platform/types/types.h"

namespace tw::win {

// The page the settings program opens on.
enum class SettingsPage : std::uint8_t { kMain, kAbout };

// Starts "<exe> settings [<config path>] [--about]"; an error when the
// executable cannot be found (kNotFound) or started. Does not wait for it.
[[nodiscard]] Result<void> open_settings_program(SettingsPage page);
// Opens the stored configuration path's folder in Explorer; nothing without
// a stored path; failures are ignored.
void open_config_folder();
// Starts "<exe> --after-update <pid> 0 [--config <path>]" and logs the
// restart; an error otherwise. The caller quits on success.
[[nodiscard]] Result<void> restart_engine();
// Shell-opens this program with the verb "runas" and the restart arguments;
// on success asks the running engine to quit. Any thread.
void restart_as_admin();
// Closes the windows of other instances and of the settings program, then
// ends this thread's message loop.
void quit_engine();

struct ControlWindowRef {
  platform::Window window{};
  std::uint32_t pid = 0;
};
// The "TracewhirlTray" window of a running engine; none when there is no
// such window or its process id is 0. Any thread.
std::optional<ControlWindowRef> find_control_window();

}  // namespace tw::win
