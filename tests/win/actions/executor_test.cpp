#include "win/actions/executor.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/notice/notice_queue.h"
#include "platform/clipboard/clipboard.h"
#include "platform/message/message.h"
#include "platform/registry/registry.h"
#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "win/effect/launch.h"
#include "win/hooks/hook_event.h"
#include "win/tray/control_window.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

namespace p = platform;
using H = presets::Handler;
using config::MouseButton;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using tw::testing::ErrText;
using tw::testing::IsOk;
using tw::testing::LogCapture;

// The injected log as short texts: "11↓", "56↑", "LEFTUP"; every record
// must carry the marker.
std::vector<std::string> sent(const p::sim::Desktop& sim) {
  std::vector<std::string> out;
  for (const auto& r : sim.logs().injected) {
    if (const auto* k = std::get_if<p::KeyInput>(&r.input)) {
      EXPECT_EQ(k->extra_info, kInjectedMarker);
      out.push_back(fmt::format("{:X}{}", k->vk, (k->flags & p::kKeyEventKeyUp) ? "↑" : "↓"));
    } else {
      const auto& m = std::get<p::MouseInput>(r.input);
      EXPECT_EQ(m.extra_info, kInjectedMarker);
      out.push_back(m.flags == p::kMouseEventLeftUp ? "LEFTUP"
                                                    : fmt::format("MOUSE({:X})", m.flags));
    }
  }
  return out;
}

std::optional<Notice> newest_notice() {
  return notice_queue().take_newest();
}

TargetWindow target_of(p::Window w, std::uint32_t pid, bool desktop = false,
                       bool edge_gesture = false) {
  TargetWindow target;
  target.window_class = "Notepad";
  target.window = w.id;
  target.process_id = pid;
  target.desktop = desktop;
  target.edge_gesture = edge_gesture;
  return target;
}

// A window of this process on a pumping thread of its own, focused and in
// the foreground; `proc` answers its messages.
class FocusedWindow {
 public:
  FocusedWindow(p::sim::Desktop& sim, p::WindowProc proc) {
    thread_ = std::thread([this, proc = std::move(proc)] {
      // The window's making is the system's; the rest is `proc`'s.
      window_ = *p::create_window(
          {.class_name = "Edit",
           .proc = [proc](p::Window w, std::uint32_t m, p::WParam wp, p::LParam lp) {
             if (m == p::kWmNcCreate || m == p::kWmCreate)
               return p::default_window_proc(w, m, wp, lp);
             return proc(w, m, wp, lp);
           }});
      p::Message m;
      while (p::get_message(m) && m.message != p::kWmQuit) p::dispatch_message(m);
      (void)p::destroy_window(window_);
    });
    EXPECT_THAT(sim.wait_blocked(1), IsOk());
    sim.set_foreground(window_);
    sim.set_focus(window_);
  }
  ~FocusedWindow() {
    (void)p::post_message(window_, p::kWmQuit, 0, 0);
    thread_.join();
  }
  p::Window window() const { return window_; }

 private:
  p::Window window_{};
  std::thread thread_;
};

config::Action keys(std::string text, config::KeySequenceMode mode = {}) {
  return config::KeySequence{.keys = std::move(text), .mode = mode};
}

config::Action preset(std::string id) {
  config::Preset action;
  action.id = std::move(id);
  return action;
}

presets::NativeAction native(presets::Handler handler, std::int8_t variant = 0) {
  presets::NativeAction action;
  action.handler = handler;
  action.variant = variant;
  return action;
}

// ---- guards -------------------------------------------------------------------

