// The command line of the built executable, run as a person would from a shell.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/store.h"
#include "program_run.h"

namespace tw::e2e {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr std::string_view kHelpStart = "Tracewhirl 0.4.8 — global mouse gestures for Windows\n";

void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Cli, HelpGoesToStdout) {
  const TempHome home;
  for (const char* word : {"-h", "--help"}) {
    SCOPED_TRACE(word);
    const ProgramRun run = run_program({word}, home);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.out, StartsWith(std::string(kHelpStart)));
    EXPECT_THAT(run.err, IsEmpty());
  }
}

TEST(Cli, UnknownCommandReportsItAndShowsHelp) {
  const TempHome home;
  for (const char* word : {"RUN", "help", "Diag"}) {
    SCOPED_TRACE(word);
    const ProgramRun run = run_program({word}, home);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, std::string("Unknown command: ") + word + "\n");
    EXPECT_THAT(run.out, StartsWith(std::string(kHelpStart)));
  }
}

TEST(Cli, UsageErrorsExitTwo) {
  const TempHome home;
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"import", "x-prefs.json"}, "Missing gestures.json argument\n"},
      {{"import"}, "Missing gestures.json argument\n"},
      {{"lua"}, "Usage: tracewhirl lua <script.lua>\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramRun run = run_program(c.args, home);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.err, c.err);
    EXPECT_THAT(run.out, IsEmpty());
  }
}

