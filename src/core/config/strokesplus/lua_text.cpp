/*
 * Escapes byte by byte in one pass, so an added backslash is never escaped again. A raw line break
 * would leave the Lua literal unfinished.
 */
#include "core/config/strokesplus/lua_text.h"

namespace tw::strokesplus {

std::string quote_lua_string(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

}  // namespace tw::strokesplus
