#include "lua/api/host_table.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace tw::lua {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::FakeHost;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing::run_with_fake;

// The entry's body run against a fresh fake host.
std::shared_ptr<FakeHost> run_body(const std::string& body,
                                   std::shared_ptr<FakeHost> host = nullptr) {
  return run_with_fake("function tw_action()\n" + body + "\nend", {}, std::move(host));
}

TEST(HostTable, EachFunctionCallsItsOperationWithConvertedArguments) {
  struct Case {
    const char* body;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"tw.sleep(1500)", {"sleep_ms 1500"}},
      {"tw.sleep('0')", {"sleep_ms 0"}},
      {"tw.set_paused(1)", {"set_paused true"}},
      {"tw.set_paused()", {"set_paused false"}},
      {"tw.show_settings()", {"show_settings"}},
      {"tw.show_toast('x')", {"show_notice x 1200"}},
      {"tw.show_toast('x', nil)", {"show_notice x 1200"}},
      {"tw.show_toast(5, 3000.0)", {"show_notice 5 3000"}},
      {"tw.keys('^a', nil)", {"send_keys 1 steps mode 0"}},
      {"tw.keys_down('ab')", {"send_keys 2 steps mode 1"}},
      {"tw.keys_up('ab')", {"send_keys 2 steps mode 2"}},
      {"tw.set_clipboard_text('t')", {"set_clipboard_text t"}},
      {"tw.find_win_by_class('^Notepad$')", {"find_windows ^Notepad$ <none>"}},
      {"tw.find_win_by_title('x')", {"find_windows <none> x"}},
      {"tw.focus_win(0x10)", {"focus_window 16"}},
      {"tw.set_win_state(3, 'MAX')", {"set_window_state 3 MAX"}},
      {"tw.set_win_top(3)", {"set_window_topmost 3 false"}},
      {"tw.set_win_top(3, 0)", {"set_window_topmost 3 true"}},
      {"tw.set_mouse_pos(-1, '2')", {"set_cursor_pos -1 2"}},
      {"tw.get_screen(5, 6)", {"monitor_rect_at 5 6"}},
      {"tw.open('https://example.com')", {"open https://example.com"}},
      {"tw.run('a.exe')", {"launch a.exe <none>"}},
      {"tw.run('a.exe', '-x')", {"launch a.exe -x"}},
      {"tw.cmd('dir')", {"run_cmd dir"}},
      {"tw.get_brightness()", {"cursor_pos", "brightness_at 7 8"}},
      {"tw.get_brightness({x = 1, y = 2})", {"brightness_at 1 2"}},
      {"tw.set_brightness(nil, 10)", {"cursor_pos", "change_brightness 7 8 10"}},
      {"tw.set_brightness({x = 1}, -5)", {"cursor_pos", "change_brightness 7 8 -5"}},
      {"tw.get_win_state(9)", {"window_state 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto host = run_body(c.body);
    EXPECT_THAT(host->logs, IsEmpty());
    EXPECT_THAT(host->calls, ElementsAreArray(c.calls));
  }
}

TEST(HostTable, BadArgumentsRaiseNamingPositionAndKindWithoutCallingTheHost) {
  struct Case {
    const char* body;
    const char* position;
    const char* kind;
  };
  const Case cases[] = {
      {"tw.show_toast('x', -1)", "#2", "integer from 0 to"},
      {"tw.show_toast()", "#1", "text expected, got no value"},
      {"tw.get_screen()", "#1", "integer expected, got no value"},
      {"tw.set_mouse_pos(2^31, 0)", "#1", "integer from -2147483648 to 2147483647"},
      {"tw.set_mouse_pos(1.5, 0)", "#1", "integer expected"},
      {"tw.sleep(-1)", "#1", "integer from 0 to"},
      {"tw.open('\\xff')", "#1", "UTF-8 text expected"},
      {"tw.open({})", "#1", "text expected, got table"},
      {"tw.set_win_state(1)", "#2", "text expected"},
      {"tw.set_brightness(5, 1)", "#1", "position table expected, got number"},
      {"tw.set_brightness(nil)", "#2", "integer expected"},
      {"tw.focus_win('h')", "#1", "integer expected, got string"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const auto host = run_body(c.body);
    EXPECT_THAT(host->calls, IsEmpty());
    ASSERT_EQ(host->logs.size(), 1u);
    EXPECT_THAT(host->logs[0], HasSubstr(std::string("bad argument ") + c.position));
    EXPECT_THAT(host->logs[0], HasSubstr(c.kind));
  }
}

TEST(HostTable, ABadKeySequenceRaisesTheParserRecordAndSendsNothing) {
  const auto host = run_body(R"(
local ok, e = pcall(tw.keys, 'ab{')
tw.log(e)
tw.log(tw.is_keys_pressed('('))
ok, e = pcall(tw.keys_up, '(')
tw.log(ok))");
  EXPECT_THAT(host->calls, IsEmpty());
  EXPECT_THAT(
      host->logs,
      ElementsAre(
          R"(Lua: 按键序列错误: KeySeqError { pos: 3, key: "keyseq.error.missing_brace", params: [] })",
          "Lua: false", "Lua: false"));
  // Uncaught, the runner reports it as an execution error.
  EXPECT_THAT(
      run_body("tw.keys('{')")->logs,
      ElementsAre(::testing::StartsWith(
          R"(脚本执行错误: 按键序列错误: KeySeqError { pos: 1, key: "keyseq.error.missing_brace")")));
}

TEST(HostTable, KeysWithTheLiteralFlagTypesText) {
  const auto host = run_body("tw.keys('ab', true) tw.keys('ab')");
  ASSERT_EQ(host->sent.size(), 2u);
  EXPECT_EQ(host->sent[0], keyseq::KeySequence({keyseq::Text{"ab"}}));
  EXPECT_EQ(host->sent[1].size(), 2u);
  EXPECT_FALSE(std::holds_alternative<keyseq::Text>(host->sent[1][0]));
}

TEST(HostTable, ResultsComeBackAsLuaValues) {
  auto host = std::make_shared<FakeHost>();
  host->windows = {{"a", 1}, {"b", 2}};
  host->clipboard = "clip";
  host->paused = true;
  host->state_answer = "max";
  run_body(R"(
local w = tw.find_win_by_title('x')
tw.log('%s %d %s %d', w[1].text, w[1].hwnd, w[2].text, w[2].hwnd)
local p = tw.get_mouse_pos()
local s = tw.get_screen(0, 0)
tw.log(p.x, p.y, s.left, s.top, s.right, s.bottom)
tw.log('%s %s %s %s', tw.get_clipboard_text(), tw.is_paused(), tw.is_keys_pressed('#e'),
       tw.get_win_state(1))
tw.log(tw.get_brightness(), tw.set_brightness(nil, 0), tw.set_brightness({x = 0, y = 0}, 10)))",
           host);
  host->windows.clear();
  host->clipboard.reset();
  host->brightness.reset();
  run_body(R"(
local w = tw.find_win_by_class('x')
tw.log('%s %s %s %s %s', type(w), #w, tw.get_clipboard_text(), tw.get_brightness(),
       tw.set_brightness(nil, 1)))",
           host);
  EXPECT_THAT(host->logs,
              ElementsAre("Lua: a 1 b 2", "Lua: 7 8 0 0 1920 1080", "Lua: clip true true max",
                          "Lua: 40 40 50", "Lua: table 0 nil nil nil"));
}

