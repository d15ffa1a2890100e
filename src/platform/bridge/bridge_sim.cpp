/*
 * Carries window messages between processes of one user over Unix sockets. The sending side opens
 * a connection per request in exchange(), checks the peer's user, writes the request and waits for
 * one reply. On the listening side a thread of ListenerImpl polls its socket, a stop pipe, known
 * peers and half-read connections, and serve() passes full requests to the window's thread. Posts
 * are answered by the listener thread, queued sends and copy-data by a callback that has the
 * procedure's result. The sender's process id comes from the socket's credentials, not from the
 * request.
 */
#include "platform/bridge/bridge.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <span>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "core/os/files/unique_fd.h"
#include "core/os/log/log.h"
#include "core/os/log/texts.h"
#include "core/os/thread/named_thread.h"
#include "platform/bridge/wire.h"
#include "platform/detail/peer_delivery.h"

namespace tw::platform::bridge {
namespace {

using files::UniqueFd;

constexpr std::size_t kMaxClassName = 64;
// How long either side waits for the other's frame when nothing else bounds it.
constexpr int kFrameWaitMs = 1000;
// Connections whose request is still arriving, at most.
constexpr std::size_t kMaxPending = 64;

// ENOENT becomes kNotFound, which callers read as nothing being there. The number is passed in
// because later calls may overwrite errno.
std::unexpected<Error> os_error(std::string_view what, int err) {
  return fail(err == ENOENT ? ErrorCode::kNotFound : ErrorCode::kIo,
              fmt::format("{}: {}", what, std::strerror(err)));
}

// With no slash allowed, a name cannot lead out of the bridge folder: "My.Window-1" passes, "a/b"
// and an empty name do not.
bool plain_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxClassName || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '.' || c == '-';
    if (!ok) return false;
  }
  return true;
}

Result<sockaddr_un> address_of(const std::filesystem::path& path) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string text = path.string();
  // The path must fit together with its ending zero: with Linux's 108 bytes, 107 characters are
  // the most that pass.
  if (text.size() >= sizeof addr.sun_path) {
    return fail(ErrorCode::kInvalidArgument, fmt::format("socket path too long: {}", text));
  }
  std::memcpy(addr.sun_path, text.c_str(), text.size() + 1);
  return addr;
}

// The kernel supplies these, so a process cannot claim another's ids. On the connecting side they
// belong to the process that called listen().
Result<ucred> peer_of(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) {
    return os_error("reading the peer's credentials", errno);
  }
  return cred;
}

// Waits at most `timeout_ms` of real time for `n` bytes.
Result<void> read_exact(int fd, std::byte* out, std::size_t n, int timeout_ms) {
  // One deadline covers all rounds: if the first bytes take 300 of 1000 ms, the next poll waits at
  // most 700, so a peer that trickles bytes cannot stretch the wait.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::size_t got = 0;
  while (got < n) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) return fail(ErrorCode::kIo, "the peer did not answer in time");
    pollfd p{fd, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return os_error("waiting for the peer", errno);
    if (ready == 0) return fail(ErrorCode::kIo, "the peer did not answer in time");
    const ssize_t r = ::recv(fd, out + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return os_error("reading from the peer", errno);
    // poll reports a closed peer as readable too; zero bytes then mean that the frame can no
    // longer be completed.
    if (r == 0) return fail(ErrorCode::kIo, "the peer closed the connection");
    got += static_cast<std::size_t>(r);
  }
  return {};
}

Result<void> write_all(int fd, const std::byte* data, std::size_t n) {
  std::size_t put = 0;
  while (put < n) {
    // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE error; SIGPIPE would by default
    // end the process. A short write is continued in the next round.
    const ssize_t r = ::send(fd, data + put, n - put, MSG_NOSIGNAL);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return os_error("writing to the peer", errno);
    put += static_cast<std::size_t>(r);
  }
  return {};
}

template <std::size_t N>
Result<void> write_frame(int fd, const std::array<std::byte, N>& frame) {
  return write_all(fd, frame.data(), frame.size());
}

