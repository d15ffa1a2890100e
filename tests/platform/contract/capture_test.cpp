// Mouse capture changes, the handled message's time and pointer reads, on the
// simulation and on the system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/input/input.h"
#include "platform/message/message.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

struct ContractCapture : ::testing::Test {
  ~ContractCapture() override {
    release_capture();
    for (const Window w : made) (void)destroy_window(w);
  }
  // A window that records the capture changes it is told of, with their lparam.
  Window make() {
    auto w = create_window({.class_name = name,
                            .style = kWsPopup,
                            .rect = {10, 10, 60, 60},
                            .proc = [this](Window self, std::uint32_t message, WParam wparam,
                                           LParam lparam) -> LResult {
                              if (message == kWmCaptureChanged) changes.push_back({self, lparam});
                              if (message == kWmApp + 5) times.push_back(message_time());
                              return default_window_proc(self, message, wparam, lparam);
                            }});
    EXPECT_THAT(w, IsOk());
    if (w) made.push_back(*w);
    return w.value_or(Window{});
  }

  struct Change {
    Window window;
    LParam lparam;
    friend bool operator==(const Change&, const Change&) = default;
  };
  contract::Desktop desktop;
  const std::string name = contract::unique_name("TwContractCapture");
  std::vector<Window> made;
  std::vector<Change> changes;
  std::vector<std::uint32_t> times;
};

TEST_F(ContractCapture, TheWindowLosingTheCaptureIsToldWhoTookIt) {
  const Window a = make();
  const Window b = make();
  set_capture(a);
  EXPECT_TRUE(changes.empty());
  set_capture(b);
  release_capture();
  EXPECT_EQ(changes, (std::vector<Change>{{a, static_cast<LParam>(b.id)}, {b, 0}}));
}

TEST_F(ContractCapture, AHandledMessageHasTheTimeItWasQueuedAt) {
  const Window w = make();
  ASSERT_THAT(post_message(w, kWmApp + 5, 0, 0), IsOk());
  Message m;
  while (get_message(m)) {
    dispatch_message(m);
    if (m.message == kWmApp + 5) break;
  }
  ASSERT_EQ(times.size(), 1u);
  EXPECT_EQ(times.front(), m.time);
}

TEST_F(ContractCapture, AnUnknownPointerCannotBeRead) {
  EXPECT_EQ(pointer_info(0xFFF0), std::nullopt);
  EXPECT_EQ(pointer_info_history(0xFFF0, 4), std::nullopt);
}

}  // namespace
}  // namespace tw::platform
