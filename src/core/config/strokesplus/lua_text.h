// Texts placed in the Lua scripts the other tool's importer writes.
#pragma once

#include <string>
#include <string_view>

namespace tw::strokesplus {

// `text` as a double-quoted Lua string literal: a double quote, backslash,
// line feed and carriage return escaped (backslash and the quote, itself,
// n, r), every other byte as is, so Lua reads back the same bytes.
std::string quote_lua_string(std::string_view text);

}  // namespace tw::strokesplus
