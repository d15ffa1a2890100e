/*
 * Takes a tray icon through add, modify, click and delete, then checks what the tray and icon
 * calls refuse. The click goes in through ShellDesktop and comes back as a message to the owner
 * window, whose procedure records it in a vector; pump_until runs messages until the expected one
 * is there. Window and icon must exist before the add, and the tray entry is taken off before
 * either is destroyed.
 */
#include "platform/tray/tray.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/shell_desktop.h"
#include "platform/icon/icon.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using contract::ShellDesktop;
using tw::testing::IsOk;

// Messages from kWmApp up are left to applications, so this one cannot be mistaken for a system
// message.
constexpr std::uint32_t kCallback = kWmApp + 3;
constexpr std::uint32_t kIconId = 3;

// `text` must be shorter than N: the length is not checked, and the terminator has to be a zero
// already in the field.
template <std::size_t N>
void put(std::array<char16_t, N>& field, std::u16string_view text) {
  std::copy(text.begin(), text.end(), field.begin());
}

// A premultiplied 16 × 16 disc of half-transparent blue.
std::vector<std::uint8_t> disc() {
  std::vector<std::uint8_t> bgra(16 * 16 * 4, 0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Keeps the pixels within 7 of (8, 8): (1, 8) gives 49 and is drawn, (0, 8) gives 64 and
      // stays transparent.
      if ((x - 8) * (x - 8) + (y - 8) * (y - 8) > 49) continue;
      std::uint8_t* p = &bgra[static_cast<std::size_t>(y * 16 + x) * 4];
      // Full blue at alpha 0x80 is stored as 0x80, since a premultiplied colour byte cannot exceed
      // its alpha.
      p[0] = 0x80;
      p[3] = 0x80;
    }
  }
  return bgra;
}

TEST(ContractTray, AnIconIsAddedChangedClickedAndRemoved) {
  ShellDesktop desktop;
  if (auto missing = desktop.shell_missing()) GTEST_SKIP() << *missing;
  // Declared before the window because its procedure captures this by reference.
  std::vector<std::pair<WParam, LParam>> callbacks;
  auto w = create_window({.class_name = "TwContractTray",
                          .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
                            if (m != kCallback) return default_window_proc(self, m, wp, lp);
                            callbacks.emplace_back(wp, lp);
                            return LResult{0};
                          }});
  ASSERT_THAT(w, IsOk());
  auto icon = create_icon_from_pixels(16, 16, disc());
  ASSERT_THAT(icon, IsOk());

  TrayIconData data{.window = *w,
                    .id = kIconId,
                    .flags = kNifMessage | kNifIcon | kNifTip,
                    .callback_message = kCallback,
                    .icon = *icon};
  put(data.tip, u"Tracewhirl 轨迹");
  ASSERT_THAT(shell_notify_icon(TrayAction::kAdd, data), IsOk());
  EXPECT_FALSE(shell_notify_icon(TrayAction::kAdd, data).has_value()) << "added twice";

  // Without kNifIcon and kNifMessage the change leaves the icon and the callback message alone,
  // and the click below still depends on kCallback.
  TrayIconData change{.window = *w, .id = kIconId, .flags = kNifTip | kNifInfo};
  put(change.tip, u"Paused");
  put(change.info, u"Gestures are paused");
  put(change.info_title, u"Tracewhirl");
  EXPECT_THAT(shell_notify_icon(TrayAction::kModify, change), IsOk());

  // The callback carries the event in the low word of lparam and the icon
  // id in the high word.
  ASSERT_THAT(desktop.click_tray_icon(*w, kIconId), IsOk());
  const auto clicked = [&] {
    return std::ranges::any_of(callbacks, [](const auto& c) {
      // A release (0x0202) on icon 3 arrives as 0x00030202. Searching all records lets the press,
      // or other callbacks, come before it.
      return (c.second & 0xFFFF) == kWmLButtonUp && ((c.second >> 16) & 0xFFFF) == kIconId;
    });
  };
  EXPECT_TRUE(contract::pump_until(clicked));

  const TrayIconData gone{.window = *w, .id = kIconId};
  EXPECT_THAT(shell_notify_icon(TrayAction::kDelete, gone), IsOk());
  // The same `change` was accepted while the icon was there, so this failure comes from the
  // deletion and not from its data.
  EXPECT_FALSE(shell_notify_icon(TrayAction::kModify, change).has_value());
  EXPECT_FALSE(shell_notify_icon(TrayAction::kDelete, gone).has_value());
  EXPECT_TRUE(destroy_window(*w));
  EXPECT_TRUE(destroy_icon(*icon));
  EXPECT_FALSE(destroy_icon(*icon));
}

TEST(ContractTray, RefusesWindowsOfOthersAndBadIcons) {
  ShellDesktop desktop;
  auto w = create_window({.class_name = "TwContractTray"});
  ASSERT_THAT(w, IsOk());
  EXPECT_THAT(shell_notify_icon(TrayAction::kAdd, {.window = desktop_window(), .id = 1}),
              tw::testing::HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(shell_notify_icon(TrayAction::kAdd,
                                {.window = *w, .id = 1, .flags = kNifIcon, .icon = Icon{0x5eed0}}),
              tw::testing::HasCode(ErrorCode::kInvalidArgument));
  // A 16 × 16 image needs 16 * 16 * 4 = 1024 bytes, so 10 are refused. The next call has a buffer
  // of the right size for its width, 0 bytes, and is refused for the zero width itself.
  EXPECT_THAT(create_icon_from_pixels(16, 16, std::vector<std::uint8_t>(10)),
              tw::testing::HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(create_icon_from_pixels(0, 16, {}),
              tw::testing::HasCode(ErrorCode::kInvalidArgument));
  const std::uint32_t created = register_window_message(kTaskbarCreatedMessage);
  // Registered messages are numbered from 0xC000 to 0xFFFF, and one name gives the same number
  // each time, so the literal below must match the constant.
  EXPECT_GE(created, 0xC000u);
  EXPECT_EQ(register_window_message("TaskbarCreated"), created);
  EXPECT_TRUE(destroy_window(*w));
}

}  // namespace
}  // namespace tw::platform
