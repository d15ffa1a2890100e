/*
 * Checks that window events reach their procedures only when the installing thread pumps its
 * messages, and that installation and opening the input desktop can fail. The simulated desktop
 * raises the events, a small helper drains the queue, and the procedures append to one list that
 * the case compares.
 */
#include "platform/input/win_event.h"

#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/message/message.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"

namespace tw::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Seen = std::pair<WinEvent, Window>;

// Empties the queue and returns without waiting, so the events raised so far are delivered before
// the next check.
void pump() {
  Message m;
  while (peek_message(m)) (void)dispatch_message(m);
}

TEST(WinEventHooks, OtherProgramsFocusMovesArriveWhileTheInstallingThreadPumps) {
  sim::Desktop sim;
  const Window other = sim.add_window({.class_name = "App", .pid = 7, .tid = 70});
  const Window own = sim.add_window({.class_name = "Ours", .pid = sim.own_pid(), .tid = 71});
  std::vector<Seen> seen;
  std::vector<WinEventHook> hooks;
  for (const WinEvent e : {WinEvent::kForeground, WinEvent::kFocus, WinEvent::kDesktopSwitch}) {
    // One hook per event kind, all writing to the same list, so the order across kinds can be
    // checked too.
    auto hook =
        set_win_event_hook(e, [&](WinEvent event, Window w) { seen.emplace_back(event, w); });
    ASSERT_TRUE(hook.has_value());
    hooks.push_back(*hook);
  }
  sim.set_foreground(other);
  sim.set_focus(other);
  EXPECT_THAT(seen, IsEmpty());  // not before the pump
  pump();
  EXPECT_THAT(seen, ElementsAre(Seen{WinEvent::kForeground, other}, Seen{WinEvent::kFocus, other}));
  // This process's own windows raise nothing; a desktop switch names none.
  seen.clear();
  sim.set_foreground(own);
  sim.set_focus(own);
  sim.set_secure_desktop(true);
  sim.set_secure_desktop(true);  // no switch
  pump();
  EXPECT_THAT(seen, ElementsAre(Seen{WinEvent::kDesktopSwitch, Window{}}));
  // Unhooked, also with an event already queued, nothing more comes.
  seen.clear();
  sim.set_foreground(other);
  for (const WinEventHook h : hooks) EXPECT_TRUE(unhook_win_event(h));
  // The handle is already spent, so a repeat reports false.
  EXPECT_FALSE(unhook_win_event(hooks[0]));
  pump();
  EXPECT_THAT(seen, IsEmpty());
}

TEST(WinEventHooks, InstallationAndTheInputDesktopFailAsAsked) {
  sim::Desktop sim;
  sim.fail_next(sim::Api::kSetWinEventHook, Error(ErrorCode::kIo, "refused"));
  EXPECT_FALSE(set_win_event_hook(WinEvent::kFocus, [](WinEvent, Window) {}).has_value());
  // Refused for the null procedure itself; the armed failure was used up by the call before.
  EXPECT_FALSE(set_win_event_hook(WinEvent::kFocus, nullptr).has_value());
  EXPECT_TRUE(open_input_desktop().has_value());
  sim.fail_next(sim::Api::kOpenInputDesktop, Error(ErrorCode::kIo, "refused"));
  EXPECT_FALSE(open_input_desktop().has_value());
  // While the secure desktop is up, opening fails with no failure armed, and works again once it
  // is gone.
  sim.set_secure_desktop(true);
  EXPECT_FALSE(open_input_desktop().has_value());
  sim.set_secure_desktop(false);
  EXPECT_TRUE(open_input_desktop().has_value());
}

}  // namespace
}  // namespace tw::platform