TEST(Cli, AfterUpdateWithoutTwoUsableIdsDoesNothing) {
  const TempHome home;
  const std::vector<std::vector<std::string>> cases = {
      {"--after-update"},
      {"--after-update", "5"},
      {"--after-update", "5", "x"},
      {"--after-update", "", "1"},
      {"--after-update", "-", "1"},
      {"--after-update", "+", "1"},
      {"--after-update", "1", "4294967296"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramRun run = run_program(args, home);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_THAT(run.out, IsEmpty());
    EXPECT_THAT(run.err, IsEmpty());
  }
}

TEST(Cli, UnreadableInputFileFailsWithItsPath) {
  const TempHome home;
  write_file(home.path() / "bad.json", "\xff\xfe");
  struct Case {
    std::vector<std::string> args;
    std::string err_start;
  };
  const Case cases[] = {
      {{"import", "missing.json"}, "Failed to read missing.json: No such file or directory"},
      {{"import", "bad.json"}, "Failed to read bad.json: invalid utf-8 sequence"},
      {{"lua", "./none.lua"}, "Failed to read ./none.lua: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramRun run = run_program(c.args, home);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err, StartsWith(c.err_start));
    EXPECT_THAT(run.err, EndsWith("\n"));
  }
}

// Modes whose subsystem this build lacks must fail visibly, never pass for done.
TEST(Cli, MissingSubsystemsFailExplicitly) {
  const TempHome home;
  write_file(home.path() / "g.json", "{}");
  const std::vector<std::vector<std::string>> cases = {
      {"settings"},
      {"settings", "--config"},
      {"lua", "g.json"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const ProgramRun run = run_program(args, home);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_THAT(run.err, HasSubstr("not available in this build"));
  }
}

// A legacy pair written by hand: three targets, four intents, a menu inside
// the desktop target.
constexpr std::string_view kLegacyGestures = R"({
  "General": {"Id": "g", "Name": "General", "Intents": [
    {"Name": "Back", "Gesture": [{"$type": "KeyDown", "Key": "MOUSE:1"},
                                 {"$type": "Stroke", "P": [0, 0, -50, 0]}],
     "Command": {"$type": "SendKeys", "Keys": "!{LEFT}"}},
    {"Name": "Search", "Gesture": [{"$type": "Stroke", "P": [0, 0, 0, 50]}],
     "Command": {"$type": "WebSearch", "Browser": "default", "Engine": "https://s/?q={WG_SELECTED_TEXT}"}}]},
  "Apps": [{"Path": "notepad.exe", "Id": "n", "Name": "Notepad", "Intents": [
    {"Name": "Close", "Gesture": [{"$type": "Stroke", "P": [0, 0, 50, 50]}],
     "Command": {"$type": "WindowControl", "Command": "WINDOW_CLOSE"}}]}],
  "Specials": [{"$type": "WinDesktopTarget", "Id": "d", "Name": "Desktop", "Intents": [
    {"Name": "Tools", "Gesture": [[1, [0, 0, 0, -50]]],
     "Command": {"$type": "Menu", "Columns": 1, "Commands": [
       {"Name": "Mute", "Command": {"$type": 7, "Key": "VOLUME_MUTE"}}]}}]}]
})";

TEST(Cli, ImportWritesTheConvertedConfiguration) {
  const TempHome home;
  write_file(home.path() / "gestures.json", "\xEF\xBB\xBF" + std::string(kLegacyGestures));
  write_file(home.path() / "old-prefs.json", R"({"ShowPath": false, "StrokeMinMove": 12})");
  const std::filesystem::path output = home.path() / "out" / "config.json";
  const ProgramRun run =
      run_program({"import", "old-prefs.json", "-o", output.string(), "gestures.json"}, home);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 3 scopes / 4 gestures → " + output.string() + "\n");
  EXPECT_THAT(run.err, IsEmpty());

  auto config = store::read_config(output);
  ASSERT_TRUE(config.has_value()) << config.error().text();
  ASSERT_EQ(config->scopes.size(), 3u);
  EXPECT_EQ(config->scopes[1].app->exe, "notepad.exe");
  EXPECT_FALSE(config->settings.trail.show);
  EXPECT_EQ(config->settings.min_stroke_px, 12u);
  EXPECT_EQ(config->scopes[0].bindings[1].action,
            config::Action(config::OpenUrl{"https://s/?q=%TW_SELECTED_TEXT%", std::nullopt}));
  EXPECT_EQ(config->scopes[2].bindings[0].action,
            config::Action(
                config::Menu{1, {config::MenuItem{"Mute", config::SystemKey{"VOLUME_MUTE", 0}}}}));
}

TEST(Cli, ImportWithoutOutputWritesTheConfigurationFile) {
  const TempHome home;
  write_file(home.path() / "a.json", "{}");
  write_file(home.path() / "g.json", kLegacyGestures);
  // Two plain files: the second is the gestures file.
  const ProgramRun run = run_program({"import", "a.json", "g.json"}, home);
  const std::filesystem::path config = home.path() / "tracewhirl" / "config.json";
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 3 scopes / 4 gestures → " + config.string() + "\n");
  EXPECT_TRUE(store::read_config(config).has_value());
}

TEST(Cli, FailedImportWritesNothing) {
  const TempHome home;
  write_file(home.path() / "g.json", kLegacyGestures);
  write_file(home.path() / "empty.json", "{}");
  write_file(home.path() / "bad-prefs.json", "[1.5]");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"import", "empty.json", "-o", "out.json"},
       "Import failed: missing field `General` at line 1 column 2\n"},
      {{"import", "g.json", "bad-prefs.json", "-o", "out.json"},
       "Import failed: invalid type: floating point `1.5`, expected u32 at line 1 column 4\n"},
      {{"import", "g.json", "-o"}, "写入  失败: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramRun run = run_program(c.args, home);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_THAT(run.out, IsEmpty());
  }
  // Neither the output nor the temporary and lock files of an empty path.
  for (const char* name : {"out.json", "out.json.tmp", ".json.tmp", ".lock"}) {
    EXPECT_FALSE(std::filesystem::exists(home.path() / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(home.path() / "tracewhirl" / "config.json"));
}

TEST(Cli, AutostartSwitchesTheRunEntryAndReportsIt) {
  const TempHome home;
  struct Step {
    std::vector<std::string> args;
    std::string out;
  };
  const Step steps[] = {
      {{"autostart", "maybe"}, "Autostart: off (toggle with on|off)\n"},
      {{"autostart", "on"}, "Autostart: on\n"},
      {{"autostart"}, "Autostart: on (toggle with on|off)\n"},
      {{"autostart", "off"}, "Autostart: off\n"},
      {{"autostart", "off"}, "Autostart: off\n"},
      {{"autostart", "status"}, "Autostart: off (toggle with on|off)\n"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(::testing::PrintToString(step.args));
    const ProgramRun run = run_program(step.args, home);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.out, step.out);
    EXPECT_THAT(run.err, IsEmpty());
  }
}

TEST(Cli, DiagReportsTheDesktopIntoTheParentConsole) {
  const TempHome home;
  std::filesystem::create_directories(sim_folder(home));
  write_file(sim_folder(home) / "fixture.json", R"({
    "processes": [{"pid": 100, "image_path": "C:\\Tools\\AutoHotkey64.exe"},
                  {"pid": 101, "image_path": "C:\\Tools\\quicker.exe"},
                  {"pid": 200, "image_path": "C:\\Games\\game.exe"}],
    "windows": [{"id": "game", "class": "GameWnd", "title": "Game", "pid": 200, "tid": 5,
                 "rect": [0, 0, 1920, 1080], "style": 0}],
    "foreground": "game",
    "cursor": [20, 30]
  })");
  const ProgramRun run = run_program({"diag"}, home);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_THAT(run.err, IsEmpty());
  const std::string log = (home.path() / "tracewhirl" / "tracewhirl.log").string();
  EXPECT_EQ(run.out,
            "Engine running: no\n"
            "Other mouse tools: Quicker.exe, AutoHotkey64.exe\n"
            "Log: " +
                log +
                "\n"
                "Under cursor (20,30): class GameWnd / exe C:\\Games\\game.exe / desktop no / "
                "shell UI (no gestures) no\n"
                "Foreground window fullscreen: yes\n"
                "Visible windows judged fullscreen:\n"
                "  [GameWnd] Game\n");
  EXPECT_THAT(read_file(sim_folder(home) / "console-attach.log"), Not(IsEmpty()));
}

