/*
 * Checks cloaking, capture exclusion and input method placement on a small visible popup window.
 * The fixture creates the window and destroys it again, and each test first asserts that it
 * exists.
 */
#include "platform/screen/screen.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/ime/ime.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::IsOk;

struct ContractScreen : ::testing::Test {
  ContractScreen() {
    auto made = create_window({.class_name = contract::unique_name("TwContractScreen"),
                               .style = kWsPopup,
                               .rect = {10, 20, 110, 120},
                               .visible = true});
    // A fatal assertion cannot be used in a constructor, so a failure leaves w empty for the tests
    // to catch.
    EXPECT_THAT(made, IsOk());
    if (made) w = *made;
  }
  ~ContractScreen() override {
    if (w) (void)destroy_window(w);
  }
  // Constructed before the window is made and destroyed after the destructor body has removed it.
  contract::Desktop desktop;
  Window w{};
};

TEST_F(ContractScreen, OurVisibleWindowIsNotCloakedAndAGoneWindowCannotBeExcluded) {
  ASSERT_TRUE(w);
  EXPECT_FALSE(is_cloaked(w));
  dwm_flush();  // returns, with or without a compositor
  const Window gone = w;
  ASSERT_TRUE(destroy_window(w));
  // Cleared so that the fixture's destructor does not destroy the window a second time.
  w = Window{};
  EXPECT_FALSE(set_capture_excluded(gone, true).has_value());
  EXPECT_FALSE(is_cloaked(gone));
}

TEST_F(ContractScreen, TheInputMethodIsPlacedWhileAttachedOnly) {
  ASSERT_TRUE(w);
  attach_ime(w, false);
  EXPECT_FALSE(place_ime(w, {4, 4}, {4, 24}));
  attach_ime(w, true);
  EXPECT_TRUE(place_ime(w, {4, 4}, {4, 24}));
  attach_ime(w, false);
  EXPECT_FALSE(place_ime(w, {4, 4}, {4, 24}));
}

}  // namespace
}  // namespace tw::platform
