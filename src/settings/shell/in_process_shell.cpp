/*
 * Runs the settings window's message loop on the thread that calls run() and lets other threads
 * reach it through a queue. run_on_loop() adds a task and posts kRunTasksMessage; procedure()
 * receives that message and run_tasks() empties the queue. Invokes, window events and delivered
 * second starts travel this way. A start that finds another program listening hands over its
 * arguments and ends. phase_ decides whether a task waits, is posted for or is refused. mutex_
 * guards the queue, the phase, the records and the window's state, and callbacks run after it is
 * released, because they may call back into the shell.
 */
#include "settings/shell/in_process_shell.h"

#include <chrono>
#include <future>

#include <fmt/format.h>

#include "core/base/json/reader.h"
#include "core/base/json/record.h"
#include "core/base/json/writer.h"
#include "core/os/location/environment.h"
#include "core/os/log/log.h"
#include "platform/message/message.h"
#include "platform/window/window.h"

namespace tw::settings {
namespace {

namespace p = platform;

// Asks the loop to run the queued tasks.
constexpr std::uint32_t kRunTasksMessage = p::kWmApp + 1;
constexpr std::uint32_t kHandOverWaitMs = 5000;

// What a second start copies to the running program.
struct SecondStart {
  std::vector<std::string> args;
  std::string cwd;
};

// Both members are required, so a copy that lacks one fails to read and take_second_start() drops
// it.
constexpr auto kSecondStart =
    json::record<SecondStart>("SecondStart", json::field<&SecondStart::args>("args").required(),
                              json::field<&SecondStart::cwd>("cwd").required());

// Connects SecondStart to its record for json::read in take_second_start() and json::to_compact in
// hand_over().
json::Status read_json(json::Source& in, SecondStart& out) {
  return kSecondStart.read(in, out);
}
void write_json(json::Writer& out, const SecondStart& value) {
  kSecondStart.write(out, value);
}

// Copies this start's arguments to the settings program listening in `folder`.
Result<void> hand_over(const std::filesystem::path& folder, std::vector<std::string> args,
                       std::string cwd) {
  auto peer = p::bridge::find_window(folder, kSettingsWindowClass);
  if (!peer) return std::unexpected(peer.error());
  // The search worked but found no window, as when the other program ends between the failed
  // listen() and this call.
  if (!*peer) return fail(ErrorCode::kNotFound, "the running settings program has gone");
  // `text` must outlive the send, since the span below points into it. The bytes go without a
  // terminator; the receiver goes by their size.
  const std::string text = json::to_compact(SecondStart{std::move(args), std::move(cwd)});
  auto sent = p::bridge::send_copy_data(
      **peer, kSecondStartTag,
      std::span(reinterpret_cast<const std::byte*>(text.data()), text.size()),
      {.timeout_ms = kHandOverWaitMs});
  if (!sent) return std::unexpected(sent.error());
  return {};
}

}  // namespace

// The mutex makes the first resolve() or reject() win, even when two threads answer at the same
// moment.
struct Resolver::State {
  std::mutex mutex;
  std::function<void(Answer)> sink;
  bool answered = false;
};

Resolver::Resolver(std::function<void(Answer)> sink) : state_(std::make_shared<State>()) {
  state_->sink = std::move(sink);
}

// Marks the call as answered and takes the sink out under the lock, then calls the sink after
// releasing it, so a sink may ask answered() without a deadlock. Returns false and drops `json`
// when an answer came before.
bool Resolver::resolve(std::string json) {
  std::function<void(Answer)> sink;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->answered) return false;
    state_->answered = true;
    sink = std::move(state_->sink);
  }
  if (sink) sink(Answer{.ok = true, .json = std::move(json)});
  return true;
}

// Shares `answered` with resolve(): once either has returned true, both return false.
bool Resolver::reject(std::string json) {
  std::function<void(Answer)> sink;
  {
    std::lock_guard lock(state_->mutex);
    if (state_->answered) return false;
    state_->answered = true;
    sink = std::move(state_->sink);
  }
  if (sink) sink(Answer{.ok = false, .json = std::move(json)});
  return true;
}

// reject() expects finished JSON, so the plain text is first written as a JSON string, with quotes
// and escapes.
bool Resolver::reject_text(std::string_view text) {
  std::string out;
  json::Writer(out, json::Layout::kCompact).string(text);
  return reject(std::move(out));
}

// A false can be out of date as soon as the lock is released; the return value of resolve() or
// reject() tells for certain who won.
bool Resolver::answered() const {
  std::lock_guard lock(state_->mutex);
  return state_->answered;
}

