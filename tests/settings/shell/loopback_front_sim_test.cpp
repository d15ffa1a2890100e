// The loopback front over the in-process shell with a probe dispatcher:
// who gets through the gate, what the bridge answers, the page's files,
// events by long poll and the port kept between runs.
#include "settings/shell/loopback_front.h"

#include <httplib.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/base/json/writer.h"
#include "platform/sim/desktop.h"
#include "settings/context/app_description.h"
#include "support/temp_dir.h"

namespace tw::settings {
EmbeddedTable probe_table();
}  // namespace tw::settings

namespace tw::settings {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Releases every "slow" command at once.
struct Gate {
  std::mutex mutex;
  std::condition_variable opened;
  bool open = false;
  void release() {
    {
      std::lock_guard lock(mutex);
      // Set under the lock: between a waiter's check and its sleep an unlocked change could slip
      // in, and the notification would be lost.
      open = true;
    }
    opened.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex);
    // The condition lets a late waiter pass at once when the gate is already open, and sends a
    // spurious wakeup back to sleep.
    opened.wait(lock, [this] { return open; });
  }
};

// Puts a running shell behind a real HTTP front, with the test as the page. A request reaches
// front_, goes on to the shell's loop in loop_, and there probe() answers through the invoke's
// resolver. mutex_ guards invokes_, which probe() counts and the test's thread reads.
class Front : public ::testing::Test {
 protected:
  void SetUp() override { start({}); }
  void TearDown() override {
    // The order matters: the gate first, so that no slow command stays blocked; then the front,
    // which was given the shell; then the loop, which is joined last.
    gate_.release();
    front_.reset();
    shell_.close_main();
    // A test may have ended and joined the loop already; joining twice would throw.
    if (loop_.joinable()) loop_.join();
  }

  void start(FrontOptions options) {
    loop_ = std::thread(
        [this] { (void)shell_.run({.invoke = [this](Invoke& invoke) { return probe(invoke); }}); });
    ASSERT_TRUE(shell_.wait_running());
    front_ = std::make_unique<LoopbackFront>(shell_, description_);
    ASSERT_TRUE(front_->start(options));
  }

  // echo answers its arguments, slow waits for the gate off the loop and
  // answers its id, keyed and text fail.
  bool probe(Invoke& invoke) {
    std::lock_guard lock(mutex_);
    ++invokes_;
    if (invoke.command == "echo") {
      std::string out;
      json::Writer(out, json::Layout::kCompact).value(invoke.args);
      invoke.resolver.resolve(out);
      return true;
    }
    if (invoke.command == "slow") {
      // Waiting here would hold both the loop and mutex_, and no other command could be answered.
      // The task takes copies of the resolver and the arguments, because invoke is a reference
      // that may not outlast this call.
      shell_.runtime().spawn_blocking(
          [this, resolver = invoke.resolver, args = invoke.args]() mutable {
            gate_.wait();
            std::string out;
            json::Writer(out, json::Layout::kCompact).value(*args.find("id"));
            resolver.resolve(out);
          });
      return true;
    }
    if (invoke.command == "keyed") {
      // reject() passes JSON through as the error value, while reject_text() below makes a JSON
      // string of its text.
      invoke.resolver.reject(R"({"key":"error.save","params":{"path":"x"}})");
      return true;
    }
    if (invoke.command == "text") {
      invoke.resolver.reject_text("engine not reachable");
      return true;
    }
    return false;
  }

  int invokes() {
    std::lock_guard lock(mutex_);
    return invokes_;
  }

  // What the bridge asks of a request besides POST: the exact host and port, the page's origin and
  // the secret. The refusal cases take one away or change it.
  httplib::Headers good_headers() const {
    return {{"Host", fmt::format("127.0.0.1:{}", front_->port())},
            {"Origin", front_->origin()},
            {std::string(kTokenHeader), front_->secret()}};
  }

  httplib::Client client() const {
    httplib::Client c("127.0.0.1", front_->port());
    c.set_read_timeout(60, 0);
    return c;
  }

  // The bridge's answer to `body` from the page.
  std::string bridge(const std::string& body, std::string_view path = "/__tw/invoke") {
    // A client for each call, so that callers on several threads do not wait for one another's
    // connection.
    auto c = client();
    auto r = c.Post(std::string(path), good_headers(), body, "application/json");
    if (!r) return "no answer";
    // A failed command still has status 200, with its error in the body; other statuses mean the
    // front itself refused.
    return r->status == 200 ? r->body : fmt::format("status {}", r->status);
  }

