#include "platform/socket/socket.h"

#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

// After the project's headers: on Windows it brings in the system's own.
#include <httplib.h>

#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

// The way another program would try to take a port.
void reuse_address(socket_t sock) {
  const int on = 1;
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
}

TEST(ContractSocket, AListenerWithOurOptionsKeepsItsPortFromOtherSockets) {
  httplib::Server ours;
  bool set = false;
  ours.set_socket_options([&](socket_t sock) {
    EXPECT_THAT(set_listener_options(static_cast<NativeSocket>(sock)), IsOk());
    set = true;
  });
  const int port = ours.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  ASSERT_TRUE(set);
  ours.Get("/", [](const httplib::Request&, httplib::Response& r) {
    r.set_content("ours", "text/plain");
  });
  std::thread serving([&] { ours.listen_after_bind(); });

  const struct {
    const char* what;
    std::function<void(socket_t)> options;
  } others[] = {
      {"SO_REUSEADDR", reuse_address},
      // On Linux SO_REUSEPORT, which would share the port.
      {"the library's defaults", httplib::default_socket_options},
      {"no options", [](socket_t) {}},
  };
  for (const auto& other : others) {
    SCOPED_TRACE(other.what);
    httplib::Server theirs;
    theirs.set_socket_options(other.options);
    EXPECT_FALSE(theirs.bind_to_port("127.0.0.1", port));
  }
  // Still ours that answers.
  httplib::Client client("127.0.0.1", port);
  const auto got = client.Get("/");
  ours.stop();
  serving.join();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->body, "ours");
}

}  // namespace
}  // namespace tw::platform
