/*
 * Runs whole gestures through the engine's input handlers: a trigger press is swallowed and opens
 * a capture, moves, keys and wheel notches add to it, and the release fires an action, replays a
 * plain click or reports an unknown stroke. The tests read the verdicts, the fake host's actions,
 * the recorded calls, the engine's state and the log. Time is moved on by advance, so limits can
 * be checked to the millisecond. A replay leaves entries in skip_list, which let the injected
 * copies through instead of starting a new capture.
 */
#include "engine/input/handler.h"

#include <chrono>
#include <limits>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"
#include "core/os/keys/virtual_keys.h"
#include "engine/stroke/point_list.h"
#include "engine/support/input_driver.h"
#include "support/config_builders.h"
#include "support/log_capture.h"

namespace tw::engine {
namespace {

using namespace std::chrono_literals;
using config::MouseButton;
using ::testing::HasSubstr;
using testing::InputDriver;
using ::testing::Not;
using testing::program_window;
using tw::testing::binding;
using tw::testing::global_scope;
using tw::testing::press;
using tw::testing::trace;

// Flat x, y pairs: (0, 0) to (50, 0), a single stroke to the right. In these tests y grows
// downwards.
std::vector<std::int32_t> right_trace() {
  return {0, 0, 50, 0};
}

config::Config with(std::vector<config::Binding> bindings) {
  config::Config config;
  config.scopes.push_back(global_scope(std::move(bindings)));
  return config;
}

// With execute_on_match the binding fires during the drawing instead of at the release.
config::Config right_stroke_config(bool execute_on_match = false) {
  config::Binding b = binding("right", {press(MouseButton::kRight), trace(right_trace())});
  b.execute_on_match = execute_on_match;
  return with({b});
}

// Right and down in turn from (100, 100): each move is a new step, 51 in all.
ScreenPoint draw_51_steps(InputDriver& d) {
  // Even rounds move x and odd ones y, so neighbouring steps never share a direction and cannot
  // merge. With 26 moves right and 25 down the pointer ends at (1140, 1100), one step over the
  // limit of 50.
  std::int32_t x = 100, y = 100;
  for (int i = 0; i < 51; ++i) {
    (i % 2 ? y : x) += 40;
    d.move(x, y);
  }
  return {x, y};
}

class InputRoad : public ::testing::Test {
 protected:
  // The log lines written up to the first call (the process log is not
  // started in tests).
  std::string log_text() { return log_.take(); }

 private:
  tw::testing::LogCapture log_;
};

TEST_F(InputRoad, PlainRightClickIsReplayedAndItsCopiesAbsorbed) {
  InputDriver d(right_stroke_config());
  EXPECT_EQ(d.down(MouseButton::kRight, 100, 100), Verdict::kSwallow);
  d.advance(120ms);
  EXPECT_EQ(d.up(MouseButton::kRight, 100, 100), Verdict::kSwallow);
  // The true stands for a whole click, press and release. The hand-back test further down sees
  // false, where only the press is replayed.
  EXPECT_EQ(d.calls().count("replay_button(1,true)"), 1u);
  // One entry for the replayed press and one for its release. Each is used up by the matching
  // injected event below.
  EXPECT_EQ(d.engine().skip_list.size(), 2u);
  EXPECT_FALSE(d.engine().capture.has_value());

  // Well inside the 500 ms that an entry lives, so the copies are still recognised.
  d.advance(100ms);
  EXPECT_EQ(d.down(MouseButton::kRight, 100, 100, true),
            Verdict::kPass);  // a foreign copy of the replay
  EXPECT_EQ(d.up(MouseButton::kRight, 100, 100, true), Verdict::kPass);
  EXPECT_TRUE(d.engine().skip_list.empty());
  EXPECT_FALSE(d.engine().capture.has_value());

  // Without an entry, foreign injected input counts as real.
  EXPECT_EQ(d.down(MouseButton::kRight, 100, 100, true), Verdict::kSwallow);
  // The same injected press passed a moment ago. With both entries used up it is treated like a
  // press by the user.
  EXPECT_TRUE(d.engine().capture.has_value());
  EXPECT_THAT(log_text(), HasSubstr("Right 单击，补发（按下 120ms）"));
  EXPECT_THAT(log_text(), HasSubstr("Right 按下 (100,100)，开始捕获：notepad.exe"));
}

TEST_F(InputRoad, SkipEntriesExpireAfterFiveHundredMilliseconds) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 100, 100);
  d.up(MouseButton::kRight);
  // The limit is exclusive: at exactly 500 ms the entry no longer counts. The hold-still timeout
  // differs, since there 500 ms is still within the limit.
  d.advance(500ms);
  EXPECT_EQ(d.down(MouseButton::kRight, 100, 100, true),
            Verdict::kSwallow);  // too late: a new capture
  EXPECT_TRUE(d.engine().skip_list.empty());
}

