#include <windows.h>

#include <commctrl.h>

#include <array>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "platform/bridge/bridge.h"
#include "platform/bridge/wire.h"
#include "platform/detail/handles_win32.h"
#include "platform/detail/sender_win32.h"
#include "platform/detail/system_win32.h"

namespace tw::platform::bridge {
namespace {

// Tells our requests from other programs' copies: the wire's request magic.
constexpr ULONG_PTR kCopyDataTag = kRequestMagic;
constexpr UINT_PTR kSubclassId = kRequestMagic;

// A hidden window of the sending thread that stands for this process: the
// receiver resolves a request's process from it. One per thread, gone with
// the thread.
HWND sender_window() {
  struct Owned {
    HWND h = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                               nullptr);
    ~Owned() {
      if (h != nullptr) ::DestroyWindow(h);
    }
  };
  thread_local Owned window;
  return window.h;
}

std::unexpected<Error> delivery_failure(DWORD error) {
  if (error == ERROR_INVALID_WINDOW_HANDLE) {
    return fail(ErrorCode::kNotFound, "invalid window handle");
  }
  if (error == ERROR_TIMEOUT || error == ERROR_SUCCESS) {
    return fail(ErrorCode::kIo, "the window did not answer in time");
  }
  return std::unexpected(detail::system_failure(ErrorCode::kIo, error));
}

class ListenerImpl final : public Listener {
 public:
  explicit ListenerImpl(HWND window) : window_(window) {}
  ~ListenerImpl() override { ::RemoveWindowSubclass(window_, &ListenerImpl::proc, kSubclassId); }
  ListenerImpl(const ListenerImpl&) = delete;
  ListenerImpl& operator=(const ListenerImpl&) = delete;

  Result<void> start() {
    if (!::SetWindowSubclass(window_, &ListenerImpl::proc, kSubclassId,
                             reinterpret_cast<DWORD_PTR>(this))) {
      return detail::fail_last(ErrorCode::kIo);
    }
    return {};
  }

  const std::filesystem::path& path() const override { return path_; }
  std::uint64_t refused_peers() const override { return refused_.load(); }

 private:
  static LRESULT CALLBACK proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                               DWORD_PTR self) {
    if (message != WM_COPYDATA || lparam == 0) {
      return ::DefSubclassProc(window, message, wparam, lparam);
    }
    return reinterpret_cast<ListenerImpl*>(self)->serve(
        reinterpret_cast<HWND>(wparam), *reinterpret_cast<const COPYDATASTRUCT*>(lparam));
  }

  // Runs a request as the window's own message, with the process of the
  // window the requester named as its sender (0 when that window is gone).
  LRESULT serve(HWND requester, const COPYDATASTRUCT& data) {
    DWORD pid = 0;
    if (requester != nullptr) ::GetWindowThreadProcessId(requester, &pid);
    std::optional<Request> request;
    if (data.dwData == kCopyDataTag && data.cbData >= kRequestSize && data.lpData != nullptr) {
      std::array<std::byte, kRequestSize> bytes{};
      std::memcpy(bytes.data(), data.lpData, bytes.size());
      request = decode_request(bytes);
    }
    const std::size_t extra = data.cbData - (request ? kRequestSize : 0);
    const bool send = request && request->kind == RequestKind::kSend && extra == 0;
    const bool copy = request && request->kind == RequestKind::kCopyData && request->lparam >= 0 &&
                      extra <= kMaxCopyData && static_cast<std::uint64_t>(request->lparam) == extra;
    if ((!send && !copy) || request->window != detail::from_hwnd(window_).id) {
      refused_.fetch_add(1);
      if (!logged_.exchange(true)) {
        log_line(logtext::platform::kBridgeDroppedCopyData, data.dwData, data.cbData, pid);
      }
      return 0;
    }
    detail::set_next_sender_pid(pid);
    if (copy) {
      const CopyData bytes{
          .tag = request->wparam,
          .bytes = {static_cast<const std::byte*>(data.lpData) + kRequestSize, extra}};
      return ::DefSubclassProc(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&bytes));
    }
    return ::DefSubclassProc(window_, request->message, static_cast<WPARAM>(request->wparam),
                             static_cast<LPARAM>(request->lparam));
  }

  HWND window_;
  std::filesystem::path path_;
  std::atomic<std::uint64_t> refused_{0};
  std::atomic<bool> logged_{false};
};

}  // namespace

std::filesystem::path bridge_folder(const location::EnvLookup&) {
  return {};
}

