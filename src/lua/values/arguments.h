// Reading the arguments of the host functions: text, integers of the width
// an operation takes, flags and optional positions. A missing or
// unconvertible argument raises a script error naming its position and the
// expected kind.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <lua.hpp>

namespace tw::lua {

// A string, or a number as Lua writes it; must be UTF-8.
std::string text_arg(lua_State* state, int pos);
// As text_arg; none for nil or a missing argument.
std::optional<std::string> optional_text_arg(lua_State* state, int pos);

// The value at `index` as a signed 64-bit integer: an integer, a float with
// an integral value in range, or a string that reads as either. Never raises.
std::optional<std::int64_t> integer_value(lua_State* state, int index);

// An integer argument in T's range (at most the signed 64-bit one).
template <std::integral T>
T integer_arg(lua_State* state, int pos);

// Lua truthiness; a missing argument is false.
inline bool flag_arg(lua_State* state, int pos) {
  return lua_toboolean(state, pos) != 0;
}

// Whether the argument is a table; false for nil or none; raises for
// anything else.
bool position_arg(lua_State* state, int pos);

// Raises the conversion error of argument `pos`.
[[noreturn]] void raise_conversion(lua_State* state, int pos, std::string_view expected);

namespace detail {
[[noreturn]] void raise_range(lua_State* state, int pos, std::int64_t min, std::int64_t max);
}  // namespace detail

template <std::integral T>
T integer_arg(lua_State* state, int pos) {
  constexpr std::int64_t kMin = std::numeric_limits<T>::min();
  constexpr std::int64_t kMax = static_cast<std::int64_t>(std::min<std::uint64_t>(
      std::numeric_limits<T>::max(), std::numeric_limits<std::int64_t>::max()));
  const auto value = integer_value(state, pos);
  if (!value) raise_conversion(state, pos, "integer");
  if (*value < kMin || *value > kMax) detail::raise_range(state, pos, kMin, kMax);
  return static_cast<T>(*value);
}

}  // namespace tw::lua
