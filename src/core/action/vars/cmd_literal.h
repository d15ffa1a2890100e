// Quoting of outside text (selection, clipboard, window titles) inserted into
// a cmd.exe command line, so that it reads as literal text and cannot change
// the command. Argument quoting for programs is the platform layer's.
#pragma once

#include <string>
#include <string_view>

namespace tw::vars {

// Makes `value` literal for cmd.exe: CR and LF become spaces; outside double
// quotes a '^' goes before each of ^ & | < > ( ) % ! "; inside them '"' is
// dropped, so the quoted stretch cannot be closed early.
std::string cmd_literal(std::string_view value, bool inside_quotes);

// Whether a reference placed after `script_before` sits inside double
// quotes: an odd number of '"' precedes it.
bool inside_double_quotes(std::string_view script_before);

}  // namespace tw::vars
