#include "platform/menu/menu.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/shell_desktop.h"
#include "platform/message/message.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using contract::ShellDesktop;
using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

// One, Two (grayed), a separator, Three (checked) and a submenu.
Menu sample_menu() {
  auto menu = create_popup_menu();
  auto sub = create_popup_menu();
  EXPECT_THAT(menu, IsOk());
  EXPECT_THAT(sub, IsOk());
  EXPECT_THAT(append_menu_item(*menu, 11, "One"), IsOk());
  EXPECT_THAT(append_menu_item(*menu, 12, "Two", kMenuGrayed), IsOk());
  EXPECT_THAT(append_menu_separator(*menu), IsOk());
  EXPECT_THAT(append_menu_item(*menu, 13, "Three 三", kMenuChecked), IsOk());
  EXPECT_THAT(append_menu_item(*sub, 21, "Inner"), IsOk());
  EXPECT_THAT(append_submenu(*menu, *sub, "More"), IsOk());
  return *menu;
}

struct Case {
  const char* name;
  std::uint32_t flags;
  std::uint32_t pick;  // 0: the menu is closed
  int downs;
  std::uint32_t posted;  // the WM_COMMAND id the owner gets; 0 for none
};

TEST(ContractMenu, TracksAPresetChoiceWithAndWithoutReturningIt) {
  const Case cases[] = {
      {"returned", kTpmReturnCmd | kTpmRightButton, 13, 3, 0},
      {"posted", kTpmRightButton | kTpmBottomAlign, 11, 1, 11},
      {"dismissed", kTpmReturnCmd, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellDesktop desktop;
    if (auto missing = desktop.shell_missing()) GTEST_SKIP() << *missing;
    std::vector<WParam> commands;
    auto owner = create_window({.class_name = "TwContractMenu",
                                .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
                                  if (m != kWmCommand) return default_window_proc(self, m, wp, lp);
                                  commands.push_back(wp & 0xFFFF);
                                  return LResult{0};
                                }});
    ASSERT_THAT(owner, IsOk());
    const Menu menu = sample_menu();
    // As for tray menus: the owner comes to the front first, and a null
    // message after the menu wakes its pump.
    (void)set_foreground_window(*owner);
    desktop.pick_in_next_menu(*owner, c.pick, c.downs);
    EXPECT_THAT(track_popup_menu(menu, {.flags = c.flags, .at = {40, 40}, .owner = *owner}),
                IsOkAnd(::testing::Eq(c.pick)));
    EXPECT_THAT(post_message(*owner, kWmNull, 0, 0), IsOk());
    Message m;
    while (peek_message(m)) dispatch_message(m);
    if (c.posted != 0) {
      EXPECT_THAT(commands, ::testing::ElementsAre(c.posted));
    } else {
      EXPECT_THAT(commands, ::testing::IsEmpty());
    }
    EXPECT_TRUE(destroy_menu(menu));
    EXPECT_FALSE(destroy_menu(menu));
    EXPECT_TRUE(destroy_window(*owner));
  }
}

TEST(ContractMenu, RefusesBadHandlesAndForeignOwners) {
  ShellDesktop desktop;
  auto owner = create_window({.class_name = "TwContractMenu"});
  ASSERT_THAT(owner, IsOk());
  const Menu menu = sample_menu();
  EXPECT_THAT(append_submenu(menu, menu, "Self"), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(track_popup_menu(menu, {.owner = desktop_window()}),
              HasCode(ErrorCode::kInvalidArgument));
  EXPECT_TRUE(destroy_menu(menu));
  EXPECT_THAT(append_menu_item(menu, 1, "Late"), HasCode(ErrorCode::kNotFound));
  EXPECT_THAT(track_popup_menu(menu, {.owner = *owner}), HasCode(ErrorCode::kNotFound));
  EXPECT_FALSE(destroy_menu(Menu{}));
  EXPECT_TRUE(destroy_window(*owner));
}

}  // namespace
}  // namespace tw::platform
