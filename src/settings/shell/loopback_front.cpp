/*
 * Serves the settings page over HTTP on the loopback address and carries its calls into the shell.
 * A request first passes gate(), then a route answers it with a file or with JSON. Handlers run on
 * the server's pool threads: commands and most window operations are handed to the shell's loop
 * and waited for, while event operations stay on the pool thread. Emitted events go through push()
 * into a numbered queue, from which events() answers long polls. start() sets up the routes,
 * binds, fills in the final origin and then listens; stop() wakes waiting handlers before it joins
 * the server's thread.
 */
#include "settings/shell/loopback_front.h"

#include <sodium.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <future>
#include <mutex>
#include <set>

#include <fmt/format.h>

// After the project's headers: on Windows it brings in the system's own.
#include <httplib.h>

#include "core/base/json/reader.h"
#include "core/base/json/writer.h"
#include "core/os/log/log.h"
#include "platform/socket/socket.h"
#include "settings/context/answer.h"
#include "settings/context/grant.h"

namespace tw::settings {
namespace {

using httplib::Request;
using httplib::Response;
using HandlerResponse = httplib::Server::HandlerResponse;

constexpr std::string_view kHost = "127.0.0.1";
constexpr std::string_view kBridgePrefix = "/__tw/";
constexpr std::size_t kSecretBytes = 32;
// Beyond this number push() drops the oldest event, so a poll that comes late gets the newest 256
// at most.
constexpr std::size_t kKeptEvents = 256;
// Enough for long polls, slow commands and the page's files at once.
constexpr std::size_t kServerThreads = 32;

std::string json_text(std::string_view text) {
  std::string out;
  json::Writer(out, json::Layout::kCompact).string(text);
  return out;
}

// `json` is put in unchanged and must be finished JSON: null gives {"ok":null}. Plain text has to
// go through json_text() first.
std::string ok_json(std::string_view json) {
  return fmt::format("{{\"ok\":{}}}", json);
}
std::string err_json(std::string_view json) {
  return fmt::format("{{\"err\":{}}}", json);
}
std::string err_text(std::string_view text) {
  return err_json(json_text(text));
}

// Null when `object` is no object or lacks the key. A member whose value is JSON null gives a
// pointer to that value, a difference window.set_theme relies on.
const json::Value* member(const json::Value& object, std::string_view key) {
  return object.is_object() ? object.find(key) : nullptr;
}

std::optional<std::string> string_member(const json::Value& object, std::string_view key) {
  const json::Value* v = member(object, key);
  if (v == nullptr || !v->is_string()) return std::nullopt;
  return v->as_string();
}

// Leaves `out` as it was when the member is missing or is not a number.
bool read_number(const json::Value& object, std::string_view key, double& out) {
  const json::Value* v = member(object, key);
  if (v == nullptr || v->kind() != json::Kind::kNumber) return false;
  out = v->as_number().to_double();
  return true;
}

std::string random_secret() {
  unsigned char bytes[kSecretBytes];
  randombytes_buf(bytes, sizeof bytes);
  // Two digits for each byte and one terminator: 32 * 2 + 1 = 65.
  char hex[kSecretBytes * 2 + 1];
  sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
  return hex;
}

// The sizes are compared first because sodium_memcmp reads the same number of bytes from both
// sides. Its time does not depend on how many leading characters match.
bool same_secret(const std::string& given, const std::string& secret) {
  return given.size() == secret.size() &&
         sodium_memcmp(given.data(), secret.data(), secret.size()) == 0;
}

// An empty path, a missing file, text that is no number and a port outside 1024 to 65535 all count
// as no record. A file with 80 is ignored; one with 49200 is tried.
std::optional<int> recorded_port(const std::filesystem::path& file) {
  if (file.empty()) return std::nullopt;
  std::ifstream in(file);
  int port = 0;
  if (!(in >> port) || port < 1024 || port > 65535) return std::nullopt;
  return port;
}

// An empty path turns the record off. A failure here is logged and does not keep the server from
// starting.
void record_port(const std::filesystem::path& file, int port) {
  if (file.empty()) return;
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::trunc);
  out << port << '\n';
  // The next run takes a new port; nothing else depends on the record.
  if (!out) log_line(fmt::format("settings: cannot record the port in {}", file.string()));
}

// A failure is logged and the socket is used with the options it has.
void socket_options(socket_t sock) {
  if (auto set = platform::set_listener_options(static_cast<platform::NativeSocket>(sock)); !set) {
    log_line(fmt::format("settings: {}", set.error().text()));
  }
}

}  // namespace

