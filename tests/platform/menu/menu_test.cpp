/*
 * Builds popup menus, queues the user's choice on the simulated desktop and checks where that
 * choice ends up. track_popup_menu takes the queued choice, records the whole shown tree in the
 * log and returns the chosen id, or 0 when the menu is dismissed. Without kTpmReturnCmd the id is
 * also posted to the owner as kWmCommand, which reaches the owner's procedure once the queue is
 * pumped. Destroying a menu takes its submenus along.
 */
#include "platform/menu/menu.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using sim::MenuItemKind;
using tw::testing::HasCode;
using tw::testing::IsOk;
using tw::testing::IsOkAnd;

// A menu with a checked item, a disabled one, a separator and a submenu.
Menu sample_menu() {
  // The submenu is filled first and then attached. From there on it belongs to m, so callers
  // destroy just the menu returned here.
  Menu sub = *create_popup_menu();
  EXPECT_THAT(append_menu_item(sub, 21, "Deep"), IsOk());
  Menu m = *create_popup_menu();
  EXPECT_THAT(append_menu_item(m, 1, "Pause", kMenuChecked), IsOk());
  EXPECT_THAT(append_menu_item(m, 2, "Off", kMenuGrayed), IsOk());
  EXPECT_THAT(append_menu_separator(m), IsOk());
  EXPECT_THAT(append_submenu(m, sub, "More"), IsOk());
  return m;
}

TEST(PopupMenu, RecordsTheShownTree) {
  sim::Desktop sim;
  const Window owner = *create_window({.class_name = "Owner"});
  const Menu m = sample_menu();
  // The choice must be queued before the menu is tracked. Choosing by text searches submenus as
  // well: "Deep" sits one level down and yields its id, 21.
  sim.choose_in_menu(std::string("Deep"));
  const RectI pet{10, 10, 50, 50};
  EXPECT_THAT(
      track_popup_menu(m, {.flags = kTpmReturnCmd, .at = {5, 6}, .owner = owner, .exclude = pet}),
      IsOkAnd(21u));
  const auto menus = sim.logs().menus;
  ASSERT_EQ(menus.size(), 1u);
  const auto& shown = menus[0];
  EXPECT_EQ(shown.owner, owner);
  EXPECT_EQ(shown.at, (PointI{5, 6}));
  EXPECT_EQ(shown.exclude, pet);
  EXPECT_EQ(shown.chosen, 21u);
  ASSERT_EQ(shown.items.size(), 4u);
  EXPECT_TRUE(shown.items[0].checked);
  EXPECT_FALSE(shown.items[0].disabled);
  EXPECT_TRUE(shown.items[1].disabled);
  EXPECT_EQ(shown.items[2].kind, MenuItemKind::kSeparator);
  EXPECT_EQ(shown.items[3].kind, MenuItemKind::kSubmenu);
  EXPECT_EQ(shown.items[3].text, "More");
  ASSERT_EQ(shown.items[3].items.size(), 1u);
  EXPECT_EQ(shown.items[3].items[0].id, 21u);
  EXPECT_TRUE(destroy_menu(m));
  // The handle died with the first call, so a second destroy reports false.
  EXPECT_FALSE(destroy_menu(m));
}

TEST(PopupMenu, ChoicesThatDismiss) {
  sim::Desktop sim;
  const Window owner = *create_window({.class_name = "Owner"});
  const Menu m = sample_menu();
  // None of these can be chosen: 2 is greyed, 99 is no item of this menu, and "More" merely opens
  // a submenu.
  const sim::MenuChoice cases[] = {std::uint32_t{2}, std::uint32_t{99}, std::string("More")};
  for (const auto& choice : cases) {
    sim.choose_in_menu(choice);
    EXPECT_THAT(track_popup_menu(m, {.flags = kTpmReturnCmd, .owner = owner}), IsOkAnd(0u));
  }
  // No queued choice: the user clicks elsewhere.
  EXPECT_THAT(track_popup_menu(m, {.owner = owner}), IsOkAnd(0u));
  // A dismissed menu must not send the owner a command, not even in the last call, which ran
  // without kTpmReturnCmd.
  EXPECT_TRUE(sim.logs().posts.empty());
}

TEST(PopupMenu, WithoutReturnCommandTheChoiceIsPostedToTheOwner) {
  sim::Desktop sim;
  std::vector<WParam> commands;
  const Window owner = *create_window(
      {.class_name = "Owner", .proc = [&](Window w, std::uint32_t msg, WParam wp, LParam lp) {
         if (msg == kWmCommand) commands.push_back(wp);
         return default_window_proc(w, msg, wp, lp);
       }});
  const Menu m = sample_menu();
  sim.choose_in_menu(std::uint32_t{1});
  EXPECT_THAT(track_popup_menu(m, {.flags = kTpmRightButton, .owner = owner}), IsOkAnd(1u));
  sim.choose_in_menu(std::uint32_t{1});
  // Returns 1 just like the call before, so the return value cannot tell the two modes apart; the
  // number of posted commands does.
  EXPECT_THAT(track_popup_menu(m, {.flags = kTpmReturnCmd, .owner = owner}), IsOkAnd(1u));
  Message msg;
  while (peek_message(msg)) dispatch_message(msg);
  // A single command arrives, from the call without kTpmReturnCmd.
  EXPECT_THAT(commands, ::testing::ElementsAre(1u));
}

TEST(PopupMenu, Failures) {
  sim::Desktop sim;
  const Window foreign = sim.add_window({.class_name = "Notepad", .pid = 9});
  const Menu m = *create_popup_menu();
  EXPECT_THAT(append_menu_item(Menu{7}, 1, "x"), HasCode(ErrorCode::kNotFound));
  // A menu inside itself would make the tree endless to walk or destroy.
  EXPECT_THAT(append_submenu(m, m, "self"), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(track_popup_menu(m, {.owner = foreign}), HasCode(ErrorCode::kInvalidArgument));
  sim.fail_next(sim::Api::kCreateMenu, Error(ErrorCode::kIo, "out of resources"));
  EXPECT_FALSE(create_popup_menu().has_value());
  // A destroyed parent takes its submenus with it.
  const Menu parent = *create_popup_menu();
  ASSERT_THAT(append_submenu(parent, m, "sub"), IsOk());
  EXPECT_TRUE(destroy_menu(parent));
  // m went away with its parent, so its own handle is no longer valid.
  EXPECT_FALSE(destroy_menu(m));
  // The attempt with a foreign owner was refused before anything was shown, so it left no record.
  EXPECT_TRUE(sim.logs().menus.empty());
}

}  // namespace
}  // namespace tw::platform
