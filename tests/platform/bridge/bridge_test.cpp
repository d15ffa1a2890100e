#include "platform/bridge/bridge.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/bridge/wire.h"
#include "platform/message/message.h"
#include "platform/process/process.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/child_process.h"
#include "support/expected_matchers.h"
#include "support/fake_env.h"
#include "support/temp_dir.h"

namespace tw::platform::bridge {
namespace {

using ::testing::HasSubstr;
using tw::testing::Child;
using tw::testing::ErrText;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

constexpr std::string_view kClass = "TracewhirlTray";
constexpr std::uint32_t kRequest = kWmApp + 7;
constexpr std::uint32_t kChildDone = kWmApp + 99;

std::string describe(const Result<void>& r) {
  return r ? "ok" : std::string(error_code_name(r.error().code()));
}

struct Seen {
  std::uint32_t message;
  WParam wparam;
  LParam lparam;
  std::uint32_t sender;
  friend bool operator==(const Seen&, const Seen&) = default;
};

class BridgeTest : public ::testing::Test {
 protected:
  std::filesystem::path folder() const {
    return bridge_folder(tw::testing::fake_env({{"XDG_RUNTIME_DIR", runtime_.path().string()}}));
  }

  // A window of the test thread that records what reaches its procedure.
  Window make_window() {
    auto w = create_window({.class_name = std::string(kClass),
                            .proc = [this](Window self, std::uint32_t m, WParam wp, LParam lp) {
                              if (m < kWmApp) return default_window_proc(self, m, wp, lp);
                              seen_.push_back({m, wp, lp, message_sender_pid()});
                              if (wp == 6) {
                                sender_image_ =
                                    process_image_path(message_sender_pid()).value_or("<none>");
                              }
                              return LResult{m == kRequest && wp == 6 ? 77 : 0};
                            }});
    EXPECT_THAT(w, IsOk());
    return w.value_or(Window{});
  }

  // Pumps the test thread until the child has ended.
  std::string pump_until_done(Child& child, Window w) {
    std::string report;
    std::thread waiter([&] {
      report = child.report();
      (void)post_message(w, kChildDone, 0, 0);
    });
    Message m;
    while (get_message(m) && m.message != kChildDone) dispatch_message(m);
    waiter.join();
    return report;
  }

