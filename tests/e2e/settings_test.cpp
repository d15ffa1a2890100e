// The settings mode of the built executable: it serves the page on the
// loopback address it prints, a second start with --about reaches the page
// as an event, and the page's destroy (or, on Linux, termination) ends it.
#include <httplib.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "program_run.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <signal.h>
#endif

namespace tw::e2e {
namespace {

using ::testing::HasSubstr;

// Port 0 stands for "no address found".
struct Address {
  int port = 0;
  std::string secret;
};

// "settings: http://127.0.0.1:<port>/#t=<secret>\n" from the output.
Address printed_address(const std::string& out) {
  constexpr std::string_view kStart = "settings: http://127.0.0.1:";
  // A match counts only at the start of the output or right after a line end; the same text in the
  // middle of a line is passed over and the search goes on.
  auto at = out.find(kStart);
  while (at != std::string::npos && at > 0 && out[at - 1] != '\n') at = out.find(kStart, at + 1);
  if (at == std::string::npos) return {};
  const auto port_at = at + kStart.size();
  const auto slash = out.find("/#t=", port_at);
  const auto end = out.find('\n', port_at);
  // A line without its line end may still be growing, and its secret would be cut short, so it
  // counts as not found.
  if (slash == std::string::npos || end == std::string::npos) return {};
  // With port 8080 and secret ab, `port_at` is 27, `slash` 31 and `end` 37: the port is the 4
  // characters from 27, the secret the 2 characters from 35.
  return {std::stoi(out.substr(port_at, slash - port_at)), out.substr(slash + 4, end - slash - 4)};
}

class Page {
 public:
  explicit Page(Address a) : address_(std::move(a)), client_("127.0.0.1", address_.port) {
    client_.set_read_timeout(60, 0);
  }
  // Posts JSON with the headers of a request from the page itself. A failed request becomes plain
  // text, so a comparison in a test shows it instead of dereferencing an empty result.
  std::string bridge(std::string_view path, const std::string& body) {
    const httplib::Headers headers = {
        {"Host", host()},
        {"Origin", "http://" + host()},
        {"X-Tracewhirl-Token", address_.secret},
    };
    auto r = client_.Post(std::string(path), headers, body, "application/json");
    return r ? r->body : "no answer";
  }
  httplib::Result get(const std::string& path) { return client_.Get(path, {{"Host", host()}}); }

 private:
  std::string host() const { return fmt::format("127.0.0.1:{}", address_.port); }
  // Must stay declared before `client_`, whose initializer reads the port from it.
  Address address_;
  httplib::Client client_;
};

TEST(Settings, ServesThePageAndTakesTheSecondStartsAboutRequest) {
  const TempHome home;
  const std::string config = (home.path() / "config.json").string();
  RunningProgram settings({"settings", config}, home);
  ASSERT_TRUE(settings.wait_for_line("settings: http")) << settings.kill_and_collect();
  const Address address = printed_address(settings.out());
  ASSERT_NE(address.port, 0) << settings.out();
  EXPECT_EQ(address.secret.size(), 64u);
  Page page(address);

  auto index = page.get("/");
  ASSERT_TRUE(index);
  EXPECT_EQ(index->status, 200);
  EXPECT_THAT(index->body, HasSubstr(R"(<div id="root"></div>)"));
  EXPECT_THAT(index->get_header_value("Content-Security-Policy"),
              HasSubstr("script-src 'self' 'sha256-"));

  // The page has to listen before the second start, so that the event finds a listener.
  EXPECT_EQ(page.bridge("/__tw/invoke", R"({"op":"event.listen","args":{"event":"show-about"}})"),
            R"({"ok":null})");
  const ProgramRun about = run_program({"settings", config, "--about"}, home);
  EXPECT_EQ(about.exit_code, 0) << about.err;
  EXPECT_THAT(page.bridge("/__tw/events", R"({"cursor":0})"),
              HasSubstr(R"({"event":"show-about","payload":null})"));
  // The event doesn't use up the request: it is still there to be taken afterwards.
  EXPECT_EQ(page.bridge("/__tw/invoke", R"({"cmd":"take_about_request"})"), R"({"ok":true})");

#ifdef _WIN32
  EXPECT_EQ(page.bridge("/__tw/invoke", R"({"op":"window.destroy"})"), R"({"ok":null})");
  // Waits for text that doesn't come, so false means that the output ended.
  EXPECT_FALSE(settings.wait_for_output("never printed"));
  EXPECT_FALSE(settings.running());
#else
  const ProgramRun ended = settings.stop(SIGTERM);
  EXPECT_EQ(ended.exit_code, 0) << ended.err;
#endif
}

}  // namespace
}  // namespace tw::e2e