class LoopbackFront::Server {
 public:
  Server(InProcessShell& shell, const AppDescription& description)
      : shell_(shell), description_(description) {}

  // Open to LoopbackFront, which binds it, listens on it and asks whether it runs.
  httplib::Server http;

  // start() calls this twice: before routes(), which reads options_.test_endpoints, and after the
  // bind, when the port and with it the host and origin are known. It must not run once requests
  // are handled, as the handlers read these fields without a lock.
  void configure(const FrontOptions& options, std::string host, std::string origin,
                 std::string secret) {
    options_ = options;
    host_ = std::move(host);
    origin_ = std::move(origin);
    secret_ = std::move(secret);
    shell_.set_emit_sink([this](const EmittedEvent& e) { push(e.name, e.payload_json); });
  }

  // Has to run before the bind, because httplib applies the socket options when it creates the
  // socket.
  void routes() {
    // httplib takes ownership of the pool and deletes it.
    http.new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_socket_options(socket_options);
    http.set_pre_routing_handler([this](const Request& q, Response& r) { return gate(q, r); });
    http.Post("/__tw/invoke", [this](const Request& q, Response& r) { invoke(q, r); });
    http.Post("/__tw/events", [this](const Request& q, Response& r) { events(q, r); });
    http.Post("/__tw/window", [this](const Request& q, Response& r) { window_report(q, r); });
    if (options_.test_endpoints) {
      http.Post(R"(/__tw/test/([a-z-]+))", [this](const Request& q, Response& r) { test(q, r); });
    }
    // Takes the GET requests that gate() lets through. One under /__tw/ does not get here, as
    // gate() demands POST there.
    http.Get(R"(/.*)", [this](const Request& q, Response& r) { serve(q, r); });
  }

