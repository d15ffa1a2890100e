/*
 * Feeds scripted button, key, wheel and move events to the engine and checks what becomes of input
 * that arrives while the left button is held. Each test builds bindings that start with a left
 * press, reads the verdict of each event, then looks at the actions recorded by the fake host, the
 * engine's left_chord and skip_list, and the captured log. The left press itself passes in every
 * test, so ordinary clicks and drags still begin at once. Key and button chords therefore act at
 * the left release, which is swallowed only if one matched, while wheel chords act on each notch.
 */
#include "engine/chord/chord_seam.h"

#include <chrono>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input_event.h"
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
using tw::testing::binding;
using tw::testing::global_scope;
using tw::testing::press;
using tw::testing::press_key;
using tw::testing::press_wheel;

constexpr std::uint16_t kK = 'K', kJ = 'J', kL = 'L', kQ = 'Q', kShift = 16;

config::Config with(std::vector<config::Binding> bindings) {
  config::Config config;
  config.scopes.push_back(global_scope(std::move(bindings)));
  return config;
}

// The left press comes first and the keys follow in the order given, so {kK, kJ} makes a pattern
// of three steps: Left, K, J.
config::Binding left_keys(std::string name, std::vector<std::uint16_t> keys) {
  std::vector<config::Step> pattern = {press(MouseButton::kLeft)};
  for (const std::uint16_t k : keys) pattern.push_back(press_key(k));
  return binding(std::move(name), std::move(pattern));
}

class LeftChord : public ::testing::Test {
 protected:
  // The log lines written up to the first call.
  std::string log_text() { return log_.take(); }

 private:
  // As a fixture member it exists before the test body builds its driver, so nothing the engine
  // logs from its start onwards is missed.
  tw::testing::LogCapture log_;
};

