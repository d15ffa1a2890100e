/*
 * Runs the in-process shell on a simulated desktop and checks three ways in: second starts sent by
 * a child process, dialogs, and tasks for its loop. Where the loop is needed, run() blocks a
 * thread of its own, wait_running() tells when it is up, and close_main() followed by join() ends
 * it.
 */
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
    // Refused in turn: no JSON, an argument that is not a string, no cwd. Only the last body is
    // complete.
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
  // Only now, because the sender gives up at once if it finds no settings window.
  sender.go();
  // Each message is answered 1, the refused ones too, so the sender cannot tell them apart.
  EXPECT_EQ(sender.report(), "1 1 1 1 ");
  shell.close_main();
  loop.join();
  using Start = std::pair<std::vector<std::string>, std::string>;
  // The loop's thread fills starts without a lock, so it may be read only after the join above.
  EXPECT_THAT(starts, ElementsAre(Start{{"settings", "--about"}, "D:\\w"}));
}

TEST(InProcessShell, AnswersDialogsFromItsQueueAndRecordsEachRequest) {
  p::sim::Desktop sim;
  InProcessShell shell;
  shell.answer_next_dialog(std::filesystem::path("C:\\a.json"));
  shell.answer_next_dialog(std::nullopt);
  const DialogRequest open{
      .kind = DialogKind::kOpenFile, .title = "Import", .filters = {{"JSON", {"json"}}}};
  const DialogRequest folder{.kind = DialogKind::kFolder};
  // Answers come out in the order they were queued, and an empty queue gives the same result as a
  // cancelled dialog.
  EXPECT_EQ(shell.show_dialog(open), std::filesystem::path("C:\\a.json"));
  EXPECT_EQ(shell.show_dialog(folder), std::nullopt);  // the person cancelled
  EXPECT_EQ(shell.show_dialog(open), std::nullopt);    // nothing queued
  EXPECT_THAT(shell.dialog_requests(), ElementsAre(open, folder, open));
}

TEST(InProcessShell, HandsDialogsToItsRunnerInsteadOfTheQueue) {
  p::sim::Desktop sim;
  std::vector<DialogKind> asked;
  InProcessShell shell({.dialogs = [&](const DialogRequest& r) {
    asked.push_back(r.kind);
    return std::optional<std::filesystem::path>("/home/a.json");
  }});
  shell.answer_next_dialog(std::nullopt);  // not used while a runner answers
  const DialogRequest save{.kind = DialogKind::kSaveFile, .title = "Export"};
  EXPECT_EQ(shell.show_dialog(save), std::filesystem::path("/home/a.json"));
  EXPECT_THAT(asked, ElementsAre(DialogKind::kSaveFile));
  // The request is recorded even when a runner answers it.
  EXPECT_THAT(shell.dialog_requests(), ElementsAre(save));
}

TEST(InProcessShell, RefusesTasksOnceTheLoopHasEnded) {
  p::sim::Desktop sim;
  InProcessShell shell;
  int ran = 0;
  EXPECT_TRUE(shell.run_on_loop([&] { ++ran; }));  // queued before the loop runs
  std::thread loop([&] { (void)shell.run({}); });
  ASSERT_TRUE(shell.wait_running());
  shell.close_main();
  loop.join();
  // Read after join(), as the loop's thread does the counting; the early task was kept until the
  // loop ran.
  EXPECT_EQ(ran, 1);
  EXPECT_FALSE(shell.run_on_loop([&] { ++ran; }));
  // A command to an ended loop is answered as failed instead of leaving the caller waiting.
  const Answer late = shell.invoke_and_wait("take_about_request", json::Value::Object{});
  EXPECT_FALSE(late.ok);
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tw::settings