// show() acts on the platform window; the other operations change state_ and add their name to
// state_.calls, which keeps the order they came in.
class InProcessShell::Main final : public ShellWindow {
 public:
  Main(InProcessShell& shell, InProcessShellOptions options)
      : shell_(shell),
        position_(options.inner_position),
        scale_(options.scale),
        monitors_(std::move(options.monitors)) {}

  const std::string& label() const override { return label_; }
  Result<void> set_title(std::string_view title) override {
    std::lock_guard lock(shell_.mutex_);
    state_.title = std::string(title);
    state_.calls.emplace_back("title");
    return {};
  }
  Result<void> show() override {
    // Called before the lock is taken: showing a window can send it messages on this thread, and
    // procedure() must be able to take mutex_.
    p::show_window(shell_.handle_, true);
    std::lock_guard lock(shell_.mutex_);
    state_.visible = true;
    state_.calls.emplace_back("show");
    return {};
  }
  Result<void> unminimize() override {
    std::lock_guard lock(shell_.mutex_);
    state_.minimized = false;
    state_.calls.emplace_back("unminimize");
    return {};
  }
  Result<void> minimize() override {
    std::lock_guard lock(shell_.mutex_);
    state_.minimized = true;
    // A minimized window loses the focus, and unminimize() does not give it back; that takes a
    // focus() of its own.
    state_.focused = false;
    state_.calls.emplace_back("minimize");
    return {};
  }
  Result<void> focus() override {
    std::lock_guard lock(shell_.mutex_);
    state_.focused = true;
    state_.calls.emplace_back("focus");
    return {};
  }
  Result<p::PointI> inner_position() override {
    std::lock_guard lock(shell_.mutex_);
    return position_;
  }
  Result<double> scale_factor() override {
    std::lock_guard lock(shell_.mutex_);
    return scale_;
  }
  std::vector<ShellMonitor> monitors() override {
    std::lock_guard lock(shell_.mutex_);
    return monitors_;
  }
  void listen(std::function<void(WindowEvent)> listener) override {
    std::lock_guard lock(shell_.mutex_);
    // Listeners are added and never removed, so what one captures has to live as long as events
    // can be fired.
    listeners_.push_back(std::move(listener));
  }

 private:
  // fire() copies listeners_, and move_main() and set_main_scale() write the fields directly,
  // under the mutex.
  friend class InProcessShell;
  InProcessShell& shell_;
  const std::string label_{kMainWindowLabel};
  // Under the shell's mutex.
  p::PointI position_;
  double scale_;
  std::vector<ShellMonitor> monitors_;
  MainWindowState state_;
  std::vector<std::function<void(WindowEvent)>> listeners_;
};

// Main receives `*this` before the shell is fully built, so its constructor may store the
// reference but not use the shell.
InProcessShell::InProcessShell(InProcessShellOptions options)
    : dialogs_(std::move(options.dialogs)),
      main_(std::make_unique<Main>(*this, std::move(options))) {}

// Defined here because destroying the unique_ptr needs the full Main, which the header only
// declares.
InProcessShell::~InProcessShell() = default;

Result<InProcessShell::Outcome> InProcessShell::run(ShellSetup setup) {
  // Stored before the window exists, because procedure() reads setup_ when a second start arrives.
  setup_ = std::move(setup);
  auto made = p::create_window({.class_name = std::string(kSettingsWindowClass),
                                .title = "Tracewhirl",
                                .proc = [this](p::Window w, std::uint32_t m, p::WParam wp,
                                               p::LParam lp) { return procedure(w, m, wp, lp); }});
  if (!made) return std::unexpected(made.error());
  const auto folder = p::bridge::bridge_folder(location::process_environment());
  auto listener = p::bridge::listen(*made, kSettingsWindowClass, folder);
  // kIo is taken as the sign that another settings program listens already. Any other error is
  // logged below and the program goes on.
  if (!listener && listener.error().code() == ErrorCode::kIo) {
    // This start's own window goes first, so it is no longer there when hand_over() looks for one
    // of the same class.
    p::destroy_window(*made);
    {
      std::lock_guard lock(mutex_);
      // Wakes wait_running(), which then returns false, and makes run_on_loop() refuse further
      // tasks.
      phase_ = Phase::kEnded;
      changed_.notify_all();
    }
    if (auto handed = hand_over(folder, setup_.args, setup_.working_folder); !handed) {
      return std::unexpected(handed.error());
    }
    return Outcome::kHandedOver;
  }
  // Without the channel the program still runs; a later start opens a second one.
  if (!listener) log_line(listener.error().text());
  {
    std::lock_guard lock(mutex_);
    // Set before the set-up runs, because the set-up may call show(), which uses handle_.
    handle_ = *made;
  }
  // The set-up runs before any queued task or invoke.
  if (setup_.setup) {
    // No lock is held here: the set-up receives the shell and may call methods that take mutex_.
    if (auto ready = setup_.setup(*this); !ready) {
      p::destroy_window(*made);
      std::lock_guard lock(mutex_);
      phase_ = Phase::kEnded;
      tasks_.clear();
      changed_.notify_all();
      return std::unexpected(ready.error());
    }
  }
  // Posted before anyone can see the loop running, so the tasks queued until
  // now come before a close sent by someone who waited for it.
  (void)p::post_message(*made, kRunTasksMessage, 0, 0);
  {
    std::lock_guard lock(mutex_);
    // A task queued between the post above and this line gets no post of its own. It still runs:
    // this thread handles the posted message later, in the loop, and run_tasks() then empties the
    // whole queue.
    phase_ = Phase::kRunning;
    changed_.notify_all();
  }
  p::Message m;
  while (p::get_message(m)) p::dispatch_message(m);
  // Filled under the lock but destroyed when run() returns, so destructors of what the tasks
  // captured do not run with mutex_ held. kEnded is set in the same locked block, so no task can
  // slip in after the swap.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    phase_ = Phase::kEnded;
    dropped.swap(tasks_);
    changed_.notify_all();
  }
  if (listener) listener->reset();
  // A kWmClose has destroyed the window already; this covers a loop that ended in another way.
  if (p::is_window(*made)) p::destroy_window(*made);
  return Outcome::kClosed;
}

