// A settings shell running its loop on a thread of its own against the
// simulated desktop, with the dispatch installed: tests invoke commands as
// the page would and read the answers.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/base/json/reader.h"
#include "platform/clock/desktop_clock.h"
#include "platform/sim/desktop.h"
#include "settings/app/program_state.h"
#include "settings/dispatch/dispatch.h"
#include "settings/shell/in_process_shell.h"

namespace tw::settings::testing {

// The text of a rejection written as a JSON string; the JSON itself otherwise.
inline std::string answer_text(const Answer& a) {
  auto text = json::read<std::string>(a.json);
  return text ? *text : a.json;
}

inline json::Value args(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? *v : json::Value{};
}

class RunningShell {
 public:
  struct Options {
    bool with_paths = true;
    InProcessShellOptions shell{};
    std::function<Result<void>(Shell&)> setup{};
  };

  explicit RunningShell(platform::sim::Desktop& sim, Options options)
      : sim_(sim), shell(options.shell) {
    ShellSetup setup{.invoke = [this](Invoke& invoke) { return dispatcher.handle(invoke); },
                     .setup = std::move(options.setup)};
    if (options.with_paths) setup.paths = AppPaths{"config.json"};
    loop_ = std::thread(
        [this, setup = std::move(setup)]() mutable { run_result = shell.run(std::move(setup)); });
    EXPECT_TRUE(shell.wait_running());
  }
  explicit RunningShell(platform::sim::Desktop& sim) : RunningShell(sim, Options{}) {}
  ~RunningShell() { stop(); }

  void stop() {
    if (!loop_.joinable()) return;
    shell.close_main();
    loop_.join();
  }

  Answer invoke(std::string command, std::string_view arguments = "{}",
                std::string window = "main") {
    return shell.invoke_and_wait(std::move(command), args(arguments), std::move(window));
  }

  platform::sim::Desktop& sim_;
  InProcessShell shell;
  ProgramState state;
  CurrentCommand current{platform::desktop_clock()};
  Dispatcher dispatcher{shell, state, current};
  std::optional<Result<InProcessShell::Outcome>> run_result;

 private:
  std::thread loop_;
};

}  // namespace tw::settings::testing