TEST_F(LeftChord, KeysAfterTheWaitPass) {
  InputDriver d(with({left_keys("lk", {kK})}));
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  // 4 s is past the 3 s limit named in the log line below, so K passes although a binding waits
  // for it.
  d.advance(4s);
  EXPECT_EQ(d.key_down(kK), Verdict::kPass);
  EXPECT_EQ(d.key_down(kK), Verdict::kPass);  // expired: no second line
  EXPECT_EQ(d.up(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_TRUE(d.host().actions.empty());
  const std::string log = log_text();
  EXPECT_THAT(log, HasSubstr("按住左键超过 3s 未按键，本次不再拦截"));
  // Equal first and last positions mean the line was written once. The check above is needed too,
  // since both searches give npos when the text is absent.
  EXPECT_EQ(log.find("按住左键超过"), log.rfind("按住左键超过"));
}

TEST_F(LeftChord, MatchingKeysFireAtTheReleaseWithLeftLetGo) {
  InputDriver d(with({left_keys("lkj", {kK, kJ})}));
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  d.advance(1s);
  EXPECT_EQ(d.key_down(kShift), Verdict::kPass);  // modifiers pass and are not part of the chord
  EXPECT_EQ(d.key_down(kK), Verdict::kSwallow);
  EXPECT_EQ(d.key_down(kJ), Verdict::kSwallow);
  // K is up again and J still down when Left is released. The chord counts presses in order, so
  // neither state stops the match.
  EXPECT_EQ(d.key_up(kK), Verdict::kSwallow);  // held keys' releases are swallowed
  EXPECT_EQ(d.up(MouseButton::kLeft, 100, 100), Verdict::kSwallow);
  ASSERT_EQ(d.host().actions.size(), 1u);
  // The system saw the left press but not its real release. The action therefore names Left as the
  // button to let go, and one skip entry stands ready for that release.
  EXPECT_EQ(d.host().actions[0].released_button, MouseButton::kLeft);
  EXPECT_EQ(d.host().actions[0].x, 100);
  ASSERT_EQ(d.engine().skip_list.size(), 1u);
  EXPECT_EQ(d.engine().skip_list[0].event, ButtonEvent::kUp);
  EXPECT_EQ(d.engine().skip_list[0].button, MouseButton::kLeft);
  EXPECT_FALSE(d.engine().left_chord.has_value());
  EXPECT_THAT(log_text(), HasSubstr("手势命中: lkj（左键 + 键，作用域 global）"));
}

TEST_F(LeftChord, HintsTheBindingOnceTheChordIsComplete) {
  InputDriver d(with({left_keys("lkj", {kK, kJ})}));
  // Guards the premise: with labels off, the label checks below would fail for a reason unrelated
  // to chords.
  ASSERT_TRUE(d.engine().config.settings.label.show);
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_EQ(d.key_down(kK), Verdict::kSwallow);
  ASSERT_TRUE(d.engine().label_text.has_value());  // the input so far, described
  EXPECT_NE(*d.engine().label_text, "lkj");
  EXPECT_EQ(d.calls().count("overlay1.begin_trail("), 1u);
  EXPECT_EQ(d.key_down(kJ), Verdict::kSwallow);
  // The name appears as soon as Left, K, J is complete, before the release that fires it.
  EXPECT_EQ(d.engine().label_text, std::optional<std::string>("lkj"));
}

TEST_F(LeftChord, AnIncompleteChordPassesTheRelease) {
  // The pattern needs three keys and gets two. The release must pass, because the press did and
  // the system would otherwise take Left as still held.
  InputDriver d(with({left_keys("lkjl", {kK, kJ, kL})}));
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_EQ(d.key_down(kK), Verdict::kSwallow);
  EXPECT_EQ(d.key_down(kJ), Verdict::kSwallow);
  EXPECT_EQ(d.up(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_TRUE(d.host().actions.empty());
  EXPECT_THAT(log_text(), HasSubstr("左键 + 2 个键未匹配，放行"));
}

TEST_F(LeftChord, AKeyThatBreaksThePrefixPassesAndEndsTheChord) {
  InputDriver d(with({left_keys("lkj", {kK, kJ})}));
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_EQ(d.key_down(kQ), Verdict::kPass);  // nothing starts with Left, Q: silently passed
  EXPECT_THAT(d.engine().left_chord->expired, false);
  // The first Q did not end the chord because no key had been taken yet, so K can still start it.
  // After K, the same Q breaks the prefix and ends it.
  EXPECT_EQ(d.key_down(kK), Verdict::kSwallow);
  EXPECT_EQ(d.key_down(kQ), Verdict::kPass);
  EXPECT_TRUE(d.engine().left_chord->expired);
  EXPECT_TRUE(d.engine().left_chord->presses.empty());
  EXPECT_EQ(d.key_down(kJ), Verdict::kPass);  // no more keys are taken
  EXPECT_EQ(d.up(MouseButton::kLeft, 100, 100), Verdict::kPass);
  const std::string log = log_text();
  EXPECT_THAT(log, HasSubstr("左键 + 键：按到接不上的键，本次作废"));
  EXPECT_EQ(log.find("左键 + 键："), log.rfind("左键 + 键："));
}

TEST_F(LeftChord, ModifiersAndHighKeyCodesAreNeverTaken) {
  // Both codes have a binding of their own, so a pass below cannot come from a missing binding.
  // 160 is the left Shift key, and 300 lies above the one-byte range of virtual keys.
  InputDriver d(with({left_keys("shift", {kShift}), left_keys("hi", {300})}));
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_EQ(d.key_down(160), Verdict::kPass);
  EXPECT_EQ(d.key_down(300), Verdict::kPass);
  EXPECT_EQ(d.up(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_TRUE(d.host().actions.empty());
}

TEST_F(LeftChord, AFurtherButtonIsTakenAndItsReleaseSwallowed) {
  InputDriver d(with({binding("lr", {press(MouseButton::kLeft), press(MouseButton::kRight)})}));
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_EQ(d.down(MouseButton::kRight, 100, 100), Verdict::kSwallow);
  // The right press was swallowed, so its release must be too, or programs would see a release
  // without a press.
  EXPECT_EQ(d.up(MouseButton::kRight, 100, 100), Verdict::kSwallow);
  EXPECT_EQ(d.up(MouseButton::kLeft, 100, 100), Verdict::kSwallow);
  ASSERT_EQ(d.host().actions.size(), 1u);
  EXPECT_EQ(d.host().actions[0].released_button, MouseButton::kLeft);
}

TEST_F(LeftChord, EachWheelNotchFiresWhileLeftIsHeld) {
  InputDriver d(with({binding("lw", {press(MouseButton::kLeft), press_wheel(1)})}));
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(d.wheel(1), Verdict::kSwallow);
  EXPECT_EQ(d.key_down(kK), Verdict::kPass);  // a fired chord takes no keys
  EXPECT_EQ(d.up(MouseButton::kLeft, 100, 100), Verdict::kPass);
  ASSERT_EQ(d.host().actions.size(), 3u);
  // A notch fires while Left stays down, so no button is named for release and the real release
  // passes. The count of three also shows that the release adds no fourth action.
  EXPECT_FALSE(d.host().actions[0].released_button.has_value());
  EXPECT_THAT(log_text(), HasSubstr("手势命中: lw（左键 + 滚轮，作用域 global）"));
}

TEST_F(LeftChord, TheWheelPassesAfterAMoveOrAMiss) {
  {
    InputDriver d(with({binding("lw", {press(MouseButton::kLeft), press_wheel(1)})}));
    EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
    d.move(160, 100);  // beyond the jitter
    EXPECT_EQ(d.wheel(1), Verdict::kPass);
    EXPECT_EQ(d.up(MouseButton::kLeft, 160, 100), Verdict::kPass);
    EXPECT_TRUE(d.host().actions.empty());
  }
  {
    InputDriver d(with({binding("lw", {press(MouseButton::kLeft), press_wheel(1)})}));
    EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
    // The chord is given up on the first notch that matches nothing, so the bound notch that
    // follows passes as well.
    EXPECT_EQ(d.wheel(-1), Verdict::kPass);  // no binding: tried once, then never again
    EXPECT_EQ(d.wheel(1), Verdict::kPass);
    EXPECT_TRUE(d.host().actions.empty());
  }
}

TEST_F(LeftChord, NoChordOverTheProgramsOwnWindows) {
  // The second argument prepares the fake host, here so that the pointer is over the settings
  // window at the press.
  InputDriver d(with({left_keys("lk", {kK})}),
                [](testing::FakeHost& host) { host.settings_window = true; });
  EXPECT_EQ(d.down(MouseButton::kLeft, 100, 100), Verdict::kPass);
  EXPECT_FALSE(d.engine().left_chord.has_value());
  EXPECT_EQ(d.key_down(kK), Verdict::kPass);
  EXPECT_THAT(log_text(), Not(HasSubstr("左键")));
}

}  // namespace
}  // namespace tw::engine
