// The settings mode with a browser to show its page (a stand-in script):
// the browser gets the page through a redirect file, the page's destroy
// ends the browser, the browser's end ends the program, and a browser that
// fails at once leaves the address printed.
#include <signal.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

#include "program_run.h"

namespace tw::e2e {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::Not;

std::string file_text(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool eventually(const std::function<bool()>& done) {
  for (int i = 0; i < 600 && !done(); ++i) std::this_thread::sleep_for(50ms);
  return done();
}

// A browser that notes its arguments and its --app file's page in `home`,
// then runs `rest`.
EnvOverrides with_browser(const TempHome& home, std::string_view rest) {
  const fs::path script = home.path() / "browser.sh";
  std::ofstream(script) << fmt::format(
      "#!/bin/sh\n"
      "for a in \"$@\"; do echo \"$a\" >> '{0}/browser-args'; "
      "case \"$a\" in --app=*) f=\"${{a#--app=file://}}\";; esac; done\n"
      "cat \"$f\" > '{0}/page.tmp'; mv '{0}/page.tmp' '{0}/browser-page'\n"
      "{1}\n",
      home.path().string(), rest);
  ::chmod(script.c_str(), 0755);
  return {{"TRACEWHIRL_NO_BROWSER", ""},
          {"DISPLAY", ":0"},
          {"TRACEWHIRL_BROWSER", script.string()},
          {"XDG_RUNTIME_DIR", (home.path() / "run").string()}};
}

// Runs until ended, and never outlives the settings program.
constexpr std::string_view kLinger =
    "echo $$ > \"$(dirname \"$0\")/browser-pid\"; "
    "while kill -0 $PPID 2>/dev/null; do sleep 0.1; done";

TEST(SettingsBrowser, ShowsThePageThroughARedirectAndEndsTheBrowserOnDestroy) {
  const TempHome home;
  fs::create_directory(home.path() / "run");
  RunningProgram settings({"settings", (home.path() / "config.json").string()}, home,
                          with_browser(home, kLinger));
  ASSERT_TRUE(eventually([&] { return fs::exists(home.path() / "browser-pid"); }))
      << settings.kill_and_collect();
  const std::string args = file_text(home.path() / "browser-args");
  EXPECT_THAT(args, HasSubstr("--window-size=1180,760\n"));
  EXPECT_THAT(args, HasSubstr(fmt::format("--user-data-dir={}\n",
                                          (home.path() / "settings-browser").string())));
  constexpr std::string_view kApp = "--app=file://";
  const auto app_at = args.find(kApp);
  ASSERT_NE(app_at, std::string::npos);
  const auto path_at = app_at + kApp.size();
  const fs::path redirect = args.substr(path_at, args.find('\n', path_at) - path_at);

  // The secret is on disk for the browser only, never in its arguments.
  const std::string page = file_text(home.path() / "browser-page");
  const auto url_at = page.find("url=http://127.0.0.1:");
  ASSERT_NE(url_at, std::string::npos) << page;
  const auto port_at = url_at + std::string_view("url=http://127.0.0.1:").size();
  const int port = std::stoi(page.substr(port_at));
  const auto secret_at = page.find("#t=", port_at) + 3;
  const std::string secret = page.substr(secret_at, 64);
  EXPECT_THAT(args, Not(HasSubstr(secret)));
  EXPECT_THAT(settings.out(), Not(HasSubstr("settings: http")));

  httplib::Client client("127.0.0.1", port);
  const std::string host = fmt::format("127.0.0.1:{}", port);
  auto destroy =
      client.Post("/__tw/invoke",
                  {{"Host", host}, {"Origin", "http://" + host}, {"X-Tracewhirl-Token", secret}},
                  R"({"op":"window.destroy"})", "application/json");
  ASSERT_TRUE(destroy);
  EXPECT_EQ(destroy->body, R"({"ok":null})");
  EXPECT_FALSE(settings.wait_for_output("never printed"));
  // Its output ends a moment before it does.
  EXPECT_TRUE(eventually([&] { return !settings.running(); }));
  EXPECT_FALSE(fs::exists(redirect));
  const pid_t browser = std::stoi(file_text(home.path() / "browser-pid"));
  EXPECT_TRUE(eventually([&] { return ::kill(browser, 0) != 0; }));
}

TEST(SettingsBrowser, EndsWhenTheBrowserCloses) {
  const TempHome home;
  fs::create_directory(home.path() / "run");
  RunningProgram settings({"settings", (home.path() / "config.json").string()}, home,
                          with_browser(home, "sleep 3; exit 0"));
  EXPECT_FALSE(settings.wait_for_output("settings: http"));
  // Its output ends a moment before it does.
  EXPECT_TRUE(eventually([&] { return !settings.running(); }));
  EXPECT_TRUE(fs::exists(home.path() / "browser-args"));
}

TEST(SettingsBrowser, PrintsTheAddressWhenTheBrowserFailsAtOnce) {
  const TempHome home;
  fs::create_directory(home.path() / "run");
  RunningProgram settings({"settings", (home.path() / "config.json").string()}, home,
                          with_browser(home, "exit 3"));
  ASSERT_TRUE(settings.wait_for_line("settings: http")) << settings.kill_and_collect();
  const ProgramRun ended = settings.stop(SIGTERM);
  EXPECT_EQ(ended.exit_code, 0) << ended.err;
}

}  // namespace
}  // namespace tw::e2e
