// The command line of the built executable, run as a person would from a
// shell, on both systems (cli_sim_test.cpp: what needs the simulation).
#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/store/store.h"
#include "program_run.h"
#include "support/system.h"
#include "support/temp_dir.h"

namespace tw::e2e {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

using tw::testing::missing_file_text;
using tw::testing::read_bytes;
using tw::testing::write_bytes;

// Shared by both help tests. Only this first line is compared, so the rest of the help may change
// freely, but a new version number or tagline has to be entered here.
constexpr std::string_view kHelpStart = "Tracewhirl 0.4.8 — global mouse gestures for Windows\n";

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

// Commands are matched with their case, and help without dashes is not one of them. The error goes
// to standard error and the help to standard output, so a script can tell them apart; exit code 2
// marks wrong usage, as opposed to 1 for a command that failed.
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
  // A lone x-prefs.json counts as the preferences file because of its name, so the gestures file
  // is still missing and the message equals that of a bare import.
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
  // The cases cover a missing id, text that is not a number, an empty id, a sign without digits,
  // and 4294967296, which is one more than a 32-bit unsigned id can hold. All of them end quietly
  // with exit code 0, and no engine is started.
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
  // These two bytes can't begin any UTF-8 text, so the file is found and read but refused before
  // its JSON is looked at.
  write_bytes(home.path() / "bad.json", "\xff\xfe");
  struct Case {
    std::vector<std::string> args;
    std::string err_start;
  };
  // Relative names resolve in the home folder, which is the program's working folder, yet the
  // message repeats the argument as given, including the ./ prefix.
  const Case cases[] = {
      {{"import", "missing.json"}, "Failed to read missing.json: " + missing_file_text()},
      {{"import", "bad.json"}, "Failed to read bad.json: invalid utf-8 sequence"},
      {{"lua", "./none.lua"}, "Failed to read ./none.lua: " + missing_file_text()},
      // The argument reaches the program as the person typed it.
      {{"import", "中文.json"}, "Failed to read 中文.json: " + missing_file_text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramRun run = run_program(c.args, home);
    EXPECT_EQ(run.exit_code, 1);
    // Only the start is compared, which leaves room for further detail after the reason; the
    // newline is checked separately.
    EXPECT_THAT(run.err, StartsWith(c.err_start));
    EXPECT_THAT(run.err, EndsWith("\n"));
  }
}

// Without a gesture there is no real window, so the script gets fixed arguments: position 0,0,
// window and process 0, the names console and lua-test, and the mode UnderCursor. The second log
// line prints all seven values, which catches a changed order as well as a changed value.
TEST(Cli, LuaRunsTheScriptOnceForAConsoleTarget) {
  const TempHome home;
  write_bytes(home.path() / "s.lua", R"(
function tw_action(pos, hwnd, pid, exe, win, mode)
  tw.log("hi")
  tw.log("%d %d %d %d %s %s %s", pos.x, pos.y, hwnd, pid, exe, win, mode)
end)");
  write_bytes(home.path() / "bad.lua", "function tw_action() error('boom') end");
  const ProgramRun ok = run_program({"lua", "s.lua"}, home);
  EXPECT_EQ(ok.exit_code, 0);
  EXPECT_THAT(ok.out, HasSubstr("Lua: hi\n"));
  EXPECT_THAT(ok.out, HasSubstr("Lua: 0 0 0 0 console lua-test UnderCursor\n"));
  const ProgramRun bad = run_program({"lua", "bad.lua"}, home);
  EXPECT_EQ(bad.exit_code, 1);
  // A script error is reported on standard output with the chunk name and line, like the script's
  // log lines; the failure itself shows in exit code 1.
  EXPECT_THAT(bad.out, HasSubstr("脚本执行错误: gesture_script:1: boom"));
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
  // The byte order mark in front checks that import accepts a gestures file saved with one.
  write_bytes(home.path() / "gestures.json", "\xEF\xBB\xBF" + std::string(kLegacyGestures));
  write_bytes(home.path() / "old-prefs.json", R"({"ShowPath": false, "StrokeMinMove": 12})");
  const std::filesystem::path output = home.path() / "out" / "config.json";
  // The preferences file comes first and -o stands between the two inputs, so the files must be
  // told apart by name and not by position.
  const ProgramRun run =
      run_program({"import", "old-prefs.json", "-o", output.string(), "gestures.json"}, home);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // The scopes are General, Notepad and the desktop; the gestures are 2 + 1 + 1 = 4. The menu's
  // Mute item is part of one gesture's action and is not counted.
  EXPECT_EQ(run.out, "Imported 3 scopes / 4 gestures → " + output.string() + "\n");
  EXPECT_THAT(run.err, IsEmpty());

  // Reading the result back with the store's own reader proves that it is a valid configuration,
  // not just that a file was written. Scopes are expected in the order general, apps, specials.
  auto config = store::read_config(output);
  ASSERT_TRUE(config.has_value()) << config.error().text();
  ASSERT_EQ(config->scopes.size(), 3u);
  EXPECT_EQ(config->scopes[1].app->exe, "notepad.exe");
  // Both settings come from the preferences file: ShowPath false and StrokeMinMove 12.
  EXPECT_FALSE(config->settings.trail.show);
  EXPECT_EQ(config->settings.min_stroke_px, 12u);
  // The web search becomes a plain URL in which the old selected-text placeholder is replaced by
  // the new one.
  EXPECT_EQ(config->scopes[0].bindings[1].action,
            config::Action(config::OpenUrl{"https://s/?q=%TW_SELECTED_TEXT%", std::nullopt}));
  // The menu's command has the number 7 as its $type where the others have a name; both spellings
  // have to convert.
  EXPECT_EQ(config->scopes[2].bindings[0].action,
            config::Action(
                config::Menu{1, {config::MenuItem{"Mute", config::SystemKey{"VOLUME_MUTE", 0}}}}));
}

TEST(Cli, ImportWithoutOutputWritesTheConfigurationFile) {
  const TempHome home;
  write_bytes(home.path() / "a.json", "{}");
  // Taking a.json as the gestures file would fail, since {} has no General field, so success shows
  // which file was used.
  write_bytes(home.path() / "g.json", kLegacyGestures);
  // Two plain files: the second is the gestures file.
  const ProgramRun run = run_program({"import", "a.json", "g.json"}, home);
  const std::filesystem::path config = home.path() / "tracewhirl" / "config.json";
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 3 scopes / 4 gestures → " + config.string() + "\n");
  EXPECT_TRUE(store::read_config(config).has_value());
}

TEST(Cli, FailedImportWritesNothing) {
  const TempHome home;
  write_bytes(home.path() / "g.json", kLegacyGestures);
  write_bytes(home.path() / "empty.json", "{}");
  write_bytes(home.path() / "bad-prefs.json", "[1.5]");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The first two cases fail while the input is parsed, the third while the output is written. The
  // preferences text [1.5] is read as an array of members, and its first value ends at column 4.
  // With -o as the last word the output path is empty, which leaves two spaces in the message.
  const Case cases[] = {
      {{"import", "empty.json", "-o", "out.json"},
       "Import failed: missing field `General` at line 1 column 2\n"},
      {{"import", "g.json", "bad-prefs.json", "-o", "out.json"},
       "Import failed: invalid type: floating point `1.5`, expected u32 at line 1 column 4\n"},
      // An empty path names no file: the refusal is the C library's text.
      {{"import", "g.json", "-o"}, "写入  失败: " + std::generic_category().message(ENOENT) + "\n"},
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
  // An empty -o must not fall back to the default configuration file either.
  EXPECT_FALSE(std::filesystem::exists(home.path() / "tracewhirl" / "config.json"));
}

TEST(Cli, AutostartSwitchesTheRunEntryAndReportsIt) {
  const TempHome home;
  struct Step {
    std::vector<std::string> args;
    std::string out;
  };
  // The steps depend on their order: each is a new process that sees what the earlier ones left
  // behind. An unknown word such as maybe only reports the state, and switching off twice succeeds
  // both times.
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

TEST(Engine, MissingConfigIsCreatedAndASecondEngineIsTurnedAway) {
  const TempHome home;
  const std::filesystem::path config = home.path() / "tracewhirl" / "config.json";
  RunningProgram first({}, home);
  // The streamed operands are evaluated only when the assertion fails, so kill_and_collect does
  // not end a healthy engine here. Waiting for the ready line makes sure that the first engine is
  // up before the second one starts.
  ASSERT_TRUE(first.wait_for_output(kEngineReady)) << first.out() << first.kill_and_collect();
  EXPECT_THAT(first.out(), StartsWith("[tracewhirl] config loaded: "));
  EXPECT_THAT(first.out(), HasSubstr(" ← " + config.string() + "\n"));
  EXPECT_TRUE(std::filesystem::exists(config));

  // The first engine has to stay alive through this run and the diag run below, which is why it is
  // killed last.
  const ProgramRun second = run_program({"run"}, home);
  EXPECT_EQ(second.exit_code, 1);
  EXPECT_EQ(second.err,
            "[tracewhirl] failed to run: Another Tracewhirl instance is already running\n");
  // Turning the second engine away must not disturb the first.
  EXPECT_TRUE(first.running());

  const ProgramRun diag = run_program({"diag"}, home);
  EXPECT_THAT(diag.out, StartsWith("Engine running: yes\n"));
  EXPECT_THAT(first.kill_and_collect(), IsEmpty());
}

TEST(Engine, UnreadableConfigRunsTheDefaultsAndLeavesTheFile) {
  const TempHome home;
  const std::filesystem::path config = home.path() / "c.json";
  // The raw byte 0xff makes the file invalid as UTF-8, so it can't be parsed.
  write_bytes(config, "{\"version\": \xff}");
  RunningProgram engine({"--config", config.string()}, home);
  ASSERT_TRUE(engine.wait_for_output(kEngineReady)) << engine.out() << engine.kill_and_collect();
  // The engine still reaches its ready line; the problem shows only on standard error, which is
  // collected after the kill.
  EXPECT_THAT(engine.kill_and_collect(), StartsWith("解析 " + config.string() + " 失败: "));
  // Writing the defaults over the file would destroy what the user might still repair.
  EXPECT_EQ(read_bytes(config), "{\"version\": \xff}");
}

TEST(Engine, AfterUpdateWhenTheOldProcessesAreGoneStartsAtOnce) {
  const TempHome home;
  // Above any id the system hands out: that process has ended already.
  RunningProgram engine({"--after-update", "+4194305", "0"}, home);
  ASSERT_TRUE(engine.wait_for_output(kEngineReady)) << engine.out() << engine.kill_and_collect();
  EXPECT_THAT(engine.kill_and_collect(), IsEmpty());
}

}  // namespace
}  // namespace tw::e2e