  platform::sim::Desktop sim_;
  InProcessShell shell_;
  std::thread loop_;
  // From here the order of declaration is needed: files_ is built from probe_files_ and
  // description_ from files_. The lookup returns a view of sky_, which therefore has to live as
  // long as the view is used.
  EmbeddedFiles probe_files_{probe_table()};
  const std::string sky_ = "<svg id='sky'/>";
  PetPictureFiles files_{probe_files_, [this](std::string_view p) {
                           return p == "board/sky.svg" ? std::string_view(sky_)
                                                       : std::string_view();
                         }};
  AppDescription description_ = build_app_description(files_, {});
  std::unique_ptr<LoopbackFront> front_;
  Gate gate_;
  std::mutex mutex_;
  int invokes_ = 0;
};

TEST_F(Front, RefusesEveryRequestThatIsNotThePagesOwn) {
  const std::string host = fmt::format("127.0.0.1:{}", front_->port());
  const std::string body = R"({"cmd":"echo","args":{}})";
  struct Case {
    std::string name;
    std::string method;
    std::string path;
    httplib::Headers headers;
  };
  const auto without = [&](const std::string& header) {
    httplib::Headers h = good_headers();
    h.erase(header);
    return h;
  };
  const auto with = [&](const std::string& header, const std::string& value) {
    // Headers is a multimap, so adding without removing would send both the good and the bad
    // value.
    httplib::Headers h = without(header);
    h.emplace(header, value);
    return h;
  };
  const std::string token(kTokenHeader);
  // Each case changes one thing in an otherwise good request, so a failure points at one check.
  // The zeros have the secret's length; the short token is one character less.
  const std::vector<Case> cases = {
      {"another host name", "POST", "/__tw/invoke",
       with("Host", fmt::format("localhost:{}", front_->port()))},
      {"a rebound name", "GET", "/", with("Host", "attacker.example")},
      {"another port", "POST", "/__tw/invoke", with("Host", "127.0.0.1:1")},
      {"no origin", "POST", "/__tw/invoke", without("Origin")},
      {"another origin", "POST", "/__tw/invoke", with("Origin", "http://attacker.example")},
      {"the origin's name", "POST", "/__tw/invoke",
       with("Origin", fmt::format("http://localhost:{}", front_->port()))},
      {"no token", "POST", "/__tw/invoke", without(token)},
      {"a wrong token", "POST", "/__tw/invoke", with(token, std::string(64, '0'))},
      {"a short token", "POST", "/__tw/invoke", with(token, front_->secret().substr(1))},
      {"a GET", "GET", "/__tw/invoke", good_headers()},
      {"an OPTIONS", "OPTIONS", "/__tw/invoke", good_headers()},
      {"events without token", "POST", "/__tw/events", without(token)},
  };
  auto c = client();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    httplib::Request q;
    q.method = k.method;
    q.path = k.path;
    q.headers = k.headers;
    q.body = body;
    q.set_header("Content-Type", "application/json");
    auto r = c.send(q);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403);
    // Without this header a browser does not let a page from another origin read the answer.
    EXPECT_FALSE(r->has_header("Access-Control-Allow-Origin"));
  }
  EXPECT_EQ(invokes(), 0);  // nothing ran
  // A command with the right headers gets through, so the refusals above come from the gate and
  // not from a front that is down.
  EXPECT_EQ(bridge(R"({"cmd":"echo","args":{"a":[1,"二"]}})"), R"({"ok":{"a":[1,"二"]}})");
  EXPECT_EQ(invokes(), 1);
}