// Runs on the thread that called run(). A copy with the right tag is answered with 1, even if its
// content turns out malformed, and one with another tag with 0.
p::LResult InProcessShell::procedure(p::Window w, std::uint32_t message, p::WParam wparam,
                                     p::LParam lparam) {
  if (message == kRunTasksMessage) {
    run_tasks();
    return 0;
  }
  if (message == p::kWmCopyData && lparam != 0) {
    const auto& copy = *reinterpret_cast<const p::bridge::CopyData*>(lparam);
    if (copy.tag != kSecondStartTag) return 0;
    take_second_start(copy);
    return 1;
  }
  if (message == p::kWmClose) {
    p::destroy_window(w);
    // Ends the loop in run(), which would otherwise go on waiting for messages after the window
    // has gone.
    p::post_quit_message(0);
    return 0;
  }
  return p::default_window_proc(w, message, wparam, lparam);
}

// SecondStart owns its strings, so nothing it holds refers to the copied bytes once the message
// has been handled.
void InProcessShell::take_second_start(const p::bridge::CopyData& copy) {
  const std::string_view text(reinterpret_cast<const char*>(copy.bytes.data()), copy.bytes.size());
  auto start = json::read<SecondStart>(text);
  // A malformed start is dropped; the running window stays as it is.
  if (!start || !setup_.on_second_instance) return;
  setup_.on_second_instance(*this, std::move(start->args), std::move(start->cwd));
}

// One message empties the whole queue. With three tasks queued and three messages posted, the
// first message can run all three and the other two find nothing. A task queued by a running task
// is taken in the same pass.
void InProcessShell::run_tasks() {
  for (;;) {
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    // Run without the lock, since a task may call run_on_loop() or other methods that take mutex_.
    task();
  }
}

ShellWindow* InProcessShell::window(std::string_view label) {
  return label == kMainWindowLabel ? main_.get() : nullptr;
}

// True means that the task is queued, not that it has run: what is left when the loop ends is
// dropped.
bool InProcessShell::run_on_loop(std::function<void()> task) {
  p::Window target{};
  {
    std::lock_guard lock(mutex_);
    if (phase_ == Phase::kEnded) return false;
    tasks_.push_back(std::move(task));
    if (phase_ != Phase::kRunning) return true;  // run() posts once it starts
    target = handle_;
  }
  // A post that fails means the window has gone: the loop is ending.
  return p::post_message(target, kRunTasksMessage, 0, 0).has_value();
}

void InProcessShell::emit(std::string_view name, std::string payload_json) {
  EmittedEvent event{std::string(name), std::move(payload_json)};
  std::function<void(const EmittedEvent&)> sink;
  {
    std::lock_guard lock(mutex_);
    // The list gets a copy and the sink reads the local `event`, because another emit() could move
    // the list's elements meanwhile.
    emitted_.push_back(event);
    sink = emit_sink_;
  }
  if (sink) sink(event);
}

void InProcessShell::set_emit_sink(std::function<void(const EmittedEvent&)> sink) {
  std::lock_guard lock(mutex_);
  emit_sink_ = std::move(sink);
}

