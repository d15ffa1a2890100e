#include "settings/dispatch/dispatch.h"

#include <future>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "labs/controls/data_url.h"
#include "platform/sim/desktop.h"
#include "settings/dispatch/command_table.h"
#include "support/running_shell.h"

namespace tw::settings {
namespace {

using testing::answer_text;
using testing::RunningShell;
using ::testing::StartsWith;

TEST(Dispatch, RefusesBeforeAnyBodyRunsWithTheShellsTexts) {
  platform::sim::Desktop sim;
  RunningShell app(sim);
  int bodies_run = 0;
  for (const auto& spec : command_table()) {
    ASSERT_TRUE(app.dispatcher.replace_body(spec.name, [&](CommandCall& call) {
      ++bodies_run;
      call.invoke.resolver.resolve("null");
    }));
  }
  const struct {
    const char* command;
    const char* args;
    const char* window;
    const char* text;
  } cases[] = {
      {"Save_Config", "{}", "main", "Command Save_Config not found"},
      {"save_config ", "{}", "main", "Command save_config  not found"},
      {"shape_compare", R"({"a":[]})", "main", "command shape_compare missing required key b"},
      {"set_autostart", R"({"on":"yes"})", "main",
       "invalid args `on` for command `set_autostart`: invalid type: string \"yes\", expected a "
       "boolean"},
      {"export_diagnostics", "{}", "main",
       "command export_diagnostics missing required key target"},
      // A value that is no object has no keys.
      {"preview_effect", R"(["fun.snow"])", "main",
       "command preview_effect missing required key id"},
      // Reading stops at the first fault: "a" is read before "b".
      {"shape_compare", R"({"a":1})", "main",
       "invalid args `a` for command `shape_compare`: invalid type: integer `1`, expected a "
       "sequence"},
      {"set_recorder_area", R"({"rect":{"x":1,"y":2,"w":"3","h":4}})", "main",
       "invalid args `rect` for command `set_recorder_area`: invalid type: string \"3\", expected "
       "f64"},
      {"take_about_request", "{}", "other", "Command take_about_request not allowed by ACL"},
      // An asynchronous command takes its arguments in its task.
      {"webdav_test", "{}", "main", "command webdav_test missing required key webdav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Answer a = app.invoke(c.command, c.args, c.window);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(answer_text(a), c.text);
  }
  EXPECT_EQ(bodies_run, 0);
  // The last of a repeated key counts, and optional keys take null as absent.
  EXPECT_TRUE(app.invoke("set_autostart", R"({"on":"yes","on":true})").ok);
  EXPECT_TRUE(app.invoke("set_recorder_area", R"({"rect":null})").ok);
  EXPECT_TRUE(app.invoke("pick_folder", "{}").ok);
  EXPECT_EQ(bodies_run, 3);
}

TEST(Dispatch, NamesWithoutABodySayTheyAreNotBuilt) {
  platform::sim::Desktop sim;
  RunningShell app(sim);
  const Answer a = app.invoke("set_autostart", R"({"on":true})");
  EXPECT_FALSE(a.ok);
  EXPECT_EQ(answer_text(a), "Command set_autostart is not built yet");
}

TEST(Dispatch, StateArgumentsNeedTheRegisteredPaths) {
  platform::sim::Desktop sim;
  RunningShell app(sim, {.with_paths = false});
  EXPECT_THAT(answer_text(app.invoke("init_state")),
              StartsWith("state not managed for field `paths` on command `init_state`"));
}

TEST(Dispatch, AnAsynchronousCommandDoesNotWaitForAnother) {
  platform::sim::Desktop sim;
  RunningShell app(sim);
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  std::atomic<int> calls{0};
  app.dispatcher.replace_body("webdav_download", [&](CommandCall& call) {
    if (calls.fetch_add(1) == 0) {
      started.set_value();
      released.wait();
    }
    call.invoke.resolver.resolve(R"("done")");
  });
  std::promise<Answer> first;
  app.shell.invoke(Invoke{.command = "webdav_download",
                          .args = testing::args(R"({"webdav":{}})"),
                          .resolver = Resolver([&](Answer a) { first.set_value(a); })});
  // Only once the first body holds its worker, or the second could be the
  // one that waits.
  started.get_future().wait();
  const Answer second = app.invoke("webdav_download", R"({"webdav":{}})");
  EXPECT_TRUE(second.ok);
  release.set_value();
  EXPECT_EQ(first.get_future().get().json, R"("done")");
}

TEST(Dispatch, RecordsTheSynchronousCommandWhileItsBodyRuns) {
  platform::sim::Desktop sim;
  RunningShell app(sim);
  std::string seen;
  app.dispatcher.replace_body("reveal_config", [&](CommandCall& call) {
    seen = app.current.describe();
    call.invoke.resolver.resolve("null");
  });
  ASSERT_TRUE(app.invoke("reveal_config").ok);
  EXPECT_THAT(seen, StartsWith("命令 reveal_config（已执行 "));
  // The answer may arrive before the dispatch returns; the loop's next task
  // runs after it.
  std::promise<std::string> after;
  ASSERT_TRUE(app.shell.run_on_loop([&] { after.set_value(app.current.describe()); }));
  EXPECT_EQ(after.get_future().get(), kNoCommandText);
}

TEST(Dispatch, TakeAboutRequestAnswersThePendingRequestOnce) {
  platform::sim::Desktop sim;
  RunningShell app(sim);
  app.state.about_requested.store(true);
  EXPECT_EQ(app.invoke("take_about_request").json, "true");
  EXPECT_EQ(app.invoke("take_about_request").json, "false");
}

TEST(Dispatch, FloaterPreviewAnswersTheButtonAsADataUrlText) {
  platform::sim::Desktop sim;
  RunningShell app(sim);
  const struct {
    const char* args;
    std::int32_t side;
  } cases[] = {
      {R"({"side":8})", 16},
      {R"({"image":null,"side":300})", 256},
      {R"({"image":"not a picture","side":40})", 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const Answer a = app.invoke("floater_preview", c.args);
    ASSERT_TRUE(a.ok);
    // A JSON text; the Base64 alphabet needs no escapes.
    ASSERT_GE(a.json.size(), 2u);
    ASSERT_EQ(a.json.front(), '"');
    ASSERT_EQ(a.json.back(), '"');
    const auto picture = labs::decode_data_url(a.json.substr(1, a.json.size() - 2));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, c.side);
    EXPECT_EQ(picture->height, c.side);
  }
}

}  // namespace
}  // namespace tw::settings