TEST_F(Front, AnswersCommandsAndTheirFailures) {
  std::string deep;
  for (int i = 0; i < 129; ++i) deep += "[";
  for (int i = 0; i < 129; ++i) deep += "]";
  struct Case {
    std::string body;
    std::string answer;
  };
  // Arguments that are missing or not an object become {}, and a cmd that is not a string counts
  // as missing.
  const std::vector<Case> cases = {
      {R"({"cmd":"echo"})", R"({"ok":{}})"},
      {R"({"cmd":"echo","args":[1]})", R"({"ok":{}})"},
      {R"({"cmd":"keyed","args":{}})", R"({"err":{"key":"error.save","params":{"path":"x"}}})"},
      {R"({"cmd":"text"})", R"({"err":"engine not reachable"})"},
      {R"({"cmd":"nope"})", R"({"err":"Command nope not found"})"},
      {R"({"args":{}})", R"({"err":"missing field `cmd`"})"},
      {R"({"cmd":1})", R"({"err":"missing field `cmd`"})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(bridge(c.body), c.answer);
  }
  EXPECT_THAT(bridge("{\"cmd\":"), StartsWith(R"({"err":")"));
  EXPECT_THAT(bridge(R"({"cmd":"echo","args":)" + deep + "}"), HasSubstr("recursion limit"));

  auto big = client().Post("/__tw/invoke", good_headers(), std::string(kMaxBodyBytes + 1, ' '),
                           "application/json");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
}

TEST_F(Front, ShellOperationsPassTheGrantFirst) {
  const auto op = [&](std::string_view name, std::string_view args = "{}") {
    return bridge(fmt::format(R"({{"op":"{}","args":{}}})", name, args));
  };
  // An operation that exists but is not granted, like this one, and an unknown one, like
  // shell.open, get different errors.
  EXPECT_EQ(op("window.hide"), R"({"err":"Command window.hide not allowed by ACL"})");
  EXPECT_EQ(op("window.minimize"), R"({"err":"Command window.minimize not allowed by ACL"})");
  EXPECT_EQ(op("window.set_size"), R"({"err":"Command window.set_size not allowed by ACL"})");
  EXPECT_EQ(op("shell.open"), R"({"err":"Command shell.open not found"})");
  EXPECT_FALSE(shell_.main_state().visible);
  EXPECT_EQ(op("window.set_title", R"({"title":"Tracewhirl Settings"})"), R"({"ok":null})");
  EXPECT_EQ(op("window.show"), R"({"ok":null})");
  EXPECT_EQ(op("window.set_focus"), R"({"ok":null})");
  EXPECT_EQ(op("window.set_theme", R"({"theme":"dark"})"), R"({"ok":null})");
  // A bad value is refused and changes nothing: the next call still reads dark.
  EXPECT_EQ(op("window.set_theme", R"({"theme":"blue"})"),
            R"({"err":"invalid args `theme` for command `window.set_theme`"})");
  EXPECT_EQ(op("window.theme"), R"({"ok":"dark"})");
  EXPECT_EQ(op("window.title"), R"({"ok":"Tracewhirl Settings"})");
  const MainWindowState state = shell_.main_state();
  EXPECT_TRUE(state.visible);
  EXPECT_TRUE(state.focused);
  EXPECT_EQ(op("app.name"), R"({"ok":"Tracewhirl Settings"})");
  EXPECT_EQ(op("window.destroy"), R"({"ok":null})");
  loop_.join();  // destroying the window ends the loop
}

TEST_F(Front, ServesThePageWithItsPolicyAndMissesWithThePage) {
  auto c = client();
  // A browser opens the page without the token, so for files the host alone has to match.
  const httplib::Headers host = {{"Host", fmt::format("127.0.0.1:{}", front_->port())}};
  auto page = c.Get("/", host);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->get_header_value("Content-Type"), "text/html");
  EXPECT_EQ(page->get_header_value("X-Content-Type-Options"), "nosniff");
  // The fixed policy is extended by a script-src that allows the front's own files and the script
  // whose hash the table lists.
  EXPECT_EQ(page->get_header_value("Content-Security-Policy"),
            fmt::format("{}; script-src 'self' {}", kContentSecurityPolicy,
                        probe_table().script_hashes[0]));
  EXPECT_EQ(page->body, *probe_files_.get("/index.html"));

  // The query is not part of the file's name, and a stylesheet carries no policy.
  auto css = c.Get("/assets/probe-1.css?v=1", host);
  ASSERT_TRUE(css);
  EXPECT_EQ(css->get_header_value("Content-Type"), "text/css");
  EXPECT_FALSE(css->has_header("Content-Security-Policy"));

  auto sky = c.Get("/pet/board/sky.svg", host);
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->body, sky_);
  EXPECT_EQ(sky->get_header_value("Content-Type"), "image/svg+xml");
  // Neither a plain nor a percent-encoded climb out of the root gets a file: like a missing
  // picture, both get the page.
  for (const char* miss : {"/pet/nothing.svg", "/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd"}) {
    SCOPED_TRACE(miss);
    auto r = c.Get(miss, host);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, page->body);
  }
}