TEST_F(InputRoad, UnclaimedSkipEntriesDoNotPileUp) {
  InputDriver d(right_stroke_config());
  // A round takes 600 ms, longer than an entry lives, so the two entries of one click must be gone
  // when the next adds its own. The spacing also keeps the clicks under the replay rate limit, so
  // all 100 are replayed.
  for (int i = 0; i < 100; ++i) {
    d.down(MouseButton::kRight, 100, 100);
    d.advance(10ms);
    d.up(MouseButton::kRight);
    d.advance(590ms);
  }
  EXPECT_EQ(d.calls().count("replay_button(1,true)"), 100u);
  EXPECT_LE(d.engine().skip_list.size(), 2u);
}

TEST_F(InputRoad, SeventhClickWithinASecondIsNotReplayed) {
  InputDriver d(right_stroke_config());
  // Clicks come 110 ms apart, so the seventh release falls 670 ms after the first press, inside
  // the one-second window. Six replays go out and the seventh is held back, which stops two tools
  // from answering each other's clicks for ever.
  for (int i = 0; i < 7; ++i) {
    d.down(MouseButton::kRight, 100, 100);
    d.advance(10ms);
    d.up(MouseButton::kRight);
    d.advance(100ms);
  }
  EXPECT_EQ(d.calls().count("replay_button"), 6u);
  EXPECT_THAT(log_text(),
              HasSubstr("Right 补发过于频繁（疑似与其他鼠标工具互相重发），本次不补发"));
}

TEST_F(InputRoad, PressHeldStillIsHandedBackToTheSystem) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 100, 100);
  // One millisecond past the timeout; HoldStillTimeRules shows that exactly 500 ms is not enough.
  d.advance(501ms);
  // Drops the calls made by the press, so that the list below holds just those of the hand-back,
  // in their order.
  d.calls().clear();
  // The pointer has barely moved, so this still counts as holding still. The move itself passes,
  // because from here on the drag belongs to the system.
  EXPECT_EQ(d.move(101, 100), Verdict::kPass);
  EXPECT_THAT(d.calls().calls(),
              ::testing::ElementsAre("overlay1.clear_trail()", "replay_button(1,false)"));
  ASSERT_EQ(d.engine().skip_list.size(), 1u);
  // Only a press was replayed, so only a press is to be skipped. The user's real release then
  // passes and completes the native drag.
  EXPECT_EQ(d.engine().skip_list[0].event, ButtonEvent::kDown);
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kPass);
  EXPECT_FALSE(d.engine().capture.has_value());
  EXPECT_THAT(log_text(), HasSubstr("Right 按住不动超过 500ms，交还原生拖拽"));
}

TEST_F(InputRoad, HoldStillTimeRules) {
  // Exactly the timeout keeps the capture; a zero timeout hands back at once.
  {
    InputDriver d(right_stroke_config());
    d.down(MouseButton::kRight, 100, 100);
    d.advance(500ms);
    d.move(101, 100);
    EXPECT_EQ(d.engine().capture->phase, CapturePhase::kCollecting);
  }
  {
    config::Config config = right_stroke_config();
    config.settings.drag_timeout_ms = 0;
    InputDriver d(config);
    d.down(MouseButton::kRight, 100, 100);
    // Held for 1 ms against a limit of 0, so the very next move hands the press back.
    d.advance(1ms);
    d.move(101, 100);
    EXPECT_EQ(d.engine().capture->phase, CapturePhase::kHandedBack);
  }
}

