/*
 * Simulates the toast service inside the process. create_toast() registers a numbered toast in the
 * shared State, show() and hide() record events in its log, and the fire functions run a toast's
 * handlers on another thread. The State holds weak references, so it does not keep a toast alive.
 * Its mutex guards the map and the log, while a toast's own mutex guards the handlers and flags;
 * show() and hide() need both and take them together.
 */
#include "platform/toast/toast.h"

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/detail/state.h"
#include "platform/detail/toast_common.h"
#include "platform/detail/toast_events.h"

namespace tw::platform {

namespace detail {

struct ToastImpl : ToastCommon {
  State* desktop = nullptr;
  bool on_screen = false;  // under the mutex

  ToastImpl() = default;
  ToastImpl(const ToastImpl&) = delete;
  ToastImpl& operator=(const ToastImpl&) = delete;
  // Logs the release, but just for the desktop the toast was made on: `desktop` is null after
  // detach_toasts() and differs from `s` when another State has taken the old one's place.
  ~ToastImpl() {
    State* s = live_state();
    if (s == nullptr) return;
    std::lock_guard lock(s->mutex);
    if (desktop != s) return;
    s->toasts.erase(id);
    s->logs.toasts.push_back({.toast = id, .event = sim::ToastEvent::kReleased});
    s->bump();
  }
};

ToastCommon& toast_common(ToastImpl& impl) {
  return impl;
}

namespace {

std::shared_ptr<ToastImpl> find_toast(State& s, std::uint64_t id) {
  std::lock_guard lock(s.mutex);
  auto it = s.toasts.find(id);
  // A toast whose last handle is going away can still be in the map; lock() then gives null, the
  // same as for an unknown id.
  return it == s.toasts.end() ? nullptr : it->second.lock();
}

// The system calls handlers on threads of its own.
void run_on_system_thread(const std::function<void()>& body) {
  // Joined at once, so the handler runs on another thread but has finished when this returns;
  // captures by reference stay valid for it.
  std::thread([&] {
    try {
      body();
    } catch (...) {
      // A throwing handler does not take the system down.
    }
  }).join();
}

// Takes the toast off the screen and runs one of its handlers, picked
// under its lock, on a system thread.
template <typename Handler, typename Arg>
bool fire(State& s, std::uint64_t toast, Handler ToastCommon::*which, Arg arg) {
  auto impl = find_toast(s, toast);
  if (!impl) return false;
  Handler handler;
  {
    std::lock_guard lock(impl->mutex);
    impl->on_screen = false;
    // Copied under the lock and called outside it, so that a handler may call back into the same
    // toast without blocking on this mutex.
    handler = (*impl).*which;
  }
  if (handler) run_on_system_thread([&] { handler(arg); });
  // True means the toast was found, even if no handler was set.
  return true;
}

}  // namespace

bool fire_toast_activated(State& s, std::uint64_t toast, std::string arguments) {
  return fire(s, toast, &ToastImpl::activated, std::string_view(arguments));
}

bool fire_toast_dismissed(State& s, std::uint64_t toast, ToastDismissReason reason) {
  return fire(s, toast, &ToastImpl::dismissed, reason);
}

void detach_toasts(State& s) {
  // Held until the lock is gone: a last release runs the destructor, which
  // takes the lock itself.
  std::vector<std::shared_ptr<ToastImpl>> held;
  std::lock_guard lock(s.mutex);
  for (auto& [id, weak] : s.toasts) {
    if (auto impl = weak.lock()) {
      impl->desktop = nullptr;
      held.push_back(std::move(impl));
    }
  }
  s.toasts.clear();
}

}  // namespace detail

Result<Toast> create_toast(std::string_view xml) {
  auto document = detail::parse_toast_document(xml);
  if (!document) return std::unexpected(document.error());
  auto& s = detail::state();
  auto impl = std::make_shared<detail::ToastImpl>();
  impl->xml = std::string(xml);
  impl->document = std::move(*document);
  // Declared after `impl`, so it is released before `impl` goes if a step below throws; ~ToastImpl
  // locks the same mutex.
  std::lock_guard lock(s.mutex);
  impl->desktop = &s;
  impl->id = s.next_toast++;
  s.toasts[impl->id] = impl;
  Toast toast;
  toast.impl_ = std::move(impl);
  return toast;
}

Result<ToastNotifier> create_toast_notifier(std::string_view app_id) {
  auto& s = detail::state();
  {
    std::lock_guard lock(s.mutex);
    if (auto e = detail::take_failure(s, sim::Api::kToastNotifier)) {
      return std::unexpected(std::move(*e));
    }
  }
  // E_INVALIDARG
  if (app_id.empty()) return std::unexpected(hresult_error(0x80070057, "no application id"));
  ToastNotifier notifier;
  notifier.app_id_ = std::string(app_id);
  return notifier;
}

Result<void> ToastNotifier::show(const Toast& toast) const {
  // E_POINTER
  if (!toast) return std::unexpected(hresult_error(0x80004003, "no toast"));
  auto& s = detail::state();
  std::scoped_lock lock(s.mutex, toast.impl_->mutex);
  if (auto e = detail::take_failure(s, sim::Api::kToastShow)) {
    return std::unexpected(std::move(*e));
  }
  auto& impl = *toast.impl_;
  // A toast with its popup suppressed does not count as on screen, so a later hide() of it fails
  // with 0x80070490.
  impl.on_screen = !impl.suppress_popup;
  s.logs.toasts.push_back({.toast = impl.id,
                           .event = sim::ToastEvent::kShown,
                           .app_id = app_id_,
                           .xml = impl.xml,
                           .suppress_popup = impl.suppress_popup});
  s.bump();
  return {};
}

Result<void> ToastNotifier::hide(const Toast& toast) const {
  if (!toast) return std::unexpected(hresult_error(0x80004003, "no toast"));
  auto& s = detail::state();
  {
    // This scope ends before the dismissed event is fired: fire() takes both mutexes again, and
    // the handler may call into the toast.
    std::scoped_lock lock(s.mutex, toast.impl_->mutex);
    if (auto e = detail::take_failure(s, sim::Api::kToastHide)) {
      return std::unexpected(std::move(*e));
    }
    auto& impl = *toast.impl_;
    // ERROR_NOT_FOUND as an HRESULT
    if (!impl.on_screen)
      return std::unexpected(hresult_error(0x80070490, "the toast is not shown"));
    impl.on_screen = false;
    s.logs.toasts.push_back({.toast = impl.id,
                             .event = sim::ToastEvent::kHidden,
                             .app_id = app_id_,
                             .xml = impl.xml,
                             .suppress_popup = impl.suppress_popup});
    s.bump();
  }
  (void)detail::fire_toast_dismissed(detail::state(), toast.id(),
                                     ToastDismissReason::kApplicationHidden);
  return {};
}

}  // namespace tw::platform
