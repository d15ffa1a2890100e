/*
 * Turns Lua stack values into log text in two steps: log_values copies them off the stack into
 * variants, then format_log_values joins them with blanks or fills a template taken from the front
 * string. Both ways end in Writer, a visitor that gives the text of one value. After the copy the
 * Lua state is not needed.
 */
#include "lua/values/log_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "core/base/text/utf8.h"

namespace tw::lua {

namespace {

std::string six_decimals(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return fmt::format("{:.6f}", value);
}

struct Writer {
  // Set for a value that fills a directive: a table then reads Some(table), where joining gives
  // table.
  bool directive = false;
  // Set for %f: integer 2 and double 2.0 both give 2.000000, while strings, booleans and nil are
  // unaffected.
  bool six = false;

  std::string operator()(NilValue) const { return "nil"; }
  std::string operator()(bool b) const { return b ? "true" : "false"; }
  std::string operator()(std::int64_t i) const {
    return six ? six_decimals(static_cast<double>(i)) : std::to_string(i);
  }
  std::string operator()(double d) const { return six ? six_decimals(d) : shortest_decimal(d); }
  std::string operator()(const std::string& s) const { return text::valid_utf8(s); }
  std::string operator()(const OtherValue& o) const {
    return directive ? "Some(" + o.kind + ")" : o.kind;
  }
};

std::string joined(std::span<const LogValue> values) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out.push_back(' ');
    out += std::visit(Writer{}, values[i]);
  }
  return out;
}

// Takes one argument per directive: "%s of %d" with the single argument "x" gives "x of None", and
// arguments left over are not written. 2.5 under %d stays 2.5.
std::string formatted(std::string_view templ, std::span<const LogValue> args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < templ.size(); ++i) {
    const char c = templ[i];
    if (c != '%') {
      out.push_back(c);
      continue;
    }
    if (i + 1 == templ.size()) {
      out.push_back('%');
      break;
    }
    const char d = templ[i + 1];
    if (d == '%') {
      out.push_back('%');
      ++i;
    } else if (d == 's' || d == 'd' || d == 'f' || d == 'q') {
      out += next < args.size() ? std::visit(Writer{true, d == 'f'}, args[next]) : "None";
      ++next;
      ++i;
    } else {
      // The character after it is copied as it comes.
      out.push_back('%');
    }
  }
  return out;
}

}  // namespace

std::string shortest_decimal(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // A double's fixed form is at most 309 digits before the point and 1074
  // after it (5e-324).
  std::array<char, 1100> buffer{};
  // The longest text, that of -5e-324, has 1077 characters with sign, zero and point, so it fits
  // and the error code needs no check.
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

std::string format_log_values(std::span<const LogValue> values) {
  const auto* templ = values.empty() ? nullptr : std::get_if<std::string>(&values.front());
  // A lone string is no template: "100%%" by itself keeps both signs.
  if (values.size() < 2 || templ == nullptr) return joined(values);
  return formatted(text::valid_utf8(*templ), values.subspan(1));
}

std::vector<LogValue> log_values(lua_State* state, int first, int last) {
  std::vector<LogValue> out;
  for (int i = first; i <= last; ++i) {
    switch (lua_type(state, i)) {
      case LUA_TNIL:
      case LUA_TNONE:
        out.emplace_back(NilValue{});
        break;
      case LUA_TBOOLEAN:
        out.emplace_back(lua_toboolean(state, i) != 0);
        break;
      case LUA_TNUMBER:
        if (lua_isinteger(state, i)) {
          out.emplace_back(static_cast<std::int64_t>(lua_tointeger(state, i)));
        } else {
          out.emplace_back(static_cast<double>(lua_tonumber(state, i)));
        }
        break;
      case LUA_TSTRING: {
        std::size_t size = 0;
        // Reached for real strings only, as lua_tolstring would turn a number on the stack into a
        // string. The size keeps embedded zero bytes.
        const char* data = lua_tolstring(state, i, &size);
        out.emplace_back(std::string(data, size));
        break;
      }
      default:
        out.emplace_back(OtherValue{luaL_typename(state, i)});
        break;
    }
  }
  return out;
}

}  // namespace tw::lua