TEST_F(InputRoad, ModifiersHeldAtThePressKeepAStillPressThatABindingContinues) {
  config::Config config =
      with({binding("ctrl right", {press(MouseButton::kRight), tw::testing::press_key(17)})});
  config.scopes[0].bindings.push_back(
      binding("right", {press(MouseButton::kRight), trace(right_trace())}));
  // Ctrl is reported as held at the press and so counts as part of the trigger. As a binding
  // continues Right with Ctrl, the still press is kept past 500 ms, because a hand-back would lose
  // that gesture.
  InputDriver d(config, [](testing::FakeHost& host) { host.modifiers = {17}; });
  d.down(MouseButton::kRight, 100, 100);
  d.advance(600ms);
  d.move(101, 100);
  EXPECT_EQ(d.engine().capture->phase, CapturePhase::kCollecting);
  // 162 is the left Ctrl key and 17 the general Ctrl code. Both must count as the same modifier,
  // or the repeat would add a second step and the pattern would no longer match.
  EXPECT_EQ(d.key_down(162),
            Verdict::kPass);  // the held Ctrl repeating: already a trigger modifier
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  ASSERT_EQ(d.host().actions.size(), 1u);
  EXPECT_THAT(log_text(), HasSubstr("手势命中: ctrl right（"));
}

TEST_F(InputRoad, DrawnStrokesGiveShapeSamplesWhenSwitchedOn) {
  for (const char* value : {"1", "0"}) {
    SCOPED_TRACE(value);
    // The variable is set per driver, so each round starts an engine with its own setting and an
    // empty list of samples.
    InputDriver d(right_stroke_config(), nullptr, {{"TRACEWHIRL_SHAPE_SAMPLES", value}});
    d.down(MouseButton::kRight, 100, 100);
    // 80 steps of (2, 1) lead to (260, 180), clearly a stroke.
    d.walk(100, 100, 2, 1, 80);
    d.up(MouseButton::kRight);
    d.down(MouseButton::kRight, 100, 100);  // a click: no stroke, no sample
    d.up(MouseButton::kRight);
    EXPECT_EQ(d.host().shape_samples.size(), std::string(value) == "1" ? 1u : 0u);
  }
}

TEST_F(InputRoad, SideButtonWithLongPressBindingIsNotHandedBack) {
  InputDriver d(with({binding("long", {press(MouseButton::kX1), tw::testing::long_press()})}));
  d.down(MouseButton::kX1, 100, 100);
  // Beyond the 500 ms after which a still press would be handed back. Handing it back here would
  // make a long press impossible, so its binding keeps the capture alive, and it fires at the
  // release.
  d.advance(900ms);
  d.move(101, 100);
  EXPECT_EQ(d.calls().count("replay_button"), 0u);
  EXPECT_EQ(d.engine().capture->phase, CapturePhase::kCollecting);
  EXPECT_EQ(d.up(MouseButton::kX1), Verdict::kSwallow);
  EXPECT_EQ(d.host().actions.size(), 1u);
}

TEST_F(InputRoad, TooLongStrokeCancelsWithLabelAndOneBomb) {
  InputDriver d(right_stroke_config());
  const std::string too_long = std::string(
      i18n::lookup_text("overlay.gesture_too_long").value_or("overlay.gesture_too_long"));
  // The second round begins about 10 s after the first. Both strokes are cancelled with the label,
  // but the effect is still in its pause, so just one log line mentions it.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    d.down(MouseButton::kRight, 100, 100);
    const auto [x, y] = draw_51_steps(d);
    EXPECT_EQ(d.engine().capture->phase, CapturePhase::kTooLong);
    EXPECT_EQ(d.engine().label_text, too_long);
    // No time passes while the steps are drawn, so the deadline is 1.5 s after the move that went
    // over the limit.
    EXPECT_EQ(d.engine().label_deadline, d.rig.clock.steady_now() + 1500ms);
    d.calls().clear();
    d.move(x + 100, y);  // ignored
    EXPECT_TRUE(d.calls().calls().empty());
    // The press was swallowed, so the release is as well, and no click is replayed: a cancelled
    // stroke must not end as a context menu.
    EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
    EXPECT_EQ(d.calls().count("replay_button"), 0u);
    d.advance(10s);
  }
  const std::string log = log_text();
  const std::string line = "手势过长（超过 50 段），已取消";
  const auto first = log.find(line + "，触发涂鸦彩蛋");
  ASSERT_NE(first, std::string::npos);
  // The search starts one byte into the suffix already found, so it can match only a second
  // occurrence.
  EXPECT_EQ(log.find("，触发涂鸦彩蛋", first + line.size() + 1), std::string::npos);
}

