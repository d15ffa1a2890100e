#include "core/action/vars/cmd_literal.h"

#include <algorithm>

namespace tw::vars {

namespace {

// A variable name is the text between two '%', quotes or not. One that ends
// just after a '^' or starts with '^' or '"' is never defined, so every '%'
// of a value gets such a neighbour on each side.
constexpr std::string_view kSpecial = "^&|<>()%!\"";
// Escaping one of these would join the words it separates.
constexpr std::string_view kDelimiters = " \t,;=";

bool special(char c) {
  return kSpecial.find(c) != std::string_view::npos;
}

// What the caret pass of delayed expansion turns back into `value`: it runs
// on every word that holds a '!', inside quotes as well.
std::string for_delayed_expansion(std::string_view value) {
  std::string out;
  out.reserve(value.size() + value.size() / 4);
  for (char c : value) {
    if (c == '!' || c == '^') out += '^';
    out += c;
  }
  return out;
}

std::string outside_quotes(std::string_view value) {
  std::string out;
  out.reserve(value.size() + value.size() / 4);
  bool after_percent = false;
  for (char c : value) {
    if (special(c) || (after_percent && kDelimiters.find(c) == std::string_view::npos)) {
      out += '^';
    }
    out += c;
    after_percent = c == '%';
  }
  return out;
}

std::string inside_quotes(std::string_view value) {
  std::string out;
  out.reserve(value.size() + value.size() / 4);
  for (char c : value) {
    if (c == '%') {
      out += "\"^%\"";
    } else if (c != '"') {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string cmd_literal(std::string_view value, CmdPlace place) {
  std::string text(value);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (place.delayed_expansion) text = for_delayed_expansion(text);
  return place.inside_quotes ? inside_quotes(text) : outside_quotes(text);
}

bool inside_double_quotes(std::string_view script_before) {
  return std::count(script_before.begin(), script_before.end(), '"') % 2 == 1;
}

}  // namespace tw::vars