constexpr std::string_view kEngineReady =
    "引擎已启动：钩子/托盘/热键就绪（托盘菜单或 Ctrl+C 退出）";

TEST(Engine, MissingConfigIsCreatedAndASecondEngineIsTurnedAway) {
  const TempHome home;
  const std::filesystem::path config = home.path() / "tracewhirl" / "config.json";
  RunningProgram first({}, home);
  ASSERT_TRUE(first.wait_for_output(kEngineReady)) << first.out() << first.kill_and_collect();
  EXPECT_THAT(first.out(), StartsWith("[tracewhirl] config loaded: "));
  EXPECT_THAT(first.out(), HasSubstr(" ← " + config.string() + "\n"));
  EXPECT_TRUE(std::filesystem::exists(config));
  // The engine is a windowed mode: no console is attached.
  EXPECT_FALSE(std::filesystem::exists(sim_folder(home) / "console-attach.log"));

  const ProgramRun second = run_program({"run"}, home);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err,
            "[tracewhirl] failed to run: Another Tracewhirl instance is already running\n");
  EXPECT_TRUE(first.running());

  const ProgramRun diag = run_program({"diag"}, home);
  EXPECT_THAT(diag.out, StartsWith("Engine running: yes\n"));
  EXPECT_THAT(first.kill_and_collect(), IsEmpty());
}

TEST(Engine, UnreadableConfigRunsTheDefaultsAndLeavesTheFile) {
  const TempHome home;
  const std::filesystem::path config = home.path() / "c.json";
  write_file(config, "{\"version\": \xff}");
  RunningProgram engine({"--config", config.string()}, home);
  ASSERT_TRUE(engine.wait_for_output(kEngineReady)) << engine.out() << engine.kill_and_collect();
  EXPECT_THAT(engine.kill_and_collect(), StartsWith("解析 " + config.string() + " 失败: "));
  EXPECT_EQ(read_file(config), "{\"version\": \xff}");
}

std::string engine_log(const TempHome& home) {
  return read_file(home.path() / "tracewhirl" / "tracewhirl.log");
}

TEST(Engine, AfterUpdateWhenTheOldProcessesAreGoneStartsAtOnce) {
  const TempHome home;
  // Above any id the system hands out: that process has ended already.
  RunningProgram engine({"--after-update", "+4194305", "0"}, home);
  ASSERT_TRUE(engine.wait_for_output(kEngineReady)) << engine.out() << engine.kill_and_collect();
  EXPECT_THAT(engine.kill_and_collect(), IsEmpty());
}

// The restart the tray builds: the new instance waits for the old one, which
// knows its own id, to quit.
TEST(Engine, AfterUpdateWaitsForTheOldEngineToQuitThenStarts) {
  const TempHome home;
  RunningProgram old_engine({}, home);
  ASSERT_TRUE(old_engine.wait_for_output(kEngineReady))
      << old_engine.out() << old_engine.kill_and_collect();
  const std::string pid = std::to_string(old_engine.pid());
  EXPECT_THAT(engine_log(home), HasSubstr("Tracewhirl 0.4.8 启动（pid " + pid + "）"));

  RunningProgram restarted({"--after-update", pid, "0"}, home);
  EXPECT_EQ(old_engine.stop(SIGTERM).exit_code, 0);
  // Started before the old one had gone, it would have met its mutex.
  ASSERT_TRUE(restarted.wait_for_output(kEngineReady))
      << restarted.out() << restarted.kill_and_collect();
  EXPECT_THAT(restarted.kill_and_collect(), IsEmpty());
}

TEST(Engine, AfterUpdateGivesUpWhenTheOldProcessOutlivesTenSeconds) {
  const TempHome home;
  // Desktop time at 100 times the system's: the ten seconds pass in 0.1 s.
  std::filesystem::create_directories(sim_folder(home));
  write_file(sim_folder(home) / "fixture.json", R"({"time_rate": 100})");
  const ProgramRun run = run_program({"--after-update", std::to_string(::getpid()), "0"}, home);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "Couldn’t restart the program. Update canceled.\n");
  EXPECT_THAT(run.out, IsEmpty());
}

// Ctrl+C and a termination request take the tray's Quit path: the exit line
// is logged and the process ends normally.
TEST(Engine, InterruptAndTerminationQuitAsTheTrayDoes) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    const TempHome home;
    RunningProgram engine({}, home);
    ASSERT_TRUE(engine.wait_for_output(kEngineReady)) << engine.out() << engine.kill_and_collect();
    const ProgramRun end = engine.stop(signal_number);
    EXPECT_EQ(end.exit_code, 0);
    EXPECT_EQ(end.term_signal, 0);
    EXPECT_THAT(end.err, IsEmpty());
    const std::string log = engine_log(home);
    const auto ready = log.find(kEngineReady);
    ASSERT_NE(ready, std::string::npos) << log;
    EXPECT_NE(log.find("引擎退出", ready), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace tw::e2e