Result<std::unique_ptr<Listener>> listen(Window window, std::string_view class_name,
                                         const std::filesystem::path&) {
  const HWND h = detail::to_hwnd(window);
  DWORD pid = 0;
  if (!::IsWindow(h) || ::GetWindowThreadProcessId(h, &pid) != ::GetCurrentThreadId() ||
      pid != ::GetCurrentProcessId()) {
    return fail(ErrorCode::kInvalidArgument, "listening needs a window of this thread");
  }
  const std::wstring cls = detail::to_wide(class_name);
  for (HWND other = nullptr; (other = ::FindWindowExW(nullptr, other, cls.c_str(), nullptr));) {
    if (other == h) continue;
    ::GetWindowThreadProcessId(other, &pid);
    if (pid != ::GetCurrentProcessId()) {
      return fail(ErrorCode::kIo, "another process has a window of this class");
    }
  }
  // A program of the user that runs without elevation still reaches an
  // elevated engine (the system drops such copies unless let through); what
  // it asks for is judged by its sender.
  if (!::ChangeWindowMessageFilterEx(h, WM_COPYDATA, MSGFLT_ALLOW, nullptr)) {
    return detail::fail_last(ErrorCode::kIo);
  }
  auto listener = std::make_unique<ListenerImpl>(h);
  if (auto started = listener->start(); !started) return std::unexpected(started.error());
  return listener;
}

Result<std::optional<PeerWindow>> find_window(const std::filesystem::path&,
                                              std::string_view class_name) {
  const HWND h = ::FindWindowW(detail::to_wide(class_name).c_str(), nullptr);
  if (h == nullptr) return std::nullopt;
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(h, &pid) == 0 || pid == 0) return std::nullopt;
  return PeerWindow{.window = detail::from_hwnd(h), .pid = pid};
}

Result<void> post(const PeerWindow& to, std::uint32_t message, WParam wparam, LParam lparam) {
  if (!::PostMessageW(detail::to_hwnd(to.window), message, wparam, lparam)) {
    return delivery_failure(::GetLastError());
  }
  return {};
}

namespace {

// Sends a request frame with `extra` bytes after it as WM_COPYDATA.
Result<LResult> send_frame(const PeerWindow& to, const Request& request,
                           std::span<const std::byte> extra, SendTimeout how) {
  const HWND sender = sender_window();
  if (sender == nullptr) return detail::fail_last(ErrorCode::kIo);
  const auto frame = encode(request);
  std::vector<std::byte> data(frame.begin(), frame.end());
  data.insert(data.end(), extra.begin(), extra.end());
  COPYDATASTRUCT copy{};
  copy.dwData = kCopyDataTag;
  copy.cbData = static_cast<DWORD>(data.size());
  copy.lpData = data.data();
  DWORD_PTR result = 0;
  ::SetLastError(ERROR_SUCCESS);
  const UINT flags = SMTO_NORMAL | (how.abort_if_hung ? SMTO_ABORTIFHUNG : 0);
  if (!::SendMessageTimeoutW(detail::to_hwnd(to.window), WM_COPYDATA,
                             reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&copy),
                             flags, how.timeout_ms, &result)) {
    return delivery_failure(::GetLastError());
  }
  return static_cast<LResult>(result);
}

}  // namespace

Result<LResult> send_timeout(const PeerWindow& to, std::uint32_t message, WParam wparam,
                             LParam lparam, SendTimeout how) {
  return send_frame(to,
                    Request{.kind = RequestKind::kSend,
                            .abort_if_hung = how.abort_if_hung,
                            .message = message,
                            .timeout_ms = how.timeout_ms,
                            .window = to.window.id,
                            .wparam = wparam,
                            .lparam = lparam},
                    {}, how);
}

Result<LResult> send_copy_data(const PeerWindow& to, std::uint64_t tag,
                               std::span<const std::byte> bytes, SendTimeout how) {
  if (bytes.size() > kMaxCopyData) {
    return fail(ErrorCode::kInvalidArgument,
                std::to_string(bytes.size()) + " bytes are more than a copy carries");
  }
  return send_frame(to,
                    Request{.kind = RequestKind::kCopyData,
                            .abort_if_hung = how.abort_if_hung,
                            .timeout_ms = how.timeout_ms,
                            .window = to.window.id,
                            .wparam = tag,
                            .lparam = static_cast<std::int64_t>(bytes.size())},
                    bytes, how);
}

}  // namespace tw::platform::bridge