// A connected socket to `path`; kNotFound when nothing listens there.
Result<UniqueFd> connect_to(const std::filesystem::path& path) {
  auto addr = address_of(path);
  if (!addr) return std::unexpected(addr.error());
  UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!fd.ok()) return os_error("making a socket", errno);
  for (;;) {
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) == 0) break;
    if (errno == EINTR) continue;
    // Either there is no file, or its listener has gone. listen() relies on this code to recognise
    // a stale socket, and find_window() to answer none.
    if (errno == ENOENT || errno == ECONNREFUSED) {
      return fail(ErrorCode::kNotFound, fmt::format("nothing listens on {}", path.string()));
    }
    return os_error(fmt::format("connecting to {}", path.string()), errno);
  }
  return fd;
}

// One request and its reply over a new connection to `path`.
Result<std::pair<Reply, std::uint32_t>> exchange(const std::filesystem::path& path,
                                                 const Request& request, int timeout_ms,
                                                 std::span<const std::byte> payload = {}) {
  auto fd = connect_to(path);
  if (!fd) return std::unexpected(fd.error());
  auto peer = peer_of(fd->get());
  if (!peer) return std::unexpected(peer.error());
  // Tested before the first write, so nothing of the request reaches another user's process.
  if (peer->uid != ::geteuid()) {
    return fail(ErrorCode::kIo,
                fmt::format("{} belongs to another user (uid {})", path.string(), peer->uid));
  }
  if (auto w = write_frame(fd->get(), encode(request)); !w) return std::unexpected(w.error());
  if (!payload.empty()) {
    if (auto w = write_all(fd->get(), payload.data(), payload.size()); !w) {
      return std::unexpected(w.error());
    }
  }
  std::array<std::byte, kReplySize> bytes{};
  if (auto r = read_exact(fd->get(), bytes.data(), bytes.size(), timeout_ms); !r) {
    return std::unexpected(r.error());
  }
  auto reply = decode_reply(bytes);
  if (!reply) return fail(ErrorCode::kIo, "the peer's reply is malformed");
  return std::pair{*reply, static_cast<std::uint32_t>(peer->pid)};
}

Result<void> check_status(const Reply& reply) {
  switch (reply.status) {
    case ReplyStatus::kOk:
      return {};
    case ReplyStatus::kNoWindow:
      return fail(ErrorCode::kNotFound, "invalid window handle");
    case ReplyStatus::kHung:
      return fail(ErrorCode::kIo, "the window's thread is not responding");
    case ReplyStatus::kFailed:
      break;
  }
  // Reached for kFailed and for a status outside the enum.
  return fail(ErrorCode::kIo, "the window refused the message");
}

// A request that waits for the procedure's result, at most its time-out.
Result<LResult> send_request(const PeerWindow& to, const Request& request,
                             std::span<const std::byte> payload) {
  // The time-out becomes an int, so large ones are capped: 4294967295 becomes 2147483647 ms. A
  // bare cast would give -1 and expire at once.
  auto answer =
      exchange(to.socket, request,
               static_cast<int>(std::min<std::uint32_t>(request.timeout_ms, INT32_MAX)), payload);
  if (!answer) {
    // When nothing listens any more the window is gone as well, so the caller gets the same error
    // as for an unknown handle.
    if (answer.error().code() == ErrorCode::kNotFound) {
      return fail(ErrorCode::kNotFound, "invalid window handle");
    }
    return std::unexpected(answer.error());
  }
  if (auto ok = check_status(answer->first); !ok) return std::unexpected(ok.error());
  return static_cast<LResult>(answer->first.result);
}

