#include "lua/values/arguments.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "core/base/text/utf8.h"

namespace tw::lua {

namespace {

std::string_view got_name(lua_State* state, int pos) {
  if (lua_isnone(state, pos)) return "no value";
  return luaL_typename(state, pos);
}

}  // namespace

void raise_conversion(lua_State* state, int pos, std::string_view expected) {
  const std::string message = fmt::format("{} expected, got {}", expected, got_name(state, pos));
  luaL_argerror(state, pos, message.c_str());
  std::abort();  // luaL_argerror does not return
}

namespace detail {

void raise_range(lua_State* state, int pos, std::int64_t min, std::int64_t max) {
  const std::string message = fmt::format("integer from {} to {} expected, got {}", min, max,
                                          luaL_tolstring(state, pos, nullptr));
  luaL_argerror(state, pos, message.c_str());
  std::abort();
}

}  // namespace detail

std::string text_arg(lua_State* state, int pos) {
  const int type = lua_type(state, pos);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) raise_conversion(state, pos, "text");
  // A copy, so that a number argument stays a number.
  lua_pushvalue(state, pos);
  std::size_t size = 0;
  const char* data = lua_tolstring(state, -1, &size);
  std::string text(data, size);
  lua_pop(state, 1);
  if (!text::validate_utf8(text)) raise_conversion(state, pos, "UTF-8 text");
  return text;
}

std::optional<std::string> optional_text_arg(lua_State* state, int pos) {
  if (lua_isnoneornil(state, pos)) return std::nullopt;
  return text_arg(state, pos);
}

std::optional<std::int64_t> integer_value(lua_State* state, int index) {
  const int type = lua_type(state, index);
  if (type != LUA_TNUMBER && type != LUA_TSTRING) return std::nullopt;
  if (type == LUA_TSTRING) {
    std::size_t size = 0;
    const char* text = lua_tolstring(state, index, &size);
    // Pushes the number when the whole string reads as one; a zero byte
    // inside would end the numeral early.
    const std::size_t read = lua_stringtonumber(state, text);
    if (read == 0) return std::nullopt;
    if (read != size + 1) {
      lua_pop(state, 1);
      return std::nullopt;
    }
  } else {
    lua_pushvalue(state, index);
  }
  std::optional<std::int64_t> out;
  if (lua_isinteger(state, -1)) {
    out = lua_tointeger(state, -1);
  } else {
    const lua_Number n = lua_tonumber(state, -1);
    // 2^63 itself is out of range; every smaller integral float fits.
    if (std::isfinite(n) && std::floor(n) == n && n >= -9223372036854775808.0 &&
        n < 9223372036854775808.0) {
      out = static_cast<std::int64_t>(n);
    }
  }
  lua_pop(state, 1);
  return out;
}

bool position_arg(lua_State* state, int pos) {
  if (lua_isnoneornil(state, pos)) return false;
  if (!lua_istable(state, pos)) raise_conversion(state, pos, "position table");
  return true;
}

}  // namespace tw::lua
