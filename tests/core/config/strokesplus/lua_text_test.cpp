// Runs what the importer writes through Lua 5.4 itself.
#include "core/config/strokesplus/lua_text.h"

#include <lua.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/strokesplus/convert.h"

namespace tw::strokesplus {
namespace {

// Owns one interpreter and closes it through the deleter. Results stay on its stack between `run`
// and `string_at`, so each check takes a fresh state.
struct LuaState {
  std::unique_ptr<lua_State, decltype(&lua_close)> state{luaL_newstate(), &lua_close};
  lua_State* get() const { return state.get(); }

  // Loads and runs `chunk`; the error text when either fails.
  std::string run(const std::string& chunk, int results) const {
    // The size is passed along, so a NUL byte does not end the chunk. A chunk that fails to load
    // is not called; either failure leaves its message on top of the stack.
    if (luaL_loadbuffer(get(), chunk.data(), chunk.size(), "chunk") != LUA_OK ||
        lua_pcall(get(), 0, results, 0) != LUA_OK) {
      return lua_tostring(get(), -1);
    }
    // Empty means success, with the requested results left on the stack.
    return "";
  }
  std::string string_at(int index) const {
    std::size_t size = 0;
    // The length has to be asked for, since a Lua string may hold NUL bytes that would cut off a
    // plain C string.
    const char* s = lua_tolstring(get(), index, &size);
    return s ? std::string(s, size) : "<not a string>";
  }
};

TEST(LuaText, QuotedTextsReadBackByteForByte) {
  // The text with the NUL gives its length, 12, because the constructor would otherwise stop at
  // that byte.
  const std::string texts[] = {
      "",
      "plain",
      "quote \" and backslash \\ and \\\" both",
      "line\nfeed\rreturn\r\n",
      "\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA4",
      "]] [[ ]=] -- not a comment",
      std::string("nul \0 inside", 12),
      "\\n written out, \\",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    LuaState lua;
    ASSERT_EQ(lua.run("return " + quote_lua_string(text), 1), "");
    EXPECT_EQ(lua.string_at(-1), text);
  }
}

// What a converted script asks of the host, one line per call.
constexpr std::string_view kRecordingHost = R"(
calls = {}
local function add(...) local t = {} for i, v in ipairs({...}) do t[i] = tostring(v) end
  calls[#calls + 1] = table.concat(t, "|") end
tw = {
  keys = function(text, literal) add("keys", text, literal) end,
  sleep = function(ms) add("sleep", ms) end,
  set_clipboard_text = function(text) add("clip", text) end,
}
)";

std::vector<std::string> calls_of(const config::Action& action) {
  const auto* lua_action = std::get_if<config::Lua>(&action);
  if (!lua_action) return {"<not a lua action>"};
  LuaState lua;
  // The recording host uses ipairs, tostring and table.concat, which a bare state lacks.
  luaL_openlibs(lua.get());
  // The script only defines tw_action, so the call is added after it. ipairs stops at the first
  // nil, so a call without the literal flag is recorded as "keys|^a" with no third part.
  std::string error = lua.run(std::string(kRecordingHost) + lua_action->code + "\ntw_action()", 0);
  if (!error.empty()) return {error};
  lua_getglobal(lua.get(), "calls");
  std::vector<std::string> out;
  // lua_geti pushes a value even past the end, where it is nil and stops the loop. Popping each
  // string puts the table back at index -1 for the next round.
  for (lua_Integer i = 1; lua_geti(lua.get(), -1, i) == LUA_TSTRING; ++i) {
    out.push_back(lua.string_at(-1));
    lua_pop(lua.get(), 1);
  }
  return out;
}

RawParam param(std::string name, json::Value value) {
  return RawParam{.name = std::move(name), .value = std::move(value)};
}
RawStep step(std::int64_t sequence, std::string method, std::vector<RawParam> params) {
  return RawStep{sequence, true, std::nullopt, std::move(method), std::move(params)};
}

TEST(LuaText, ConvertedScriptsRunAgainstTheHostTable) {
  // Mixes characters special to Lua with brackets special to the key syntax, plus non-ASCII text
  // and a line break.
  const std::string typed = "say \"hi\"\\ (\xE4\xB8\xAD)\r\n";
  const std::vector<RawStep> steps = {
      step(1, "SendKeys", {param("sendKeysString", "^a")}),
      step(2, "Sleep", {param("milliseconds", json::Number::u64(20))}),
      step(3, "SendString", {param("str", typed)}),
  };
  auto conversion = convert_steps(steps);
  ASSERT_TRUE(std::holds_alternative<Converted>(conversion));
  // Running the script undoes the Lua quoting only, so the host still receives {(} and {)}, and
  // the flag true marks the typed text.
  EXPECT_EQ(calls_of(std::get<Converted>(conversion).action),
            (std::vector<std::string>{"keys|^a", "sleep|20",
                                      "keys|say \"hi\"\\ {(}\xE4\xB8\xAD{)}\r\n|true"}));

  // Clipboard text is quoted for Lua but not escaped for keys, so the host must get it back
  // unchanged.
  const std::string clip = "a\"b\\c\nd";
  const std::vector<RawStep> set_clipboard = {step(0, "SetClipboardText", {param("text", clip)})};
  conversion = convert_steps(set_clipboard);
  ASSERT_TRUE(std::holds_alternative<Converted>(conversion));
  EXPECT_EQ(calls_of(std::get<Converted>(conversion).action),
            std::vector<std::string>{"clip|" + clip});
}

}  // namespace
}  // namespace tw::strokesplus
