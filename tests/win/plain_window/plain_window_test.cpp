#include "win/plain_window/plain_window.h"

#include <gtest/gtest.h>

#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::win {
namespace {

namespace p = platform;

TEST(PlainWindow, LeavesEverythingToTheSystemSoACloseDestroysTheWindow) {
  p::sim::Desktop sim;
  auto w = p::create_window({.class_name = "TracewhirlHelper", .proc = plain_window_proc});
  ASSERT_THAT(w, tw::testing::IsOk());
  EXPECT_EQ(p::send_message(*w, p::kWmApp + 3, 1, 2), 0);
  EXPECT_TRUE(p::is_window(*w));
  EXPECT_EQ(p::send_message(*w, p::kWmClose, 0, 0), 0);
  EXPECT_FALSE(p::is_window(*w));
}

}  // namespace
}  // namespace tw::win
