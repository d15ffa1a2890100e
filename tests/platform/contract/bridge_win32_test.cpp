#include <windows.h>

#include <string>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/bridge/bridge.h"
#include "platform/bridge/wire.h"
#include "platform/process/process.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"
#include "support/log_capture.h"

namespace tw::platform::bridge {
namespace {

using tw::testing::IsOk;

// Copies another program sends the window, or ours gone wrong: dropped
// before the window's procedure, and told once.
TEST(ContractBridgeWin32, CopiesThatAreNoRequestAreDroppedAndLoggedOnce) {
  const std::string cls = fmt::format("TwContractCopies{}", current_process_id());
  int reached = 0;
  auto w = create_window({.class_name = cls, .proc = [&](Window, std::uint32_t m, WParam, LParam) {
                            if (m == WM_COPYDATA || m == kWmApp + 1) ++reached;
                            return LResult{1};
                          }});
  ASSERT_THAT(w, IsOk());
  auto listener = listen(*w, cls, {});
  ASSERT_THAT(listener, IsOk());
  const HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(w->id));
  auto request =
      encode(Request{.kind = RequestKind::kSend, .message = kWmApp + 1, .window = w->id});
  auto other_window =
      encode(Request{.kind = RequestKind::kSend, .message = kWmApp + 1, .window = 1});
  struct Copy {
    const char* what;
    ULONG_PTR tag;
    DWORD size;
    void* data;
  };
  const Copy copies[] = {
      {"unknown tag", 0x1234, static_cast<DWORD>(request.size()), request.data()},
      {"short", kRequestMagic, static_cast<DWORD>(request.size() - 1), request.data()},
      {"no data", kRequestMagic, 0, nullptr},
      {"another window", kRequestMagic, static_cast<DWORD>(other_window.size()),
       other_window.data()},
  };
  tw::testing::LogCapture log;
  for (const Copy& c : copies) {
    SCOPED_TRACE(c.what);
    COPYDATASTRUCT data{c.tag, c.size, c.data};
    EXPECT_EQ(::SendMessageW(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 0);
  }
  EXPECT_EQ(reached, 0);
  EXPECT_EQ((*listener)->refused_peers(), 4u);
  const std::string out = log.take();
  EXPECT_THAT(out, ::testing::HasSubstr("0x1234"));
  EXPECT_EQ(out.find("WM_COPYDATA"), out.rfind("WM_COPYDATA")) << out;

  // A well-formed request still goes through, with this process as sender.
  COPYDATASTRUCT good{kRequestMagic, static_cast<DWORD>(request.size()), request.data()};
  EXPECT_EQ(
      ::SendMessageW(h, WM_COPYDATA, reinterpret_cast<WPARAM>(h), reinterpret_cast<LPARAM>(&good)),
      1);
  EXPECT_EQ(reached, 1);
  listener->reset();
  EXPECT_TRUE(destroy_window(*w));
}

}  // namespace
}  // namespace tw::platform::bridge
