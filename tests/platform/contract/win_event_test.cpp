#include "platform/input/win_event.h"

#include <chrono>
#include <vector>

#include <gtest/gtest.h>

#include "platform/contract/support/contract_desktop.h"
#include "platform/contract/support/contract_system.h"
#include "platform/keyboard/layout.h"
#include "platform/message/message.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using namespace std::chrono_literals;
using tw::testing::IsOk;

// Out of context and skipping this process: bringing our own window to the
// foreground and focusing it reaches none of our hooks.
TEST(ContractWinEvents, OwnFocusMovesAreSkippedAndHooksComeOffOnce) {
  contract::Desktop desktop;
  std::vector<Window> named;
  std::vector<WinEventHook> hooks;
  for (const WinEvent e : {WinEvent::kForeground, WinEvent::kFocus}) {
    auto hook = set_win_event_hook(e, [&](WinEvent, Window w) { named.push_back(w); });
    ASSERT_THAT(hook, IsOk());
    hooks.push_back(*hook);
  }
  auto w = create_window({.class_name = contract::unique_name("TwContractWinEvent"),
                          .style = kWsPopup,
                          .rect = {40, 40, 240, 140}});
  ASSERT_THAT(w, IsOk());
  show_window(*w, true);
  (void)set_foreground_window(*w);
  contract::pump_for(300ms);
  for (const Window seen : named) EXPECT_NE(seen, *w);
  for (const WinEventHook h : hooks) EXPECT_TRUE(unhook_win_event(h));
  EXPECT_FALSE(unhook_win_event(hooks[0]));
  (void)destroy_window(*w);
}

TEST(ContractWinEvents, TheUsersInputDesktopOpens) {
  contract::Desktop desktop;
  EXPECT_THAT(open_input_desktop(), IsOk());
}

// The letter A's key is in every Latin layout: its scan code maps back to
// it and it types a lower-case a, a capital with Shift or Caps Lock.
TEST(ContractKeyboardLayout, TheThreadsLayoutMapsAndTypesTheLetterA) {
  contract::Desktop desktop;
  const KeyboardLayout layout = thread_keyboard_layout(current_thread_id());
  ASSERT_TRUE(layout);
  const std::uint32_t scan = layout_vk_to_scan(layout, 'A');
  ASSERT_NE(scan, 0u);
  EXPECT_EQ(layout_scan_to_vk(layout, scan), static_cast<std::uint32_t>('A'));
  EXPECT_EQ(layout_key_text(layout, 'A', scan), (KeyText{u"a", false}));
  EXPECT_EQ(layout_key_text(layout, 'A', scan, {.shift = true}), (KeyText{u"A", false}));
  EXPECT_EQ(layout_key_text(layout, 'A', scan, {.caps_lock = true}), (KeyText{u"A", false}));
}

}  // namespace
}  // namespace tw::platform