TEST(ExecuteAction, WindowActionsOverTheDesktopAreSkipped) {
  p::sim::Desktop sim;
  const TargetWindow desk = target_of(p::desktop_window(), 0, true);
  const config::Action skipped[] = {config::WindowOp{.op = config::WindowOpKind::kClose},
                                    preset("window.close"), preset("app.kill")};
  for (const auto& action : skipped) {
    LogCapture cap;
    execute_action(action, desk, {}, 0, 0);
    EXPECT_THAT(cap.take(), HasSubstr("桌面上跳过窗口操作、退出与结束程序"));
  }
  const auto logs = sim.logs();
  EXPECT_THAT(logs.posts, IsEmpty());
  EXPECT_THAT(logs.shows, IsEmpty());
  EXPECT_THAT(logs.launches, IsEmpty());

  // An effect is not about the window: it plays over the desktop too, in a
  // window of the "fx" thread that shows at least one frame.
  sim.add_monitor({.rect = {0, 0, 64, 48}, .primary = true});
  LogCapture cap;
  execute_action(preset("fun.fireworks"), desk, {}, 0, 0);
  ASSERT_TRUE(sim.wait_blocked(1));  // its first frame is shown, the second waits
  EXPECT_EQ(sim.logs().presents.size(), 1u);
  // The fx thread paces its frames on desktop time; the show is over by 15 s.
  ASSERT_TRUE(sim.advance(16'000));
  const bool idle = wait_detached_idle(std::chrono::seconds(30));
  EXPECT_THAT(cap.take(), Not(HasSubstr("桌面上跳过")));
  ASSERT_TRUE(idle);
  EXPECT_GT(sim.logs().presents.size(), 1u);
}

TEST(ExecuteAction, ALuaScriptRunsOnItsOwnThreadWithTheTargetAndVariables) {
  p::sim::Desktop sim;
  TargetWindow target;
  target.window = 0x4400;
  target.process_id = 77;
  const vars::Variables variables{{"TW_EXE", "notepad.exe"}, {"TW_TARGET_MODE", "UnderCursor"}};
  const std::string script = R"(
function tw_action(pos, hwnd, pid, exe, win, mode)
  tw.log("%d,%d %d %d [%s] [%s] [%s]", pos.x, pos.y, hwnd, pid, exe, win, mode)
end)";
  LogCapture cap;
  execute_action(config::Lua{script}, target, variables, 12, -3);
  execute_action(config::Lua{script}, std::nullopt, {}, 0, 0);
  ASSERT_TRUE(wait_detached_idle(std::chrono::seconds(30)));
  const std::string out = cap.take();
  EXPECT_THAT(out, HasSubstr("Lua: 12,-3 17408 77 [notepad.exe] [] [UnderCursor]\n"));
  EXPECT_THAT(out, HasSubstr("Lua: 0,0 0 0 [] [] []\n"));
}

TEST(ExecuteAction, AnElevatedTargetIsReportedOncePerRunAndFallsBackToANotice) {
  p::sim::Desktop sim;
  sim.own_process(100, "C:\\Tracewhirl\\tracewhirl.exe");
  sim.add_process(4242, {.image_path = "C:\\Admin\\tool.exe", .elevated = true});
  const p::Window w = sim.add_window({.class_name = "Tool", .pid = 4242, .tid = 9});
  reset_elevated_notice_for_testing();
  sim.fail_next(p::sim::Api::kToastShow, Error(ErrorCode::kIo, "no notification platform"));
  (void)newest_notice();
  // An edge gesture keeps the foreground as it is, so nothing waits.
  const TargetWindow target = target_of(w, 4242, false, true);
  LogCapture cap;
  execute_action(keys("{F5}"), target, {}, 0, 0);
  const auto notice = newest_notice();
  execute_action(config::WindowOp{.op = config::WindowOpKind::kMinimize}, target, {}, 0, 0);
  const std::string out = cap.take();
  const std::string line = "前台/目标进程 4242 以管理员身份运行，已提示";
  ASSERT_THAT(out, HasSubstr(line));
  EXPECT_EQ(out.find(line), out.rfind(line));
  EXPECT_THAT(out, HasSubstr("系统通知失败，改用光标旁提示: "));
  for (const auto& toast : sim.logs().toasts) EXPECT_NE(toast.event, p::sim::ToastEvent::kShown);
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, i18n::translate("overlay.elevated_target"));
  EXPECT_EQ(notice->duration(), std::chrono::milliseconds(4000));
  // The actions still ran.
  EXPECT_THAT(sent(sim), ElementsAre("74↓", "74↑"));
  EXPECT_TRUE(p::is_iconic(w));
  EXPECT_EQ(newest_notice(), std::nullopt);
}

// ---- the held left button --------------------------------------------------

