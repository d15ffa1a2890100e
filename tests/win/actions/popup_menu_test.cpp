/*
 * Drives popup menus on a simulated desktop and checks what was shown and what ran. The first
 * three cases go through run_menu, which queues an optional choice, fires the menu as an action,
 * waits for the detached work and copies the results out before the desktop goes away. The last
 * two call show_popup_menu directly, because they look at its return value and at the windows and
 * messages it leaves.
 */
#include "win/actions/popup_menu.h"

#include <chrono>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sim/desktop.h"
#include "platform/window/placement.h"
#include "platform/window/window.h"
#include "win/actions/executor.h"
#include "win/worker/detached.h"

namespace tw::win {
namespace {

namespace p = platform;
using Kind = p::sim::MenuItemKind;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

config::MenuItem item(std::string label, config::Action action) {
  return config::MenuItem{std::move(label), std::move(action)};
}

config::Action shell(std::string script) {
  return config::Shell{.script = std::move(script)};
}

// A, a submenu "More" holding B and C, then D.
config::Menu nested_menu(std::uint32_t columns) {
  config::Menu more;
  more.items = {item("&B", shell("echo b")), item("C", shell("echo %TW_SELECTED_TEXT%"))};
  config::Menu menu;
  menu.columns = columns;
  menu.items = {item("A", config::WindowOp{.op = config::WindowOpKind::kMinimize}),
                item("More", more), item("D", shell("echo d"))};
  return menu;
}

struct Shown {
  std::vector<std::string> launches;
  bool minimised = false;
  std::vector<p::sim::MenuRecord> menus;
};

// Runs the menu action for a target window with one variable, as a fired
// gesture at (30, 40) would, and waits for its thread.
Shown run_menu(const config::Menu& menu, std::optional<p::sim::MenuChoice> choice) {
  p::sim::Desktop sim;
  const p::Window target_window = sim.add_window({.class_name = "Notepad", .pid = 77, .tid = 7});
  // The choice has to be in place before the action starts, since the menu runs on another thread.
  // With no choice the menu counts as dismissed.
  if (choice) sim.choose_in_menu(*choice);
  TargetWindow target;
  target.window = target_window.id;
  target.process_id = 77;
  target.edge_gesture = true;
  execute_action(menu, target, {{"TW_SELECTED_TEXT", "chosen"}}, 30, 40);
  // The logs are complete only once the detached thread is idle; reading them earlier would race
  // with the menu and the command it starts.
  EXPECT_TRUE(wait_detached_idle(std::chrono::seconds(30)));
  Shown out;
  const auto logs = sim.logs();
  for (const auto& l : logs.launches) out.launches.push_back(l.command_line);
  out.minimised = p::is_iconic(target_window);
  out.menus = logs.menus;
  return out;
}

// Ids follow reading order: A takes 1, the submenu entry takes none, B and C inside it take 2 and
// 3, and D goes on with 4. No item gets 0, which is what a dismissed menu reports as chosen.
TEST(PopupMenu, CommandsAreNumberedDepthFirstAcrossSubmenus) {
  const Shown shown = run_menu(nested_menu(1), std::nullopt);
  ASSERT_EQ(shown.menus.size(), 1u);
  const auto& m = shown.menus[0];
  EXPECT_EQ(m.at, (p::PointI{30, 40}));
  EXPECT_EQ(m.flags, p::kTpmReturnCmd | p::kTpmRightButton);
  ASSERT_EQ(m.items.size(), 3u);
  EXPECT_EQ(m.items[0].kind, Kind::kCommand);
  EXPECT_EQ(m.items[0].id, 1u);
  EXPECT_EQ(m.items[1].kind, Kind::kSubmenu);
  EXPECT_EQ(m.items[1].text, "More");
  ASSERT_EQ(m.items[1].items.size(), 2u);
  EXPECT_EQ(m.items[1].items[0].id, 2u);
  EXPECT_EQ(m.items[1].items[0].text, "&B");  // the access key mark is kept
  EXPECT_EQ(m.items[1].items[1].id, 3u);
  EXPECT_EQ(m.items[2].id, 4u);
  EXPECT_EQ(m.chosen, 0u);
  // Dismissed: nothing ran.
  EXPECT_THAT(shown.launches, IsEmpty());
  EXPECT_FALSE(shown.minimised);
}

TEST(PopupMenu, TheChosenItemRunsWithTheGesturesTargetAndVariables) {
  // Id 3 is C inside the submenu, whose script holds %TW_SELECTED_TEXT%; the variable passed by
  // run_menu turns it into "echo chosen".
  Shown shown = run_menu(nested_menu(1), std::uint32_t{3});
  EXPECT_THAT(shown.launches, ElementsAre("cmd.exe /S /C \"echo chosen\""));
  EXPECT_FALSE(shown.minimised);

  shown = run_menu(nested_menu(1), std::string("A"));
  EXPECT_THAT(shown.launches, IsEmpty());
  EXPECT_TRUE(shown.minimised);

  // The submenu's own entry cannot be chosen.
  shown = run_menu(nested_menu(1), std::string("More"));
  EXPECT_THAT(shown.launches, IsEmpty());
  EXPECT_FALSE(shown.minimised);
}

TEST(PopupMenu, ColumnsDoNotChangeTheMenu) {
  const Shown one = run_menu(nested_menu(1), std::nullopt);
  const Shown three = run_menu(nested_menu(3), std::nullopt);
  ASSERT_EQ(one.menus.size(), 1u);
  ASSERT_EQ(three.menus.size(), 1u);
  EXPECT_EQ(three.menus[0].items.size(), one.menus[0].items.size());
  EXPECT_EQ(three.menus[0].items[1].items.size(), 2u);
}

TEST(PopupMenu, AnEmptyMenuRunsNothingAndLeavesNoWindowBehind) {
  p::sim::Desktop sim;
  // A choice of id 1 is waiting, but an empty menu has no such item, so the result is still
  // nullopt.
  sim.choose_in_menu(std::uint32_t{1});
  EXPECT_EQ(show_popup_menu({}, 5, 6), std::nullopt);
  const auto menus = sim.logs().menus;
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_THAT(menus[0].items, IsEmpty());
  EXPECT_FALSE(p::find_window(kMenuHostClass));
  const auto posts = sim.logs().posts;
  // The one message is a null message to the menu's owner, the usual Win32 follow-up to a popup
  // menu.
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].message, p::kWmNull);
  EXPECT_EQ(posts[0].window, menus[0].owner);
}

TEST(PopupMenu, NoMenuIsShownWhenItsWindowOrMenuCannotBeMade) {
  // Each failure gets a fresh desktop with a choice waiting, so an empty menu log shows that the
  // call gave up before showing anything.
  for (const auto api : {p::sim::Api::kCreateWindow, p::sim::Api::kCreateMenu}) {
    p::sim::Desktop sim;
    sim.fail_next(api, Error(ErrorCode::kIo, "out of handles"));
    sim.choose_in_menu(std::uint32_t{1});
    EXPECT_EQ(show_popup_menu(nested_menu(1).items, 0, 0), std::nullopt);
    EXPECT_THAT(sim.logs().menus, IsEmpty());
    EXPECT_FALSE(p::find_window(kMenuHostClass));
  }
}

}  // namespace
}  // namespace tw::win
