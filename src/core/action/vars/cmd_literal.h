// Quoting of outside text (selection, clipboard, window titles) inserted into
// a cmd.exe command line, so that it reads as literal text and cannot change
// the command. Argument quoting for programs is the platform layer's.
#pragma once

#include <string>
#include <string_view>

namespace tw::vars {

// Where in a cmd.exe command line a value goes.
struct CmdPlace {
  bool inside_quotes = false;      // inside_double_quotes of the text before it
  bool delayed_expansion = false;  // the interpreter expands !NAME! as well
};

// Makes `value` literal for cmd.exe, so that it can neither end the command
// nor name a variable. CR and LF become spaces. Outside double quotes a '^'
// goes before each of ^ & | < > ( ) % ! " and before the character after a
// '%' (unless it separates words). Inside them '"' is dropped, so the quoted stretch cannot be
// closed early, and a '%' becomes "^%" between a closing and a reopening quote. With delayed
// expansion each '!' and '^' first gets a '^' of its own for the second caret pass that comes with
// it, inside quotes too.
std::string cmd_literal(std::string_view value, CmdPlace place);

// Whether a reference placed after `script_before` sits inside double
// quotes: an odd number of '"' precedes it.
bool inside_double_quotes(std::string_view script_before);

}  // namespace tw::vars