TEST(RunWithButtonRelease, ACopyTheFocusedControlTakesRunsNoKeys) {
  p::sim::Desktop sim;
  std::vector<std::uint32_t> seen;
  FocusedWindow edit(sim, [&](p::Window, std::uint32_t message, p::WParam, p::LParam) {
    seen.push_back(message);
    if (message == 0x0301) p::set_clipboard_text("copied");
    return p::LResult{0};
  });
  LogCapture cap;
  run_with_button_release(keys("^C"), std::nullopt, {}, 0, 0, MouseButton::kLeft);
  EXPECT_THAT(cap.take(), HasSubstr("按住左键复制：焦点控件已处理消息"));
  EXPECT_THAT(seen, ElementsAre(0x0301u));
  EXPECT_THAT(sent(sim), ElementsAre("LEFTUP"));
}

TEST(RunWithButtonRelease, AnIgnoredCopyRunsTheKeysBeforeTheButtonGoesUp) {
  p::sim::Desktop sim;
  FocusedWindow edit(sim, [](p::Window, std::uint32_t, p::WParam, p::LParam) {
    return p::LResult{0};  // answers, but copies nothing
  });
  LogCapture cap;
  run_with_button_release(keys("^x"), std::nullopt, {}, 0, 0, MouseButton::kLeft);
  ASSERT_TRUE(wait_detached_idle(std::chrono::seconds(30)));
  EXPECT_THAT(cap.take(), HasSubstr("按住左键剪切：控件不处理消息，改发按键"));
  EXPECT_THAT(sent(sim), ElementsAre("11↓", "58↓", "58↑", "11↑", "LEFTUP"));
}

TEST(RunWithButtonRelease, EveryOtherPathSendsExactlyOneButtonUp) {
  p::sim::Desktop sim;
  run_with_button_release(std::nullopt, std::nullopt, {}, 0, 0, MouseButton::kLeft);
  EXPECT_THAT(sent(sim), ElementsAre("LEFTUP"));

  // No focused control: the copy goes to a thread that cannot start.
  sim.clear_logs();
  fail_thread_spawns_for_testing(true);
  LogCapture cap;
  run_with_button_release(keys("^c"), std::nullopt, {}, 0, 0, MouseButton::kLeft);
  fail_thread_spawns_for_testing(false);
  EXPECT_THAT(cap.take(), HasSubstr("failed to spawn thread"));
  EXPECT_THAT(sent(sim), ElementsAre("LEFTUP"));

  // Anything else runs after the release, on this thread.
  sim.clear_logs();
  run_with_button_release(keys("{F2}"), std::nullopt, {}, 0, 0, MouseButton::kLeft);
  EXPECT_THAT(sent(sim), ElementsAre("LEFTUP", "71↓", "71↑"));
}

TEST(RunWithButtonRelease, TheSelectionIsReadWhileTheButtonIsDown) {
  p::sim::Desktop sim;
  const config::Action search =
      config::OpenUrl{.url_template = "https://find.example/?q=%TW_SELECTED_TEXT%"};
  std::thread worker(
      [&] { run_with_button_release(search, std::nullopt, {}, 0, 0, MouseButton::kLeft); });
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  p::set_clipboard_text("two words");
  ASSERT_THAT(sim.advance(20), IsOk());
  worker.join();
  EXPECT_THAT(sent(sim), ElementsAre("11↓", "43↓", "43↑", "11↑", "LEFTUP"));
  const auto shell = sim.logs().shell;
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(shell[0].file, "https://find.example/?q=two%20words");
}

// ---- concrete actions -------------------------------------------------------

