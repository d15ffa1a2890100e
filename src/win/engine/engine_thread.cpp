#include "win/engine/engine_thread.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "core/config/i18n/translate.h"
#include "core/config/store/store.h"
#include "core/os/log/engine_log.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/notice/notice_queue.h"
#include "core/shell/tray/menu.h"
#include "core/version.h"
#include "engine/slot/engine_slot.h"
#include "engine/state/lifecycle.h"
#include "engine/stats/stats_thread.h"
#include "platform/clock/desktop_clock.h"
#include "platform/menu/menu.h"
#include "platform/message/message.h"
#include "platform/named_object/named_mutex.h"
#include "platform/process/process.h"
#include "win/engine/labs_control.h"
#include "win/floater/floater.h"
#include "win/hooks/hooks.h"
#include "win/host/windows_host.h"
#include "win/seams/update.h"
#include "win/tray/commands.h"
#include "win/tray/control_window.h"
#include "win/watchdog/watchdog.h"

namespace tw::win {
namespace {

namespace lt = logtext::win;
namespace p = platform;

std::atomic<bool> g_update_notify{false};
// A stop asked for while the control window may not exist yet; the engine
// thread takes it before its message loop and clears it after.
std::atomic<bool> g_stop_requested{false};

// Carries the engine thread's one outcome to the waiting main thread. The
// sender closes it when it goes, so a thread that dies unwinding closes it
// without a value.
class OutcomeChannel {
 public:
  void send(Result<void> outcome) {
    std::lock_guard lock(mutex_);
    if (!closed_) value_ = std::move(outcome);
    closed_ = true;
    changed_.notify_all();
  }
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    changed_.notify_all();
  }
  std::optional<Result<void>> receive() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_; });
    return std::move(value_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool closed_ = false;
  std::optional<Result<void>> value_;
};

class OutcomeSender {
 public:
  explicit OutcomeSender(std::shared_ptr<OutcomeChannel> channel) : channel_(std::move(channel)) {}
  OutcomeSender(const OutcomeSender&) = delete;
  OutcomeSender& operator=(const OutcomeSender&) = delete;
  ~OutcomeSender() { channel_->close(); }
  void send(Result<void> outcome) { channel_->send(std::move(outcome)); }

 private:
  std::shared_ptr<OutcomeChannel> channel_;
};

// The configuration the engine started on can no longer be read: the user
// is told the defaults or the last good file are in use.
void check_config_health(const std::filesystem::path& path) {
  std::error_code error;
  (void)std::filesystem::status(path, error);
  if (error) return;
  if (!store::read_config(path)) {
    queue_notice(i18n::translate("config.unreadable_notice"), kUnreadableNoticeMs);
  }
}

void run_message_loop() {
  p::Message message;
  while (p::get_message(message)) p::dispatch_message(message);
}

}  // namespace

bool engine_running() {
  return p::open_named_mutex(kSingleInstanceMutex).has_value();
}

Result<void> start_engine_thread(config::Config config, std::optional<std::filesystem::path> path) {
  auto mutex = p::create_named_mutex(kSingleInstanceMutex);
  if (!mutex && mutex.error().code == p::kErrorAlreadyExists) {
    return fail(ErrorCode::kIo, i18n::translate("cli.single_instance"));
  }
  // A mutex that cannot be made does not stop the engine: it then runs
  // without the single-instance guard.
  if (mutex) std::move(*mutex).keep_until_exit();

  remove_update_leftover();

  auto channel = std::make_shared<OutcomeChannel>();
  auto sender = std::make_shared<OutcomeSender>(channel);
  auto thread = spawn_named_thread(
      std::string(kEngineThreadName),
      [sender = std::move(sender), config = std::move(config), path = std::move(path)]() mutable {
        sender->send(engine_thread_main(std::move(config), std::move(path)));
      });
  if (!thread) return std::unexpected(std::move(thread.error()));

  std::optional<Result<void>> outcome = channel->receive();
  if (outcome) {
    thread->join();
  } else {
    // A thread that failed before its outcome is not waited for.
    thread->detach();
  }
  // The engine and its statistics sender are gone with the thread: the last
  // batch is saved before the process exits.
  (void)engine::stop_stats(kStatsExitWait);
  if (!outcome) return fail(ErrorCode::kInternal, i18n::translate("cli.thread_died"));
  return std::move(*outcome);
}

Result<void> engine_thread_main(config::Config config, std::optional<std::filesystem::path> path) {
  open_engine_log();
  install_crash_handlers();
  log_line(lt::kEngineStarting, kProgramVersion, p::current_process_id());
  // Coordinates are physical pixels from here on: the stand-in has no
  // other awareness mode.

  const std::string pause_hotkey = config.settings.pause_hotkey;
  const bool show_tray = config.settings.show_tray;
  const bool update_check = config.settings.update_check;
  const bool update_notify = config.settings.update_notify;

  Clock& clock = p::desktop_clock();
  auto engine = engine::new_engine(std::move(config), path, make_windows_host(), clock);
  if (!engine) return fail(ErrorCode::kIo, i18n::translate("cli.overlay_init_failed"));
  engine::install_engine(std::move(*engine));

  if (path) check_config_health(*path);

  const bool control_created = create_control_window(show_tray, pause_hotkey, path);
  if (control_created) start_stall_watchdog(control_window());

  if (path) {
    g_update_notify = update_notify;
    start_update_scheduler(*path, update_check);
  }

  begin_hook_thread(clock);
  if (auto hooks = install_hooks(); !hooks) {
    remove_tray_icon(control_created);
    // Nothing of this engine stays behind: the watchdog stops watching and
    // the log is written out before the error is reported.
    clear_stall_watchdog();
    stop_log();
    return hooks;
  }

  (void)engine::with_engine(
      [](engine::Engine& e) { apply_labs_settings(e.config, stored_config_path()); });
  if (auto copy = engine::with_engine([](engine::Engine& e) { return e.config; })) {
    apply_floater_settings(*copy, stored_config_path());
  }
  log_line(lt::kEngineReady);

  if (g_stop_requested.exchange(false)) quit_engine();
  run_message_loop();
  g_stop_requested = false;

  stop_labs();
  clear_stall_watchdog();
  remove_hooks();
  log_line(lt::kEngineExit);
  stop_log();
  remove_tray_icon(control_created);
  return {};
}

void request_engine_stop() {
  g_stop_requested = true;
  if (const p::Window control = control_window()) {
    (void)p::post_message(control, p::kWmCommand, static_cast<p::WParam>(tray::MenuCommand::kQuit),
                          0);
  }
}

bool update_notify_enabled() {
  return g_update_notify;
}

}  // namespace tw::win
