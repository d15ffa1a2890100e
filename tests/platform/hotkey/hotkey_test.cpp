/*
 * Registers global hotkeys on a simulated desktop and checks delivery and refusal. An accepted
 * press is queued for the window that registered it, so the test has to pump with peek_message and
 * dispatch_message before the window procedure sees kWmHotkey. The refusals cover combinations
 * already held, a reused id and a window of another process.
 */
#include "platform/hotkey/hotkey.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "platform/window/window.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using tw::testing::HasCode;
using tw::testing::IsOk;

TEST(Hotkey, RegisteredHotkeyArrivesAsWmHotkey) {
  sim::Desktop sim;
  std::vector<std::pair<WParam, LParam>> seen;
  const Window w = *create_window(
      {.class_name = "Keys", .proc = [&](Window self, std::uint32_t m, WParam wp, LParam lp) {
         if (m == kWmHotkey) seen.emplace_back(wp, lp);
         return default_window_proc(self, m, wp, lp);
       }});
  ASSERT_THAT(register_hotkey(w, 1, kModNoRepeat | kModControl | kModAlt, 'P'), IsOk());
  EXPECT_FALSE(sim.press_hotkey(kModControl, 'P'));
  EXPECT_TRUE(sim.press_hotkey(kModControl | kModAlt, 'P'));
  Message m;
  while (peek_message(m)) dispatch_message(m);
  // wparam is the hotkey id. lparam packs the key above the modifiers: 'P' is 0x50, so the value
  // is 0x500003, with Alt 1 and Control 2 making 3 and kModNoRepeat left out.
  EXPECT_THAT(seen, ::testing::ElementsAre(std::pair{WParam{1}, LParam{('P' << 16) | 3}}));
  EXPECT_TRUE(unregister_hotkey(w, 1));
  EXPECT_FALSE(unregister_hotkey(w, 1));
  EXPECT_FALSE(sim.press_hotkey(kModControl | kModAlt, 'P'));
}

TEST(Hotkey, TakenCombinationsAndBadWindows) {
  sim::Desktop sim;
  const Window w = *create_window({.class_name = "Keys"});
  const Window foreign = sim.add_window({.class_name = "Notepad", .pid = 9});
  sim.take_hotkey_elsewhere(kModWin, 'K');
  EXPECT_THAT(register_hotkey(w, 1, kModWin | kModNoRepeat, 'K'), HasCode(ErrorCode::kIo));
  ASSERT_THAT(register_hotkey(w, 2, kModShift, 'K'), IsOk());
  EXPECT_THAT(register_hotkey(w, 3, kModShift, 'K'), HasCode(ErrorCode::kIo));
  // Alt+K is free, but id 2 already names a hotkey of this window.
  EXPECT_THAT(register_hotkey(w, 2, kModAlt, 'K'), HasCode(ErrorCode::kInvalidArgument));
  EXPECT_THAT(register_hotkey(foreign, 1, kModAlt, 'K'), HasCode(ErrorCode::kInvalidArgument));
  ASSERT_EQ(sim.hotkeys().size(), 1u);
  const auto calls = sim.logs().hotkeys;
  // Refused registrations are logged too, so five calls stand against one live hotkey.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_TRUE(calls[1].ok);
  EXPECT_FALSE(calls[0].ok);
}

}  // namespace
}  // namespace tw::platform
