#include "platform/console/stop_requests.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <thread>

#include "core/os/thread/named_thread.h"
#include "platform/detail/system_win32.h"

namespace tw::platform {
namespace {

// The console's requests to end: Ctrl+C, Ctrl+Break, its window closing, the
// user logging off, the system shutting down.
constexpr std::array<DWORD, 5> kStopEvents = {CTRL_C_EVENT, CTRL_BREAK_EVENT, CTRL_CLOSE_EVENT,
                                              CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT};

// All the handler touches: it runs on a thread of the system's that may
// outlive a watch, so none of it belongs to one. Never destroyed.
struct Shared {
  HANDLE requests = ::CreateSemaphoreW(nullptr, 0, LONG_MAX, nullptr);
  HANDLE ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::atomic<bool> live{false};  // the handler takes requests
  // A watch lives; unlike `live`, it stays set until the watch's thread has
  // ended.
  std::atomic<bool> watched{false};
  std::array<std::atomic<bool>, kStopEvents.size()> seen{};
};

Shared& shared() {
  static Shared& s = *new Shared;
  return s;
}

BOOL WINAPI on_console_event(DWORD event) {
  Shared& s = shared();
  const auto it = std::ranges::find(kStopEvents, event);
  if (!s.live.load() || it == kStopEvents.end()) return FALSE;
  // A second request of a kind goes on to the default handler, which ends
  // the process.
  if (s.seen[static_cast<std::size_t>(it - kStopEvents.begin())].exchange(true)) return FALSE;
  (void)::ReleaseSemaphore(s.requests, 1, nullptr);
  // The system ends the process once the handler returns from these: give
  // the quit its time (the system's own limit still applies).
  if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
    (void)::WaitForSingleObject(s.ended, INFINITE);
  }
  return TRUE;
}

class Watch final : public StopRequestWatch {
 public:
  explicit Watch(std::function<void()> on_request) : on_request_(std::move(on_request)) {}

  ~Watch() override {
    Shared& s = shared();
    if (installed_) (void)::SetConsoleCtrlHandler(on_console_event, FALSE);
    if (claimed_) {
      s.live.store(false);
      (void)::SetEvent(s.ended);
    }
    if (thread_.joinable()) thread_.join();
    if (claimed_) s.watched.store(false);
  }

  Result<void> start() {
    Shared& s = shared();
    if (s.requests == nullptr || s.ended == nullptr) {
      return fail(ErrorCode::kIo, "the stop requests' semaphore or event could not be made");
    }
    bool none = false;
    if (!s.watched.compare_exchange_strong(none, true)) {
      return fail(ErrorCode::kInvalidArgument, "stop requests are watched already");
    }
    claimed_ = true;
    // What an earlier watch left behind is not this one's.
    while (::WaitForSingleObject(s.requests, 0) == WAIT_OBJECT_0) {
    }
    (void)::ResetEvent(s.ended);
    for (auto& seen : s.seen) seen.store(false);
    s.live.store(true);
    if (!::SetConsoleCtrlHandler(on_console_event, TRUE)) {
      return detail::fail_last(ErrorCode::kIo);
    }
    installed_ = true;
    auto thread = spawn_named_thread("tracewhirl-stop-requests", [this] { run(); });
    if (!thread) return std::unexpected(std::move(thread.error()));
    thread_ = std::move(*thread);
    return {};
  }

 private:
  void run() {
    Shared& s = shared();
    const std::array<HANDLE, 2> handles = {s.requests, s.ended};
    for (;;) {
      const DWORD r = ::WaitForMultipleObjects(2, handles.data(), FALSE, INFINITE);
      if (r != WAIT_OBJECT_0) return;
      on_request_();
    }
  }

  std::function<void()> on_request_;
  bool claimed_ = false;
  bool installed_ = false;
  std::thread thread_;
};

}  // namespace

Result<std::unique_ptr<StopRequestWatch>> watch_stop_requests(std::function<void()> on_request) {
  auto watch = std::make_unique<Watch>(std::move(on_request));
  if (auto started = watch->start(); !started) return std::unexpected(std::move(started.error()));
  return watch;
}

}  // namespace tw::platform