TEST_F(InputRoad, ScribbleBombStartsOnceAtThePointer) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 100, 100);
  const auto [x, y] = draw_51_steps(d);
  EXPECT_EQ(d.calls().count(fmt::format("start_effect(2,{},{})", x, y)), 1u);
  EXPECT_EQ(d.calls().count("overlay1.clear_trail"), 1u);
  d.up(MouseButton::kRight);
  // 29 s after the first effect is too soon, so the stroke is cancelled without one. The third
  // drawing comes 59 s after it and starts the second effect.
  d.advance(29s);
  d.down(MouseButton::kRight, 100, 100);
  draw_51_steps(d);
  EXPECT_EQ(d.calls().count("start_effect"), 1u);
  d.up(MouseButton::kRight);
  d.advance(30s);
  d.down(MouseButton::kRight, 100, 100);
  draw_51_steps(d);
  EXPECT_EQ(d.calls().count("start_effect"), 2u);
  // Not over a full-screen window.
  d.up(MouseButton::kRight);
  d.advance(30s);
  d.host().fullscreen = program_window();
  // With this switched off the press over a full-screen window still starts a capture. The test
  // thus reaches the cancel and shows that only the effect is withheld.
  d.engine().config.settings.pause_on_fullscreen = false;
  d.down(MouseButton::kRight, 100, 100);
  draw_51_steps(d);
  EXPECT_EQ(d.engine().capture->phase, CapturePhase::kTooLong);
  EXPECT_EQ(d.calls().count("start_effect"), 2u);
}

TEST_F(InputRoad, LongStrokeKeepsAtMost2048PointsFromThePress) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 10, 10);
  // With the press this makes 3001 points, more than the list may hold, so it has to be thinned on
  // the way. The bound is checked after every move, since a check at the end would miss a list
  // that had grown too long in between.
  for (int i = 1; i <= 3000; ++i) {
    d.move(10 + 2 * i, 10);
    ASSERT_LE(d.engine().points.size(), kMaxStrokePoints);
  }
  // Thinning must keep the first point, because the stroke's shape is read from where the press
  // was.
  EXPECT_EQ(d.engine().points.front(), (recognition::Point{10, 10}));
}

TEST_F(InputRoad, RightStrokeFiresWithGestureBox) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 100, 300);
  // 60 steps of 2 pixels end at x = 220 with y unchanged, which gives a box from 100 to 220 with
  // top and bottom both at 300.
  d.walk(100, 300, 2, 0, 60);
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  ASSERT_EQ(d.host().actions.size(), 1u);
  const auto& run = d.host().actions[0];
  EXPECT_EQ(run.variables.at("TW_GESTURE_LEFT"), "100");
  EXPECT_EQ(run.variables.at("TW_GESTURE_RIGHT"), "220");
  EXPECT_EQ(run.variables.at("TW_GESTURE_TOP"), "300");
  EXPECT_EQ(run.variables.at("TW_GESTURE_BOTTOM"), "300");
  // TW_MOUSE_X is where the press was, while run.x below is where the stroke ended.
  EXPECT_EQ(run.variables.at("TW_MOUSE_X"), "100");
  ASSERT_TRUE(run.target.has_value());
  EXPECT_FALSE(run.target->edge_gesture);
  EXPECT_EQ(run.x, 220);
  EXPECT_EQ(d.calls().count("replay_button"), 0u);
  EXPECT_THAT(log_text(), HasSubstr("手势命中: right（作用域 global）"));
}

TEST_F(InputRoad, WheelBindingFiresAtOnceAndTheReleaseDoesNothing) {
  InputDriver d(
      with({binding("wheel", {press(MouseButton::kRight), tw::testing::press_wheel(1)})}));
  d.down(MouseButton::kRight, 100, 100);
  EXPECT_EQ(d.wheel(1), Verdict::kSwallow);
  EXPECT_EQ(d.wheel(1), Verdict::kSwallow);  // every notch fires
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  ASSERT_EQ(d.host().actions.size(), 2u);
  // No stroke was drawn, so there is no box to hand over and its variables are left out rather
  // than set to zero.
  EXPECT_FALSE(d.host().actions[0].variables.contains("TW_GESTURE_LEFT"));
  EXPECT_EQ(d.calls().count("replay_button"), 0u);
}