// The peer's executable as the process table should show it: none when it
// is this program's own file, its path otherwise; empty when unreadable.
std::optional<std::string> peer_image(std::uint32_t pid) {
  const std::string exe = fmt::format("/proc/{}/exe", pid);
  // The same device and inode mean the same file, whatever path either process was started by.
  struct stat peer {};
  struct stat self {};
  if (::stat(exe.c_str(), &peer) == 0 && ::stat("/proc/self/exe", &self) == 0 &&
      peer.st_dev == self.st_dev && peer.st_ino == self.st_ino) {
    return std::nullopt;
  }
  char buf[4096];
  // readlink adds no ending zero, so the string's length comes from n.
  const ssize_t n = ::readlink(exe.c_str(), buf, sizeof buf);
  return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string{};
}

// Pairs with check_status() on the sending side: a delivery's kIo travels as kHung and becomes kIo
// again there.
ReplyStatus status_of(const Error& e) {
  switch (e.code()) {
    case ErrorCode::kNotFound:
      return ReplyStatus::kNoWindow;
    case ErrorCode::kIo:
      return ReplyStatus::kHung;
    default:
      return ReplyStatus::kFailed;
  }
}

// Owns the socket, its file and the thread. Nothing is served until start() has succeeded; from
// then on peers_ and pending_ belong to the thread until the destructor has joined it.
class ListenerImpl final : public Listener {
 public:
  ListenerImpl(Window window, std::filesystem::path path, UniqueFd socket, UniqueFd wake_read,
               UniqueFd wake_write, struct stat identity)
      : window_(window),
        path_(std::move(path)),
        socket_(std::move(socket)),
        wake_read_(std::move(wake_read)),
        wake_write_(std::move(wake_write)),
        identity_(identity) {}

  ~ListenerImpl() override {
    const char stop = 1;
    // Not joinable when start() failed. The byte wakes a poll that may have no time limit, and the
    // join must come before peers_ is read below.
    if (thread_.joinable()) {
      (void)!::write(wake_write_.get(), &stop, 1);
      thread_.join();
    }
    for (const auto& [pid, fd] : peers_) detail::remove_peer_process(pid);
    // Only our own socket file: a later listener may have replaced it.
    struct stat now {};
    if (::lstat(path_.c_str(), &now) == 0 && now.st_ino == identity_.st_ino &&
        now.st_dev == identity_.st_dev) {
      ::unlink(path_.c_str());
    }
  }

  Result<void> start() {
    auto t = spawn_named_thread("tracewhirl-bridge", [this] { run(); });
    if (!t) return std::unexpected(t.error());
    thread_ = std::move(*t);
    return {};
  }

  const std::filesystem::path& path() const override { return path_; }
  std::uint64_t refused_peers() const override { return refused_.load(); }