TEST_F(Front, SlowCommandsHoldUpNoOtherAndAnswerTheirOwnCallers) {
  std::vector<std::thread> callers;
  std::vector<std::string> answers(4);
  for (int i = 0; i < 4; ++i) {
    // i is copied because the loop goes on changing it; each thread writes its own element of
    // answers, so no lock is needed before the joins.
    callers.emplace_back([this, i, &answers] {
      answers[i] = bridge(fmt::format(R"({{"cmd":"slow","args":{{"id":{}}}}})", i));
    });
  }
  // Every slow command is outstanding while the echo answers.
  for (int round = 0; invokes() < 4 && round < 6000; ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(invokes(), 4);
  EXPECT_EQ(bridge(R"({"cmd":"echo","args":{"x":1}})"), R"({"ok":{"x":1}})");
  gate_.release();
  for (auto& t : callers) t.join();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(answers[i], fmt::format(R"({{"ok":{}}})", i));
}

TEST_F(Front, DeliversListenedEventsByLongPoll) {
  shell_.emit("show-about", "null");  // nobody listens yet: gone
  EXPECT_EQ(bridge(R"({"op":"event.listen","args":{"event":"show-about"}})"), R"({"ok":null})");
  std::string polled;
  // The poll may reach the front before or after the emit; cursor 0 asks for what follows event 0,
  // so the event is found either way.
  std::thread poll([&] { polled = bridge(R"({"cursor":0})", "/__tw/events"); });
  shell_.emit("show-about", "null");
  poll.join();
  EXPECT_EQ(polled, R"({"cursor":1,"events":[{"event":"show-about","payload":null}]})");
  // From the cursor on: what came after.
  EXPECT_EQ(bridge(R"({"op":"event.emit","args":{"event":"show-about","payload":{"n":2}}})"),
            R"({"ok":null})");
  EXPECT_EQ(bridge(R"({"cursor":1})", "/__tw/events"),
            R"({"cursor":2,"events":[{"event":"show-about","payload":{"n":2}}]})");
}

TEST_F(Front, ThePagesReportMovesAndScalesTheWindow) {
  std::mutex m;
  std::vector<WindowEvent> seen;
  std::condition_variable changed;
  // Registered through the loop's queue before the report is sent, so that neither of its events
  // is missed.
  ASSERT_TRUE(shell_.run_on_loop([&] {
    shell_.window(kMainWindowLabel)->listen([&](WindowEvent e) {
      std::lock_guard lock(m);
      seen.push_back(e);
      changed.notify_all();
    });
  }));
  EXPECT_EQ(bridge(R"({"x":310,"y":-20,"scale":1.5})", "/__tw/window"), R"({"ok":null})");
  // A report lacking one number is refused whole and adds no event to the two expected.
  EXPECT_EQ(bridge(R"({"x":310,"y":-20})", "/__tw/window"),
            R"({"err":"the window report needs x, y and scale"})");
  {
    // The block gives m back before the calls below: the handler needs it for any further event,
    // and this test locks it again at its end.
    std::unique_lock lock(m);
    changed.wait_for(lock, std::chrono::seconds(30), [&] { return seen.size() >= 2; });
    EXPECT_THAT(seen, ::testing::ElementsAre(WindowEvent::kMoved, WindowEvent::kScaleChanged));
  }
  ShellWindow* main = shell_.window(kMainWindowLabel);
  EXPECT_EQ(main->inner_position(), (platform::PointI{310, -20}));
  EXPECT_EQ(main->scale_factor(), 1.5);
  // The same report again changes nothing.
  EXPECT_EQ(bridge(R"({"x":310,"y":-20,"scale":1.5})", "/__tw/window"), R"({"ok":null})");
  EXPECT_EQ(bridge(R"({"cmd":"echo"})"), R"({"ok":{}})");  // after the loop's queue
  std::lock_guard lock(m);
  EXPECT_EQ(seen.size(), 2u);
}

TEST(FrontPort, IsKeptBetweenRunsWhileItIsFree) {
  platform::sim::Desktop sim;
  const tw::testing::TempDir dir;
  const auto file = dir / "settings-port";
  EmbeddedFiles files(probe_table());
  const AppDescription description = build_app_description(files, {});
  InProcessShell shell;
  std::uint16_t first = 0;
  {
    // Ends with the block, which frees the port for the next front. None of these fronts needs the
    // shell's loop, which never runs here.
    LoopbackFront front(shell, description);
    ASSERT_TRUE(front.start({.port_file = file}));
    first = front.port();
    EXPECT_EQ(tw::testing::read_bytes(file), fmt::format("{}\n", first));
  }
  LoopbackFront again(shell, description);
  ASSERT_TRUE(again.start({.port_file = file}));
  // A page's origin includes its port, so the same port keeps the same origin from run to run.
  EXPECT_EQ(again.port(), first);
  // Taken: another port, recorded.
  LoopbackFront other(shell, description);
  ASSERT_TRUE(other.start({.port_file = file}));
  EXPECT_NE(other.port(), first);
  EXPECT_EQ(tw::testing::read_bytes(file), fmt::format("{}\n", other.port()));
  // Browsers do not send the part after # to the server, so the secret stays out of the request
  // line.
  EXPECT_EQ(other.address(),
            fmt::format("http://127.0.0.1:{}/#t={}", other.port(), other.secret()));
  EXPECT_EQ(other.secret().size(), 64u);
  // The port is kept between runs, but the secret differs from front to front.
  EXPECT_NE(other.secret(), again.secret());
}

}  // namespace
}  // namespace tw::settings
