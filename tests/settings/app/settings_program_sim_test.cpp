#include "settings/app/settings_program.h"

#include <cstdlib>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/os/files/path_text.h"
#include "core/os/location/environment.h"
#include "platform/sim/desktop.h"
#include "support/child_process.h"
#include "support/fake_engine.h"
#include "support/running_shell.h"
#include "support/temp_dir.h"

namespace tw::settings {
namespace {

using ::testing::ElementsAre;
using testing::FakeEngine;
using ::testing::Pair;

// The program on a thread of its own, as the settings mode runs it.
class RunningProgram {
 public:
  explicit RunningProgram(SettingsStart start) {
    thread_ = std::thread([this, start = std::move(start)] { exit_code_ = program.run(start); });
    shell = program.wait_running();
    EXPECT_NE(shell, nullptr);
  }
  ~RunningProgram() { EXPECT_EQ(stop(), 0); }
  int stop() {
    if (thread_.joinable()) {
      if (shell != nullptr) shell->close_main();
      thread_.join();
    }
    return exit_code_;
  }
  Answer invoke(std::string command, std::string_view arguments = "{}") {
    return shell->invoke_and_wait(std::move(command), testing::args(arguments));
  }

  SettingsProgram program;
  InProcessShell* shell = nullptr;

 private:
  int exit_code_ = -1;
  std::thread thread_;
};

TEST(SettingsProgram, AnAboutStartIsAnsweredOnceAndTheWindowShowsAfterItsDelay) {
  platform::sim::Desktop sim;
  tw::testing::TempDir dir;
  RunningProgram app({.config_path = dir / "config.json", .args = {"settings", "--about"}});
  ASSERT_NE(app.shell, nullptr);
  EXPECT_EQ(app.invoke("take_about_request").json, "true");
  EXPECT_EQ(app.invoke("take_about_request").json, "false");
  EXPECT_EQ(app.invoke("init_state").json, R"("Command init_state is not built yet")");
  const MainWindowState before = app.shell->main_state();
  EXPECT_EQ(before.title, i18n::lookup_text("ui.window_title").value_or("ui.window_title"));
  EXPECT_FALSE(before.visible);
  ASSERT_TRUE(sim.advance(1499).has_value());
  EXPECT_FALSE(app.shell->main_state().visible);
  ASSERT_TRUE(sim.advance(1).has_value());
  // The show thread queues the show for the loop; wait for it to run.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!app.shell->main_state().visible && std::chrono::steady_clock::now() < deadline) {
    (void)app.invoke("take_about_request");
  }
  EXPECT_TRUE(app.shell->main_state().visible);
}

TEST(SettingsProgram, ASecondStartRaisesTheWindowAndAsksForAbout) {
  platform::sim::Desktop sim;
  tw::testing::TempDir dir;
  RunningProgram app({.config_path = dir / "config.json", .args = {"settings"}});
  ASSERT_NE(app.shell, nullptr);
  EXPECT_EQ(app.invoke("take_about_request").json, "false");
  app.shell->deliver_second_start({"settings"}, "C:\\");
  (void)app.invoke("take_about_request");
  EXPECT_TRUE(app.shell->emitted().empty());
  app.shell->deliver_second_start({"settings", "--about"}, "C:\\");
  EXPECT_EQ(app.invoke("take_about_request").json, "true");
  EXPECT_THAT(app.shell->emitted(), ElementsAre(EmittedEvent{"show-about", "null"}));
  const auto calls = app.shell->main_state().calls;
  const std::vector<std::string> raise = {"unminimize", "show", "focus"};
  ASSERT_GE(calls.size(), 6u);
  EXPECT_EQ(std::vector(calls.end() - 3, calls.end()), raise);
  EXPECT_EQ(std::vector(calls.end() - 6, calls.end() - 3), raise);
}

TEST(SettingsProgram, TellsTheEngineOfNoAreaAtStartAndSendsTheKeptOneWhenTheWindowMoves) {
  platform::sim::Desktop sim;
  tw::testing::TempDir dir;
  RunningProgram app({.config_path = dir / "config.json",
                      .args = {"settings"},
                      .shell = {.inner_position = {0, 0}, .scale = 1.5}});
  ASSERT_NE(app.shell, nullptr);
  // No engine yet: the area is kept.
  ASSERT_TRUE(app.invoke("set_recorder_area", R"({"rect":{"x":10,"y":20,"w":100,"h":50}})").ok);
  FakeEngine engine;
  app.shell->move_main({300, 200});
  EXPECT_THAT(engine.wait_for(1), ElementsAre(Pair(4u, 0x13101D100E6013B)));
  ASSERT_TRUE(app.invoke("set_recorder_area", R"({"rect":null})").ok);
  app.shell->set_main_scale(2.0);
  EXPECT_THAT(engine.wait_for(3),
              ElementsAre(Pair(4u, 0x13101D100E6013B), Pair(4u, 0), Pair(4u, 0)));
}

TEST(SettingsProgram, StartTellsARunningEngineThereIsNoArea) {
  platform::sim::Desktop sim;
  tw::testing::TempDir dir;
  FakeEngine engine;
  RunningProgram app({.config_path = dir / "config.json", .args = {"settings"}});
  EXPECT_THAT(engine.wait_for(1), ElementsAre(Pair(4u, 0)));
}

TEST(SettingsProgram, ASecondProcessHandsItsAboutStartToTheRunningOne) {
  tw::testing::TempDir dir;
  const auto config = dir / "config.json";
  // Forked before this test makes a thread; it runs a desktop of its own.
  tw::testing::Child second([config]() -> std::string {
    platform::sim::Desktop own;
    SettingsProgram program;
    const int code = program.run(
        {.config_path = config, .args = {"settings", "--about"}, .working_folder = "C:\\work"});
    return fmt::format("exit {}, ran {}", code, program.wait_running(0) != nullptr);
  });
  platform::sim::Desktop sim;
  RunningProgram app({.config_path = config, .args = {"settings"}});
  ASSERT_NE(app.shell, nullptr);
  second.go();
  // The copy is answered once the running program has taken it.
  EXPECT_EQ(second.report(), "exit 0, ran false");
  EXPECT_THAT(app.shell->emitted(), ElementsAre(EmittedEvent{"show-about", "null"}));
  const auto calls = app.shell->main_state().calls;
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"unminimize", "show", "focus"}));
  EXPECT_EQ(app.invoke("take_about_request").json, "true");
}

TEST(WebViewFolder, OnlyPortableModeNamesTheBrowserProfile) {
  tw::testing::TempDir dir;
  ::unsetenv(std::string(kWebViewFolderVariable).c_str());
  ASSERT_TRUE(prepare_webview_folder(std::nullopt).has_value());
  EXPECT_EQ(location::process_environment()(kWebViewFolderVariable), std::nullopt);

  EXPECT_EQ(webview_data_folder(
                location::PortablePaths{.data_dir = dir / "data", .local_dir = std::nullopt}),
            dir / "data" / "webview");
  const location::PortablePaths portable{.data_dir = dir / "data", .local_dir = dir / "run"};
  ASSERT_TRUE(prepare_webview_folder(portable).has_value());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "run" / "webview"));
  EXPECT_EQ(location::process_environment()(kWebViewFolderVariable),
            files::path_text(dir / "run" / "webview"));
  ::unsetenv(std::string(kWebViewFolderVariable).c_str());
}

}  // namespace
}  // namespace tw::settings
