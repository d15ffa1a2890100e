#include "win/launch/launch.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/process/process.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/log_capture.h"

namespace tw::win {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
namespace p = platform;

TEST(ShellCommand, QuotesOnlyWhatIsNotOneQuotedPath) {
  struct Case {
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {R"("C:\x\p.exe")", R"(cmd.exe /C "C:\x\p.exe")"},
      {R"("")", R"(cmd.exe /C "")"},
      {R"("C:\x\p.exe" "a b")", R"(cmd.exe /S /C ""C:\x\p.exe" "a b"")"},
      {"dir /b", R"(cmd.exe /S /C "dir /b")"},
      {R"(")", R"(cmd.exe /S /C """)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shell_command_line(c.text), c.line);
  }
}

TEST(ShellCommand, RunsHiddenThroughTheSystemCmdAndLogsOnlyTheLength) {
  p::sim::Desktop sim;
  sim.set_env("SystemRoot", "D:\\Win");
  run_shell_command("echo secret");
  const auto launches = sim.logs().launches;
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].application, "D:\\Win\\System32\\cmd.exe");
  EXPECT_EQ(launches[0].command_line, R"(cmd.exe /S /C "echo secret")");
  EXPECT_EQ(launches[0].show_window, p::kShowHide);
  sim.fail_next(p::sim::Api::kCreateProcess, Error(ErrorCode::kIo, "denied"));
  tw::testing::LogCapture cap;
  run_shell_command("echo 密码");
  const std::string out = cap.take();
  EXPECT_THAT(out, HasSubstr("命令启动失败（7 字符）"));
  EXPECT_THAT(out, Not(HasSubstr("密码")));
}

TEST(Launch, ElevatedStartsGoUnderTheShellWhenThereIsOne) {
  p::sim::Desktop sim;
  sim.own_process(4242, "C:\\tw\\tracewhirl.exe", true);
  EXPECT_EQ(system_path("x"), "C:\\Windows\\x");
  // No shell window: a plain, elevated child.
  EXPECT_TRUE(launch_program("C:\\a.exe", ""));
  sim.add_process(900, {.image_path = "C:\\Windows\\explorer.exe"});
  sim.set_shell_window(sim.add_window({.class_name = "Progman", .pid = 900}));
  EXPECT_TRUE(launch_program("C:\\a.exe", "-x"));
  EXPECT_TRUE(shell_open("open", "C:\\doc.txt", ""));
  EXPECT_TRUE(shell_open("runas", "C:\\admin.exe", ""));
  const auto logs = sim.logs();
  ASSERT_EQ(logs.launches.size(), 3u);
  EXPECT_EQ(logs.launches[0].command_line, "\"C:\\a.exe\"");
  EXPECT_EQ(logs.launches[0].parent_pid, 0u);
  EXPECT_TRUE(logs.launches[0].elevated);
  EXPECT_EQ(logs.launches[1].command_line, "\"C:\\a.exe\" -x");
  EXPECT_EQ(logs.launches[1].parent_pid, 900u);
  EXPECT_FALSE(logs.launches[1].elevated);
  EXPECT_EQ(logs.launches[2].command_line, "\"C:\\Windows\\explorer.exe\" \"C:\\doc.txt\"");
  ASSERT_EQ(logs.shell.size(), 1u);
  EXPECT_EQ(logs.shell[0].verb, "runas");
}

TEST(OpenUrl, FailuresLogNoUserPartOrQuery) {
  EXPECT_EQ(url_for_log("https://bob:pw@example.com:8443/a/b?token=x#frag"),
            "https://example.com:8443/a/b");
  EXPECT_EQ(url_for_log("https://example.com?q=1"), "https://example.com");
  p::sim::Desktop sim;
  sim.fail_next(p::sim::Api::kShellExecute, Error(ErrorCode::kIo, "no handler"));
  tw::testing::LogCapture cap;
  open_url("https://bob:pw@example.com/p?token=x", std::nullopt);
  const std::string out = cap.take();
  EXPECT_THAT(out, HasSubstr("打开 URL 失败: https://example.com/p"));
  EXPECT_THAT(out, Not(HasSubstr("token")));
  EXPECT_THAT(out, Not(HasSubstr("pw")));
  open_url("https://example.com", "C:\\b\\browser.exe");
  ASSERT_EQ(sim.logs().shell.size(), 1u);
  EXPECT_EQ(sim.logs().shell[0].file, "C:\\b\\browser.exe");
  EXPECT_EQ(sim.logs().shell[0].parameters, "https://example.com");
}

TEST(FindWindowMatching, PatternsAreCaseSensitiveLiteralUnlessRegexAndBadOnesAreIgnored) {
  p::sim::Desktop sim;
  const p::Window dotted = sim.add_window({.class_name = "Notepad", .title = "a.b - Notepad"});
  const p::Window other = sim.add_window({.class_name = "Notepad", .title = "axb - Notepad"});
  const p::Window lower = sim.add_window({.class_name = "notepad", .title = "x"});
  (void)sim.add_window({.class_name = "Notepad", .title = "a.b hidden", .visible = false});
  struct Case {
    std::optional<std::string> win_class;
    std::optional<std::string> win_title;
    bool regex;
    std::optional<p::Window> want;
  };
  const Case cases[] = {
      {std::nullopt, "a.b", false, dotted},
      {std::nullopt, "a.b", true, other},  // the dot is any character; `other` is above
      {"NOTEPAD", std::nullopt, false, std::nullopt},
      {"notepad", std::nullopt, false, lower},
      {"(", "^a.b", true, other},  // the class pattern does not compile
      {"(", "(", true, std::nullopt},
      {std::nullopt, std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.win_class.value_or("-") + " / " + c.win_title.value_or("-"));
    EXPECT_EQ(find_window_matching(c.win_class, c.win_title, c.regex), c.want);
  }
}

TEST(ActivateProgramWindow, FindsTheProgramByFileNameOrWholePathAndRestoresIt) {
  p::sim::Desktop sim;
  sim.set_env("SystemRoot", "C:\\Windows");
  sim.add_process(500, {.image_path = "C:\\Windows\\notepad.exe"});
  // The taskbar of the same process is never the program's window.
  const p::Window bar = sim.add_window({.class_name = "Shell_TrayWnd", .pid = 500});
  EXPECT_FALSE(activate_program_window("notepad.exe"));
  const p::Window w = sim.add_window({.class_name = "Notepad", .title = "n", .pid = 500});
  sim.set_show_state(w, 2);
  sim.set_foreground(bar);
  for (const std::string_view exe :
       {"NOTEPAD.EXE", "C:/Windows/Notepad.exe", "%systemroot%\\notepad.exe"}) {
    SCOPED_TRACE(exe);
    EXPECT_TRUE(activate_program_window(exe));
    EXPECT_EQ(p::foreground_window(), w);
  }
  EXPECT_EQ(sim.logs().shows.front().command, 9u);
  for (const std::string_view exe : {"notepad", "D:\\Windows\\notepad.exe"}) {
    SCOPED_TRACE(exe);
    EXPECT_FALSE(activate_program_window(exe));
  }
}

TEST(ExpandEnvironment, NamesIgnoreCaseAndUnknownReferencesStay) {
  p::sim::Desktop sim;
  sim.set_env("SystemRoot", "C:\\Windows");
  EXPECT_EQ(expand_environment("%SYSTEMROOT%\\a %NOPE% 5%"), "C:\\Windows\\a %NOPE% 5%");
  EXPECT_EQ(expand_environment(""), "");
}

}  // namespace
}  // namespace tw::win