TEST(ExecuteAction, KeySequenceModesChooseTapPressOrRelease) {
  struct Case {
    config::KeySequenceMode mode;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {config::KeySequenceMode::kDownUp, {"11↓", "56↓", "56↑", "11↑"}},
      {config::KeySequenceMode::kMapping, {"11↓", "56↓", "56↑", "11↑"}},
      {config::KeySequenceMode::kToggle, {"11↓", "56↓", "56↑", "11↑"}},
      {config::KeySequenceMode::kDown, {"11↓", "56↓"}},
      {config::KeySequenceMode::kUp, {"56↑", "11↑"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    p::sim::Desktop sim;
    execute_action(keys("^v", c.mode), std::nullopt, {}, 0, 0);
    EXPECT_EQ(sent(sim), c.want);
  }
}

TEST(ExecuteAction, AKeySequenceThatDoesNotParseIsLoggedAndNotPlayed) {
  p::sim::Desktop sim;
  LogCapture cap;
  execute_action(keys("{NOSUCHKEY}"), std::nullopt, {}, 0, 0);
  const std::string reason = i18n::translate("keyseq.error.unknown_key", {{"name", "NOSUCHKEY"}});
  EXPECT_THAT(cap.take(),
              HasSubstr(fmt::format(
                  "按键序列错误: {}",
                  i18n::translate("keyseq.error.near", {{"pos", "12"}, {"reason", reason}}))));
  EXPECT_THAT(sent(sim), IsEmpty());
}

TEST(ExecuteAction, AKeySequenceRaisesAMinimisedTargetAndLetsItSettle) {
  p::sim::Desktop sim;
  const p::Window w = sim.add_window({.class_name = "Notepad", .pid = 77, .tid = 7});
  sim.set_show_state(w, p::kSwShowMinimized);
  std::thread worker([&] { execute_action(keys("a"), target_of(w, 77), {}, 0, 0); });
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  EXPECT_THAT(sent(sim), IsEmpty());  // waiting for the window
  ASSERT_THAT(sim.advance(30), IsOk());
  worker.join();
  EXPECT_EQ(p::foreground_window(), w);
  EXPECT_FALSE(p::is_iconic(w));
  EXPECT_THAT(sent(sim), ElementsAre("41↓", "41↑"));

  // A refused foreground, or an edge gesture, does not wait.
  sim.clear_logs();
  const p::Window other = sim.add_window({.class_name = "Other", .pid = 78, .tid = 8});
  sim.set_switches({.refuse_foreground = true});
  execute_action(keys("b"), target_of(other, 78), {}, 0, 0);
  sim.set_switches({});
  execute_action(keys("c"), target_of(other, 78, false, true), {}, 0, 0);
  EXPECT_EQ(p::foreground_window(), w);
  EXPECT_THAT(sent(sim), ElementsAre("42↓", "42↑", "43↓", "43↑"));
}

TEST(ExecuteAction, ShellValuesStayTextForTheCommandInterpreter) {
  struct Case {
    std::string script;
    vars::Variables vars;
    std::string want;
  };
  const Case cases[] = {
      {"echo %TW_SELECTED_TEXT%", {{"TW_SELECTED_TEXT", "a & b"}}, "echo a ^& b"},
      {"echo %TW_SELECTED_TEXT%", {{"TW_SELECTED_TEXT", "x & del *"}}, "echo x ^& del *"},
      {"echo \"%TW_SELECTED_TEXT%\"",
       {{"TW_SELECTED_TEXT", "say \"hi\" | more"}},
       "echo \"say hi | more\""},
      {"taskkill /F /PID %TW_PID%", {{"TW_PID", "1234"}}, "taskkill /F /PID 1234"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    p::sim::Desktop sim;
    execute_action(config::Shell{.script = c.script}, std::nullopt, c.vars, 0, 0);
    const auto launches = sim.logs().launches;
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].command_line, fmt::format("cmd.exe /S /C \"{}\"", c.want));
  }
}

TEST(ExecuteAction, ShellValuesNameNoVariableWhenTheInterpreterExpandsBangs) {
  tw::testing::TempDir dir;
  p::sim::Desktop sim;
  sim.set_simulation_folder(dir.path());
  const std::string_view key_path = "Software\\Microsoft\\Command Processor";
  const auto set_delayed = [&](p::RootKey root, std::uint32_t value) {
    auto key = p::reg_create_key(root, key_path, p::kKeyWrite);
    ASSERT_THAT(key, IsOk());
    ASSERT_THAT(p::reg_set_value(*key, "DelayedExpansion", p::reg_dword(value)), IsOk());
  };
  const auto command_for = [&](std::string_view value) {
    const std::size_t before = sim.logs().launches.size();
    execute_action(config::Shell{.script = "echo %TW_SELECTED_TEXT% \"%TW_SELECTED_TEXT%\""},
                   std::nullopt, {{"TW_SELECTED_TEXT", std::string(value)}}, 0, 0);
    const auto launches = sim.logs().launches;
    return launches.size() == before + 1 ? launches.back().command_line : "<none>";
  };
  EXPECT_EQ(command_for("!x! %y%"), "cmd.exe /S /C \"echo ^!x^! ^%^y^% \"!x! \"^%\"y\"^%\"\"\"");
  set_delayed(p::RootKey::kLocalMachine, 1);
  EXPECT_EQ(command_for("!x!"), "cmd.exe /S /C \"echo ^^^!x^^^! \"^!x^!\"\"");
  set_delayed(p::RootKey::kCurrentUser, 0);  // the user's value wins
  EXPECT_EQ(command_for("!x!"), "cmd.exe /S /C \"echo ^!x^! \"!x!\"\"");
}

TEST(ExecuteAction, ABrowserGetsTheUrlAsOneArgument) {
  p::sim::Desktop sim;
  execute_action(config::OpenUrl{.url_template = "https://x.example/a b\" --flag",
                                 .browser = "C:\\b\\browser.exe"},
                 std::nullopt, {}, 0, 0);
  const auto shell = sim.logs().shell;
  ASSERT_EQ(shell.size(), 1u);
  EXPECT_EQ(shell[0].file, "C:\\b\\browser.exe");
  EXPECT_EQ(shell[0].parameters, "\"https://x.example/a b\\\" --flag\"");
}

TEST(ExecuteAction, AUrlThatNeedsAMissingSelectionOpensNothing) {
  p::sim::Desktop sim;
  (void)newest_notice();
  LogCapture cap;
  std::thread worker([&] {
    execute_action(config::OpenUrl{.url_template = "https://find.example/?q=%TW_SELECTED_TEXT%"},
                   std::nullopt, {}, 0, 0);
  });
  ASSERT_THAT(sim.wait_blocked(1), IsOk());
  ASSERT_THAT(sim.advance(500), IsOk());
  worker.join();
  EXPECT_THAT(cap.take(), HasSubstr("没有读到选中的文字，未打开网页"));
  const auto notice = newest_notice();
  ASSERT_TRUE(notice.has_value());
  EXPECT_EQ(notice->text, i18n::translate("overlay.no_selection"));
  EXPECT_EQ(notice->duration(), std::chrono::milliseconds(1600));
  EXPECT_THAT(sim.logs().shell, IsEmpty());
}

// ---- launch_app ------------------------------------------------------------

TEST(ExecuteAction, LaunchArgumentsKeepInsertedValuesLiteral) {
  struct Case {
    std::string exe;
    std::optional<std::string> args;
    std::string selected;
    std::string want;
  };
  const Case cases[] = {
      {"C:\\x.exe", std::nullopt, "", "\"C:\\x.exe\""},
      {"C:\\x.exe", "", "", "\"C:\\x.exe\""},
      {"%SystemRoot%\\System32\\calc.exe", std::nullopt, "", "\"C:\\Windows\\System32\\calc.exe\""},
      {"C:\\x.exe", "/open %TW_SELECTED_TEXT%", "a b", "\"C:\\x.exe\" /open \"a b\""},
      {"C:\\x.exe", "/open %TW_SELECTED_TEXT%", "x\" /evil", "\"C:\\x.exe\" /open \"x\\\" /evil\""},
      {"C:\\x.exe", "/t \"%TW_SELECTED_TEXT%\" \"", "a\\\" /evil \\",
       "\"C:\\x.exe\" /t \"a\\\\\\\" /evil \\\\\" \""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    p::sim::Desktop sim;
    sim.set_env("SystemRoot", "C:\\Windows");
    vars::Variables vars;
    if (!c.selected.empty()) vars.emplace("TW_SELECTED_TEXT", c.selected);
    execute_action(config::LaunchApp{.exe = c.exe, .args = c.args}, std::nullopt, vars, 0, 0);
    const auto launches = sim.logs().launches;
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].command_line, c.want);
  }
}

