// Values that go between the host table and the host: the window array, the
// point of the brightness functions, the key list a key test checks, and the
// key-sequence error as scripts see it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <lua.hpp>

#include "core/gesture/keyseq/key_sequence.h"
#include "lua/host/lua_host.h"

namespace tw::lua {

// Pushes a new array of {text = title, hwnd = handle} tables, in order.
void window_list_table(lua_State* state, std::span<const WindowEntry> windows);

// The fields x and y of the table at `index` (none: no table) as 32-bit
// integers; the host's cursor position unless both read.
ScriptPoint point_or_cursor(lua_State* state, std::optional<int> index, LuaHost& host);

// A key list entry: bit 0 set and the modifier code in bits 8-15 for a
// modifier, the virtual-key code in bits 16-31 for a key.
inline constexpr std::uint32_t modifier_entry(keyseq::Modifier m) {
  return 1u | (static_cast<std::uint32_t>(m) << 8);
}
inline constexpr std::uint32_t key_entry(std::uint16_t vk) {
  return static_cast<std::uint32_t>(vk) << 16;
}
// Each modifier and key of the sequence's keyboard chords once, in order of
// first appearance; none when a step is a delay, a text or a mouse chord.
std::optional<std::vector<std::uint32_t>> pressed_key_list(const keyseq::KeySequence& sequence);

// The parsed sequence; raises key_sequence_error_text as the script error
// when `text` does not parse.
keyseq::KeySequence key_sequence_or_raise(lua_State* state, std::string_view text, bool literal);

// "按键序列错误: KeySeqError { pos: 3, key: "…", params: [("char", "é")] }".
std::string key_sequence_error_text(const keyseq::KeySeqError& error);

}  // namespace tw::lua