TEST(HostTable, ReadTextGivesUtf8FilesWholeAndNilOtherwise) {
  const tw::testing::TempDir dir;
  const auto write = [&dir](const char* name, std::string_view bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    return (dir.path() / name).generic_string();
  };
  const std::string good = write("good.txt", "\xEF\xBB\xBFhé\r\n");
  const std::string empty = write("empty.txt", "");
  const std::string bad = write("bad.txt", "a\xff");
  auto host = run_body("local t = tw.read_text('" + good + "') tw.log(#t, t:sub(4, 6))\n" +
                       "tw.log(tw.read_text('" + empty + "') == '', tw.read_text('" + bad +
                       "'), tw.read_text('" + good + ".none'))");
  EXPECT_THAT(host->logs, ElementsAre("Lua: 8 hé", "Lua: true nil nil"));
}

TEST(HostTable, TheTableIsOpenToTheScript) {
  const auto host = run_body(R"(
local old = tw.log
tw.log = function(x) old('mine ' .. x) end
tw.log('a'))");
  EXPECT_THAT(host->logs, ElementsAre("Lua: mine a"));
}

TEST(HostTable, ExtendApiSeesTheFilledTable) {
  auto host = std::make_shared<FakeHost>();
  host->extend = [](lua_State* state, int tw_index) -> Result<void> {
    lua_getfield(state, tw_index, "log");
    lua_setfield(state, tw_index, "Log");
    return {};
  };
  run_with_fake("function tw_action() tw.Log(rawequal(tw.Log, tw.log)) end", {}, host);
  EXPECT_THAT(host->logs, ElementsAre("Lua: true"));
}

}  // namespace
}  // namespace tw::lua