TEST(ExecuteAction, AFailedLaunchIsLoggedWithTheExpandedPathAndAQuotedPathIsNotStarted) {
  p::sim::Desktop sim;
  sim.set_env("SystemRoot", "C:\\Windows");
  const auto log_of = [](const config::LaunchApp& action, const vars::Variables& vars) {
    LogCapture cap;
    execute_action(action, std::nullopt, vars, 0, 0);
    return cap.take();
  };
  sim.fail_next(p::sim::Api::kCreateProcess, Error(ErrorCode::kIo, "denied"));
  EXPECT_THAT(log_of({.exe = "%SystemRoot%\\System32\\calc.exe"}, {}),
              HasSubstr("应用启动失败: C:\\Windows\\System32\\calc.exe"));
  sim.fail_next(p::sim::Api::kShellExecute, Error(ErrorCode::kIo, "cancelled"));
  EXPECT_THAT(log_of({.exe = "C:\\a.exe", .args = "-x", .elevate = true}, {}),
              HasSubstr("应用启动失败: C:\\a.exe"));
  EXPECT_THAT(log_of({.exe = "C:\\a.exe", .args = "-x", .elevate = true}, {}),
              Not(HasSubstr("应用启动失败")));
  ASSERT_EQ(sim.logs().shell.size(), 1u);
  EXPECT_EQ(sim.logs().shell[0].verb, "runas");
  EXPECT_EQ(sim.logs().shell[0].file, "C:\\a.exe");
  EXPECT_EQ(sim.logs().shell[0].parameters, "-x");
  // A quote from the selection would end the program's name early.
  EXPECT_THAT(log_of({.exe = "C:\\%TW_SELECTED_TEXT%.exe"}, {{"TW_SELECTED_TEXT", "a\" b"}}),
              HasSubstr("应用启动失败: C:\\a\" b.exe"));
  EXPECT_THAT(sim.logs().launches, IsEmpty());
}

