#include "platform/uia/uia.h"

#include <gtest/gtest.h>

#include "platform/com/com.h"
#include "platform/contract/support/contract_desktop.h"

namespace tw::platform {
namespace {

// REGDB_E_CLASSNOTREG: a system without UI Automation (Wine) has no class
// registered for it.
constexpr std::uint32_t kClassNotRegistered = 0x80040154;

// What has the focus depends on the desktop (the simulation's has nothing
// focused until a test says so); a focused element reads and equals itself.
TEST(ContractUiAutomation, AFocusedElementReadsAndEqualsItself) {
  contract::Desktop desktop;
  const ComScope com(ComApartment::kMultithreaded);
  auto automation = UiAutomation::create();
  if (!automation) {
    EXPECT_EQ(automation.error().code, kClassNotRegistered)
        << hresult_text(automation.error().code);
    return;
  }
  auto focused = automation->focused_element();
  if (!focused) GTEST_SKIP() << "GetFocusedElement: " << hresult_text(focused.error().code);
  if (!*focused) return;
  const UiElement& element = **focused;
  EXPECT_TRUE(element.process_id().has_value());
  EXPECT_TRUE(element.has_keyboard_focus().has_value());
  const auto same = automation->same_element(element, element);
  ASSERT_TRUE(same.has_value()) << hresult_text(same.error().code);
  EXPECT_TRUE(*same);
}

}  // namespace
}  // namespace tw::platform