TEST_F(InputRoad, ExecuteOnMatchFiresOnceWhileDrawing) {
  InputDriver d(right_stroke_config(true));
  d.down(MouseButton::kRight, 100, 100);
  d.walk(100, 100, 2, 0, 30);
  EXPECT_EQ(d.host().actions.size(), 1u);
  EXPECT_EQ(d.engine().capture->phase, CapturePhase::kFinished);
  d.calls().clear();
  // The capture outlives its action: five more moves still extend the trail five times, and the
  // release is swallowed without firing again or replaying a click.
  d.walk(160, 100, 2, 0, 5);
  EXPECT_EQ(d.calls().count("overlay1.extend_trail"), 5u);
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  EXPECT_EQ(d.host().actions.size(), 1u);
  EXPECT_EQ(d.calls().count("replay_button"), 0u);
  EXPECT_THAT(log_text(), HasSubstr("手势命中: right（识别即执行）"));
}

TEST_F(InputRoad, LongPressChoosesTheLongPressBinding) {
  struct Case {
    std::chrono::milliseconds held;
    const char* fired;
  };
  // The limit is inclusive: 500 ms is a long press and 499 ms a plain one. The bracket after the
  // name makes the log check match the whole name.
  const Case cases[] = {{500ms, "手势命中: long（"}, {499ms, "手势命中: plain（"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fired);
    InputDriver d(with({binding("plain", {press(MouseButton::kX2)}),
                        binding("long", {press(MouseButton::kX2), tw::testing::long_press()})}));
    d.down(MouseButton::kX2, 100, 100);
    d.advance(c.held);
    EXPECT_EQ(d.up(MouseButton::kX2), Verdict::kSwallow);
    EXPECT_EQ(d.host().actions.size(), 1u);
  }
  const std::string log = log_text();
  EXPECT_THAT(log, HasSubstr(cases[0].fired));
  EXPECT_THAT(log, HasSubstr(cases[1].fired));
}

TEST_F(InputRoad, FiredLabelStaysForTheClampedHoldTime) {
  // Pairs of the setting and the time expected: 100 is raised to 300 ms and 10000 cut to 3000 ms.
  const std::pair<std::uint32_t, std::chrono::milliseconds> cases[] = {{100, 300ms},
                                                                       {10000, 3000ms}};
  for (const auto& [hold, want] : cases) {
    SCOPED_TRACE(hold);
    config::Config config = with({binding("plain", {press(MouseButton::kX2)})});
    config.settings.label.hold_ms = hold;
    InputDriver d(config);
    d.down(MouseButton::kX2, 100, 100);
    d.up(MouseButton::kX2);
    EXPECT_EQ(d.engine().label_text, "plain");
    EXPECT_EQ(d.engine().label_deadline, d.rig.clock.steady_now() + want);
  }
}

TEST_F(InputRoad, EscapeEndsTheStrokeQuietly) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 100, 100);
  // 40 pixels straight down, which no binding knows. Escape must therefore end a stroke that would
  // otherwise be reported as unrecognised.
  d.walk(100, 100, 0, 2, 20);
  d.calls().clear();
  EXPECT_EQ(d.key_down(vk::kEscape), Verdict::kSwallow);
  EXPECT_THAT(d.calls().calls(),
              ::testing::ElementsAre("overlay1.clear_trail()", "overlay1.hide_label()"));
  EXPECT_FALSE(d.engine().label_text.has_value());
  // The capture is over, yet the release of the swallowed press must still be held back.
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  EXPECT_EQ(d.calls().count("replay_button"), 0u);
  EXPECT_TRUE(d.host().actions.empty());
}

