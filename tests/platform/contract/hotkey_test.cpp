#include "platform/hotkey/hotkey.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/os/keys/virtual_keys.h"
#include "platform/contract/support/shell_desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

// Ctrl+Alt+Shift+F9: nothing else on a test desktop holds it.
constexpr std::uint32_t kMods = kModControl | kModAlt | kModShift;

TEST(ContractHotkey, ACombinationRegisteredTwiceFailsTheSecondTime) {
  contract::ShellDesktop desktop;
  auto w = create_window({.class_name = "TwContractHotkey"});
  ASSERT_THAT(w, IsOk());
  ASSERT_THAT(register_hotkey(*w, 1, kMods | kModNoRepeat, vk::kF9), IsOk());
  // Taken, whatever the id and the repeat bit.
  EXPECT_THAT(register_hotkey(*w, 2, kMods, vk::kF9), HasCode(ErrorCode::kIo));
  EXPECT_TRUE(unregister_hotkey(*w, 1));
  EXPECT_FALSE(unregister_hotkey(*w, 1));
  EXPECT_THAT(register_hotkey(*w, 2, kMods, vk::kF9), IsOk());
  EXPECT_TRUE(unregister_hotkey(*w, 2));
  EXPECT_THAT(register_hotkey(desktop_window(), 3, kMods, vk::kF9),
              HasCode(ErrorCode::kInvalidArgument));
  EXPECT_TRUE(destroy_window(*w));
}

}  // namespace
}  // namespace tw::platform
