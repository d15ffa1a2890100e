#include "lua/values/conversions.h"

#include <algorithm>
#include <string_view>

#include <fmt/format.h>

#include "core/config/strokesplus/lua_text.h"
#include "lua/values/arguments.h"

namespace tw::lua {

namespace {

std::optional<std::int32_t> int32_field(lua_State* state, int table, const char* name) {
  lua_getfield(state, table, name);
  const auto value = integer_value(state, -1);
  lua_pop(state, 1);
  if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(*value);
}

}  // namespace

void window_list_table(lua_State* state, std::span<const WindowEntry> windows) {
  lua_createtable(state, static_cast<int>(std::min<std::size_t>(windows.size(), INT32_MAX)), 0);
  lua_Integer index = 1;
  for (const WindowEntry& w : windows) {
    lua_createtable(state, 0, 2);
    lua_pushlstring(state, w.title.data(), w.title.size());
    lua_setfield(state, -2, "text");
    lua_pushinteger(state, static_cast<lua_Integer>(w.hwnd));
    lua_setfield(state, -2, "hwnd");
    lua_rawseti(state, -2, index++);
  }
}

ScriptPoint point_or_cursor(lua_State* state, std::optional<int> index, LuaHost& host) {
  if (index) {
    const int table = lua_absindex(state, *index);
    const auto x = int32_field(state, table, "x");
    const auto y = int32_field(state, table, "y");
    if (x && y) return {*x, *y};
  }
  return host.cursor_pos();
}

std::optional<std::vector<std::uint32_t>> pressed_key_list(const keyseq::KeySequence& sequence) {
  std::vector<std::uint32_t> out;
  const auto add = [&out](std::uint32_t entry) {
    if (std::ranges::find(out, entry) == out.end()) out.push_back(entry);
  };
  for (const keyseq::KeyStep& step : sequence) {
    const auto* chord = std::get_if<keyseq::Chord>(&step);
    if (chord == nullptr) return std::nullopt;
    const auto* key = std::get_if<keyseq::VirtualKey>(&chord->target);
    if (key == nullptr) return std::nullopt;
    for (const keyseq::Modifier m : chord->modifiers) add(modifier_entry(m));
    add(key_entry(key->code));
  }
  return out;
}

std::string key_sequence_error_text(const keyseq::KeySeqError& error) {
  std::string params;
  for (const auto& [name, value] : error.params) {
    if (!params.empty()) params += ", ";
    params += fmt::format("({}, {})", strokesplus::quote_lua_string(name),
                          strokesplus::quote_lua_string(value));
  }
  return fmt::format("按键序列错误: KeySeqError {{ pos: {}, key: {}, params: [{}] }}", error.pos,
                     strokesplus::quote_lua_string(error.key), params);
}

keyseq::KeySequence key_sequence_or_raise(lua_State* state, std::string_view text, bool literal) {
  auto parsed = keyseq::parse_key_sequence(text, literal);
  if (!parsed) {
    // Exactly the record's text: no position in front.
    const std::string message = key_sequence_error_text(parsed.error());
    lua_pushlstring(state, message.data(), message.size());
    lua_error(state);
  }
  return std::move(*parsed);
}

}  // namespace tw::lua