TEST_F(InputRoad, ReleasedModifiersSwallowTheirPhysicalRelease) {
  InputDriver d(right_stroke_config());
  // The fake host reports the left Ctrl as let go on the user's behalf before the action runs.
  d.host().released = {162};
  d.down(MouseButton::kRight, 100, 100);
  d.walk(100, 100, 2, 0, 40);
  d.up(MouseButton::kRight);
  EXPECT_EQ(d.calls().count("release_modifiers"), 1u);
  EXPECT_EQ(d.key_up(162), Verdict::kSwallow);
  // The note about the key is used up by one release; a later one is the user's own and passes.
  EXPECT_EQ(d.key_up(162), Verdict::kPass);
}

TEST_F(InputRoad, KeysDuringACaptureJoinThePattern) {
  InputDriver d(
      with({binding("ctrl-a", {press(MouseButton::kRight), tw::testing::press_key(65)})}));
  d.down(MouseButton::kRight, 100, 100);
  EXPECT_EQ(d.key_down(65), Verdict::kSwallow);
  // The repeat is swallowed but adds no step. If it did, the pattern would read Right, A, A and
  // the binding would not fire.
  EXPECT_EQ(d.key_down(65), Verdict::kSwallow);  // auto-repeat of a swallowed key
  EXPECT_EQ(d.key_down(300), Verdict::kPass);    // beyond the key range: passes
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  EXPECT_EQ(d.host().actions.size(), 1u);
  // The key outlasts the capture, and its release is still swallowed because its press was.
  EXPECT_EQ(d.key_up(65), Verdict::kSwallow);
  EXPECT_EQ(d.key_up(66), Verdict::kPass);  // never seen
}

TEST_F(InputRoad, CornerDwellFiresOnceUntilThePointerLeavesEveryZone) {
  InputDriver d(with({binding("corner", {tw::testing::edge(zones::kZoneTopLeft)})}));
  // The dwell takes two moves: the first enters the corner, and the second, 30 ms later at the
  // same place, finds the time reached.
  auto dwell = [&] {
    d.move(0, 0);
    d.advance(30ms);
    d.move(0, 0);
  };
  dwell();
  EXPECT_EQ(d.host().actions.size(), 1u);
  EXPECT_FALSE(d.engine().capture.has_value());
  dwell();
  EXPECT_EQ(d.host().actions.size(), 1u);  // latched
  // Leaving every zone clears the latch. Without this step a third dwell would fire nothing, just
  // like the second.
  d.move(500, 500);
  dwell();
  ASSERT_EQ(d.host().actions.size(), 2u);
  EXPECT_TRUE(d.host().actions[1].target->edge_gesture);
  EXPECT_THAT(log_text(), HasSubstr("手势命中: corner（左上角）"));
}

TEST_F(InputRoad, EdgeCaptureTakesAPressAndAStroke) {
  InputDriver d(with({binding("edge right", {tw::testing::edge(zones::kZoneTop),
                                             press(MouseButton::kRight), trace(right_trace())})}));
  d.move(500, 0);
  d.advance(30ms);
  d.move(500, 0);  // no binding of the edge alone: the capture stays armed
  ASSERT_TRUE(d.engine().capture.has_value());
  EXPECT_TRUE(d.engine().capture->edge_started);
  // The press joins the capture begun at the edge instead of opening a new one, so the edge stays
  // the first step of the pattern.
  EXPECT_EQ(d.down(MouseButton::kRight, 500, 0), Verdict::kSwallow);
  d.walk(500, 0, 2, 1, 60);
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  ASSERT_EQ(d.host().actions.size(), 1u);
  EXPECT_TRUE(d.host().actions[0].target->edge_gesture);
  // The latch is still set at the release, although the stroke ended at (620, 60), away from the
  // edge.
  EXPECT_TRUE(d.engine().edge_latch);
}

TEST_F(InputRoad, EdgeCaptureWithoutPressesEndsAwayFromTheEdge) {
  InputDriver d(with({binding("edge right", {tw::testing::edge(zones::kZoneTop),
                                             press(MouseButton::kRight), trace(right_trace())})}));
  d.move(500, 0);
  d.advance(30ms);
  d.move(500, 0);
  ASSERT_TRUE(d.engine().capture.has_value());
  // 32 pixels from the edge is still near enough and 33 is not. Ending the capture there keeps a
  // pointer that only touched the edge from turning a later press into an edge gesture.
  d.move(500, 32);
  EXPECT_TRUE(d.engine().capture.has_value());
  d.move(500, 33);
  EXPECT_FALSE(d.engine().capture.has_value());
  EXPECT_TRUE(d.host().actions.empty());
}

