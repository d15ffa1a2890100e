// The texts the command line prints for outcomes its arguments decide alone
// (help, unknown command, missing argument, unreadable input file), in the
// active language. Commands that do work print their own results.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/shell/cli/command.h"

namespace tw::cli {

// What a command writes to stdout and stderr, and its exit code.
struct Reply {
  std::string out;
  std::string err;
  int exit_code = kExitOk;
  friend bool operator==(const Reply&, const Reply&) = default;
};

// `cli.help` with the program version, newline-terminated.
std::string help_text();

// The reply of help, an unknown command, a missing argument and "do nothing";
// nothing for the commands that must run to know their outcome.
std::optional<Reply> immediate_reply(const Command& command);

// `error.read_file` for `path` as the user typed it and the system's error
// text, on stderr with exit 1.
Reply read_error_reply(std::string_view path, std::string_view error_text);

}  // namespace tw::cli
