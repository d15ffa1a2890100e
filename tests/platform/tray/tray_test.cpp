/*
 * Exercises tray icons, their callbacks and the icon images behind them on a simulated desktop. A
 * TrayIconData names an icon by window and id, its flags say which other fields count, and the
 * desktop's icon list and logs show the effect. Callbacks and the notice of a shell restart reach
 * the window through its procedure, so a test has to run the message queue before looking at them.
 */
#include "platform/tray/tray.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/icon/icon.h"
#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

// Copies the text only, adding no terminator and clearing nothing after it. The text must fit in N
// units, and a shorter one leaves the tail of the previous text in place.
template <std::size_t N>
void put(std::array<char16_t, N>& field, std::u16string_view text) {
  std::ranges::copy(text, field.begin());
}

// A 2 x 2 image with 4 bytes a pixel, 16 bytes all of the same value, so that two icons can be
// told apart.
std::vector<std::uint8_t> pixels(std::uint8_t value) {
  return std::vector<std::uint8_t>(2 * 2 * 4, value);
}

TEST(ShellTray, AddChangeBalloonDelete) {
  sim::Desktop sim;
  const Window w = *create_window({.class_name = "Tray"});
  const Icon a = *create_icon_from_pixels(2, 2, pixels(1));
  const Icon b = *create_icon_from_pixels(2, 2, pixels(2));
  TrayIconData d{.window = w,
                 .id = 1,
                 .flags = kNifMessage | kNifIcon | kNifTip,
                 .callback_message = kWmApp,
                 .icon = a};
  put(d.tip, u"Tracewhirl");
  ASSERT_THAT(shell_notify_icon(TrayAction::kAdd, d), IsOk());
  // The window and id already have an icon, so a second add is refused.
  EXPECT_THAT(shell_notify_icon(TrayAction::kAdd, d), HasCode(ErrorCode::kInvalidArgument));
  d.icon = b;
  // Padded to 10 units, the length of "Tracewhirl", so that put overwrites all of the old tip.
  put(d.tip, u"Paused    ");
  ASSERT_THAT(shell_notify_icon(TrayAction::kModify, d), IsOk());
  auto icons = sim.tray_icons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].icon, b);
  EXPECT_EQ(icons[0].tip, "Paused    ");
  EXPECT_EQ(icons[0].callback_message, kWmApp);

  // Only kNifInfo is set, so the empty icon, tip and callback fields must not replace those of the
  // shown icon.
  TrayIconData balloon{.window = w, .id = 1, .flags = kNifInfo};
  put(balloon.info, u"Autostart on");
  put(balloon.info_title, u"Tracewhirl");
  ASSERT_THAT(shell_notify_icon(TrayAction::kModify, balloon), IsOk());
  const auto logs = sim.logs();
  ASSERT_EQ(logs.balloons.size(), 1u);
  EXPECT_EQ(logs.balloons[0].text, "Autostart on");
  EXPECT_EQ(logs.balloons[0].title, "Tracewhirl");
  // The balloon call changed nothing else.
  EXPECT_EQ(sim.tray_icons()[0].icon, b);

  ASSERT_THAT(shell_notify_icon(TrayAction::kDelete, {.window = w, .id = 1}), IsOk());
  EXPECT_TRUE(sim.tray_icons().empty());
  EXPECT_THAT(shell_notify_icon(TrayAction::kModify, d), HasCode(ErrorCode::kNotFound));
  // All six calls are logged, refused ones included: add, repeated add, change, balloon, delete
  // and the late change. Entry 1 is the repeated add.
  EXPECT_EQ(sim.logs().tray.size(), 6u);
  EXPECT_FALSE(sim.logs().tray[1].ok);
}

TEST(ShellTray, RefusesForeignWindowsBadIconsAndInjectedFailures) {
  sim::Desktop sim;
  const Window foreign = sim.add_window({.class_name = "Notepad", .pid = 9});
  const Window w = *create_window({.class_name = "Tray"});
  EXPECT_FALSE(shell_notify_icon(TrayAction::kAdd, {.window = foreign, .id = 1}).has_value());
  // Icon{5} was never created, and kNifIcon makes the call look at it.
  EXPECT_FALSE(shell_notify_icon(TrayAction::kAdd,
                                 {.window = w, .id = 1, .flags = kNifIcon, .icon = Icon{5}})
                   .has_value());
  // This window and id are valid, so only the injected error can make the add fail.
  sim.fail_next(sim::Api::kShellNotifyIcon, Error(ErrorCode::kIo, "shell busy"));
  EXPECT_FALSE(shell_notify_icon(TrayAction::kAdd, {.window = w, .id = 1}).has_value());
  EXPECT_TRUE(sim.tray_icons().empty());
}

TEST(ShellTray, CallbacksAndShellRestart) {
  sim::Desktop sim;
  std::vector<std::pair<std::uint32_t, LParam>> seen;
  const Window w = *create_window(
      {.class_name = "Tray", .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
         // Registered messages start at 0xC000, above kWmApp, so this test lets both the icon's
         // callback and the restart notice through to seen.
         if (m < kWmApp) return default_window_proc(self, m, wp, lp);
         seen.emplace_back(m, lp);
         return LResult{0};
       }});
  ASSERT_THAT(
      shell_notify_icon(TrayAction::kAdd,
                        {.window = w, .id = 1, .flags = kNifMessage, .callback_message = kWmApp}),
      IsOk());
  ASSERT_THAT(sim.tray_event(w, 1, kWmRButtonUp), IsOk());
  // No icon has id 2, so the event fails and nothing is added to seen.
  EXPECT_FALSE(sim.tray_event(w, 2, kWmRButtonUp).has_value());
  // The restart drops the icons and announces itself with the registered message, on which a
  // program can add its icon again.
  sim.restart_shell();
  EXPECT_TRUE(sim.tray_icons().empty());
  Message m;
  while (peek_message(m)) dispatch_message(m);
  const std::uint32_t created = register_window_message(kTaskbarCreatedMessage);
  EXPECT_GE(created, 0xC000u);
  EXPECT_EQ(register_window_message("TaskbarCreated"), created);
  EXPECT_NE(register_window_message("Other"), created);
  // The callback's LParam carries the icon id 1 in the high word and the mouse message in the low
  // word.
  EXPECT_THAT(seen, ::testing::ElementsAre(std::pair{kWmApp, LParam{1 << 16 | kWmRButtonUp}},
                                           std::pair{created, LParam{0}}));
}

TEST(Icon, KeepsItsPixelsUntilDestroyed) {
  sim::Desktop sim;
  const Icon icon = *create_icon_from_pixels(2, 2, pixels(7));
  auto image = sim.icon_image(icon);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->width, 2);
  EXPECT_EQ(image->bgra, pixels(7));
  // 2 * 3 * 4 = 24 bytes are needed and 16 are given.
  EXPECT_THAT(create_icon_from_pixels(2, 3, pixels(7)), HasCode(ErrorCode::kInvalidArgument));
  // No bytes would match a size of 0 x 0, but an empty image is refused all the same.
  EXPECT_THAT(create_icon_from_pixels(0, 0, {}), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_TRUE(destroy_icon(icon));
  EXPECT_FALSE(destroy_icon(icon));
  EXPECT_FALSE(sim.icon_image(icon).has_value());
}

}  // namespace
}  // namespace tw::platform
