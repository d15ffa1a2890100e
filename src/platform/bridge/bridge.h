// The message bridge between processes of one user: a window of this
// process listens for requests, and another process finds it by class and
// posts or sends it messages, which reach the window's procedure as the
// system's own would, with the sender's process id (message_sender_pid()).
//
// Windows: the system's window messages. find_window is FindWindowW for the
// class; a post is PostMessageW, which carries no sender (the procedure
// sees this process as it); a send travels as WM_COPYDATA (wire.h's request
// in the data, tagged with kRequestMagic) with a hidden window of the
// sending thread as its wparam, and the listener, a subclass of the window,
// runs it as the message it carries with the process that owns that window
// as the sender. The folder is not used. Any program of the user can name
// any window there, so the sender is as trustworthy as the user account.
// A WM_COPYDATA that is not such a request is dropped, and logged once.
//
// Simulation: a Unix socket named after the class, with the sender's
// process id taken from the socket's peer credentials. While a peer process
// lives it is listed in the desktop's process table, with this program's
// image path when it runs the same executable file, so questions about a
// sender (process_image_path) have answers. Socket: <folder>/<class>.sock,
// mode 0600, in a folder of mode 0700 owned by the user (folder:
// $XDG_RUNTIME_DIR/tracewhirl, else <temp>/tracewhirl-<uid>). Each
// connection carries one request and one reply (platform/bridge/wire.h).
// Both ends check that the peer runs as the same user; the listener drops
// other users' connections unanswered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "core/base/error/error.h"
#include "core/os/location/environment.h"
#include "platform/message/message.h"
#include "platform/types/types.h"

namespace tw::platform::bridge {

// The folder the sockets live in, from the environment (not created);
// empty on Windows.
std::filesystem::path bridge_folder(const location::EnvLookup& env);
// The simulation's socket of a window class; kInvalidArgument for a class name that is
// not a plain file name ([A-Za-z0-9_.-], at most 64 bytes) or a path too
// long for a socket address.
[[nodiscard]] Result<std::filesystem::path> socket_path(const std::filesystem::path& folder,
                                                        std::string_view class_name);
// Creates the folder with mode 0700, or checks an existing one: a real
// folder (no link) owned by this user, tightened to 0700 when it is more
// open. kIo for one that is not the user's.
[[nodiscard]] Result<void> ensure_private_folder(const std::filesystem::path& folder);

// ---- the listening side ----

// Serves one window while it lives. The simulation's thread
// ("tracewhirl-bridge") takes connections and delivers their messages to the
// window's thread; destroy it before the desktop, and it removes its socket.
// On Windows destroy it on the window's thread.
class Listener {
 public:
  virtual ~Listener() = default;
  virtual const std::filesystem::path& path() const = 0;
  // Requests dropped unanswered: the simulation's from another user, the
  // system's WM_COPYDATA that is no request for this window.
  virtual std::uint64_t refused_peers() const = 0;
};

// Listens for `window` (of this process; on Windows of this thread) under
// its class name. kIo when another live process already listens on that
// socket (on Windows: has a window of that class); a stale socket file is
// replaced.
[[nodiscard]] Result<std::unique_ptr<Listener>> listen(Window window, std::string_view class_name,
                                                       const std::filesystem::path& folder);

// ---- the sending side ----

// A window of another process, found through its socket (simulation).
struct PeerWindow {
  std::filesystem::path socket{};  // empty on Windows
  Window window{};                 // its handle in the owning process
  std::uint32_t pid = 0;           // the owning process
  friend bool operator==(const PeerWindow&, const PeerWindow&) = default;
};

// Finds the listening window of a class; none when nothing listens (no
// socket, or a stale one; no such window). kIo when the listener is another
// user's or does not answer within a second.
[[nodiscard]] Result<std::optional<PeerWindow>> find_window(const std::filesystem::path& folder,
                                                            std::string_view class_name);
// Posts and returns once the window's queue has it. kNotFound when the
// window is gone. On Windows the receiver cannot tell the sender.
[[nodiscard]] Result<void> post(const PeerWindow& to, std::uint32_t message, WParam wparam,
                                LParam lparam);
// Sends and waits at most `how.timeout_ms` for the procedure's result; kIo on
// a time-out or, with abort_if_hung, a window thread that does not pump.
[[nodiscard]] Result<LResult> send_timeout(const PeerWindow& to, std::uint32_t message,
                                           WParam wparam, LParam lparam, SendTimeout how);

// ---- copy-data requests ----

inline constexpr std::size_t kMaxCopyData = 64 * 1024;

// What a window's procedure gets as kWmCopyData from another process: its
// lparam points here during the call; message_sender_pid() is the sender.
struct CopyData {
  std::uint64_t tag = 0;
  std::span<const std::byte> bytes{};
};

// Sends `bytes` (at most 64 KiB) with `tag` to the window, as WM_COPYDATA
// does, and waits at most `how.timeout_ms` for the procedure's result.
// kInvalidArgument for more bytes; otherwise the failures of send_timeout.
// The listener drops a request whose bytes do not arrive whole.
[[nodiscard]] Result<LResult> send_copy_data(const PeerWindow& to, std::uint64_t tag,
                                             std::span<const std::byte> bytes, SendTimeout how);

}  // namespace tw::platform::bridge