  tw::testing::TempDir runtime_;
  std::vector<Seen> seen_;
  std::string sender_image_;
};

// A connection made to the socket by hand, kept open.
int raw_connection(const std::filesystem::path& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = socket.string();
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the listener still holds the connection: nothing to read, no hang-up.
bool still_open(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

TEST_F(BridgeTest, AnotherProcessFindsPostsAndSendsWithItsOwnPid) {
  Child child([this]() -> std::string {
    auto found = find_window(folder(), kClass);
    if (!found || !*found) return "not found";
    std::string out = (*found)->pid == static_cast<std::uint32_t>(::getppid()) ? "pid ok" : "pid?";
    // Left -2, top 3, right 40, bottom 50 packed as four 16-bit fields.
    const LParam packed = static_cast<LParam>(0x0032'0028'0003'FFFEull);
    out += " post " + describe(post(**found, kRequest, 4, packed));
    auto sent = send_timeout(**found, kRequest, 6, 0, {.timeout_ms = 300, .abort_if_hung = true});
    out += " send " + (sent ? std::to_string(*sent) : sent.error().text());
    PeerWindow stale = **found;
    stale.window.id += 2;
    out += " stale " + describe(post(stale, kRequest, 1, 0));
    return out;
  });
  sim::Desktop sim;
  const Window w = make_window();
  auto listener = listen(w, kClass, folder());
  ASSERT_THAT(listener, IsOk());
  struct stat st {};
  ASSERT_EQ(::stat(folder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((*listener)->path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ((*listener)->path(), folder() / "TracewhirlTray.sock");

  // This process's own messages name this process.
  ASSERT_THAT(post_message(w, kRequest, 3, 0), IsOk());
  child.go();
  EXPECT_EQ(pump_until_done(child, w), "pid ok post ok send 77 stale not_found");
  const auto peer = static_cast<std::uint32_t>(child.pid());
  // A sent message goes ahead of posted ones still queued, as the system's do.
  EXPECT_THAT(seen_, ::testing::UnorderedElementsAre(Seen{kRequest, 3, 0, 4242},
                                                     Seen{kRequest, 4, 0x0032'0028'0003'FFFE, peer},
                                                     Seen{kRequest, 6, 0, peer}));
  EXPECT_EQ(message_sender_pid(), 0u);
  // The sender was listed as this program while it waited for its answer,
  // and is gone once it has ended.
  EXPECT_EQ(sender_image_, R"(C:\Program Files\Tracewhirl\tracewhirl.exe)");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (process_image_path(peer) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::yield();
  }
  EXPECT_THAT(process_image_path(peer), ErrText(HasSubstr("no such process")));
  listener->reset();
  EXPECT_FALSE(std::filesystem::exists(folder() / "TracewhirlTray.sock"));
}

TEST_F(BridgeTest, SendToAHungWindowThreadGivesUpAtOnce) {
  Child child([this]() -> std::string {
    auto found = find_window(folder(), kClass);
    if (!found || !*found) return "not found";
    auto sent = send_timeout(**found, kRequest, 6, 0, {.timeout_ms = 300, .abort_if_hung = true});
    return sent ? "answered" : sent.error().text();
  });
  sim::Desktop sim;
  const Window w = make_window();
  auto listener = listen(w, kClass, folder());
  ASSERT_THAT(listener, IsOk());
  sim.set_hung(current_thread_id(), true);
  ASSERT_THAT(sim.advance(5000), IsOk());
  child.go();
  EXPECT_EQ(child.report(), "the window's thread is not responding");
  EXPECT_TRUE(seen_.empty());
}

TEST_F(BridgeTest, AnotherUsersConnectionIsDroppedUnanswered) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  Child child([this]() -> std::string {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "setuid failed";
    std::string out = "client ";
    auto found = find_window(folder(), kClass);
    out += found ? "found" : found.error().text();
    // A hand-made frame, past the client's own check of the listener.
    const int fd = raw_connection(folder() / "TracewhirlTray.sock");
    if (fd < 0) return "no connect";
    const auto frame = encode(Request{.kind = RequestKind::kPost, .message = kRequest});
    // The listener may have closed already: no SIGPIPE for that.
    (void)!::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
    char reply[kReplySize];
    // Closed unanswered: end of file, or a reset for the unread request.
    out += ::read(fd, reply, sizeof reply) <= 0 ? "; raw closed" : "; raw answered";
    ::close(fd);
    return out;
  });
  sim::Desktop sim;
  const Window w = make_window();
  auto listener = listen(w, kClass, folder());
  ASSERT_THAT(listener, IsOk());
  // As if the folder and socket had been opened up to everyone.
  ::chmod(runtime_.path().c_str(), 0755);
  ::chmod(folder().c_str(), 0755);
  ::chmod((*listener)->path().c_str(), 0666);
  child.go();
  EXPECT_THAT(child.report(), HasSubstr("belongs to another user (uid 0); raw closed"));
  EXPECT_EQ((*listener)->refused_peers(), 2u);
  Message m;
  EXPECT_FALSE(peek_message(m));
}

// A hung settings program or a stray tool that connects and says nothing (or
// half a request) holds up nobody else.
TEST_F(BridgeTest, ASilentConnectionNeverDelaysAnother) {
  Child child([this]() -> std::string {
    const auto socket = folder() / "TracewhirlTray.sock";
    const int silent = raw_connection(socket);
    auto found = find_window(folder(), kClass);
    if (!found || !*found) return "not found";
    const int half = raw_connection(socket);
    const auto frame = encode(Request{.kind = RequestKind::kPost, .message = kRequest});
    (void)!::send(half, frame.data(), frame.size() / 2, MSG_NOSIGNAL);
    auto sent = send_timeout(**found, kRequest, 6, 0, {.timeout_ms = 200});
    std::string out = "send " + (sent ? std::to_string(*sent) : sent.error().text());
    out += still_open(silent) && still_open(half) ? ", both held" : ", dropped";
    ::close(silent);
    ::close(half);
    return out;
  });
  sim::Desktop sim;
  const Window w = make_window();
  auto listener = listen(w, kClass, folder());
  ASSERT_THAT(listener, IsOk());
  child.go();
  EXPECT_EQ(pump_until_done(child, w), "send 77, both held");
  EXPECT_THAT(
      seen_, ::testing::ElementsAre(Seen{kRequest, 6, 0, static_cast<std::uint32_t>(child.pid())}));
}

TEST_F(BridgeTest, CopiedBytesArriveWholeOrNotAtAll) {
  Child child([this]() -> std::string {
    auto found = find_window(folder(), kClass);
    if (!found || !*found) return "not found";
    const auto socket = folder() / "TracewhirlTray.sock";
    std::string out;
    // Announces more than a copy may carry: dropped unanswered.
    const int big = raw_connection(socket);
    const auto big_frame = encode(Request{.kind = RequestKind::kCopyData,
                                          .window = (*found)->window.id,
                                          .lparam = std::int64_t{kMaxCopyData} + 1});
    (void)!::send(big, big_frame.data(), big_frame.size(), MSG_NOSIGNAL);
    char reply[kReplySize];
    out += ::read(big, reply, sizeof reply) <= 0 ? "big closed" : "big answered";
    ::close(big);
    // Stops short of the bytes it announced: nothing reaches the window.
    const int cut = raw_connection(socket);
    const auto cut_frame = encode(Request{
        .kind = RequestKind::kCopyData, .window = (*found)->window.id, .wparam = 9, .lparam = 4});
    (void)!::send(cut, cut_frame.data(), cut_frame.size(), MSG_NOSIGNAL);
    (void)!::send(cut, "ab", 2, MSG_NOSIGNAL);
    ::close(cut);
    const std::byte bytes[] = {std::byte{'x'}, std::byte{'y'}, std::byte{'z'}};
    auto sent = send_copy_data(**found, 7, bytes, {.timeout_ms = 5000});
    out += "; sent " + (sent ? std::to_string(*sent) : sent.error().text());
    const std::vector<std::byte> too_many(kMaxCopyData + 1);
    auto refused = send_copy_data(**found, 7, too_many, {.timeout_ms = 5000});
    out += refused ? "; too many sent" : "; too many refused";
    return out;
  });
  sim::Desktop sim;
  std::vector<std::pair<std::uint64_t, std::string>> copies;
  std::vector<std::uint32_t> senders;
  auto w =
      create_window({.class_name = std::string(kClass),
                     .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
                       if (m != kWmCopyData) return default_window_proc(self, m, wp, lp);
                       const auto* data = reinterpret_cast<const CopyData*>(lp);
                       copies.emplace_back(
                           data->tag, std::string(reinterpret_cast<const char*>(data->bytes.data()),
                                                  data->bytes.size()));
                       senders.push_back(message_sender_pid());
                       return LResult{5};
                     }});
  ASSERT_THAT(w, IsOk());
  auto listener = listen(*w, kClass, folder());
  ASSERT_THAT(listener, IsOk());
  child.go();
  EXPECT_EQ(pump_until_done(child, *w), "big closed; sent 5; too many refused");
  EXPECT_THAT(copies, ::testing::ElementsAre(std::pair<std::uint64_t, std::string>{7, "xyz"}));
  EXPECT_THAT(senders, ::testing::ElementsAre(static_cast<std::uint32_t>(child.pid())));
}

TEST_F(BridgeTest, FindsNothingWithoutAListenerAndReplacesAStaleSocket) {
  sim::Desktop sim;
  EXPECT_THAT(find_window(folder(), kClass), IsOkAnd(std::nullopt));
  // A socket file left behind by a process that ended.
  ASSERT_THAT(ensure_private_folder(folder()), IsOk());
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = (folder() / "TracewhirlTray.sock").string();
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);
  }
  EXPECT_THAT(find_window(folder(), kClass), IsOkAnd(std::nullopt));
  const Window w = make_window();
  auto first = listen(w, kClass, folder());
  ASSERT_THAT(first, IsOk());
  EXPECT_THAT(listen(w, kClass, folder()), ErrText(HasSubstr("another process listens")));
  auto found = find_window(folder(), kClass);
  ASSERT_THAT(found, IsOk());
  ASSERT_TRUE(found->has_value());
  EXPECT_EQ((*found)->window, w);
  EXPECT_EQ((*found)->pid, static_cast<std::uint32_t>(::getpid()));
}

TEST(BridgeFolder, ComesFromTheRuntimeFolderOrATemporaryOne) {
  using tw::testing::fake_env;
  EXPECT_EQ(bridge_folder(fake_env({{"XDG_RUNTIME_DIR", "/run/user/7"}})),
            "/run/user/7/tracewhirl");
  const auto temp = fmt::format("/tmp/tracewhirl-{}", ::geteuid());
  EXPECT_EQ(bridge_folder(fake_env({})), temp);
  EXPECT_EQ(bridge_folder(fake_env({{"XDG_RUNTIME_DIR", "relative"}})), temp);
  EXPECT_EQ(bridge_folder(fake_env({{"TMPDIR", "/var/tmp"}})),
            fmt::format("/var/tmp/tracewhirl-{}", ::geteuid()));
}

TEST(BridgeFolder, SocketNamesArePlainAndFitTheAddress) {
  EXPECT_THAT(socket_path("/run/x", "Tray_1.a-b"),
              IsOkAnd(std::filesystem::path("/run/x/Tray_1.a-b.sock")));
  for (const char* bad : {"", "..", "a/b", "a b", "Tray\n"}) {
    SCOPED_TRACE(bad);
    EXPECT_THAT(socket_path("/run/x", bad), ErrText(HasSubstr("not usable")));
  }
  EXPECT_THAT(socket_path(std::string(100, 'd'), "Tray"), ErrText(HasSubstr("too long")));
}

TEST(BridgeFolder, TightensOwnFoldersAndRefusesOthers) {
  tw::testing::TempDir dir;
  const auto mine = dir / "mine";
  ASSERT_EQ(::mkdir(mine.c_str(), 0755), 0);
  ASSERT_THAT(ensure_private_folder(mine), IsOk());
  struct stat st {};
  ASSERT_EQ(::stat(mine.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const auto link = dir / "link";
  std::filesystem::create_directory_symlink(mine, link);
  EXPECT_THAT(ensure_private_folder(link), ErrText(HasSubstr("not a folder of this user")));
  tw::testing::write_bytes(dir / "file", "x");
  EXPECT_THAT(ensure_private_folder(dir / "file"), ErrText(HasSubstr("not a folder of this user")));
  EXPECT_THAT(ensure_private_folder(dir / "no" / "parent"), ErrText(HasSubstr("making")));
}

}  // namespace
}  // namespace tw::platform::bridge
