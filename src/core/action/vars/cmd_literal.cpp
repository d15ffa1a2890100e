#include "core/action/vars/cmd_literal.h"

#include <algorithm>

namespace tw::vars {

std::string cmd_literal(std::string_view value, bool inside_quotes) {
  constexpr std::string_view kSpecial = "^&|<>()%!\"";
  std::string out;
  out.reserve(value.size() + value.size() / 4);
  for (char c : value) {
    if (c == '\r' || c == '\n') {
      out += ' ';
    } else if (inside_quotes) {
      if (c != '"') out += c;
    } else {
      if (kSpecial.find(c) != std::string_view::npos) out += '^';
      out += c;
    }
  }
  return out;
}

bool inside_double_quotes(std::string_view script_before) {
  return std::count(script_before.begin(), script_before.end(), '"') % 2 == 1;
}

}  // namespace tw::vars
