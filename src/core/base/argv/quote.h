// Quoting program arguments for a Windows command line so that the
// standard splitter (CommandLineToArgvW rules) gives each one back unchanged.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tw::argv {

// `arg` as it must stand on a command line: unchanged when it is not empty and
// has no blank or quotation mark, else quoted with its backslashes and
// quotation marks escaped.
std::string quote_argument(std::string_view arg);
// `arg` as it must stand between quotation marks already on the line:
// its quotation marks escaped, and the backslashes before them and before
// the closing mark doubled, so it stays one stretch of literal text.
std::string escape_inside_quotes(std::string_view arg);
// The arguments quoted and joined with single spaces.
std::string join_arguments(std::span<const std::string> args);

}  // namespace tw::argv
