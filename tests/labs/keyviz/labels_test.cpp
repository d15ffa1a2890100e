/*
 * Checks the label list behind the key display: which presses get a label, what it says, when
 * repeats merge and when labels expire. The fixture's down and up feed track_key, then label_text,
 * should_show_key, compose_label and push_label, all working on one KeyLabels. The clock is the
 * plain number now_, which moves only when a test changes it, so time limits are hit to the
 * millisecond.
 */
#include "labs/keyviz/labels.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/config/i18n/translate.h"

namespace tw::labs {
namespace {

using config::KeyvizMode;

// Keys as the runtime drives them: code, "us" legend, track, then a label
// when the press is fresh and the mode shows it.
class KeyLabelsTest : public ::testing::Test {
 protected:
  void down(std::string_view code, std::string_view legend, bool repeat = false) {
    const KeyWord word = KeyWord::make(0, 0, false, true, repeat);
    // Tracking comes before the mode is asked, so a modifier counts as held even when its own
    // press shows nothing.
    if (!track_key(labels_, now_, code, word)) return;
    const std::string text = label_text(code, legend);
    if (text.empty() || !should_show_key(labels_, settings_.mode, code)) return;
    push_label(labels_, settings_.collapse, settings_.rows, now_, code,
               compose_label(labels_, text), false);
  }
  void up(std::string_view code) {
    track_key(labels_, now_, code, KeyWord::make(0, 0, false, false, false));
  }
  // Press and release share one time, because now_ does not move in between.
  void tap(std::string_view code, std::string_view legend) {
    down(code, legend);
    up(code);
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const KeyLabel& l : labels_.labels) out.push_back(l.text);
    return out;
  }