TEST(ExecuteAction, AnOpenWindowIsRaisedInsteadOfStartingWhenTheActionSaysSo) {
  using config::IfRunning;
  struct Case {
    config::LaunchApp action;
    bool starts;
  };
  const Case cases[] = {
      {{.exe = "n.exe", .win_title = "Doc", .if_running = IfRunning::kActivate}, false},
      {{.exe = "n.exe", .win_title = "Doc", .if_running = IfRunning::kSendKeys}, false},
      {{.exe = "n.exe", .win_title = "Doc", .if_running = IfRunning::kRunAgain}, true},
      {{.exe = "n.exe", .activate_by_identity = true}, false},
      {{.exe = "N.EXE", .activate_by_identity = true}, false},
      // The identity shortcut is for a plain launch only.
      {{.exe = "n.exe", .args = "", .activate_by_identity = true}, true},
      {{.exe = "n.exe", .elevate = true, .activate_by_identity = true}, true},
      {{.exe = "n.exe", .win_title = "nothing", .activate_by_identity = true}, true},
      {{.exe = "n.exe", .if_running = IfRunning::kSendKeys, .activate_by_identity = true}, true},
      {{.exe = "n.exe"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.action));
    p::sim::Desktop sim;
    sim.add_process(500, {.image_path = "C:\\Apps\\n.exe"});
    const p::Window w = sim.add_window({.class_name = "N", .title = "Doc 1", .pid = 500});
    sim.set_show_state(w, 2);
    execute_action(c.action, std::nullopt, {}, 0, 0);
    const auto logs = sim.logs();
    EXPECT_EQ(logs.launches.size() + logs.shell.size(), c.starts ? 1u : 0u);
    if (!c.starts) {
      EXPECT_EQ(p::foreground_window(), w);
      EXPECT_FALSE(p::is_iconic(w));
    }
  }
}

// ---- built-in handlers ------------------------------------------------------

TEST(DispatchActionKind, ControlRequestsArePostedToTheControlWindow) {
  p::sim::Desktop sim;
  EXPECT_THAT(dispatch_action_kind(native(H::kTogglePause), std::nullopt, {}),
              ErrText("Engine control window is unavailable"));
  ASSERT_TRUE(create_control_window(false, "", std::nullopt));
  EXPECT_THAT(dispatch_action_kind(native(H::kTogglePause), std::nullopt, {}), IsOk());
  EXPECT_THAT(dispatch_action_kind(native(H::kFloater, 2), std::nullopt, {}), IsOk());
  EXPECT_THAT(dispatch_action_kind(native(H::kFloater, 0), std::nullopt, {}), IsOk());
  EXPECT_THAT(dispatch_action_kind(native(H::kDisplayOff), std::nullopt, {}), IsOk());
  sim.fail_next(p::sim::Api::kPostMessage, Error(ErrorCode::kIo, "queue full"));
  EXPECT_THAT(dispatch_action_kind(native(H::kTogglePause), std::nullopt, {}),
              ErrText("Engine control window is unavailable"));
  sim.fail_next(p::sim::Api::kPostMessage, Error(ErrorCode::kIo, "queue full"));
  EXPECT_THAT(dispatch_action_kind(native(H::kDisplayOff), std::nullopt, {}),
              ErrText("Post display-off request: queue full"));
  // A floater option with no request is refused, not posted as a code the
  // control window ignores.
  for (const std::int8_t option : {-1, 3}) {
    EXPECT_THAT(dispatch_action_kind(native(H::kFloater, option), std::nullopt, {}),
                ErrText(fmt::format("Unknown floater option {}", option)));
  }

  const auto posts = sim.logs().posts;
  ASSERT_EQ(posts.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(posts[i].window, control_window());
    EXPECT_EQ(posts[i].message, 0x8007u);
  }
  EXPECT_EQ(posts[0].wparam, 1u);
  EXPECT_EQ(posts[1].wparam, 10u);
  EXPECT_EQ(posts[2].wparam, 8u);
  EXPECT_EQ(posts[3].window, p::kHwndBroadcast);
  EXPECT_EQ(posts[3].message, 0x0112u);
  EXPECT_EQ(posts[3].wparam, 0xF170u);
  EXPECT_EQ(posts[3].lparam, 2);
  // The window's message channel ends with it, before the desktop does.
  remove_tray_icon(true);
}

