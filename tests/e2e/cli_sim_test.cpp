// The command line of the built executable on the simulated desktop: what a
// fixture sets up, the engine's windowed start and the signals that stop it.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.h"
#include "support/temp_dir.h"

namespace tw::e2e {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;
using tw::testing::read_bytes;
using tw::testing::write_bytes;

std::string engine_log(const TempHome& home) {
  return read_bytes(home.path() / "tracewhirl" / "tracewhirl.log");
}

TEST(Cli, DiagReportsTheDesktopIntoTheParentConsole) {
  const TempHome home;
  std::filesystem::create_directories(sim_folder(home));
  write_bytes(sim_folder(home) / "fixture.json", R"({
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
  EXPECT_THAT(read_bytes(sim_folder(home) / "console-attach.log"), Not(IsEmpty()));
}

// The engine is a windowed mode: no console is attached.
TEST(Engine, StartsWithoutAttachingAConsole) {
  const TempHome home;
  RunningProgram engine({}, home);
  ASSERT_TRUE(engine.wait_for_output(kEngineReady)) << engine.out() << engine.kill_and_collect();
  EXPECT_FALSE(std::filesystem::exists(sim_folder(home) / "console-attach.log"));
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
  write_bytes(sim_folder(home) / "fixture.json", R"({"time_rate": 100})");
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