 private:
  // The poll list is rebuilt each round: slot 0 is the socket, slot 1 the stop pipe, then come the
  // peers and the pending connections. With 2 peers and 3 connections, first_pending is 4 and the
  // list has 7 entries.
  void run() {
    for (;;) {
      std::vector<pollfd> p = {{socket_.get(), POLLIN, 0}, {wake_read_.get(), POLLIN, 0}};
      // Keeps the keys in slot order, so peers_ can be erased from below without shifting the
      // slots.
      std::vector<std::uint32_t> pids;
      for (const auto& [pid, fd] : peers_) {
        p.push_back({fd.get(), POLLIN, 0});
        pids.push_back(pid);
      }
      const std::size_t first_pending = p.size();
      for (const Pending& c : pending_) p.push_back({c.conn.get(), POLLIN, 0});
      const int ready = ::poll(p.data(), p.size(), next_wait_ms());
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (p[1].revents & (POLLIN | POLLHUP)) != 0) return;
      for (std::size_t i = 0; i < pids.size(); ++i) {
        if (p[i + 2].revents == 0) continue;
        // The peer process has ended.
        detail::remove_peer_process(pids[i]);
        peers_.erase(pids[i]);
      }
      // Runs after a time-out too, when no slot has an event; that is how late connections are
      // dropped. It must precede accept_one(), which changes pending_ and would break the match
      // between slots and connections.
      read_pending(std::span(p).subspan(first_pending));
      // One connection is taken per round; poll reports the socket again while more are queued.
      if ((p[0].revents & POLLIN) != 0) accept_one();
    }
  }

  // A connection whose request has not fully arrived; each has its own
  // deadline, so a silent client never holds up another.
  struct Pending {
    UniqueFd conn;
    std::uint32_t pid = 0;
    std::array<std::byte, kRequestSize> bytes{};
    std::size_t got = 0;
    // A copy-data request's bytes, sized once its request has arrived.
    std::vector<std::byte> payload{};
    std::size_t payload_got = 0;
    std::chrono::steady_clock::time_point deadline{};

    bool request_done() const { return got == bytes.size(); }
    // The payload stays empty until the request has been decoded, so comparing its sizes alone
    // would call an unread request done.
    bool done() const { return request_done() && payload_got == payload.size(); }
  };

  // Until the nearest deadline, rounded up; -1 (no limit) with none pending.
  int next_wait_ms() const {
    if (pending_.empty()) return -1;
    auto nearest = pending_.front().deadline;
    for (const Pending& c : pending_) nearest = std::min(nearest, c.deadline);
    const auto left = nearest - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) return 0;
    // Rounding down would make poll return early and spin until the deadline: 0.4 ms left gives 1,
    // not 0.
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  }

  // Takes what arrived on each pending connection (`polled` in the order of
  // pending_), serves the complete requests and drops the closed and the late.
  void read_pending(std::span<const pollfd> polled) {
    const auto now = std::chrono::steady_clock::now();
    // A connection that enters neither list is closed when pending_ is replaced; that is what each
    // continue below brings about.
    std::vector<Pending> waiting;
    std::vector<Pending> complete;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
      Pending& c = pending_[i];
      if (polled[i].revents != 0) {
        // Settled before the read, since got changes afterwards and the bytes must be counted for
        // the buffer they went into.
        const bool into_request = !c.request_done();
        std::byte* at = into_request ? c.bytes.data() + c.got : c.payload.data() + c.payload_got;
        const std::size_t room =
            into_request ? c.bytes.size() - c.got : c.payload.size() - c.payload_got;
        // A pending connection still lacks bytes, so room is above zero and a result of 0 means
        // that the client closed. MSG_DONTWAIT is needed because accepted connections are
        // blocking.
        const ssize_t r = ::recv(c.conn.get(), at, room, MSG_DONTWAIT);
        if (r == 0 || (r < 0 && errno != EAGAIN && errno != EINTR)) continue;
        if (r > 0) (into_request ? c.got : c.payload_got) += static_cast<std::size_t>(r);
        // The payload's size is known from here on. Its bytes are read in a later round; with none
        // to come, the request is done at once.
        if (into_request && c.request_done() && !size_payload(c)) continue;
      }
      // Tested before the deadline, so a request whose last bytes came a little late is still
      // served.
      if (c.done()) {
        complete.push_back(std::move(c));
      } else if (now < c.deadline) {
        waiting.push_back(std::move(c));
      }
    }
    pending_ = std::move(waiting);
    for (Pending& c : complete) serve(std::move(c.conn), c.pid, c.bytes, std::move(c.payload));
  }

  // Makes room for the bytes a copy-data request announces; false (the
  // connection is dropped) for a malformed request or more than 64 KiB.
  static bool size_payload(Pending& c) {
    const auto request = decode_request(c.bytes);
    if (!request) return false;
    if (request->kind != RequestKind::kCopyData) return true;
    // For this kind lparam is the byte count. It is checked before the resize, so an announced
    // size cannot claim more memory than the limit: 65536 passes, 65537 does not.
    if (request->lparam < 0 || static_cast<std::uint64_t>(request->lparam) > kMaxCopyData) {
      return false;
    }
    c.payload.resize(static_cast<std::size_t>(request->lparam));
    return true;
  }

  void accept_one() {
    // The listening socket's non-blocking flag is not inherited by the accepted one, so replies
    // are written with blocking sends.
    UniqueFd conn(::accept4(socket_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!conn.ok()) return;
    auto peer = peer_of(conn.get());
    if (!peer) return;
    if (peer->uid != ::geteuid()) {
      refused_.fetch_add(1);
      log_line(logtext::platform::kBridgeRefusedPeer, peer->uid, peer->pid);
      return;
    }
    // Bounds the descriptors that silent clients can hold. Deadlines are set equally far ahead, so
    // the earliest one belongs to the oldest connection.
    if (pending_.size() >= kMaxPending) {
      // The one waited for longest makes room.
      pending_.erase(
          std::min_element(pending_.begin(), pending_.end(),
                           [](const auto& a, const auto& b) { return a.deadline < b.deadline; }));
    }
    pending_.push_back(Pending{
        .conn = std::move(conn),
        .pid = static_cast<std::uint32_t>(peer->pid),
        .deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFrameWaitMs)});
  }

  // Lists the peer in the process table until it ends (a process descriptor
  // tells when), so the window procedure can ask about its sender.
  void track_peer(std::uint32_t pid) {
    if (peers_.contains(pid)) return;
    UniqueFd process(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
    // Without a descriptor the end of the process would go unnoticed, so the peer is not listed;
    // its request is served all the same.
    if (!process.ok()) return;
    // Remembered only when the table took the entry, so that later removals match what was added
    // here.
    if (detail::add_peer_process(pid, peer_image(pid))) peers_.emplace(pid, std::move(process));
  }

  // Owns the connection: returning without handing it on closes it and ends the sender's wait. A
  // find request takes none of the branches and gets the window's id from the write at the end.
  void serve(UniqueFd conn, std::uint32_t sender, const std::array<std::byte, kRequestSize>& bytes,
             std::vector<std::byte> payload) {
    auto request = decode_request(bytes);
    if (!request) return;
    track_peer(sender);
    Reply reply{.window = window_.id};
    // A finder does not know the id yet. Other requests must name this window, so a handle with a
    // different id from an earlier listener is turned down.
    if (request->kind != RequestKind::kFind && request->window != window_.id) {
      reply.status = ReplyStatus::kNoWindow;
    } else if (request->kind == RequestKind::kPost) {
      // The reply says whether the message was queued, so it is written without waiting for the
      // procedure.
      auto posted = detail::post_from_peer(window_, request->message, request->wparam,
                                           request->lparam, sender);
      if (!posted) reply.status = status_of(posted.error());
    } else if (request->kind == RequestKind::kCopyData) {
      // The bytes live until the procedure has answered.
      struct Held {
        std::vector<std::byte> bytes;
        CopyData data;
      };
      // The message's lparam points into this object, so the callback below holds a reference to
      // it; without that, the bytes would be freed when this function returns.
      auto held = std::make_shared<Held>(Held{std::move(payload), {}});
      held->data = CopyData{.tag = request->wparam, .bytes = held->bytes};
      auto shared = std::make_shared<UniqueFd>(std::move(conn));
      // The callback takes the window's id by value and not `this`, so it does not depend on the
      // listener still existing when the procedure answers.
      auto queued = detail::send_from_peer(
          window_, kWmCopyData, 0, reinterpret_cast<LParam>(&held->data), sender, false,
          [shared, held, window = window_.id](LResult result) {
            (void)write_frame(shared->get(), encode(Reply{.window = window, .result = result}));
          });
      if (queued) return;
      reply.status = status_of(queued.error());
      (void)write_frame(shared->get(), encode(reply));
      return;
    } else if (request->kind == RequestKind::kSend) {
      // The window's thread answers when its pump runs the message; the
      // sender bounds its own wait.
      auto shared = std::make_shared<UniqueFd>(std::move(conn));
      auto queued = detail::send_from_peer(
          window_, request->message, request->wparam, request->lparam, sender,
          request->abort_if_hung, [shared, window = window_.id](LResult result) {
            (void)write_frame(shared->get(), encode(Reply{.window = window, .result = result}));
          });
      // Once queued, the callback holds the connection and replies. Otherwise the failure is
      // written here, through `shared`, as conn has been moved from.
      if (queued) return;
      reply.status = status_of(queued.error());
      (void)write_frame(shared->get(), encode(reply));
      return;
    }
    (void)write_frame(conn.get(), encode(reply));
  }

  Window window_;
  std::filesystem::path path_;
  UniqueFd socket_;
  UniqueFd wake_read_;
  UniqueFd wake_write_;
  // Device and inode of the socket file as listen() made it, compared before the destructor
  // unlinks the path.
  struct stat identity_;
  // Atomic because the listener thread raises it while other threads may read it through
  // refused_peers().
  std::atomic<std::uint64_t> refused_{0};
  std::map<std::uint32_t, UniqueFd> peers_;  // listener thread only, then the destructor
  std::vector<Pending> pending_;             // listener thread only
  // Must be joined before it is destroyed; destroying a joinable std::thread ends the program.
  std::thread thread_;
};

}  // namespace

