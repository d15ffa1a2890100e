// The probe page in a real browser (headless Chromium, its DOM dumped once
// the page is done): the bundle runs under the page's policy, the bridge
// answers, an event arrives, a data: image loads and a fetch to another
// origin is refused, its violation the only one.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/writer.h"
#include "platform/sim/desktop.h"
#include "settings/context/app_description.h"
#include "settings/shell/helper_programs.h"
#include "settings/shell/loopback_front.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tw::settings {
EmbeddedTable probe_table();
}  // namespace tw::settings

namespace tw::settings {
namespace {

using ::testing::HasSubstr;

// Chromium's standard output for `args`; killed when it outlasts a generous
// limit, so a hung browser fails the case instead of the suite's timeout.
std::string run_browser(std::vector<std::string> args) {
  int out[2];
  if (::pipe(out) != 0) return "";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Its complaints about the missing session bus say nothing about the page.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(out[0]);
    return "";
  }
  std::atomic<bool> ended{false};
  std::thread limit([&] {
    for (int i = 0; i < 900 && !ended.load(); ++i) ::usleep(100'000);
    if (!ended.load()) ::kill(pid, SIGKILL);
  });
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) != 0;) {
    if (got < 0) {
      if (errno == EINTR) continue;
      break;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  ended.store(true);
  limit.join();
  return text;
}

std::string browser_program() {
  if (const char* named = std::getenv("TRACEWHIRL_BROWSER"); named != nullptr && *named != '\0') {
    return named;
  }
  return "chromium";
}

TEST(Browser, RunsTheProbePageUnderItsPolicy) {
  const auto found = find_on_path(browser_program(), location::process_environment());
  if (!found) GTEST_SKIP() << browser_program() << " is not installed";
  const std::string browser = found->string();
  platform::sim::Desktop sim;
  InProcessShell shell;
  std::thread loop([&] {
    (void)shell.run({.invoke = [&](Invoke& invoke) {
      if (invoke.command == "echo") {
        std::string out;
        json::Writer(out, json::Layout::kCompact).value(invoke.args);
        invoke.resolver.resolve(out);
        return true;
      }
      if (invoke.command == "emit_about") {
        shell.emit("show-about", "null");
        invoke.resolver.resolve("null");
        return true;
      }
      return false;
    }});
  });
  ASSERT_TRUE(shell.wait_running());
  EmbeddedFiles files(probe_table());
  const AppDescription description = build_app_description(files, {});
  LoopbackFront front(shell, description);
  ASSERT_TRUE(front.start({}));
  const tw::testing::TempDir profile;

  const std::string dom =
      run_browser({browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                   "--user-data-dir=" + profile.path().string(), "--virtual-time-budget=60000",
                   "--dump-dom", front.address()});
  front.stop();
  shell.close_main();
  loop.join();

  EXPECT_THAT(dom, HasSubstr(R"(<li class="done">yes</li>)")) << dom;
  EXPECT_THAT(dom, HasSubstr(R"(<li class="echo">{"ok":{"text":"hi"}}</li>)"));
  EXPECT_THAT(dom, HasSubstr(R"(<li class="data-image">loaded</li>)"));
  EXPECT_THAT(dom, HasSubstr(R"(<li class="foreign">refused</li>)"));
  EXPECT_THAT(dom, HasSubstr(R"("events":[{"event":"show-about","payload":null}])"));
  // The one violation is the refused fetch: the bundle itself ran.
  std::size_t violations = 0;
  for (std::size_t at = 0; (at = dom.find(R"(<li class="violation">)", at)) != std::string::npos;
       ++at) {
    ++violations;
  }
  EXPECT_EQ(violations, 1u);
  EXPECT_THAT(dom, HasSubstr(R"(<li class="violation">http://example.invalid/</li>)"));
}

}  // namespace
}  // namespace tw::settings