  // stopping_ is set under the mutex, so a poll between its check and its wait cannot miss the
  // wake-up. Handlers that wait for the loop see it at their next 200 ms check. They have to give
  // up by themselves, because the server's thread ends only after the handlers at work have
  // returned.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    shell_.set_emit_sink({});
    http.stop();
  }

 private:
  static void refuse(Response& r) {
    r.status = 403;
    r.set_content("forbidden", "text/plain");
  }

  // Runs before routing. Handled ends the request with the answer set here; Unhandled passes it on
  // to the routes. Files need just the right host, since a browser loads them without the token
  // header; bridge calls also need POST, the page's origin and the secret.
  HandlerResponse gate(const Request& q, Response& r) {
    // A page reached through any other name (DNS rebinding) gets nothing.
    if (q.get_header_value("Host") != host_) {
      refuse(r);
      return HandlerResponse::Handled;
    }
    if (!q.path.starts_with(kBridgePrefix)) return HandlerResponse::Unhandled;
    if (q.method != "POST" || q.get_header_value("Origin") != origin_ ||
        !same_secret(q.get_header_value(std::string(kTokenHeader).c_str()), secret_)) {
      refuse(r);
      return HandlerResponse::Handled;
    }
    // Set after the checks, so a refused call does not count as the page's arrival.
    arrived_.store(true);
    return HandlerResponse::Unhandled;
  }

 public:
  bool arrived() const { return arrived_.load(); }

  // Gives nothing while a poll is open or before the first has ended, so a page that waits in a
  // long poll does not count as idle.
  std::optional<std::chrono::milliseconds> events_idle_for() {
    std::lock_guard lock(mutex_);
    if (polls_ > 0 || !last_poll_end_) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 *last_poll_end_);
  }

 private:
  void serve(const Request& q, Response& r) {
    // The raw target: the look-up decodes it once itself.
    std::string_view path = q.target;
    // Cuts off the query: /a.js?v=2 is looked up as /a.js.
    if (const auto query = path.find_first_of("?#"); query != std::string_view::npos) {
      path = path.substr(0, query);
    }
    // Set before the look-up, so a 404 carries these headers too.
    r.set_header("X-Content-Type-Options", "nosniff");
    r.set_header("Cache-Control", "no-store");
    auto answer =
        answer_request(*description_.files, path, description_.security.content_security_policy);
    if (!answer) {
      r.status = 404;
      r.set_content("not found", "text/plain");
      return;
    }
    if (answer->content_security_policy) {
      r.set_header("Content-Security-Policy", *answer->content_security_policy);
    }
    r.set_content(std::move(answer->body), std::string(answer->content_type));
  }

  // A failed call also comes back with status 200; ok or err in the body tells the outcome.
  void invoke(const Request& q, Response& r) {
    r.set_content(invoke_answer(q.body), "application/json");
  }

  // An `op` names an operation built in here and wins over `cmd`, which names a command for the
  // shell. Either one counts as missing when it is not a string.
  std::string invoke_answer(const std::string& body) {
    auto parsed = json::parse(body);
    if (!parsed) return err_text(parsed.error().text());
    const json::Value empty = json::Value::Object{};
    const json::Value* args = member(*parsed, "args");
    // `args` may now point to `empty`, which lives until this function returns. command() and
    // builtin() copy the value where a task needs it for longer.
    if (args == nullptr || !args->is_object()) args = &empty;
    if (auto op = string_member(*parsed, "op")) return builtin(*op, *args);
    auto cmd = string_member(*parsed, "cmd");
    if (!cmd) return err_text("missing field `cmd`");
    return command(std::move(*cmd), *args);
  }

  // The resolver shares ownership of the promise, so an answer that comes after this function has
  // given up still finds it alive.
  std::string command(std::string name, const json::Value& args) {
    auto answer = std::make_shared<std::promise<Answer>>();
    auto future = answer->get_future();
    shell_.invoke(
        Invoke{.command = std::move(name),
               .args = args,
               .window = std::string(kMainWindowLabel),
               .resolver = Resolver([answer](Answer a) { answer->set_value(std::move(a)); })});
    // Nothing can wake a wait on a future when the server stops, so it is cut into slices of 200
    // ms with a look at stopping_ after each.
    while (future.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
      std::lock_guard lock(mutex_);
      if (stopping_) return err_text("the settings window has closed");
    }
    const Answer a = future.get();
    return a.ok ? ok_json(a.json) : err_json(a.json);
  }

  // Runs `body` on the loop, where the window's operations belong.
  std::string on_loop(std::function<std::string()> body) {
    // Shared with the task, which may still run after this function has given up. Must not be
    // called on the loop's thread, which would then wait for its own task.
    auto done = std::make_shared<std::promise<std::string>>();
    auto future = done->get_future();
    if (!shell_.run_on_loop([done, body = std::move(body)] { done->set_value(body()); })) {
      return err_text("the settings window has closed");
    }
    while (future.wait_for(std::chrono::milliseconds(200)) != std::future_status::ready) {
      std::lock_guard lock(mutex_);
      if (stopping_) return err_text("the settings window has closed");
    }
    return future.get();
  }

  std::string builtin(const std::string& op, const json::Value& args) {
    // The gate let only the page's own origin through.
    switch (check_call(op, kMainWindowLabel, kMainWindowLabel, PageOrigin::kLocal)) {
      case CallCheck::kNotFound:
        return err_text(fmt::format("Command {} not found", op));
      case CallCheck::kNotAllowed:
        return err_text(fmt::format("Command {} not allowed by ACL", op));
      case CallCheck::kAllowed:
        break;
    }
    // Event operations touch just this class's own state under its mutex, so they need no trip to
    // the loop.
    if (op.starts_with("event.")) return event_operation(op, args);
    if (op == "app.name") return ok_json(json_text(description_.package.name));
    if (op == "app.version") return ok_json(json_text(description_.identity.version));
    if (op == "app.identifier") return ok_json(json_text(description_.identity.identifier));
    if (op == "window.destroy") {
      // The close is posted, so the answer does not wait for the window to go.
      shell_.close_main();
      return ok_json("null");
    }
    // `op` and `args` are captured by copy, because the task can outlive this call when on_loop()
    // gives up.
    return on_loop([this, op, args] { return window_operation(op, args); });
  }

  // Runs on the loop's thread through on_loop(). The returned text is the whole answer body, ok or
  // err included.
  std::string window_operation(const std::string& op, const json::Value& args) {
    ShellWindow* main = shell_.window(kMainWindowLabel);
    if (main == nullptr) return err_text("the settings window has closed");
    const auto result = [](const Result<void>& done) {
      return done ? ok_json("null") : err_text(done.error().text());
    };
    if (op == "window.show") return result(main->show());
    if (op == "window.set_focus") return result(main->focus());
    if (op == "window.set_title") {
      const auto title = string_member(args, "title");
      if (!title) return err_text("invalid args `title` for command `window.set_title`");
      return result(main->set_title(*title));
    }
    // This and the next two answer from the state the shell has recorded, not from the platform
    // window.
    if (op == "window.title") return ok_json(json_text(shell_.main_state().title));
    if (op == "window.is_visible") return ok_json(shell_.main_state().visible ? "true" : "false");
    if (op == "window.is_focused") return ok_json(shell_.main_state().focused ? "true" : "false");
    if (op == "window.set_theme") {
      const json::Value* theme = member(args, "theme");
      // A missing theme is an error, while null is valid and is stored as null.
      const bool known =
          theme != nullptr &&
          (theme->is_null() ||
           (theme->is_string() && (theme->as_string() == "light" || theme->as_string() == "dark")));
      if (!known) return err_text("invalid args `theme` for command `window.set_theme`");
      std::lock_guard lock(mutex_);
      // Kept as JSON text, dark with its quotes or a bare null, so window.theme can put it into
      // its answer unchanged.
      theme_ = theme->is_null() ? "null" : json_text(theme->as_string());
      return ok_json("null");
    }
    if (op == "window.theme") {
      std::lock_guard lock(mutex_);
      return ok_json(theme_);
    }
    if (op == "window.inner_position") {
      auto at = main->inner_position();
      if (!at) return err_text(at.error().text());
      return ok_json(fmt::format("{{\"x\":{},\"y\":{}}}", at->x, at->y));
    }
    if (op == "window.scale_factor") {
      auto scale = main->scale_factor();
      if (!scale) return err_text(scale.error().text());
      std::string out;
      json::Writer(out, json::Layout::kCompact).f64(*scale);
      return ok_json(out);
    }
    // Reached by a name that check_call() allows but no branch above handles.
    return err_text(fmt::format("Command {} is not built yet", op));
  }

  std::string event_operation(const std::string& op, const json::Value& args) {
    const auto name = string_member(args, "event");
    if (!name) return err_text(fmt::format("invalid args `event` for command `{}`", op));
    if (op == "event.listen") {
      std::lock_guard lock(mutex_);
      // The multiset counts the listeners: after two listens and one unlisten of a name, its
      // events still come.
      listened_.insert(*name);
      return ok_json("null");
    }
    if (op == "event.unlisten") {
      std::lock_guard lock(mutex_);
      // Erasing through the iterator removes one entry, where erasing by name would remove them
      // all. An unlisten without a listen changes nothing.
      if (const auto found = listened_.find(*name); found != listened_.end())
        listened_.erase(found);
      return ok_json("null");
    }
    // emit and emit_to: the one window is every target.
    std::string payload = "null";
    if (const json::Value* p = member(args, "payload")) {
      payload.clear();
      json::Writer(payload, json::Layout::kCompact).value(*p);
    }
    push(*name, std::move(payload));
    return ok_json("null");
  }

  // Called by the shell's emit sink on the emitting thread and by handlers on pool threads, so the
  // lock must not be held on entry.
  void push(const std::string& name, std::string payload) {
    {
      std::lock_guard lock(mutex_);
      // As with any shell: an event nobody listens to is gone.
      if (!listened_.contains(name)) return;
      // next_ is the number the coming event gets: after events 0, 1 and 2 it is 3. Dropping old
      // events leaves it alone, so no number is used twice.
      events_.push_back({next_, name, std::move(payload)});
      ++next_;
      if (events_.size() > kKeptEvents) events_.pop_front();
    }
    changed_.notify_all();
  }

  // Answers with the kept events from `cursor` on, and waits for one when there is none yet. A
  // missing, negative or unreadable cursor counts as 0, which asks for all the kept events.
  void events(const Request& q, Response& r) {
    std::uint64_t cursor = 0;
    if (auto parsed = json::parse(q.body)) {
      if (double c = 0; read_number(*parsed, "cursor", c) && c >= 0) {
        cursor = static_cast<std::uint64_t>(c);
      }
    }
    std::unique_lock lock(mutex_);
    ++polls_;
    // A cursor ahead of the queue, say 10 from an earlier run while next_ is 3, is cut to 3.
    // Otherwise the poll would wait past events 3 to 9 and leave them out.
    cursor = std::min(cursor, next_);
    // The mutex is released during the wait, so push() can add an event. When the time runs out,
    // the answer has an empty list.
    changed_.wait_for(lock, std::chrono::milliseconds(options_.event_poll_ms),
                      [&] { return stopping_ || next_ > cursor; });
    std::string out;
    json::Writer w(out, json::Layout::kCompact);
    w.begin_object();
    w.key("cursor");
    // The cursor for the next poll, one past the newest event.
    w.u64(next_);
    w.key("events");
    w.begin_array();
    for (const Queued& e : events_) {
      // With events 0, 1 and 2 kept, cursor 1 skips the first and returns the other two, along
      // with the new cursor 3.
      if (e.seq < cursor) continue;
      w.begin_object();
      w.key("event");
      w.string(e.name);
      w.key("payload");
      // A payload that does not parse becomes null, so one bad event does not spoil the answer for
      // the others.
      if (auto p = json::parse(e.payload)) {
        w.value(*p);
      } else {
        w.null();
      }
      w.end_object();
    }
    w.end_array();
    w.end_object();
    // Changed under the same lock as the end time, so events_idle_for() sees both or neither.
    --polls_;
    last_poll_end_ = std::chrono::steady_clock::now();
    lock.unlock();
    r.set_content(out, "application/json");
  }

  // The page tells where its client area is and its scale: the window's
  // listeners learn of a move or a change of scale.
  void window_report(const Request& q, Response& r) {
    auto parsed = json::parse(q.body);
    double x = 0;
    double y = 0;
    double scale = 0;
    // The three numbers are read before anything changes, so an incomplete report has no effect.
    const bool read = parsed && read_number(*parsed, "x", x) && read_number(*parsed, "y", y) &&
                      read_number(*parsed, "scale", scale) && scale > 0;
    if (!read) {
      r.set_content(err_text("the window report needs x, y and scale"), "application/json");
      return;
    }
    // Fractions are cut toward zero: 100.2 and 100.7 both become 100, so going from one to the
    // other is no move.
    const platform::PointI at{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    if (ShellWindow* main = shell_.window(kMainWindowLabel)) {
      // Just a difference is passed on, so a repeated report does not run the listeners again. A
      // value that cannot be read counts as different.
      if (auto was = main->inner_position(); !was || *was != at) shell_.move_main(at);
      if (auto was = main->scale_factor(); !was || *was != scale) shell_.set_main_scale(scale);
    }
    r.set_content(ok_json("null"), "application/json");
  }

  // An empty body, or one that does not parse, is treated as an empty object.
  void test(const Request& q, Response& r) {
    const std::string what = q.matches[1];
    auto parsed = json::parse(q.body.empty() ? "{}" : q.body);
    const json::Value args = parsed ? *parsed : json::Value(json::Value::Object{});
    std::string answer = ok_json("null");
    if (what == "close-request") {
      push("close-requested", "null");
    } else if (what == "drop") {
      std::string payload;
      json::Writer(payload, json::Layout::kCompact).value(args);
      // The three events of a drop, in the order they happen and with the same payload. Each is
      // kept only if its own name is listened to.
      for (const char* name : {"drag-enter", "drag-over", "drag-drop"}) push(name, payload);
    } else if (what == "dialog") {
      const auto path = string_member(args, "path");
      // Without a path the queued answer is empty, which cancels the next dialog.
      shell_.answer_next_dialog(path ? std::optional<std::filesystem::path>(*path) : std::nullopt);
    } else if (what == "state") {
      const MainWindowState s = shell_.main_state();
      std::string out;
      json::Writer w(out, json::Layout::kCompact);
      w.begin_object();
      w.key("title");
      w.string(s.title);
      w.key("visible");
      w.boolean(s.visible);
      w.key("focused");
      w.boolean(s.focused);
      w.key("dialogs");
      w.u64(shell_.dialog_requests().size());
      w.end_object();
      answer = ok_json(out);
    } else {
      answer = err_text(fmt::format("no test endpoint {}", what));
    }
    r.set_content(answer, "application/json");
  }

  struct Queued {
    std::uint64_t seq;
    std::string name;
    std::string payload;
  };

  // The shell and the description are held by reference and have to outlive the server.
  InProcessShell& shell_;
  const AppDescription& description_;
  FrontOptions options_;
  std::string host_;
  std::string origin_;
  std::string secret_;
  // Guards the fields below, except arrived_, which is atomic. It is not held during calls into
  // the shell, which takes a mutex of its own.
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::deque<Queued> events_;
  std::uint64_t next_ = 0;
  std::multiset<std::string> listened_;
  std::string theme_ = "null";
  std::atomic<bool> arrived_{false};
  std::size_t polls_ = 0;
  std::optional<std::chrono::steady_clock::time_point> last_poll_end_;
};

