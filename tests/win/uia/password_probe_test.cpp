#include "win/uia/password_probe.h"

#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "labs/win/focus.h"
#include "platform/clock/desktop_clock.h"
#include "platform/com/com.h"
#include "platform/sim/desktop.h"
#include "support/expected_matchers.h"
#include "win/target/target_windows.h"

namespace tw::win {
namespace {

namespace p = platform;
namespace sim = platform::sim;
using labs::FocusProbeReply;
using labs::PasswordFocus;
using namespace std::chrono_literals;

FocusProbeReply reply(std::uint64_t token, PasswordFocus password, bool changed) {
  return {.token = token, .password = password, .focus_changed = changed};
}

// The probe's body on a thread of the test's, over its own channel.
struct ProbeDesk {
  ProbeDesk() {
    probe = std::thread([this] { password_focus_probe(channel); });
  }
  ~ProbeDesk() {
    channel.close();
    probe.join();
    EXPECT_EQ(sim.uia_objects(), 0u);
    EXPECT_EQ(sim.com_initializations(), 0u);
  }
  FocusProbeReply ask(std::uint64_t token, std::uint32_t pid) { return channel.ask(token, pid); }

  sim::Desktop sim;
  FocusProbeChannel channel;
  std::thread probe;
};

TEST(PasswordFocusProbe, AnswersForTheAskedProcessAndTellsWhetherTheFocusMoved) {
  ProbeDesk desk;
  desk.sim.set_focused_element(sim::UiElementSpec{.id = 1, .pid = 7, .password = true});
  EXPECT_EQ(desk.ask(41, 7), reply(41, PasswordFocus::kYes, true));
  EXPECT_EQ(desk.ask(42, 7), reply(42, PasswordFocus::kYes, false));
  // Another process's element, or one without the keyboard focus: unknown.
  EXPECT_EQ(desk.ask(43, 8), reply(43, PasswordFocus::kUndetermined, false));
  desk.sim.set_focused_element(sim::UiElementSpec{.id = 2, .pid = 7, .has_keyboard_focus = false});
  EXPECT_EQ(desk.ask(44, 7), reply(44, PasswordFocus::kUndetermined, false));
  // A failing read says whether the focus moved but remembers nothing new.
  desk.sim.set_focused_element(sim::UiElementSpec{.id = 3, .pid = 7, .password = std::nullopt});
  EXPECT_EQ(desk.ask(45, 7), reply(45, PasswordFocus::kUndetermined, true));
  desk.sim.set_focused_element(sim::UiElementSpec{.id = 1, .pid = 7, .password = true});
  EXPECT_EQ(desk.ask(46, 7), reply(46, PasswordFocus::kYes, false));
  desk.sim.set_focused_element(sim::UiElementSpec{.id = 4, .pid = 7, .password = false});
  EXPECT_EQ(desk.ask(47, 7), reply(47, PasswordFocus::kNo, true));
  // A failing comparison counts as a move; nothing focused is unknown.
  desk.sim.fail_next_code(sim::Api::kUiaCompare, p::kHresultFail);
  EXPECT_EQ(desk.ask(48, 7), reply(48, PasswordFocus::kNo, true));
  desk.sim.set_focused_element(std::nullopt);
  EXPECT_EQ(desk.ask(49, 7), reply(49, PasswordFocus::kUndetermined, false));
  desk.sim.set_focused_element(sim::UiElementSpec{.id = 4, .pid = 7, .password = false});
  desk.sim.fail_next_code(sim::Api::kUiaProcessId, p::kHresultFail);
  EXPECT_EQ(desk.ask(50, 7), reply(50, PasswordFocus::kUndetermined, false));
}

TEST(PasswordFocusProbe, EndsAtOnceWithoutComOrUiAutomation) {
  for (const sim::Api api : {sim::Api::kCoInitialize, sim::Api::kUiAutomation}) {
    SCOPED_TRACE(static_cast<int>(api));
    sim::Desktop sim;
    sim.fail_next_code(api, p::kHresultChangedMode);
    FocusProbeChannel channel;
    std::thread probe([&] { password_focus_probe(channel); });
    probe.join();
    EXPECT_TRUE(channel.closed());
    EXPECT_EQ(channel.ask(5, 7), reply(5, PasswordFocus::kUndetermined, false));
    EXPECT_EQ(sim.com_initializations(), 0u);
    EXPECT_EQ(sim.uia_objects(), 0u);
  }
}

TEST(PasswordFocusProbe, ALateReplyIsUndeterminedAndDroppedQuietly) {
  ProbeDesk desk;
  desk.sim.set_focused_element(sim::UiElementSpec{.id = 1, .pid = 7, .password = true});
  desk.sim.set_uia_delay(100);
  auto late = std::async(std::launch::async, [&] { return desk.ask(1, 7); });
  // The requester and the probe both wait on desktop time.
  ASSERT_TRUE(desk.sim.wait_blocked(2).has_value());
  ASSERT_TRUE(desk.sim.advance(60).has_value());
  EXPECT_EQ(late.get(), reply(1, PasswordFocus::kUndetermined, false));
  // The probe's answer finds nobody waiting; it goes on with the next one.
  ASSERT_TRUE(desk.sim.advance(40).has_value());
  desk.sim.set_uia_delay(0);
  EXPECT_EQ(desk.ask(2, 7), reply(2, PasswordFocus::kYes, false));
}

// The labs focus tracking over this probe, as the start data wires it: an
// answer later than its wait leaves the verdict undecided.
TEST(PasswordFocusProbe, ALateAnswerLeavesTheLabsFocusUndecided) {
  sim::Desktop sim;
  sim.add_process(7, {.image_path = "C:\\Apps\\browser.exe"});
  const p::Window app = sim.add_window({.class_name = "BrowserFrame", .pid = 7, .tid = 70});
  const p::Window view = sim.add_window(
      {.class_name = "Chrome_RenderWidgetHostHWND", .pid = 7, .tid = 70, .parent = app});
  sim.set_foreground(app);
  sim.set_focus(view);
  sim.set_focused_element(sim::UiElementSpec{.id = 1, .pid = 7, .password = true});
  sim.set_uia_delay(100);
  labs::LabsFlags flags;
  labs::win::FocusTracker tracker =
      labs::win::start_focus_tracker({.start_probe = start_password_focus_probe,
                                      .image_path = process_image_path,
                                      .is_fullscreen = is_fullscreen_window},
                                     p::desktop_clock(), &flags);
  labs::win::poll_foreground(tracker);
  auto verdict = std::async(std::launch::async,
                            [&] { return labs::win::focus_verdict(tracker, {}, false).verdict; });
  ASSERT_TRUE(sim.wait_blocked(2).has_value());
  ASSERT_TRUE(sim.advance(60).has_value());
  EXPECT_EQ(verdict.get(), labs::win::Verdict::kUndecided);
  EXPECT_EQ(labs::state_phase(flags.labs_state.load()), labs::LabsPhase::kUndecided);
  // The probe's own wait ends, so that it can stop with the tracker.
  ASSERT_TRUE(sim.advance(100).has_value());
}

TEST(FocusProbeChannel, AReplyWithAnotherTokenIsUndetermined) {
  sim::Desktop sim;
  FocusProbeChannel channel;
  std::thread answerer([&] {
    auto request = channel.receive();
    ASSERT_TRUE(request.has_value());
    EXPECT_TRUE(request->reply.send(reply(request->token + 1, PasswordFocus::kYes, true)));
    EXPECT_FALSE(channel.receive().has_value());
  });
  EXPECT_EQ(channel.ask(9, 7), reply(9, PasswordFocus::kUndetermined, false));
  channel.close();
  answerer.join();
  EXPECT_FALSE(channel.send({.token = 1, .process_id = 7, .reply = FocusReplySender(nullptr)}));
}

TEST(StartPasswordFocusProbe, RunsTheProbeUntilDropped) {
  sim::Desktop sim;
  sim.set_focused_element(sim::UiElementSpec{.id = 1, .pid = 7, .password = false});
  {
    const std::unique_ptr<labs::FocusProbe> probe = start_password_focus_probe();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->ask(3, 7), reply(3, PasswordFocus::kNo, true));
  }
  EXPECT_EQ(sim.uia_objects(), 0u);
  EXPECT_EQ(sim.com_initializations(), 0u);
}

}  // namespace
}  // namespace tw::win