std::filesystem::path bridge_folder(const location::EnvLookup& env) {
  // Relative values are ignored: they would depend on the working folder, and two processes could
  // end up with different sockets.
  if (auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty() && (*runtime)[0] == '/') {
    return std::filesystem::path(*runtime) / "tracewhirl";
  }
  std::filesystem::path temp = "/tmp";
  if (auto tmpdir = env("TMPDIR"); tmpdir && !tmpdir->empty() && (*tmpdir)[0] == '/') {
    temp = *tmpdir;
  }
  // The user id keeps users apart in a shared temp folder: uid 1000 without TMPDIR gives
  // /tmp/tracewhirl-1000.
  return temp / fmt::format("tracewhirl-{}", ::geteuid());
}

Result<std::filesystem::path> socket_path(const std::filesystem::path& folder,
                                          std::string_view class_name) {
  if (!plain_name(class_name)) {
    return fail(ErrorCode::kInvalidArgument,
                fmt::format("window class not usable as a socket name: {}", class_name));
  }
  auto path = folder / fmt::format("{}.sock", class_name);
  // The address is built just to test its length, so a path that is too long is reported here and
  // not at a later connect or bind.
  if (auto addr = address_of(path); !addr) return std::unexpected(addr.error());
  return path;
}

Result<void> ensure_private_folder(const std::filesystem::path& folder) {
  // Makes one level only; a missing parent gives ENOENT and so kNotFound.
  if (::mkdir(folder.c_str(), 0700) == 0) return {};
  if (errno != EEXIST) return os_error(fmt::format("making {}", folder.string()), errno);
  struct stat st {};
  // lstat looks at a link itself, so a link to a folder fails the S_ISDIR test below.
  if (::lstat(folder.c_str(), &st) != 0) {
    return os_error(fmt::format("reading {}", folder.string()), errno);
  }
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    return fail(ErrorCode::kIo, fmt::format("{} is not a folder of this user", folder.string()));
  }
  // Any bit for group or others counts: 0755 & 077 is 055 and gets tightened, while 0700 gives 0
  // and needs no chmod.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    return os_error(fmt::format("making {} private", folder.string()), errno);
  }
  return {};
}