LoopbackFront::LoopbackFront(InProcessShell& shell, const AppDescription& description)
    : server_(std::make_unique<Server>(shell, description)) {}

// The thread has to be joined before the members go: destroying a std::thread that is still
// joinable ends the program.
LoopbackFront::~LoopbackFront() {
  stop();
}

Result<void> LoopbackFront::start(FrontOptions options) {
  // Has to come before random_secret(), which draws from libsodium's generator.
  if (sodium_init() < 0) return fail(ErrorCode::kInternal, "libsodium did not start");
  secret_ = random_secret();
  server_->configure(options, "", "", secret_);
  server_->routes();
  int port = -1;
  // Taking the recorded port again keeps the page's origin the same from run to run, and browsers
  // keep a page's stored data by origin. When the port is taken, any free one will do.
  if (const auto recorded = recorded_port(options.port_file);
      recorded && server_->http.bind_to_port(std::string(kHost), *recorded)) {
    port = *recorded;
  } else {
    port = server_->http.bind_to_any_port(std::string(kHost));
  }
  if (port <= 0) return fail(ErrorCode::kIo, "the settings window cannot listen on 127.0.0.1");
  record_port(options.port_file, port);
  port_ = static_cast<std::uint16_t>(port);
  origin_ = fmt::format("http://{}:{}", kHost, port_);
  // gate() compares the whole Host header, port included, so this has to happen before the first
  // request is handled.
  server_->configure(options, fmt::format("{}:{}", kHost, port_), origin_, secret_);
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, ended] {
    server_->http.listen_after_bind();
    ended->store(true);
  });
  // A stop before the server runs would find nothing to stop.
  while (!server_->http.is_running() && !ended->load()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // If listening fails at once, is_running() may never be seen as true; `ended` is what gets the
  // loop above out of its wait. The join leaves nothing for a later stop() to do.
  if (ended->load()) {
    thread_.join();
    return fail(ErrorCode::kIo, "the settings window's server ended at once");
  }
  return {};
}

void LoopbackFront::stop() {
  // Makes a second stop() harmless, as well as one before a start() or after a failed one.
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

bool LoopbackFront::page_arrived() const {
  return server_->arrived();
}

std::optional<std::chrono::milliseconds> LoopbackFront::events_idle_for() const {
  return server_->events_idle_for();
}

std::string LoopbackFront::address() const {
  // The secret is in the fragment, which browsers do not send with a request. Bridge calls have to
  // carry it in the header named by kTokenHeader.
  return fmt::format("{}/#t={}", origin_, secret_);
}

}  // namespace tw::settings
