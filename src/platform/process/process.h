// Processes and the session around them: the own process, image paths,
// token elevation, the process snapshot, environment variables and preferred
// UI languages, and program starts (recorded by the simulation, not run).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"

namespace tw::platform {

std::uint32_t current_process_id();
// The arguments this process was started with, after the program's own
// path, as UTF-8: on Windows from the system's UTF-16 command line (main's
// `argv` there is in the code page, which loses what it cannot spell),
// else `argv` itself.
std::vector<std::string> process_arguments(int argc, char** argv);
// The full path of this program's executable.
std::string current_exe_path();

// The full image path of a process; kNotFound when it does not exist, kIo
// when access is denied (protected processes).
[[nodiscard]] Result<std::string> process_image_path(std::uint32_t pid);
// Whether the process's token is elevated; an error when it cannot be read.
[[nodiscard]] Result<bool> process_elevated(std::uint32_t pid);
// Whether a process with this id has not ended: one in the desktop's table,
// or a live process of the system (the simulation shares the system's ids
// with the processes it does not model); false for 0.
bool process_running(std::uint32_t pid);

// Whether this process runs elevated: its token is read once, on first use,
// and the answer kept for the run (the simulation: for the Desktop's life);
// a token that cannot be read counts as not elevated.
bool own_process_elevated();

struct ProcessEntry {
  std::uint32_t pid = 0;
  std::string exe_file{};  // the image's file name, cut at 260 UTF-16 units
};
std::vector<ProcessEntry> process_snapshot();

std::optional<std::string> environment_variable(std::string_view name);
// ExpandEnvironmentStrings: `text` with every %NAME% of a set variable (the
// name without regard to case) replaced by its value and the others kept,
// written with a zero unit into `buffer` when it fits there. Returns the
// units the result needs, its zero included; 0 on failure.
std::uint32_t expand_environment_strings(const std::u16string& text, std::span<char16_t> buffer);
// The user's preferred UI languages as BCP 47 tags, most preferred first.
std::vector<std::string> preferred_ui_languages();

inline constexpr std::uint32_t kCreateNoWindow = 0x08000000;
inline constexpr std::uint32_t kShowHide = 0;
inline constexpr std::uint32_t kShowNormal = 1;

struct ProcessStart {
  std::string application{};  // empty: the command line's first word
  std::string command_line{};
  std::uint32_t creation_flags = 0;
  std::uint32_t show_window = kShowNormal;
  std::uint32_t parent_pid = 0;  // 0: this process; else start under it
};
// Starts a program; returns the new process id.
[[nodiscard]] Result<std::uint32_t> create_process(const ProcessStart& start);

// Opens a file, program or URL with the shell's verb.
[[nodiscard]] Result<void> shell_execute(std::string_view verb, std::string_view file,
                                         std::string_view parameters, std::uint32_t show);

}  // namespace tw::platform
