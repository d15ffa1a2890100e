// The shell of the settings program in this process: the window "main" is
// a platform window of class "TracewhirlSettings" whose thread runs the
// event loop, and it listens on the message bridge, which makes it the one
// settings program of the user: a later start copies it its arguments and
// working folder as {"args": […], "cwd": …} and ends. Its position, scale
// and monitors are kept here, dialogs are
// answered from a scripted queue and every request is recorded, emitted
// events are recorded. The page's front (and a test) invokes commands
// through invoke() from any thread.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/error/error.h"
#include "platform/bridge/bridge.h"
#include "platform/types/types.h"
#include "settings/shell/shell.h"

namespace tw::settings {

inline constexpr std::string_view kSettingsWindowClass = "TracewhirlSettings";
// The tag of a second start's copy.
inline constexpr std::uint64_t kSecondStartTag = 0x54575353;  // "TWSS"

// What the window "main" looks like to the person, and the order of the
// operations asked of it ("show", "unminimize", "minimize", "focus", "title").
struct MainWindowState {
  std::string title;
  bool visible = false;
  bool minimized = false;
  bool focused = false;
  std::vector<std::string> calls;
};

struct EmittedEvent {
  std::string name;
  std::string payload_json;
  friend bool operator==(const EmittedEvent&, const EmittedEvent&) = default;
};

// Shows a dialog outside the queue (the real one) and waits for it.
using DialogRunner = std::function<std::optional<std::filesystem::path>(const DialogRequest&)>;

struct InProcessShellOptions {
  platform::PointI inner_position{100, 100};
  double scale = 1.0;
  std::vector<ShellMonitor> monitors{};
  // Answers dialogs instead of the scripted queue; the requests are
  // recorded all the same.
  DialogRunner dialogs{};
};

class InProcessShell final : public Shell {
 public:
  explicit InProcessShell(InProcessShellOptions options = {});
  ~InProcessShell() override;
  InProcessShell(const InProcessShell&) = delete;
  InProcessShell& operator=(const InProcessShell&) = delete;

  enum class Outcome : std::uint8_t { kClosed, kHandedOver };
  // Makes the window "main" on the calling thread, runs the set-up there
  // and then the loop until the window closes (kClosed). When another
  // settings program listens already, hands it the start's arguments
  // instead (kHandedOver). Fails when the window cannot be made, the
  // set-up fails or the hand-over is not delivered.
  [[nodiscard]] Result<Outcome> run(ShellSetup setup);

  ShellWindow* window(std::string_view label) override;
  bool run_on_loop(std::function<void()> task) override;
  void emit(std::string_view name, std::string payload_json) override;
  std::optional<std::filesystem::path> show_dialog(const DialogRequest& request) override;
  const AppPaths* paths() const override;
  Runtime& runtime() override { return runtime_; }

  // Also hands every emitted event to `sink` (the page's front), on the
  // emitting thread.
  void set_emit_sink(std::function<void(const EmittedEvent&)> sink);

  // ---- the page's side; any thread ----
  // Queues the invoke for the loop; one that comes after the loop ended is
  // rejected with a plain text.
  void invoke(Invoke invoke);
  // invoke() and wait for its answer.
  Answer invoke_and_wait(std::string command, json::Value args,
                         std::string window = std::string(kMainWindowLabel));

  // A second start of the program hands over its arguments and working
  // folder: on_second_instance runs on the loop.
  void deliver_second_start(std::vector<std::string> args, std::string working_folder);

  // ---- test controls and records; any thread ----
  // Waits (real time, at most `limit_ms`) until the loop runs.
  bool wait_running(std::uint32_t limit_ms = 10'000) const;
  // The window "main" moves, is resized or changes scale: its listeners run.
  void move_main(platform::PointI inner_position);
  void resize_main();
  void set_main_scale(double scale);
  // Closes the window "main", which ends the loop.
  void close_main();
  // The answer of the next dialog (none: cancelled); without one queued a
  // dialog is cancelled.
  void answer_next_dialog(std::optional<std::filesystem::path> answer);
  std::vector<DialogRequest> dialog_requests() const;
  std::vector<EmittedEvent> emitted() const;
  MainWindowState main_state() const;
  platform::Window main_handle() const;

 private:
  class Main;
  enum class Phase : std::uint8_t { kNotStarted, kRunning, kEnded };

  void fire(WindowEvent event);
  void take_second_start(const platform::bridge::CopyData& copy);
  void run_tasks();
  platform::LResult procedure(platform::Window w, std::uint32_t message, platform::WParam wparam,
                              platform::LParam lparam);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  Phase phase_ = Phase::kNotStarted;
  std::deque<std::function<void()>> tasks_;
  platform::Window handle_{};
  DialogRunner dialogs_;  // before main_, which takes the rest of the options
  std::unique_ptr<Main> main_;
  ShellSetup setup_;
  std::vector<EmittedEvent> emitted_;
  std::function<void(const EmittedEvent&)> emit_sink_;
  std::deque<std::optional<std::filesystem::path>> dialog_answers_;
  std::vector<DialogRequest> dialog_requests_;
  Runtime runtime_;
};

}  // namespace tw::settings
