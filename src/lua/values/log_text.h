// The text that tw.log writes for its values: joined with blanks, or, when
// the first of two or more values is a string, that string as a template
// with %s, %d, %f and %q directives.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <lua.hpp>

namespace tw::lua {

struct NilValue {
  friend bool operator==(NilValue, NilValue) = default;
};
// A table, function, thread, userdata or error value, by its kind's name.
struct OtherValue {
  std::string kind;
  friend bool operator==(const OtherValue&, const OtherValue&) = default;
};
// A Lua value as log text sees it; strings are bytes.
using LogValue = std::variant<NilValue, bool, std::int64_t, double, std::string, OtherValue>;

std::string format_log_values(std::span<const LogValue> values);

// The values at stack positions first..last.
std::vector<LogValue> log_values(lua_State* state, int first, int last);

// The shortest decimal that reads back as `value`, never with an exponent:
// 2.0 gives "2", 0.1 "0.1"; "NaN", "inf", "-inf".
std::string shortest_decimal(double value);

}  // namespace tw::lua
