// Starting programs, documents, URLs and shell commands. Programs start
// without elevation under the shell when this process is elevated. Any
// thread; nothing here waits for the started program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/config/action.h"
#include "platform/types/types.h"

namespace tw::win {

// "SystemRoot" (when set and not empty, else "C:\Windows") joined with `relative`.
std::string system_path(std::string_view relative);

struct StartupInfo {
  bool hidden = false;  // shown as SW_HIDE
};
// Starts `command_line` (with `application` when given); true on success.
bool launch_process(std::optional<std::string> application, std::string command_line,
                    StartupInfo startup = {});
// Starts `program` quoted, with `arguments` after a space when there are any.
bool launch_program(std::string_view program, std::string_view arguments);
// `text` with its %NAME% references expanded by the system's rules (names
// without regard to case, unknown ones kept); unchanged when it cannot be.
std::string expand_environment(std::string_view text);
// The first visible top-level window whose class and title contain a
// match of the given patterns (regular expressions with `regex`, else
// literal texts; case-sensitive). A pattern that does not compile counts
// as absent; with no pattern left there is no window.
std::optional<platform::Window> find_window_matching(const std::optional<std::string>& win_class,
                                                     const std::optional<std::string>& win_title,
                                                     bool regex);
// Restores `window` when minimised and asks for it in the foreground (the
// system may refuse).
void bring_forward(platform::Window window);
// Brings forward the first window whose process is the program `exe` (its
// environment references expanded), restoring it when minimised; false
// when there is none.
bool activate_program_window(std::string_view exe);
// A launch_app action whose variables are expanded: brings a matching open
// window forward as its if_running says, else starts the program (through
// the elevation prompt with `elevate`). A failure is logged only.
void launch_app(const config::LaunchApp& action);
// Opens `file` with the shell's `verb`; see the elevated rule in the .cpp.
bool shell_open(std::string_view verb, std::string_view file, std::string_view parameters);
// Opens a URL in `browser` (the URL quoted as its one argument) when given,
// else with the shell; failures are logged without the URL's user part,
// query or fragment.
void open_url(std::string_view url, std::optional<std::string_view> browser);
// The cmd.exe command line that runs `text`.
std::string shell_command_line(std::string_view text);
// Whether cmd.exe started by run_shell_command expands !NAME!: the
// DelayedExpansion value (REG_DWORD 1 on, 0 off) of its key, the user's over
// the machine's; off when neither has one.
bool shell_delayed_expansion();
// Runs `text` through cmd.exe, hidden; a failure logs the text's length only.
void run_shell_command(std::string_view text);
// A URL reduced to scheme, host and path, for logs.
std::string url_for_log(std::string_view url);

}  // namespace tw::win