TEST(DispatchActionKind, TextHandlersTypeOrPasteTheirText) {
  struct Case {
    H handler;
    std::int8_t variant;
    std::string text;
    bool pasted;
    std::string want;
  };
  const Case cases[] = {
      {H::kTypeText, 1, "hi", false, "hi"},
      {H::kTypeText, 0, "hi", true, "hi"},
      {H::kTypeDateTime, 0, "YYYY-MM-DD", true, "2025-01-01"},
      {H::kTypeDateTime, 2, "YYYY-MM-DD", false, "2025-01-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want + (c.pasted ? " pasted" : " typed"));
    p::sim::Desktop sim;
    std::vector<std::string> pasted;
    sim.set_clipboard_app([&](std::uint32_t vk) {
      if (vk == 0x56) pasted.push_back(p::clipboard_text().value_or(""));
    });
    const std::uint32_t before = p::clipboard_sequence_number();
    auto action = native(c.handler, c.variant);
    action.text = c.text;
    EXPECT_THAT(dispatch_action_kind(action, std::nullopt, {}), IsOk());
    std::string typed;
    for (const auto& r : sim.logs().injected) {
      const auto* k = std::get_if<p::KeyInput>(&r.input);
      if (k && (k->flags & p::kKeyEventUnicode) && !(k->flags & p::kKeyEventKeyUp)) {
        typed.push_back(static_cast<char>(k->scan));
      }
    }
    if (c.pasted) {
      EXPECT_THAT(pasted, ElementsAre(c.want));
      EXPECT_THAT(typed, IsEmpty());
    } else {
      EXPECT_EQ(typed, c.want);
      EXPECT_EQ(p::clipboard_sequence_number(), before);
    }
  }
  p::sim::Desktop sim;
  auto bad_date = native(H::kTypeDateTime);
  bad_date.text = "YYYY-'MM";
  EXPECT_THAT(dispatch_action_kind(bad_date, std::nullopt, {}),
              ErrText("Unclosed quote in date/time pattern"));
}

TEST(DispatchActionKind, HandlersWithoutWhatTheyNeedSayWhy) {
  p::sim::Desktop sim;
  EXPECT_THAT(dispatch_action_kind(native(H::kWindowLayout), std::nullopt, {}),
              ErrText("Gesture target window is missing"));
  const p::Window w = sim.add_window({.class_name = "Notepad", .pid = 77});
  EXPECT_THAT(dispatch_action_kind(native(H::kWindowLayout, 7), target_of(w, 77), {}),
              ErrText("Unknown window layout 7"));
  {
    LogCapture cap;
    EXPECT_THAT(dispatch_action_kind(native(H::kWindowLayout, 0), target_of(w, 77, true), {}),
                IsOk());
    EXPECT_THAT(cap.take(), HasSubstr("跳过桌面或外壳窗口的布局动作"));
  }
  for (const H handler : {H::kAppVolume, H::kMicVolume}) {
    EXPECT_THAT(dispatch_action_kind(native(handler, 3), std::nullopt, {}),
                ErrText("Unknown volume mode 3"));
  }
  EXPECT_THAT(dispatch_action_kind(native(H::kCheatSheet), std::nullopt, {}), IsOk());
  EXPECT_THAT(dispatch_action_kind(native(static_cast<H>(40)), std::nullopt, {}),
              ErrText("Unknown built-in action 40"));
}

}  // namespace
}  // namespace tw::win