  // Six rows is the upper limit, so labels are not pushed out unless a test lowers it.
  config::KeyvizSettings settings_{.rows = 6};
  KeyLabels labels_;
  std::uint64_t now_ = 10'000;
};

TEST_F(KeyLabelsTest, ShortcutsShowTheCapLegendAfterTheHeldModifiers) {
  down("ControlLeft", "Ctrl");
  down("AltLeft", "Alt");
  tap("Delete", "Del");
  // The legend is a symbol, but the label uses the fixed word Enter.
  tap("Enter", "↵");
  up("AltLeft");
  down("ShiftRight", "Shift");
  tap("KeyK", "K");
  // The modifiers themselves leave no labels, and the right Shift reads the same as a left one.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Ctrl+Alt+Del", "Ctrl+Alt+Enter", "Ctrl+Shift+K"}));
}

TEST_F(KeyLabelsTest, ShiftAloneMakesNoShortcutButShowsInModeAll) {
  down("ShiftLeft", "Shift");
  tap("KeyA", "A");
  EXPECT_TRUE(labels_.labels.empty());
  settings_.mode = KeyvizMode::kAll;
  // Shift is still held from the first line, so the new mode picks it up at once.
  tap("KeyA", "A");
  EXPECT_EQ(texts(), std::vector<std::string>{"Shift+A"});
}

TEST_F(KeyLabelsTest, AltGrTypingIsNoShortcutButAltGrWithANamedKeyIs) {
  for (KeyvizMode mode : {KeyvizMode::kShortcuts, KeyvizMode::kControls}) {
    labels_.clear();
    settings_.mode = mode;
    // Windows reports AltGr as left Ctrl plus right Alt. Typing a character with it must not look
    // like Ctrl+Alt+Q, yet F4 is a named key and types nothing, so it counts.
    down("ControlLeft", "Ctrl");
    down("AltRight", "Alt");
    tap("KeyQ", "Q");
    EXPECT_TRUE(labels_.labels.empty()) << static_cast<int>(mode);
    tap("F4", "F4");
    EXPECT_EQ(texts(), std::vector<std::string>{"Ctrl+Alt+F4"}) << static_cast<int>(mode);
  }
}

TEST_F(KeyLabelsTest, ControlsModeShowsNamedKeysAlone) {
  settings_.mode = KeyvizMode::kControls;
  tap("KeyA", "A");
  tap("Escape", "Esc");
  tap("CapsLock", "Caps");
  tap("Numpad7", "7");  // not a named key
  EXPECT_EQ(texts(), (std::vector<std::string>{"Esc", "Caps Lock"}));
}

TEST(LabelText, FixedNamesAndTheNumberPad) {
  struct Case {
    std::string_view code, legend, text;
  };
  const Case cases[] = {
      {"Space", "", "Space"},          {"Enter", "↵", "Enter"},
      {"Escape", "Esc", "Esc"},        {"CapsLock", "Caps", "Caps Lock"},
      {"Backspace", "⌫", "Backspace"}, {"NumpadEnter", "↵", "Num Enter"},
      {"Numpad7", "7", "Num 7"},       {"NumpadAdd", "+", "Num +"},
      {"Delete", "Del", "Del"},        {"KeyQ", "A", "A"},
  };
  // Letters follow the legend and not the code, so KeyQ reads A on a layout that has A there.
  for (const Case& c : cases) EXPECT_EQ(label_text(c.code, c.legend), c.text) << c.code;
}

TEST_F(KeyLabelsTest, AutoRepeatMakesOneLabel) {
  down("ControlLeft", "Ctrl");
  down("KeyC", "C");
  for (int i = 0; i < 20; ++i) down("KeyC", "C", true);
  EXPECT_EQ(texts(), std::vector<std::string>{"Ctrl+C"});
  // Held-key repeats do not raise the count either; only a new press after a release does.
  EXPECT_EQ(labels_.labels[0].count, 1u);
}

TEST_F(KeyLabelsTest, RepeatsWithin450MsOfTheReleaseCollapseIntoACount) {
  settings_.mode = KeyvizMode::kControls;
  // The taps fall at 10000, 10450 and 10900, so each gap is exactly 450 and the limit itself still
  // merges. Each merge moves updated_at to the latest tap.
  for (int i = 0; i < 3; ++i) {
    tap("Escape", "Esc");
    now_ += 450;
  }
  ASSERT_EQ(texts(), std::vector<std::string>{"Esc"});
  EXPECT_EQ(labels_.labels[0].count, 3u);
  EXPECT_EQ(labels_.labels[0].updated_at, 10'900u);
  now_ += 1;  // 451 ms after the last release
  tap("Escape", "Esc");
  EXPECT_EQ(labels_.labels.size(), 2u);

  labels_.clear();
  settings_.collapse = false;
  settings_.rows = 2;
  // Without collapsing, three equal taps make three labels, and the row limit then drops one.
  for (int i = 0; i < 3; ++i) tap("Escape", "Esc");
  EXPECT_EQ(texts(), (std::vector<std::string>{"Esc", "Esc"}));
}

TEST_F(KeyLabelsTest, RowsLimitTheLabelsToOneThroughSix) {
  settings_.mode = KeyvizMode::kAll;
  // Values outside 1 to 6 are held to the nearest end: 0 keeps one label and 10 keeps six.
  const std::pair<std::uint8_t, std::size_t> limits[] = {{0, 1}, {1, 1}, {4, 4}, {6, 6}, {10, 6}};
  for (const auto& [rows, kept] : limits) {
    labels_.clear();
    settings_.rows = rows;
    for (std::string_view key : {"KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH"}) {
      tap(key, key.substr(3));
    }
    ASSERT_EQ(labels_.labels.size(), kept) << int{rows};
    // The oldest labels go first, so the last key tapped is still there.
    EXPECT_EQ(labels_.labels.back().text, "H");
  }
}

TEST_F(KeyLabelsTest, PointerLabelsFollowTheirSettingsAndWheelNotchesMerge) {
  const std::string left(i18n::lookup_text("button.left").value_or("button.left"));
  const std::string up_text(i18n::lookup_text("labs.up").value_or("labs.up"));
  // Clicks and wheel are both off by default, so neither call adds a label.
  pointer_label(labels_, settings_, now_, PointerKind::kLeft);
  pointer_label(labels_, settings_, now_, PointerKind::kWheelUp);
  EXPECT_TRUE(labels_.labels.empty());

  settings_.clicks = settings_.wheel = true;
  down("ControlLeft", "Ctrl");
  pointer_label(labels_, settings_, now_, PointerKind::kLeft);
  pointer_label(labels_, settings_, now_, PointerKind::kLeft);  // clicks never merge
  up("ControlLeft");
  // A pointer label needs no modifier, even in the mode that shows shortcuts only.
  pointer_label(labels_, settings_, now_, PointerKind::kX2);
  // The notches come at 10000, 10180 and 10360, and a gap of 180 still merges. The next one, at
  // 10541, is 181 after the last and starts a new label.
  for (int i = 0; i < 3; ++i) {
    pointer_label(labels_, settings_, now_, PointerKind::kWheelUp);
    now_ += 180;
  }
  now_ += 1;
  pointer_label(labels_, settings_, now_, PointerKind::kWheelUp);
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"Ctrl+" + left, "Ctrl+" + left, "X2", up_text, up_text}));
  EXPECT_EQ(labels_.labels[3].count, 3u);
  EXPECT_TRUE(labels_.labels[3].from_wheel);
  EXPECT_EQ(labels_.last_code, "");
}