Result<std::unique_ptr<Listener>> listen(Window window, std::string_view class_name,
                                         const std::filesystem::path& folder) {
  auto path = socket_path(folder, class_name);
  if (!path) return std::unexpected(path.error());
  if (auto made = ensure_private_folder(folder); !made) return std::unexpected(made.error());
  auto addr = address_of(*path);
  if (!addr) return std::unexpected(addr.error());

  struct stat existing {};
  // bind fails on a path that exists, so a leftover is probed first: a connection means a live
  // listener, kNotFound a stale file to remove, and other errors leave the file alone.
  if (::lstat(path->c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode)) {
      return fail(ErrorCode::kIo, fmt::format("{} is not a socket", path->string()));
    }
    auto live = connect_to(*path);
    if (live) {
      return fail(ErrorCode::kIo, fmt::format("another process listens on {}", path->string()));
    }
    if (live.error().code() != ErrorCode::kNotFound) return std::unexpected(live.error());
    ::unlink(path->c_str());
  }

  // Non-blocking: a client gone between the poll and the accept must not
  // stop the listener.
  UniqueFd sock(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!sock.ok()) return os_error("making a socket", errno);
  if (::bind(sock.get(), reinterpret_cast<const sockaddr*>(&*addr), sizeof *addr) != 0) {
    return os_error(fmt::format("binding {}", path->string()), errno);
  }
  struct stat identity {};
  // The mode is set before ::listen, as connections are refused until then.
  if (::chmod(path->c_str(), 0600) != 0 || ::lstat(path->c_str(), &identity) != 0 ||
      ::listen(sock.get(), 16) != 0) {
    // Saved first, since unlink may change errno.
    const int err = errno;
    ::unlink(path->c_str());
    return os_error(fmt::format("listening on {}", path->string()), err);
  }
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    const int err = errno;
    ::unlink(path->c_str());
    return os_error("making the stop pipe", err);
  }
  auto listener = std::make_unique<ListenerImpl>(
      window, *path, std::move(sock), UniqueFd(pipe_fds[0]), UniqueFd(pipe_fds[1]), identity);
  // After a failed start the listener's destructor removes the socket file, so no unlink is needed
  // here.
  if (auto started = listener->start(); !started) return std::unexpected(started.error());
  return listener;
}

