/*
 * Exercises the host object from make_lua_host over a simulated desktop, partly through Lua
 * scripts whose log is compared and partly by calling its methods directly. A test sets up
 * windows, keys, monitors or processes, acts through the host, and reads the effect back from the
 * desktop's logs or through platform queries. The desktop is created before the host in each test,
 * so it outlives it. The sleep test also needs a second thread, because desktop time moves only
 * when the test advances it.
 */
#include "win/lua_host/lua_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "support/log_capture.h"
#include "win/tray/control_window.h"

namespace tw::win {
namespace {

namespace p = platform;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// What the entry's body logs, run on the Windows host.
std::string run(const std::string& body) {
  tw::testing::LogCapture cap;
  (void)lua::run_lua_script("function tw_action()\n" + body + "\nend", {}, make_lua_host());
  return cap.take();
}

// The hwnd fields of the global `found`, one per line.
constexpr const char* kPrintHandles =
    "for _, w in ipairs(found) do tw.log(w.hwnd) end tw.log('n=' .. #found)";

// Builds the text that kPrintHandles logs: one decimal handle per line in the given order, then
// the count. Comparing whole strings therefore checks order and number together, and an empty list
// gives just "n=0".
std::string handle_lines(const std::vector<p::Window>& windows) {
  std::string out;
  for (const p::Window w : windows) out += "[tracewhirl] Lua: " + std::to_string(w.id) + "\n";
  return out + "[tracewhirl] Lua: n=" + std::to_string(windows.size()) + "\n";
}

TEST(LuaHostFindWindows, TheFirst32VisibleMatchesInZOrder) {
  p::sim::Desktop desk;
  std::vector<p::Window> added;
  // 40 windows exceed the limit of 32, so the eight at the bottom, doc 0 to doc 7, must be missing
  // and the result runs from doc 39 down to doc 8.
  for (int i = 0; i < 40; ++i) {
    added.push_back(
        desk.add_window({.class_name = "Notepad", .title = "doc " + std::to_string(i)}));
  }
  (void)desk.add_window({.class_name = "Notepad", .title = "hidden", .visible = false});
  (void)desk.add_window({.class_name = "NotepadPlus", .title = "other"});
  // The last added is on top.
  const std::vector<p::Window> top32(added.rbegin(), added.rbegin() + 32);
  // The hidden window and NotepadPlus were added last and lie above the others, so if either
  // counted it would take a place and push doc 8 out. The anchors keep NotepadPlus from matching.
  EXPECT_EQ(run("found = tw.find_win_by_class('^Notepad$') " + std::string(kPrintHandles)),
            handle_lines(top32));
}

TEST(LuaHostFindWindows, PatternsThatDoNotCompileCountAsAbsent) {
  p::sim::Desktop desk;
  const p::Window x = desk.add_window({.class_name = "A", .title = "has x"});
  (void)desk.add_window({.class_name = "B", .title = "none"});
  // The lone parenthesis is an unclosed group. With no other criterion left the result is an empty
  // list, not every window.
  EXPECT_EQ(run("found = tw.find_win_by_title('(') " + std::string(kPrintHandles)),
            handle_lines({}));
  // Straight to the host: an invalid class with a title searches by title.
  auto host = make_lua_host();
  EXPECT_THAT(host->find_windows("(", "x"),
              ElementsAre(lua::WindowEntry{"has x", static_cast<std::intptr_t>(x.id)}));
  // Titles are matched as regular expressions: the bracketed s would find nothing in a plain text
  // search.
  EXPECT_EQ(run("found = tw.find_win_by_title('^ha[s] x$') " + std::string(kPrintHandles)),
            handle_lines({x}));
}

TEST(LuaHostKeysPressed, ModifiersCountOnEitherSide) {
  p::sim::Desktop desk;
  struct Case {
    std::vector<std::uint32_t> held;
    const char* sequence;
    bool pressed;
  };
  // The last two cases fix the edges. A step that is no key makes the answer false even though A
  // is held, and an empty sequence is true because no key in it is up.
  const Case cases[] = {
      {{0x5C, 0x45}, "#e", true},  // right Win and E
      {{0x5B, 0x45}, "#e", true},  // left Win and E
      {{0x45}, "#e", false},       // E alone
      {{0xA3, 0x41}, "^a", true},  // right Ctrl and A
      {{0xA1, 0x12, 0x41}, "+%a", true},
      {{0x41}, "a{SLEEP 1}", false},
      {{}, "", true},
  };
  auto host = make_lua_host();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    for (const std::uint32_t vk : c.held) desk.set_key(vk, true);
    // The parse result is dereferenced without a check, so each sequence in the table has to be
    // valid.
    EXPECT_EQ(host->keys_pressed(*keyseq::parse_key_sequence(c.sequence, false)), c.pressed);
    // Keys are let go before the next case. Were Win still down from the first two, "E alone"
    // would wrongly report true.
    for (const std::uint32_t vk : c.held) desk.set_key(vk, false);
  }
}

TEST(LuaHostWindows, StateTopmostAndFocus) {
  p::sim::Desktop desk;
  const p::Window w = desk.add_window({.class_name = "A", .title = "a"});
  const auto h = static_cast<std::intptr_t>(w.id);
  auto host = make_lua_host();
  EXPECT_EQ(host->window_state(h), "normal");
  (void)host->set_window_state(h, "max");
  EXPECT_EQ(host->window_state(h), "max");
  (void)host->set_window_state(h, "MAX");
  // The window was already maximized here, and the call with "MAX" ends in the normal state.
  EXPECT_EQ(host->window_state(h), "normal");
  (void)host->set_window_state(h, "min");
  EXPECT_EQ(host->window_state(h), "min");
  EXPECT_TRUE(host->focus_window(h));
  // Focusing has to restore a minimized window as well as bring it to the front.
  EXPECT_FALSE(p::is_iconic(w));
  EXPECT_EQ(p::foreground_window(), w);
  EXPECT_TRUE(host->set_window_topmost(h, true));
  // A style that cannot be read counts as 0, so this expectation fails on a failed read.
  EXPECT_TRUE(p::window_ex_style(w).value_or(0) & p::kWsExTopmost);
  EXPECT_TRUE(host->set_window_topmost(h, false));
  EXPECT_FALSE(p::window_ex_style(w).value_or(0) & p::kWsExTopmost);
  // A handle that belongs to no window reads as "normal" instead of giving an error.
  EXPECT_EQ(host->window_state(12345), "normal");
}

TEST(LuaHostPause, PostsPauseAndResumeToTheControlWindow) {
  p::sim::Desktop desk;
  auto host = make_lua_host();
  host->set_paused(true);  // no control window yet: nothing posted
  EXPECT_TRUE(desk.logs().posts.empty());
  // The posts need a target, so the control window has to exist before the next two calls.
  ASSERT_TRUE(create_control_window(false, "", std::nullopt));
  host->set_paused(true);
  host->set_paused(false);
  const auto posts = desk.logs().posts;
  ASSERT_EQ(posts.size(), 2u);
  for (const auto& post : posts) {
    EXPECT_EQ(post.window, control_window());
    EXPECT_EQ(post.message, 0x8007u);
    EXPECT_EQ(post.lparam, 0);
  }
  // Pause and resume share one message and differ only in wparam: 2 pauses, 3 resumes.
  EXPECT_EQ(posts[0].wparam, 2u);
  EXPECT_EQ(posts[1].wparam, 3u);
  remove_tray_icon(true);
}

TEST(LuaHostScreen, MonitorRectOfTheNearestMonitorAndTheCursor) {
  p::sim::Desktop desk;
  (void)desk.add_monitor(
      {.rect = {0, 0, 1920, 1080}, .work = p::RectI{0, 0, 1920, 1040}, .primary = true});
  (void)desk.add_monitor({.rect = {1920, 0, 3200, 1024}});
  desk.set_cursor({5, 6});
  // x = 5000 lies beyond both monitors, whose right edge is 3200, so the nearer second one
  // answers. The bottom of 1080 on the first shows that the full rectangle is given, not the work
  // area ending at 1040.
  EXPECT_EQ(run(R"(
local s = tw.get_screen(5000, 10)
tw.log(s.left, s.top, s.right, s.bottom)
s = tw.get_screen(10, 10)
tw.log(s.left, s.top, s.right, s.bottom)
local p = tw.get_mouse_pos()
tw.set_mouse_pos(p.x + 1, p.y + 1)
p = tw.get_mouse_pos()
tw.log(p.x, p.y))"),
            "[tracewhirl] Lua: 1920 0 3200 1024\n[tracewhirl] Lua: 0 0 1920 1080\n"
            "[tracewhirl] Lua: 6 7\n");
}

TEST(LuaHostLaunch, RunStartsANewProcessAndOpenLogsItsFailure) {
  p::sim::Desktop desk;
  (void)desk.add_window({.class_name = "Notepad", .title = "open already", .pid = 10});
  // Ties the open window's process to the same program, so the test can tell starting a new
  // process from bringing the running one forward.
  desk.add_process(10, {.image_path = "C:\\Windows\\notepad.exe"});
  // The armed failure must still be waiting when tw.open runs, so tw.run ahead of it may not go
  // through this call. The single recorded launch is then the one from tw.run.
  desk.fail_next(p::sim::Api::kShellExecute, Error(ErrorCode::kIo, "no handler"));
  const std::string out = run("tw.run('C:\\\\Windows\\\\notepad.exe', 'a.txt') tw.open('x:y')");
  const auto launches = desk.logs().launches;
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_THAT(launches[0].command_line, HasSubstr("notepad.exe\" a.txt"));
  EXPECT_THAT(out, HasSubstr("打开 URL 失败: x:y"));
}

TEST(LuaHostSleep, SleepsOnDesktopTime) {
  p::sim::Desktop desk;
  auto host = make_lua_host();
  // The call blocks until desktop time moves, so it needs its own thread while the test moves the
  // clock.
  std::thread script([&host] { host->sleep_ms(1500); });
  // Waits until the sleeper is really blocked. If time advanced first, the sleep would start late,
  // wait for time that never comes, and join() would hang.
  ASSERT_TRUE(desk.wait_blocked(1).has_value());
  const auto before = desk.now_ms();
  ASSERT_TRUE(desk.advance(1500).has_value());
  script.join();
  EXPECT_EQ(desk.now_ms() - before, 1500);
  // Runs on the test's own thread with nobody advancing the clock, so a zero sleep must return at
  // once.
  host->sleep_ms(0);
}

TEST(LuaHostClipboard, TextComesBackAndAnEmbeddedZeroEndsIt) {
  p::sim::Desktop desk;
  auto host = make_lua_host();
  // An empty clipboard gives no value, which differs from an empty string.
  EXPECT_EQ(host->clipboard_text(), std::nullopt);
  EXPECT_TRUE(host->set_clipboard_text("héllo"));
  EXPECT_EQ(host->clipboard_text(), "héllo");
  // The length is passed because building the string from the literal alone would already stop at
  // the zero and leave nothing to test.
  desk.put_clipboard({p::sim::unicode_text_entry(std::string("ab\0cd", 5))});
  EXPECT_EQ(host->clipboard_text(), "ab");
}

}  // namespace
}  // namespace tw::win