TEST_F(InputRoad, ShortCornerVisitDoesNotFire) {
  InputDriver d(with({binding("corner", {tw::testing::edge(zones::kZoneTopLeft)})}));
  d.move(0, 0);
  // One millisecond short of the 30 ms at which the same corner fires in the tests above.
  d.advance(29ms);
  d.move(0, 0);
  EXPECT_TRUE(d.host().actions.empty());
}

TEST_F(InputRoad, LostReleaseRestartsTheCapture) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 100, 100);
  d.walk(100, 100, 2, 0, 10);
  EXPECT_EQ(d.down(MouseButton::kRight, 300, 300), Verdict::kSwallow);
  // The new press wins: the origin moves to it, and the ten points of the unfinished stroke are
  // dropped, leaving only the press itself.
  EXPECT_EQ(d.engine().capture->origin, (ScreenPoint{300, 300}));
  EXPECT_EQ(d.engine().points.size(), 1u);
  EXPECT_THAT(log_text(), HasSubstr("Right 未抬起又按下（上次抬起丢失），重置捕获"));
}

TEST_F(InputRoad, PressesThatStartNothingPass) {
  struct Case {
    const char* name;
    std::function<void(InputDriver&)> setup;
    MouseButton button;
  };
  // Only Right is a trigger in this config, and each case takes away one condition for a capture.
  // The release must pass in every case too, since the press has reached the program below.
  const Case cases[] = {
      {"no window", [](InputDriver& d) { d.host().window_under.reset(); }, MouseButton::kRight},
      {"own or shell window", [](InputDriver& d) { d.host().own_or_shell = true; },
       MouseButton::kRight},
      {"settings window in the recorder area",
       [](InputDriver& d) {
         d.host().settings_window = true;
         // The area covers the press at (100, 100), so a gesture drawn there goes to the recorder
         // and not to the engine.
         d.engine().recorder_area = {true, 0, 0, 200, 200};
       },
       MouseButton::kRight},
      {"not a trigger button", [](InputDriver&) {}, MouseButton::kMiddle},
      {"left without chords", [](InputDriver&) {}, MouseButton::kLeft},
      {"paused", [](InputDriver& d) { d.engine().paused = true; }, MouseButton::kRight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputDriver d(right_stroke_config());
    c.setup(d);
    EXPECT_EQ(d.down(c.button, 100, 100), Verdict::kPass);
    EXPECT_EQ(d.up(c.button, 100, 100), Verdict::kPass);
    EXPECT_FALSE(d.engine().capture.has_value());
  }
}

TEST_F(InputRoad, ZeroWheelStepTouchesNothing) {
  InputDriver d(
      with({binding("wheel", {press(MouseButton::kRight), tw::testing::press_wheel(1)})}));
  d.down(MouseButton::kRight, 100, 100);
  // A step of 0 is neither up nor down. It must not be noted as a press, or it would spoil the
  // pattern of the capture that is running.
  EXPECT_EQ(d.wheel(0), Verdict::kPass);
  EXPECT_TRUE(d.engine().capture->presses.empty());
  EXPECT_TRUE(d.host().actions.empty());
}

TEST_F(InputRoad, ExtremeCoordinatesAndSettingsDoNotBreakTheRoad) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The last value fits the unsigned setting but is larger than any signed 32-bit number. The
  // moves span 4294967295 pixels, also too much for 32-bit signed differences.
  for (std::uint32_t min_stroke : {0u, 30u, 4'000'000'000u}) {
    SCOPED_TRACE(min_stroke);
    config::Config config = right_stroke_config();
    config.settings.min_stroke_px = min_stroke;
    InputDriver d(config, [](testing::FakeHost& host) { host.anchor_offset = {0, 0}; });
    d.down(MouseButton::kRight, kMin, kMin);
    d.move(kMax, kMax);
    d.move(kMin, kMax);
    d.move(kMax, kMin);
    // Whether a gesture is recognised is left open here; what counts is that the capture ends
    // normally.
    EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
    EXPECT_FALSE(d.engine().capture.has_value());
  }
}

TEST_F(InputRoad, FloaterStartsACaptureOnTheForegroundWindow) {
  InputDriver d(right_stroke_config());
  EXPECT_FALSE(floater_begin(d.engine(), MouseButton::kRight, 50, 50));  // no foreground window
  d.host().foreground = program_window();
  // The capture begins without a button event, and its target is the foreground window instead of
  // the one under the pointer. The ordinary release handler ends it.
  EXPECT_TRUE(floater_begin(d.engine(), MouseButton::kRight, 50, 50));
  EXPECT_TRUE(d.engine().capture->from_floater);
  EXPECT_FALSE(floater_begin(d.engine(), MouseButton::kRight, 50, 50));  // a capture runs
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  EXPECT_EQ(d.calls().count("replay_button"), 0u);  // a floater tap replays nothing
  EXPECT_THAT(log_text(), HasSubstr("悬浮按钮起笔 (50,50)，按 Right 手势捕获：notepad.exe"));
}

TEST_F(InputRoad, UnrecognisedStrokeShowsItsArrows) {
  InputDriver d(right_stroke_config());
  d.down(MouseButton::kRight, 100, 100);
  // 120 pixels down. The log gives this as ↓4, one unit for every 30 pixels, while the label shows
  // the bare arrow.
  d.walk(100, 100, 0, 2, 60);
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  EXPECT_TRUE(d.host().actions.empty());
  EXPECT_EQ(d.engine().label_text,
            i18n::translate("overlay.unrecognized_arrows", {{"arrows", "↓"}}));
  EXPECT_THAT(log_text(), HasSubstr("手势未识别（分段 ↓4；按拐点 "));
}

TEST_F(InputRoad, StrokeFoundOnlyByItsCornersFires) {
  InputDriver d(
      with({binding("right down", {press(MouseButton::kRight), trace({0, 0, 50, 0, 50, 50})})}));
  d.down(MouseButton::kRight, 100, 100);
  // Walk returns its end point, so the three parts join up: (400, 100), then (454, 154), then
  // (454, 454). The diagonal adds a third direction, so the first split does not match; splitting
  // again at the corners gives just right and down.
  ScreenPoint p = d.walk(100, 100, 3, 0, 100);  // right 300
  p = d.walk(p.x, p.y, 3, 3, 18);               // a rounded corner of 54
  d.walk(p.x, p.y, 0, 3, 100);                  // down 300
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  EXPECT_EQ(d.host().actions.size(), 1u);
  EXPECT_THAT(log_text(), HasSubstr("按拐点重新分段后命中（原分段 →10 ↘2 ↓10 → →11 ↓11）"));
  EXPECT_THAT(log_text(), HasSubstr("手势命中: right down（作用域 global）"));
}

// The preview's corner retry runs at most once per 16 ms frame; the release
// retries afresh whatever the preview last saw.
TEST_F(InputRoad, PreviewRetriesCornersOncePerFrame) {
  InputDriver d(
      with({binding("right down", {press(MouseButton::kRight), trace({0, 0, 50, 0, 50, 50})})}));
  d.down(MouseButton::kRight, 100, 100);
  ScreenPoint p = d.walk(100, 100, 3, 0, 100);
  p = d.walk(p.x, p.y, 3, 3, 18);
  p = d.walk(p.x, p.y, 0, 3, 100);  // retried once, on the first step, in this frame
  // The clock has stood still for the whole drawing. The single retry of this frame came too early
  // to see the downward part, so the label cannot show the name yet.
  EXPECT_NE(d.engine().label_text, "right down");
  d.advance(15ms);
  p = d.walk(p.x, p.y, 0, 3, 4);
  EXPECT_NE(d.engine().label_text, "right down");
  // Together with the 15 ms above this completes the 16 ms frame, so the next moves may retry and
  // find the binding.
  d.advance(1ms);
  d.walk(p.x, p.y, 0, 3, 4);
  EXPECT_EQ(d.engine().label_text, "right down");
  EXPECT_EQ(d.up(MouseButton::kRight), Verdict::kSwallow);
  EXPECT_EQ(d.host().actions.size(), 1u);
}

}  // namespace
}  // namespace tw::engine
