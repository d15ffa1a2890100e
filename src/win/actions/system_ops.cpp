/*
 * Carries out window commands, the sleep request and the start of a snip session, and computes the
 * gesture's box. Two pieces of process-wide state keep requests apart: a mutex makes sleep
 * requests queue, while an atomic flag makes a second snip request return at once. Window
 * operations discard the results of their calls; the sleep and snip paths hand failures back as
 * error texts.
 */
#include "win/actions/system_ops.h"

#include <cstdlib>

#include <fmt/format.h>

#include "core/action/vars/numbers.h"
#include "core/base/error/prefixed.h"
#include "core/base/sync/poisonable_mutex.h"
#include "core/os/thread/named_thread.h"
#include "platform/message/message.h"
#include "platform/power/power.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/snip/session.h"

namespace tw::win {
namespace {

namespace p = platform;

// Holds the shutdown privilege's previous state for one request: put back
// and the token closed on every path, failures ignored.
class PrivilegeGuard {
 public:
  explicit PrivilegeGuard(p::Token token) : token_(token) {}
  ~PrivilegeGuard() {
    (void)p::restore_token_privileges(token_, previous_);
    p::close_token(token_);
  }
  // A copy would restore the privileges and close the same token a second time.
  PrivilegeGuard(const PrivilegeGuard&) = delete;
  PrivilegeGuard& operator=(const PrivilegeGuard&) = delete;

  void keep(const p::PrivilegeState& previous) { previous_ = previous; }

 private:
  p::Token token_;
  p::PrivilegeState previous_{};
};

poisonable_mutex& power_lock() {
  static poisonable_mutex lock;
  return lock;
}

}  // namespace

std::atomic<bool>& snip_session_flag() {
  static std::atomic<bool> flag{false};
  return flag;
}

void window_op(p::Window window, config::WindowOpKind op) {
  switch (op) {
    case config::WindowOpKind::kToggleMaximize: {
      // A minimised window is maximised too; one whose placement cannot be read is restored.
      const auto placement = p::window_placement(window);
      const bool maximised = placement && placement->show_cmd == p::kSwShowMaximized;
      (void)p::show_window_command(window,
                                   placement && !maximised ? p::kSwShowMaximized : p::kSwRestore);
      break;
    }
    case config::WindowOpKind::kMinimize:
      (void)p::show_window_command(window, p::kSwMinimize);
      break;
    case config::WindowOpKind::kClose:
      // Posted: the window may ask to save, and this thread must not wait.
      (void)p::post_message(window, p::kWmClose, 0, 0);
      break;
    case config::WindowOpKind::kToggleTopmost: {
      // An unreadable style counts as not pinned. The zeros in the call below are ignored because
      // of the no-size and no-move flags.
      const bool pinned = (p::window_ex_style(window).value_or(0) & p::kWsExTopmost) != 0;
      (void)p::set_window_pos(window, pinned ? p::kHwndNoTopmost : p::kHwndTopmost, 0, 0, 0, 0,
                              p::kSwpNoSize | p::kSwpNoMove | p::kSwpNoActivate);
      break;
    }
  }
}

Result<void> system_sleep() {
  // Privileges belong to the token of the whole process, so overlapping requests could save each
  // other's enabled state as the previous one. The guard below is destroyed before this lock,
  // which puts the state back before the next request starts.
  poisonable_mutex::guard lock(power_lock());
  if (lock.poisoned()) return fail(ErrorCode::kInternal, "Power action lock poisoned");
  auto token = p::open_process_token(p::kTokenAdjustPrivileges | p::kTokenQuery);
  if (!token)
    return fail(ErrorCode::kIo, prefixed_message("Open power action token: ", token.error()));
  PrivilegeGuard guard(*token);
  const auto luid = p::lookup_privilege_value(p::kShutdownPrivilege);
  if (!luid)
    return fail(ErrorCode::kIo, prefixed_message("Find shutdown privilege: ", luid.error()));
  const auto adjusted = p::adjust_token_privilege(*token, *luid, p::kSePrivilegeEnabled);
  if (!adjusted) {
    return fail(ErrorCode::kIo, prefixed_message("Enable shutdown privilege: ", adjusted.error()));
  }
  // Kept before the check below, so that this early return also restores the state. Windows
  // reports success even when the account lacks the privilege, hence the separate test.
  guard.keep(adjusted->previous);
  if (adjusted->not_all_assigned) {
    return fail(ErrorCode::kIo, "The current account does not have shutdown privilege");
  }
  if (auto slept = p::set_suspend_state(false, false, false); !slept) {
    return fail(ErrorCode::kIo, prefixed_message("Request system sleep: ", slept.error()));
  }
  return {};
}

Result<void> start_snip_session(SnipRequest request) {
  // Tests and claims the flag in one step: of two simultaneous calls just one goes on.
  if (snip_session_flag().exchange(true)) return {};
  auto thread = spawn_named_thread(
      "snip", [request = std::move(request)]() mutable { snip_thread_main(std::move(request)); });
  if (!thread) {
    // No thread will clear the flag now, and left set it would make later requests return early.
    snip_session_flag().store(false);
    return fail(ErrorCode::kIo, prefixed_message("Start screenshot thread: ", thread.error()));
  }
  thread->detach();
  return {};
}

std::optional<snip::Rect> gesture_box(const vars::Variables& variables) {
  const auto left = vars::variable_as_i32(variables, "TW_GESTURE_LEFT");
  const auto top = vars::variable_as_i32(variables, "TW_GESTURE_TOP");
  const auto right = vars::variable_as_i32(variables, "TW_GESTURE_RIGHT");
  const auto bottom = vars::variable_as_i32(variables, "TW_GESTURE_BOTTOM");
  if (!left || !top || !right || !bottom) return std::nullopt;
  // Widened to 64 bits because the difference can overflow 32. Left 100 and right 40 give a width
  // of 61 starting at 40; equal edges give 1.
  const std::int64_t width = std::llabs(std::int64_t{*right} - *left) + 1;
  const std::int64_t height = std::llabs(std::int64_t{*bottom} - *top) + 1;
  // Corners at the far ends of the range would give a size no box can hold.
  if (width > INT32_MAX || height > INT32_MAX) return std::nullopt;
  return snip::Rect{std::min(*left, *right), std::min(*top, *bottom),
                    static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
}

}  // namespace tw::win
