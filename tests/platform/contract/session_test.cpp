/*
 * Registers a window of its own for session change notices, takes the registration back, and
 * checks that the client area animation setting can be read, whichever value it has.
 */
#include "platform/session/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/ui_settings/ui_settings.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

TEST(ContractSession, OurWindowRegistersForSessionChangesAndTheAnimationSettingReads) {
  contract::Desktop desktop;
  auto w =
      create_window({.class_name = contract::unique_name("TwContractSession"), .style = kWsPopup});
  ASSERT_THAT(w, IsOk());
  EXPECT_THAT(register_session_notifications(*w), IsOk());
  // The registration belongs to the window handle, so it is removed while the window still exists.
  unregister_session_notifications(*w);
  EXPECT_TRUE(client_area_animation().has_value());
  (void)destroy_window(*w);
}

}  // namespace
}  // namespace tw::platform
