#include "lua/values/conversions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "lua/state/script_state.h"
#include "lua/values/arguments.h"
#include "support/fake_host.h"

namespace tw::lua {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

// Runs `code` and leaves its first result on the stack.
void eval(lua_State* state, const char* code) {
  ASSERT_EQ(luaL_dostring(state, code), LUA_OK) << lua_tostring(state, -1);
}

TEST(WindowListTable, EntriesHoldTitleAndHandleInOrder) {
  auto script = ScriptState::open();
  ASSERT_TRUE(script);
  lua_State* state = script->get();
  const std::vector<WindowEntry> windows{{"one", 11}, {"two", 22}};
  window_list_table(state, windows);
  lua_setglobal(state, "list");
  eval(state,
       "return string.format('%s %d %s %d %s %d', list[1].text, list[1].hwnd, "
       "list[2].text, list[2].hwnd, tostring(list[3]), #list)");
  EXPECT_STREQ(lua_tostring(state, -1), "one 11 two 22 nil 2");
  window_list_table(state, {});
  EXPECT_EQ(lua_rawlen(state, -1), 0u);
}

TEST(PointOrCursor, BothFieldsOrTheCursor) {
  auto script = ScriptState::open();
  ASSERT_TRUE(script);
  lua_State* state = script->get();
  testing::FakeHost host;
  struct Case {
    const char* table;
    ScriptPoint point;
  };
  const Case cases[] = {
      {"return {x = 10, y = '20'}", {10, 20}},   {"return {x = 10.0, y = -3}", {10, -3}},
      {"return {x = 10, y = 'a'}", host.cursor}, {"return {x = 10}", host.cursor},
      {"return {x = 1.5, y = 2}", host.cursor},  {"return {x = 2147483648, y = 2}", host.cursor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    eval(state, c.table);
    EXPECT_EQ(point_or_cursor(state, -1, host), c.point);
    lua_pop(state, 1);
  }
  EXPECT_EQ(point_or_cursor(state, std::nullopt, host), host.cursor);
}

TEST(IntegerValue, IntegralNumbersAndNumeralsOnly) {
  auto script = ScriptState::open();
  ASSERT_TRUE(script);
  lua_State* state = script->get();
  struct Case {
    const char* value;
    std::optional<std::int64_t> result;
  };
  const Case cases[] = {
      {"return 5", 5},
      {"return -2.0", -2},
      {"return ' 0x10 '", 16},
      {"return '7.0'", 7},
      {"return 7.5", std::nullopt},
      {"return 2^63", std::nullopt},
      {"return 'seven'", std::nullopt},
      {"return '1\\0'", std::nullopt},
      {"return true", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    eval(state, c.value);
    const int top = lua_gettop(state);
    EXPECT_EQ(integer_value(state, -1), c.result);
    EXPECT_EQ(lua_gettop(state), top);
    lua_pop(state, 1);
  }
}

keyseq::KeySequence parsed(std::string_view text) {
  auto steps = keyseq::parse_key_sequence(text, false);
  EXPECT_TRUE(steps.has_value()) << text;
  return steps.value_or(keyseq::KeySequence{});
}

TEST(PressedKeyList, ModifiersThenKeysEachOnce) {
  using keyseq::Modifier;
  EXPECT_THAT(pressed_key_list(parsed("^a")),
              Optional(ElementsAre(modifier_entry(Modifier::kCtrl), key_entry(0x41))));
  EXPECT_THAT(
      pressed_key_list(parsed("^a^b{a}")),
      Optional(ElementsAre(modifier_entry(Modifier::kCtrl), key_entry(0x41), key_entry(0x42))));
  EXPECT_THAT(pressed_key_list({}), Optional(ElementsAre()));
  EXPECT_EQ(modifier_entry(Modifier::kWin), 0x0301u);
  EXPECT_EQ(key_entry(0x45), 0x00450000u);
  for (const char* text : {"a{SLEEP 10}", "{MOUSE_LEFT}", "{MOUSE_WHEEL 120}"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(pressed_key_list(parsed(text)), std::nullopt);
  }
  EXPECT_EQ(pressed_key_list({keyseq::Text{"hi"}}), std::nullopt);
}

TEST(KeySequenceErrorText, RecordNameThenPosKeyAndParams) {
  EXPECT_EQ(
      key_sequence_error_text({3, "keyseq.error.missing_brace", {}}),
      R"(按键序列错误: KeySeqError { pos: 3, key: "keyseq.error.missing_brace", params: [] })");
  EXPECT_EQ(
      key_sequence_error_text({0, "k", {{"char", "é"}, {"name", "a\"b\\"}}}),
      R"(按键序列错误: KeySeqError { pos: 0, key: "k", params: [("char", "é"), ("name", "a\"b\\")] })");
}

}  // namespace
}  // namespace tw::lua