TEST_F(KeyLabelsTest, ExpiryDropsLabelsAfterHoldAndFadeAndForgetsLostKeyUps) {
  settings_.mode = KeyvizMode::kAll;
  // The hold is kept between 200 and 10000 ms, and a fade of 150 follows. For 50 the label is
  // there at 349 ms and gone at 350.
  const std::pair<std::uint32_t, std::uint64_t> holds[] = {{50, 200}, {60000, 10000}, {900, 900}};
  for (const auto& [hold_ms, hold] : holds) {
    labels_.clear();
    settings_.hold_ms = hold_ms;
    const std::uint64_t start = now_;
    tap("KeyA", "A");
    expire_labels(labels_, settings_, start + hold + 149);
    EXPECT_EQ(labels_.labels.size(), 1u) << hold_ms;
    expire_labels(labels_, settings_, start + hold + 150);
    EXPECT_TRUE(labels_.labels.empty()) << hold_ms;
  }
  // A clock behind the label's time counts as no time ago.
  tap("KeyB", "B");
  expire_labels(labels_, settings_, 0);
  EXPECT_EQ(labels_.labels.size(), 1u);

  // Ctrl's key-up never came: after 8 s it no longer prefixes.
  settings_.mode = KeyvizMode::kShortcuts;
  down("ControlLeft", "Ctrl");
  now_ += 7999;
  expire_labels(labels_, settings_, now_);
  EXPECT_TRUE(modifier_flags(labels_).ctrl);
  now_ += 1;
  expire_labels(labels_, settings_, now_);
  EXPECT_FALSE(modifier_flags(labels_).ctrl);
  // A Ctrl still held would give "Ctrl+S" here. The earlier B label is gone too, as its 900 + 150
  // ms ran out during the 7999 step.
  tap("KeyS", "S");
  EXPECT_EQ(labels_.labels.size(), 0u);
}

TEST_F(KeyLabelsTest, AReleaseMarksOnlyTheNewestLabelsOwnKey) {
  settings_.mode = KeyvizMode::kAll;
  down("KeyA", "A");
  down("KeyB", "B");
  // A is no longer the newest label, so its release changes neither label.
  up("KeyA");
  EXPECT_FALSE(labels_.labels.back().released);
  now_ += 5;
  up("KeyB");
  EXPECT_TRUE(labels_.labels.back().released);
  EXPECT_EQ(labels_.labels.back().released_at, now_);
  EXPECT_FALSE(labels_.labels.front().released);
}

}  // namespace
}  // namespace tw::labs
