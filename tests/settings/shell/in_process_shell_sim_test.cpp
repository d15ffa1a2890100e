#include "settings/shell/in_process_shell.h"

#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/location/environment.h"
#include "platform/bridge/bridge.h"
#include "platform/sim/desktop.h"
#include "support/child_process.h"

namespace tw::settings {
namespace {

namespace p = platform;
using ::testing::ElementsAre;

TEST(InProcessShell, TakesOnlyWellFormedSecondStarts) {
  tw::testing::Child sender([]() -> std::string {
    const auto folder = p::bridge::bridge_folder(location::process_environment());
    auto peer = p::bridge::find_window(folder, kSettingsWindowClass);
    if (!peer || !*peer) return "no settings window";
    std::string out;
    for (std::string_view body :
         {std::string_view("not json"), std::string_view(R"({"args":[1],"cwd":""})"),
          std::string_view(R"({"args":["settings"]})"),
          std::string_view(R"({"args":["settings","--about"],"cwd":"D:\\w"})")}) {
      auto sent = p::bridge::send_copy_data(
          **peer, kSecondStartTag,
          std::span(reinterpret_cast<const std::byte*>(body.data()), body.size()),
          {.timeout_ms = 5000});
      out += sent ? fmt::format("{} ", *sent) : sent.error().text();
    }
    return out;
  });
  p::sim::Desktop sim;
  InProcessShell shell;
  std::vector<std::pair<std::vector<std::string>, std::string>> starts;
  std::thread loop([&] {
    (void)shell.run(
        {.on_second_instance = [&](Shell&, std::vector<std::string> args, std::string cwd) {
          starts.emplace_back(std::move(args), std::move(cwd));
        }});
  });
  ASSERT_TRUE(shell.wait_running());
  sender.go();
  EXPECT_EQ(sender.report(), "1 1 1 1 ");
  shell.close_main();
  loop.join();
  using Start = std::pair<std::vector<std::string>, std::string>;
  EXPECT_THAT(starts, ElementsAre(Start{{"settings", "--about"}, "D:\\w"}));
}

}  // namespace
}  // namespace tw::settings
