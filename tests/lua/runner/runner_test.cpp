#include "lua/runner/runner.h"

#include <stdexcept>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/fake_host.h"

namespace tw::lua {
namespace {

using ::testing::ElementsAre;
using testing::FakeHost;
using ::testing::HasSubstr;
using testing::run_with_fake;
using ::testing::StartsWith;

TEST(RunLuaScript, EntryGetsTheTargetAsItsSixArguments) {
  const ScriptContext context{"notepad.exe", "无标题", "UnderCursor", -5, 12, 0x1234, 77};
  const auto host = run_with_fake(R"(
function tw_action(pos, hwnd, pid, exe, win, mode, extra)
  tw.log(table.concat({math.type(pos.x), pos.x, pos.y, math.type(hwnd), hwnd, pid, exe, win,
                       mode, tostring(extra)}, ' '))
end)",
                                  context);
  EXPECT_THAT(host->logs,
              ElementsAre("Lua: integer -5 12 integer 4660 77 notepad.exe 无标题 UnderCursor nil"));
}

TEST(RunLuaScript, ReportsEachFailureOnceWithItsPrefix) {
  struct Case {
    const char* script;
    const char* report_start;
    const char* report_part;
  };
  const Case cases[] = {
      {"function tw_action( end", "脚本加载错误: ", "gesture_script:1:"},
      {"error('at top')", "脚本加载错误: ", "gesture_script:1: at top"},
      {"tw_action = 5", "脚本缺少入口函数 tw_action", ""},
      {"x = 1", "脚本缺少入口函数 tw_action", ""},
      {"function tw_action() error('x') end", "脚本执行错误: gesture_script:1: x",
       "stack traceback:"},
      {"function tw_action() error({}) end", "脚本执行错误: ", "table"},
      {"function tw_action() require('socket.core') end",
       "脚本执行错误: ", "can't load C modules in safe mode"},
      {"function tw_action() package.loadlib('x.dll', 'f') end",
       "脚本执行错误: ", "package.loadlib is disabled in safe mode"},
      {"function tw_action() local s = string.rep('x', 1 << 24) end",
       "脚本执行错误: ", "not enough memory"},
      {"function tw_action() debug.traceback() end", "脚本执行错误: ", "debug"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    auto host = std::make_shared<FakeHost>();
    EXPECT_FALSE(run_lua_script(c.script, {}, host));
    ASSERT_EQ(host->logs.size(), 1u);
    EXPECT_THAT(host->logs[0], StartsWith(c.report_start));
    EXPECT_THAT(host->logs[0], HasSubstr(c.report_part));
  }
}

TEST(RunLuaScript, LeadingByteOrderMarksAreDropped) {
  const auto host = run_with_fake("\xEF\xBB\xBF\xEF\xBB\xBF function tw_action() tw.log('ok') end");
  EXPECT_THAT(host->logs, ElementsAre("Lua: ok"));
}

TEST(RunLuaScript, WgActionRunsOnlyWithoutTwAction) {
  EXPECT_THAT(run_with_fake("function wgAction() tw.log('wg') end")->logs, ElementsAre("Lua: wg"));
  EXPECT_THAT(
      run_with_fake("function wgAction() tw.log('wg') end function tw_action() tw.log('tw') end")
          ->logs,
      ElementsAre("Lua: tw"));
  EXPECT_THAT(run_with_fake("tw_action = 'no' function wgAction() tw.log('wg') end")->logs,
              ElementsAre("Lua: wg"));
}

TEST(RunLuaScript, OutcomeIsTrueOnlyWithoutAReport) {
  auto host = std::make_shared<FakeHost>();
  EXPECT_TRUE(run_lua_script("function tw_action() return 1, 2 end", {}, host));
  EXPECT_TRUE(host->logs.empty());
}

TEST(RunLuaScript, LuaModulesAndPreloadStillLoad) {
  const auto host = run_with_fake(R"(
package.preload.greeting = function() return 'hi' end
function tw_action() tw.log(require('greeting')) end)");
  EXPECT_THAT(host->logs, ElementsAre("Lua: hi"));
}

TEST(RunLuaScript, ARegistrationErrorStopsTheRun) {
  auto host = std::make_shared<FakeHost>();
  host->extend = [](lua_State*, int) -> Result<void> {
    return fail(ErrorCode::kInvalidArgument, "no compat");
  };
  EXPECT_FALSE(run_lua_script("tw.log('top') function tw_action() end", {}, host));
  EXPECT_THAT(host->logs, ElementsAre("TW API 注册失败: no compat"));
  // An exception of ours becomes an error of the run, never the process's end.
  host->extend = [](lua_State*, int) -> Result<void> { throw std::runtime_error("boom"); };
  EXPECT_FALSE(run_lua_script("function tw_action() end", {}, host));
  EXPECT_EQ(host->logs.back(), "TW API 注册失败: boom");
}

TEST(RunLuaScript, NoStateSurvivesARunAndEveryReferenceToTheHostIsDropped) {
  auto host = std::make_shared<FakeHost>();
  (void)run_lua_script("leftover = 1 function tw_action() end", {}, host);
  (void)run_lua_script("function tw_action() tw.log(leftover) end", {}, host);
  EXPECT_THAT(host->logs, ElementsAre("Lua: nil"));
  EXPECT_EQ(host.use_count(), 1);
}

TEST(BuildScriptContext, CopiesTheThreeVariablesAndTheNumbers) {
  const vars::Variables variables{{"TW_EXE", "a.exe"},
                                  {"TW_TARGET_MODE", "Foreground"},
                                  {"tw_win_name", "lower case is another name"}};
  const ScriptContext c = build_script_context(1, 2, 3, 4, variables);
  EXPECT_EQ(c.exe, "a.exe");
  EXPECT_EQ(c.win_name, "");
  EXPECT_EQ(c.target_mode, "Foreground");
  EXPECT_EQ(std::tie(c.x, c.y, c.hwnd, c.pid), std::make_tuple(1, 2, 3, 4u));
}

}  // namespace
}  // namespace tw::lua