Result<std::optional<PeerWindow>> find_window(const std::filesystem::path& folder,
                                              std::string_view class_name) {
  auto path = socket_path(folder, class_name);
  if (!path) return std::unexpected(path.error());
  auto answer = exchange(*path, Request{.kind = RequestKind::kFind}, kFrameWaitMs);
  if (!answer) {
    if (answer.error().code() == ErrorCode::kNotFound) return std::nullopt;
    return std::unexpected(answer.error());
  }
  const auto& [reply, pid] = *answer;
  // An answer without a window or a process id could not be used as a target, so it counts as not
  // found.
  if (reply.status != ReplyStatus::kOk || reply.window == 0 || pid == 0) return std::nullopt;
  return PeerWindow{.socket = *path, .window = Window{reply.window}, .pid = pid};
}

Result<void> post(const PeerWindow& to, std::uint32_t message, WParam wparam, LParam lparam) {
  // A short fixed wait will do, because the listener thread answers a post itself and does not
  // wait for the procedure.
  auto answer = exchange(to.socket,
                         Request{.kind = RequestKind::kPost,
                                 .message = message,
                                 .window = to.window.id,
                                 .wparam = wparam,
                                 .lparam = lparam},
                         kFrameWaitMs);
  if (!answer) return std::unexpected(answer.error());
  return check_status(answer->first);
}

Result<LResult> send_timeout(const PeerWindow& to, std::uint32_t message, WParam wparam,
                             LParam lparam, SendTimeout how) {
  // A time-out ends the wait on this side only; a message already queued may still reach the
  // procedure.
  return send_request(to,
                      Request{.kind = RequestKind::kSend,
                              .abort_if_hung = how.abort_if_hung,
                              .message = message,
                              .timeout_ms = how.timeout_ms,
                              .window = to.window.id,
                              .wparam = wparam,
                              .lparam = lparam},
                      {});
}

Result<LResult> send_copy_data(const PeerWindow& to, std::uint64_t tag,
                               std::span<const std::byte> bytes, SendTimeout how) {
  if (bytes.size() > kMaxCopyData) {
    return fail(ErrorCode::kInvalidArgument,
                fmt::format("{} bytes are more than a copy carries", bytes.size()));
  }
  // In this kind wparam holds the tag and lparam the byte count, so the request keeps its fixed
  // size and the bytes follow it on the same connection.
  return send_request(to,
                      Request{.kind = RequestKind::kCopyData,
                              .timeout_ms = how.timeout_ms,
                              .window = to.window.id,
                              .wparam = tag,
                              .lparam = static_cast<std::int64_t>(bytes.size())},
                      bytes);
}

}  // namespace tw::platform::bridge