// The request is recorded first in either case. When a runner is set, answers queued with
// answer_next_dialog() stay unused.
std::optional<std::filesystem::path> InProcessShell::show_dialog(const DialogRequest& request) {
  {
    std::lock_guard lock(mutex_);
    dialog_requests_.push_back(request);
  }
  // Outside the lock: the person may take their time.
  if (dialogs_) return dialogs_(request);
  std::lock_guard lock(mutex_);
  if (dialog_answers_.empty()) return std::nullopt;
  auto answer = std::move(dialog_answers_.front());
  dialog_answers_.pop_front();
  // Can itself be empty: a queued nullopt is a cancelled dialog, with the same result as an empty
  // queue.
  return answer;
}

// The pointer leads into setup_, which run() assigns, so one taken before run() must not be kept.
const AppPaths* InProcessShell::paths() const {
  return setup_.paths ? &*setup_.paths : nullptr;
}

// The Invoke is shared so that it is still at hand for the rejection when the task is not queued.
// A handler that has answered and then returns false keeps its answer, as the later rejection has
// no effect.
void InProcessShell::invoke(Invoke invoke) {
  auto shared = std::make_shared<Invoke>(std::move(invoke));
  const bool queued = run_on_loop([this, shared] {
    if (!setup_.invoke || !setup_.invoke(*shared)) {
      shared->resolver.reject_text(fmt::format("Command {} not found", shared->command));
    }
  });
  if (!queued) shared->resolver.reject_text("the settings window has closed");
}

void InProcessShell::deliver_second_start(std::vector<std::string> args,
                                          std::string working_folder) {
  (void)run_on_loop([this, args = std::move(args), folder = std::move(working_folder)]() mutable {
    if (setup_.on_second_instance)
      setup_.on_second_instance(*this, std::move(args), std::move(folder));
  });
}

// Must not be called on the loop's thread: the answer comes through a task of that loop, which
// cannot run while this waits. The promise is shared because std::function needs a copyable lambda
// and a promise cannot be copied.
Answer InProcessShell::invoke_and_wait(std::string command, json::Value args, std::string window) {
  auto answer = std::make_shared<std::promise<Answer>>();
  auto future = answer->get_future();
  invoke(Invoke{.command = std::move(command),
                .args = std::move(args),
                .window = std::move(window),
                .resolver = Resolver([answer](Answer a) { answer->set_value(std::move(a)); })});
  return future.get();
}

// Wakes when the phase leaves kNotStarted. A start that failed in its set-up or was handed over
// goes straight to kEnded and gives false, as does the time limit.
bool InProcessShell::wait_running(std::uint32_t limit_ms) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, std::chrono::milliseconds(limit_ms), [this] {
    return phase_ != Phase::kNotStarted;
  }) && phase_ == Phase::kRunning;
}

// The listeners are copied when the task runs and called without the lock, so one may ask for the
// position or add another listener.
void InProcessShell::fire(WindowEvent event) {
  (void)run_on_loop([this, event] {
    std::vector<std::function<void(WindowEvent)>> listeners;
    {
      std::lock_guard lock(mutex_);
      listeners = main_->listeners_;
    }
    for (const auto& l : listeners) l(event);
  });
}

// The position is stored before the event is queued, so listeners see the new one. Two quick moves
// to x 10 and x 20 may give two events that both read 20.
void InProcessShell::move_main(p::PointI inner_position) {
  {
    std::lock_guard lock(mutex_);
    main_->position_ = inner_position;
  }
  fire(WindowEvent::kMoved);
}

void InProcessShell::resize_main() {
  fire(WindowEvent::kResized);
}

void InProcessShell::set_main_scale(double scale) {
  {
    std::lock_guard lock(mutex_);
    main_->scale_ = scale;
  }
  fire(WindowEvent::kScaleChanged);
}

// Posts the close and returns at once; the window goes when the loop handles the message.
void InProcessShell::close_main() {
  p::Window target{};
  {
    std::lock_guard lock(mutex_);
    target = handle_;
  }
  (void)p::post_message(target, p::kWmClose, 0, 0);
}

void InProcessShell::answer_next_dialog(std::optional<std::filesystem::path> answer) {
  std::lock_guard lock(mutex_);
  dialog_answers_.push_back(std::move(answer));
}

std::vector<DialogRequest> InProcessShell::dialog_requests() const {
  std::lock_guard lock(mutex_);
  return dialog_requests_;
}

std::vector<EmittedEvent> InProcessShell::emitted() const {
  std::lock_guard lock(mutex_);
  return emitted_;
}

// Copied under one lock, so the title, the flags and the calls belong to the same moment.
MainWindowState InProcessShell::main_state() const {
  std::lock_guard lock(mutex_);
  return main_->state_;
}

// Empty until run() has made the window and got past the hand-over check.
p::Window InProcessShell::main_handle() const {
  std::lock_guard lock(mutex_);
  return handle_;
}

}  // namespace tw::settings
