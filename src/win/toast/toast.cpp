#include "win/toast/toast.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/named_thread.h"
#include "core/shell/toast/elevated_toast.h"
#include "platform/clock/desktop_clock.h"
#include "platform/registry/registry.h"
#include "platform/toast/toast.h"
#include "win/seams/update.h"
#include "win/tray/commands.h"

namespace tw::win {
namespace {

using platform::Toast;
using platform::ToastNotifier;
using Flag = std::shared_ptr<std::atomic<bool>>;

// A registry error code as the HRESULT the system would give for it.
Error registry_error(platform::SystemError e, std::string_view what) {
  const std::uint32_t hr = e.code == 0 ? 0 : (0x80070000u | (e.code & 0xFFFFu));
  return platform::hresult_error(hr, what);
}

// The keeper threads (and restart threads) of this process. They wait on the
// desktop's clock; stop_all() ends the waits and joins them.
class Keepers {
 public:
  Result<void> start(std::string name, std::function<void()> body) {
    std::lock_guard lock(mutex_);
    std::erase_if(threads_, [](Running& r) {
      if (!r.done->load()) return false;
      r.thread.join();
      return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    auto t = spawn_named_thread(std::move(name), [body = std::move(body), done] {
      struct Mark {
        std::atomic<bool>& done;
        ~Mark() { done.store(true); }
      } mark{*done};
      body();
    });
    if (!t) return std::unexpected(t.error());
    threads_.push_back({std::move(*t), std::move(done)});
    return {};
  }

  // Waits on the desktop's clock; false when the keepers are stopping.
  bool pause_until(Clock::SteadyTime deadline) {
    return !platform::wait_until_or_stopped(deadline, stopping_);
  }

  void stop_all() {
    std::vector<Running> running;
    {
      std::lock_guard lock(mutex_);
      running = std::move(threads_);
      threads_.clear();
    }
    if (running.empty()) return;
    stopping_.store(true);
    platform::wake_desktop_waiters();
    for (auto& r : running) r.thread.join();
    stopping_.store(false);
  }

 private:
  struct Running {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex_;
  std::vector<Running> threads_;
  std::atomic<bool> stopping_{false};
};

// Never destroyed: a keeper still polling at the process's exit must not
// meet a destroyed thread list (a joinable std::thread ends the process).
Keepers& keepers() {
  static Keepers& k = *new Keepers;
  return k;
}

// Holds a shown toast until the user has acted on it. A keeper that cannot
// start leaves the toast shown without its handlers; that is logged only.
void keep_until_handled(std::function<void()> body) {
  if (auto started = keepers().start("tracewhirl-toast", std::move(body)); !started) {
    log_line(started.error().text());
  }
}

// Keeper times count from the show, not from when the keeper got going.
Clock::SteadyTime now() {
  return platform::desktop_clock().steady_now();
}

void poll_until_handled(const Flag& handled, Clock::SteadyTime from) {
  for (auto next = from + toast::kKeeperPoll; !handled->load(); next += toast::kKeeperPoll) {
    if (!keepers().pause_until(next)) return;
  }
}

}  // namespace

Result<void> register_app_user_model_id() {
  auto key = platform::reg_create_key(platform::RootKey::kCurrentUser, toast::kRegistrationKey,
                                      platform::kKeySetValue);
  if (!key) return std::unexpected(registry_error(key.error(), "registering the toast sender"));
  auto set = platform::reg_set_value(*key, toast::kDisplayNameValue,
                                     platform::reg_sz(toast::kDisplayName));
  if (!set) return std::unexpected(registry_error(set.error(), "registering the toast sender"));
  return {};
}

Result<void> show_elevated_target_toast(RestartAction restart) {
  if (auto r = register_app_user_model_id(); !r) return r;
  auto toast = platform::create_toast(toast::elevated_target_toast_xml());
  if (!toast) return std::unexpected(toast.error());
  if (!restart) restart = [] { restart_as_admin(); };
  auto handled = std::make_shared<std::atomic<bool>>(false);
  toast->on_activated([handled, restart = std::move(restart)](std::string_view arguments) {
    handled->store(true);
    if (arguments != toast::kRestartArguments) return;
    // The handler returns at once; the restart may wait for the user.
    if (auto started = keepers().start("tracewhirl-restart", restart); !started) {
      log_line(started.error().text());
    }
  });
  toast->on_dismissed([handled](platform::ToastDismissReason reason) {
    if (reason == platform::ToastDismissReason::kUserCanceled) handled->store(true);
  });
  auto notifier = platform::create_toast_notifier(toast::kAppUserModelId);
  if (!notifier) return std::unexpected(notifier.error());
  if (auto shown = notifier->show(*toast); !shown) return shown;
  keep_until_handled(
      [toast = *toast, handled, shown_at = now()] { poll_until_handled(handled, shown_at); });
  return {};
}

Result<void> show_update_toast(std::string_view version) {
  if (auto r = register_app_user_model_id(); !r) return r;
  auto handled = std::make_shared<std::atomic<bool>>(false);
  UpdateToastAction action = handle_update_toast_action;
  auto toast = build_update_toast(version, action, handled);
  if (!toast) return std::unexpected(toast.error());
  auto notifier = platform::create_toast_notifier(toast::kAppUserModelId);
  if (!notifier) return std::unexpected(notifier.error());
  if (auto shown = notifier->show(*toast); !shown) return shown;
  keep_until_handled([version = std::string(version), handled, notifier = *notifier, first = *toast,
                      action, shown_at = now()] {
    const auto refiled_at = shown_at + toast::kUpdateOnScreen;
    if (!keepers().pause_until(refiled_at) || handled->load()) return;
    (void)notifier.hide(first);  // a failing hide changes nothing
    auto again = build_update_toast(version, action, handled);
    if (again) {
      again->set_suppress_popup(true);
      if (auto shown = notifier.show(*again); !shown) again = std::unexpected(shown.error());
    }
    if (!again) {
      log_line(logtext::win::kToastToActionCenterFailed, again.error().text());
      return;
    }
    poll_until_handled(handled, refiled_at);
  });
  return {};
}

void stop_toast_keepers() {
  keepers().stop_all();
}

}  // namespace tw::win
